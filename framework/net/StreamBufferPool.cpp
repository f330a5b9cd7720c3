#include "framework/net/StreamBufferPool.h"

#include "framework/net/NetException.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

namespace Networks {
namespace {

// Free items by exact size. A program uses a handful of sizes, so the size
// classes are a short list searched from the most recently used one; a class
// keeps its list (and the list its storage) while there are few classes. The
// latest item given back is handed out first, while its memory is still warm.
template <class Item>
struct Pool {
  // Beyond this many classes the empty ones are dropped when a new one is made.
  static constexpr std::size_t kKeptClasses = 32;
  struct SizeClass {
    std::int32_t size;
    std::vector<Item> free;
  };
  std::mutex lock;
  std::deque<SizeClass> classes;  // a deque: its lists are never moved when it grows
  std::size_t last = 0;
  std::int32_t count = 0;

  // Under lock: the class of size, or null.
  std::vector<Item>* Find(std::int32_t size) {
    if (last < classes.size() && classes[last].size == size) return &classes[last].free;
    for (std::size_t i = 0; i < classes.size(); ++i)
      if (classes[i].size == size) return &classes[last = i].free;
    return nullptr;
  }
  // Under lock: the class of size, made when missing.
  std::vector<Item>& Class(std::int32_t size) {
    if (std::vector<Item>* found = Find(size)) return *found;
    if (classes.size() >= kKeptClasses)
      std::erase_if(classes, [](const SizeClass& c) { return c.free.empty(); });
    classes.push_back({size, {}});
    last = classes.size() - 1;
    return classes.back().free;
  }
  void Clear() {
    classes.clear();
    last = 0;
    count = 0;
  }
  // A free item of exactly size, if any.
  bool Take(std::int32_t size, Item& out) {
    std::lock_guard guard(lock);
    std::vector<Item>* found = count == 0 ? nullptr : Find(size);
    if (!found || found->empty()) return false;
    out = std::move(found->back());
    found->pop_back();
    --count;
    return true;
  }
  void Put(std::int32_t size, Item item) {
    std::lock_guard guard(lock);
    Class(size).push_back(std::move(item));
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

Bytes StreamBufferPool::GetBufferForOverwrite(std::int32_t expectedSize) {
  CheckSize(expectedSize);
  Bytes buffer;
  if (!Buffers().Take(expectedSize, buffer)) buffer.resize(static_cast<std::size_t>(expectedSize));
  return buffer;
}

Bytes StreamBufferPool::GetBuffer(std::int32_t expectedSize) {
  CheckSize(expectedSize);
  Bytes buffer;
  if (Buffers().Take(expectedSize, buffer)) {
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
  } else {
    buffer.resize(static_cast<std::size_t>(expectedSize));
  }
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
  auto& pool = Buffers();
  const auto size = static_cast<std::int32_t>(owned.size());
  // Checked and queued under one lock, so concurrent recycles cannot pass the cap.
  std::lock_guard guard(pool.lock);
  if (pool.count > BUFFER_POOL_SIZE) return;
  pool.Class(size).push_back(std::move(owned));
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
    Streams().Clear();
  }
  std::lock_guard guard(Buffers().lock);
  Buffers().Clear();
}

}  // namespace Networks
