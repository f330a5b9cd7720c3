#pragma once
// Helpers shared by the network tests: bounded waits, an event recorder and
// packet builders.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <google/protobuf/message.h>

#include "framework/net/Bytes.h"
#include "framework/net/NetworkBase.h"
#include "framework/net/PacketFactory.h"
#include "result.pb.h"

namespace NetTest {

// Sanitizer builds keep freed memory back (quarantine) and add shadow memory,
// so resident-size bounds are checked in plain builds only.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
// The address-sanitizer build also checks for undefined behaviour, whose
// vptr check opens a pipe: with no descriptor left it reports false errors.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kChecksNeedDescriptors = true;
#else
inline constexpr bool kChecksNeedDescriptors = false;
#endif

// Resident memory of a process (this one by default), in bytes.
inline std::size_t ResidentBytes(const std::string& pid = "self") {
  std::ifstream status("/proc/" + pid + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  }
  return 0;
}

// How much the resident memory has grown since before (0 when it shrank).
inline std::size_t GrowthSince(std::size_t before, const std::string& pid = "self") {
  const std::size_t now = ResidentBytes(pid);
  return now > before ? now - before : 0;
}

// Every wait of the network tests ends by this time.
constexpr auto kTimeout = std::chrono::seconds(10);

// Calls step (which pumps and tests) until it returns true or the time is up.
template <class Step>
bool WaitUntil(Step step, std::chrono::milliseconds timeout = kTimeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!step()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Threads of this process whose name starts with prefix ("qv-net-" for all
// of the network's threads).
inline std::size_t ThreadsNamed(std::string_view prefix) {
  std::size_t count = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    count += name.rfind(prefix, 0) == 0 ? 1 : 0;
  }
  return count;
}

struct Event {
  std::string kind;  // "connect" or "closed"
  std::int32_t result;
  std::string msg;
  bool operator==(const Event&) const = default;
};

// Records a transport's connection events in delivery order (pump thread).
struct EventLog {
  std::vector<Event> events;

  void Attach(Networks::NetworkBase& transport) {
    transport.SetOnConnect([this](Networks::NetworkBase*, std::int32_t r, const std::string& m) {
      events.push_back({"connect", r, m});
    });
    transport.SetOnClosed([this](Networks::NetworkBase*, std::int32_t r, const std::string& m) {
      events.push_back({"closed", r, m});
    });
  }
  [[nodiscard]] bool Has(std::size_t count) const { return events.size() >= count; }
};

inline Networks::Bytes Frame(const std::string& body, std::int32_t cmd = 0, std::int32_t seq = 0,
                             std::int32_t stat = 0) {
  return Networks::PacketFactory::GetPacket({reinterpret_cast<const std::uint8_t*>(body.data()), body.size()}, 1,
                                            stat, seq, cmd, 2);
}

inline Networks::Bytes Frame(const google::protobuf::Message& body, std::int32_t cmd = 0, std::int32_t seq = 0,
                             std::int32_t stat = 0) {
  return Frame(body.SerializeAsString(), cmd, seq, stat);
}

// A server packet: Result{code} packing reply when given.
inline Networks::Bytes ResultFrame(const google::protobuf::Message* reply, std::int32_t code = 0,
                                   std::int32_t seq = 0) {
  Result result;
  result.set_code(code);
  if (reply != nullptr) result.mutable_content()->PackFrom(*reply);
  return Frame(result, 0, seq);
}

inline Networks::Bytes Concat(const std::vector<Networks::Bytes>& parts) {
  Networks::Bytes all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

template <class T>
std::shared_ptr<const google::protobuf::Message> Body(T message) {
  return std::make_shared<T>(std::move(message));
}

}  // namespace NetTest
