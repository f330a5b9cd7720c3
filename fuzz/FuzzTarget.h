#pragma once
// FUZZ_TARGET(name) { ... } defines the body that receives one input (data,
// size). Built with -fsanitize=fuzzer it is libFuzzer's entry point; built
// into the replay program (BASTION_FUZZ_REPLAY) it registers under its name,
// so one plain program replays every target's corpus.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

using FuzzFunction = int (*)(const std::uint8_t* data, std::size_t size);
bool RegisterFuzzTarget(const char* name, FuzzFunction function);

#ifdef BASTION_FUZZ_REPLAY
#define FUZZ_TARGET(name)                                                     \
  static int FuzzOne_##name(const std::uint8_t* data, std::size_t size);      \
  [[maybe_unused]] static const bool fuzzRegistered_##name =                  \
      RegisterFuzzTarget(#name, &FuzzOne_##name);                             \
  static int FuzzOne_##name(const std::uint8_t* data, std::size_t size)
#else
#define FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#endif

// Stops the run the way a sanitizer does when a property of the code fails
// (a written record that does not read back, say), so the fuzzer keeps the input.
[[noreturn]] void FuzzPropertyFailed(const char* what);
#define FUZZ_CHECK(condition) \
  do {                        \
    if (!(condition)) FuzzPropertyFailed(#condition); \
  } while (false)

// Splits one input into the pieces a target needs.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : bytes_(data, size) {}
  [[nodiscard]] bool Empty() const { return bytes_.empty(); }
  std::uint8_t TakeByte() {
    if (bytes_.empty()) return 0;
    const std::uint8_t byte = bytes_.front();
    bytes_ = bytes_.subspan(1);
    return byte;
  }
  template <class T>
  T TakeInteger() {
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) value = T((std::uint64_t(value) << 8) | TakeByte());
    return value;
  }
  // Up to the next NUL (dropped) or the end.
  std::string TakeText() {
    std::size_t end = 0;
    while (end < bytes_.size() && bytes_[end] != 0) ++end;
    std::string text(reinterpret_cast<const char*>(bytes_.data()), end);
    bytes_ = bytes_.subspan(end < bytes_.size() ? end + 1 : end);
    return text;
  }
  std::span<const std::uint8_t> Rest() {
    const std::span<const std::uint8_t> rest = bytes_;
    bytes_ = {};
    return rest;
  }
  std::string RestText() {
    const auto rest = Rest();
    return std::string(reinterpret_cast<const char*>(rest.data()), rest.size());
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

// Console output off, once: fuzzing writes millions of expected errors.
void QuietConsole();
