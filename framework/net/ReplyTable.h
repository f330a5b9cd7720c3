#pragma once
// Callbacks keyed by message type, each entry called in registration order.
// Not thread-safe: the network manager guards it.
//
// Entries are copied on change, so a dispatch holds a snapshot and runs it
// with no lock held while callbacks register or remove others.

#include <google/protobuf/descriptor.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "framework/net/Packet.h"

namespace Networks {

class ReplyTable {
 public:
  using Callback = std::function<void(const ReceivePacket&)>;
  struct Registration {
    std::uint32_t id;
    Callback callback;
  };
  using Entry = std::vector<Registration>;

  // Adds callback to the entry of type and returns the id that removes it.
  std::uint32_t Add(const google::protobuf::Descriptor* type, Callback callback);
  // Removes one callback; an entry left empty is dropped. False when absent.
  bool Remove(const google::protobuf::Descriptor* type, std::uint32_t id);
  // The callbacks of type as they are now, or null.
  [[nodiscard]] std::shared_ptr<const Entry> Find(const google::protobuf::Descriptor* type) const;
  // Removes the callbacks of a snapshot taken by Find, keeping those added
  // since; an entry left empty is dropped.
  void Consume(const google::protobuf::Descriptor* type, const Entry& called);

  [[nodiscard]] std::size_t Count(const google::protobuf::Descriptor* type) const;
  [[nodiscard]] bool Empty() const { return mEntries.empty(); }

 private:
  std::unordered_map<const google::protobuf::Descriptor*, std::shared_ptr<const Entry>> mEntries;
  std::uint32_t mLastId = 0;
};

}  // namespace Networks
