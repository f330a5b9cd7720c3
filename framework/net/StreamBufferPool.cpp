#include "framework/net/StreamBufferPool.h"

#include "framework/net/NetException.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

namespace Networks {
namespace {

template <class Item>
struct Pool {
  std::mutex lock;
  std::map<std::int32_t, std::deque<Item>> items;
  std::int32_t count = 0;

  // The first free item of exactly size, if any.
  bool Take(std::int32_t size, Item& out) {
    std::lock_guard guard(lock);
    auto it = items.find(size);
    if (it == items.end() || it->second.empty()) return false;
    out = std::move(it->second.front());
    it->second.pop_front();
    --count;
    return true;
  }
  void Put(std::int32_t size, Item item) {
    std::lock_guard guard(lock);
    items[size].push_back(std::move(item));
    ++count;
  }
};

Pool<std::unique_ptr<StreamBuffer>>& Streams() {
  static Pool<std::unique_ptr<StreamBuffer>> pool;
  return pool;
}

Pool<Bytes>& Buffers() {
  static Pool<Bytes> pool;
  return pool;
}

void CheckSize(std::int32_t expectedSize) {
  if (expectedSize < 1) throw NetException("expectedSize must > 0!");
}

}  // namespace

std::unique_ptr<StreamBuffer> StreamBufferPool::GetStream(std::int32_t expectedSize, bool canWrite,
                                                          bool canRead) {
  CheckSize(expectedSize);
  std::unique_ptr<StreamBuffer> stream;
  if (!Streams().Take(expectedSize, stream)) {
    return std::make_unique<StreamBuffer>(expectedSize, canWrite, canRead);
  }
  stream->canWrite = canWrite;
  stream->canRead = canRead;
  return stream;
}

void StreamBufferPool::RecycleStream(std::unique_ptr<StreamBuffer> stream) {
  if (!stream) return;
  stream->ClearBuffer();
  stream->ResetStream();
  const auto size = stream->size();
  Streams().Put(size, std::move(stream));
}

Bytes StreamBufferPool::GetBuffer(std::int32_t expectedSize) {
  CheckSize(expectedSize);
  Bytes buffer;
  if (!Buffers().Take(expectedSize, buffer)) buffer.resize(static_cast<std::size_t>(expectedSize));
  return buffer;
}

Bytes StreamBufferPool::GetBuffer(const StreamBuffer& streamBuffer) {
  return GetBuffer(streamBuffer, 0, streamBuffer.size());
}

Bytes StreamBufferPool::GetBuffer(const StreamBuffer& streamBuffer, std::int32_t start,
                                  std::int32_t length) {
  if (start < 0 || length < 0 || start > streamBuffer.size() - length) {
    throw NetException("slice outside the buffer");
  }
  return DeepCopy({streamBuffer.GetBuffer() + start, static_cast<std::size_t>(length)});
}

Bytes StreamBufferPool::DeepCopy(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {};
  Bytes copy = GetBuffer(static_cast<std::int32_t>(bytes.size()));
  std::memcpy(copy.data(), bytes.data(), bytes.size());
  return copy;
}

void StreamBufferPool::RecycleBuffer(Bytes&& buffer) {
  if (buffer.empty()) return;
  Bytes owned = std::move(buffer);
  std::fill(owned.begin(), owned.end(), std::uint8_t{0});
  auto& pool = Buffers();
  const auto size = static_cast<std::int32_t>(owned.size());
  // Checked and queued under one lock, so concurrent recycles cannot pass the cap.
  std::lock_guard guard(pool.lock);
  if (pool.count > BUFFER_POOL_SIZE) return;
  pool.items[size].push_back(std::move(owned));
  ++pool.count;
}

std::int32_t StreamBufferPool::streamCount() {
  std::lock_guard guard(Streams().lock);
  return Streams().count;
}

std::int32_t StreamBufferPool::bufferCount() {
  std::lock_guard guard(Buffers().lock);
  return Buffers().count;
}

void StreamBufferPool::Clear() {
  {
    std::lock_guard guard(Streams().lock);
    Streams().items.clear();
    Streams().count = 0;
  }
  std::lock_guard guard(Buffers().lock);
  Buffers().items.clear();
  Buffers().count = 0;
}

}  // namespace Networks
