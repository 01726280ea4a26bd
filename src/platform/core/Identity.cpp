/*
 * Hands each Identity a slot in one process-wide table and a fresh generation number, so that a
 * handle with an old slot and generation pair resolves to null even after the slot is reused.
 */
#include "platform/core/Identity.h"

#include <vector>

namespace eng {
namespace {
using Slot = detail::IdentitySlot;
struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used
  std::vector<uint32_t> freeList;
  uint32_t nextGen = 1;
  size_t live = 0;
};
Table& table() {
  static Table t;
  return t;
}
}  // namespace

Identity::Identity() { registerSelf(); }
Identity::Identity(const Identity&) { registerSelf(); }

void Identity::registerSelf() {
  auto& t = table();
  if (!t.freeList.empty()) {
    slot_ = t.freeList.back();
    t.freeList.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  // Adding a slot may have moved the array, so the pointer that resolve() reads is refreshed here.
  detail::identitySlots = t.slots.data();
  detail::identitySlotCount = t.slots.size();
  gen_ = t.nextGen++;
  t.slots[slot_] = {this, gen_};
  ++t.live;
}

Identity::~Identity() {
  auto& t = table();
  if (slot_ < t.slots.size() && t.slots[slot_].ptr == this) {
    t.slots[slot_] = {};
    t.freeList.push_back(slot_);
    --t.live;
  }
}

size_t Identity::liveCount() { return table().live; }

}  // namespace eng
