/*
 * Allocates a byte buffer of fixed size, rejecting sizes below 1, and zeroes it on request.
 */
#include "framework/net/StreamBuffer.h"

#include "framework/net/NetException.h"

#include <algorithm>

namespace Networks {
namespace {

std::size_t CheckedSize(std::int32_t expectedSize) {
  if (expectedSize < 1) throw NetException("expectedSize must > 0!");
  return static_cast<std::size_t>(expectedSize);
}

}  // namespace

// CheckedSize runs inside the initialiser, so a negative size throws before the cast could make it
// huge.
StreamBuffer::StreamBuffer(std::int32_t expectedSize, bool canWrite, bool canRead)
    : canWrite(canWrite), canRead(canRead), mBuffer(CheckedSize(expectedSize)) {}

void StreamBuffer::ClearBuffer() { std::fill(mBuffer.begin(), mBuffer.end(), std::uint8_t{0}); }

}  // namespace Networks
