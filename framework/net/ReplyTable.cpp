/*
 * Keeps, per message type, a shared list of callbacks that is never edited in place but replaced
 * by a changed copy. A list returned by Find therefore stays as it was while the table moves on,
 * and Consume later uses it to drop what was dispatched. A type with no callbacks has no map
 * entry, which lets Empty look at the map alone.
 */
#include "framework/net/ReplyTable.h"

#include <algorithm>

namespace Networks {

std::uint32_t ReplyTable::Add(const google::protobuf::Descriptor* type, Callback callback) {
  auto& slot = mEntries[type];
  auto next = slot ? std::make_shared<Entry>(*slot) : std::make_shared<Entry>();
  // The counter is shared by all types, and appending keeps each list in ascending id order, which
  // Consume relies on.
  next->push_back({++mLastId, std::move(callback)});
  slot = std::move(next);
  return mLastId;
}

bool ReplyTable::Remove(const google::protobuf::Descriptor* type, std::uint32_t id) {
  const auto it = mEntries.find(type);
  if (it == mEntries.end()) return false;
  const Entry& entry = *it->second;
  const auto at = std::find_if(entry.begin(), entry.end(), [&](const Registration& r) { return r.id == id; });
  if (at == entry.end()) return false;
  if (entry.size() == 1) {
    mEntries.erase(it);
    return true;
  }
  auto next = std::make_shared<Entry>(entry);
  next->erase(next->begin() + (at - entry.begin()));
  it->second = std::move(next);
  return true;
}

std::shared_ptr<const ReplyTable::Entry> ReplyTable::Find(const google::protobuf::Descriptor* type) const {
  const auto it = mEntries.find(type);
  return it == mEntries.end() ? nullptr : it->second;
}

void ReplyTable::Consume(const google::protobuf::Descriptor* type, const Entry& called) {
  const auto it = mEntries.find(type);
  if (it == mEntries.end() || called.empty()) return;
  // Ids only grow, so everything up to the snapshot's last id was called
  // (or removed meanwhile).
  const std::uint32_t last = called.back().id;
  const Entry& entry = *it->second;
  // With ids 1 and 2 in the snapshot and 3 added since, last is 2 and only 3 stays.
  const auto kept = std::find_if(entry.begin(), entry.end(), [&](const Registration& r) { return r.id > last; });
  if (kept == entry.end()) {
    mEntries.erase(it);
    return;
  }
  it->second = std::make_shared<Entry>(kept, entry.end());
}

std::size_t ReplyTable::Count(const google::protobuf::Descriptor* type) const {
  const auto it = mEntries.find(type);
  return it == mEntries.end() ? 0 : it->second->size();
}

}  // namespace Networks
