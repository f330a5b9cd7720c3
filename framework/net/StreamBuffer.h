#pragma once
// A byte buffer of fixed capacity with a stream position over it.

#include <cstdint>
#include <vector>

namespace Networks {

class StreamBuffer {
 public:
  // Throws NetException "expectedSize must > 0!" for a capacity below 1.
  StreamBuffer(std::int32_t expectedSize, bool canWrite, bool canRead);

  [[nodiscard]] std::uint8_t* GetBuffer() { return mBuffer.data(); }
  [[nodiscard]] const std::uint8_t* GetBuffer() const { return mBuffer.data(); }
  [[nodiscard]] std::int32_t size() const { return static_cast<std::int32_t>(mBuffer.size()); }
  [[nodiscard]] std::int32_t Position() const { return mPosition; }

  // Moves the stream position; DoReceive reads packets through it.
  void Advance(std::int32_t count) { mPosition += count; }
  void ResetStream() { mPosition = 0; }
  // Zeroes every byte.
  void ClearBuffer();

  bool canWrite;
  bool canRead;

 private:
  std::vector<std::uint8_t> mBuffer;
  std::int32_t mPosition = 0;
};

}  // namespace Networks
