/*
 * Gives each object a table slot and a running instance id at construction, and gives the slot
 * back at destruction with a new generation, which is what empties the handles made for it. The
 * static destroy calls ignore null and pass on to the current Runtime.
 */
#include "platform/core/Object.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Runtime.h"

namespace {
std::vector<std::uint32_t>& FreeSlots() {
  static std::vector<std::uint32_t> free;
  return free;
}
int nextInstanceId = 1;
std::size_t liveCount = 0;
}  // namespace

std::uint32_t ObjectTable::Acquire() {
  auto& slots = generations_;
  auto& free = FreeSlots();
  if (slots.empty()) slots.push_back(1);  // slot 0: the empty handle's
  ++liveCount;
  // A reused slot keeps the generation Release gave it, so handles to its former object do not
  // match the new one.
  if (!free.empty()) {
    const std::uint32_t index = free.back();
    free.pop_back();
    return index;
  }
  slots.push_back(1);
  // push_back may move the array, and lookups read through data_.
  data_ = slots.data();
  return static_cast<std::uint32_t>(slots.size() - 1);
}

void ObjectTable::Release(std::uint32_t index) {
  std::uint32_t& generation = generations_[index];
  if (++generation == 0) generation = 1;  // 0 is the empty handle's
  --liveCount;
  FreeSlots().push_back(index);
}

std::size_t ObjectTable::LiveCount() { return liveCount; }

Object::Object() : slot_(ObjectTable::Acquire()), instanceId_(nextInstanceId++) {}

Object::~Object() { ObjectTable::Release(slot_); }

std::uint32_t Object::SlotGeneration() const { return ObjectTable::GenerationOf(slot_); }

const std::string& Object::ClassName() const {
  static const std::string none;
  const ClassInfo* info = ClassRegistry::Find(typeid(*this));
  return info ? info->name : none;
}

void Object::Destroy(Object* obj, float delay) {
  if (obj) Runtime::Current().Destroy(*obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
  if (obj) Runtime::Current().DestroyImmediate(*obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
  if (obj) Runtime::Current().DontDestroyOnLoad(*obj);
}
