#pragma once
// Pools of receive buffers and byte arrays, keyed by exact size, shared by all
// threads (one lock per pool). Arrays are zeroed when handed out, not when
// recycled, so an array that its taker overwrites whole is never zeroed.
// Each thread keeps the last array it gave back for itself, outside the lock;
// such an array still counts in bufferCount() and the cap, and Clear() drops
// it too (its thread frees the memory at its next call). Another thread that
// asks for its size gets a new array in its place.

#include "framework/net/Bytes.h"
#include "framework/net/StreamBuffer.h"

#include <cstdint>
#include <memory>
#include <span>

namespace Networks {

class StreamBufferPool {
 public:
  // The byte-array pool accepts arrays while it holds at most this many.
  static constexpr std::int32_t BUFFER_POOL_SIZE = 500;

  // A pooled buffer of exactly expectedSize bytes, or a new one. Throws
  // NetException "expectedSize must > 0!" for a size below 1.
  [[nodiscard]] static std::unique_ptr<StreamBuffer> GetStream(std::int32_t expectedSize,
                                                               bool canWrite, bool canRead);
  // Zeroes and rewinds stream and keeps it for reuse; ignores none.
  static void RecycleStream(std::unique_ptr<StreamBuffer> stream);

  // A pooled array of exactly expectedSize bytes (zeroed), or a new one.
  [[nodiscard]] static Bytes GetBuffer(std::int32_t expectedSize);
  // The same with unspecified contents, for a taker that writes every byte.
  [[nodiscard]] static Bytes GetBufferForOverwrite(std::int32_t expectedSize);
  // A pooled array holding a copy of the whole buffer, or of a slice of it.
  [[nodiscard]] static Bytes GetBuffer(const StreamBuffer& streamBuffer);
  [[nodiscard]] static Bytes GetBuffer(const StreamBuffer& streamBuffer, std::int32_t start,
                                       std::int32_t length);
  // A pooled copy of bytes; an empty array for an empty one.
  [[nodiscard]] static Bytes DeepCopy(std::span<const std::uint8_t> bytes);
  // Keeps buffer while the pool holds at most BUFFER_POOL_SIZE arrays; empty
  // arrays and arrays past the cap are dropped.
  static void RecycleBuffer(Bytes&& buffer);

  // Free items held, for leak checks and tests.
  [[nodiscard]] static std::int32_t streamCount();
  [[nodiscard]] static std::int32_t bufferCount();
  // Drops every pooled item.
  static void Clear();
};

}  // namespace Networks
