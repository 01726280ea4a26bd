#pragma once
/// Identity gives every object and component a slot that weak handles (Ref) can test for life.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace eng {

class Identity;

namespace detail {
struct IdentitySlot {
  Identity* ptr = nullptr;
  uint32_t gen = 0;
};
// The slot table as resolve() reads it, kept beside the table itself so that handles resolve
// inline: game code follows thousands of them every step.
inline const IdentitySlot* identitySlots = nullptr;
inline size_t identitySlotCount = 0;
}  // namespace detail

class Identity {
 public:
  Identity();
  /// A copy is a new thing with a new identity.
  Identity(const Identity&);
  Identity& operator=(const Identity&) { return *this; }
  virtual ~Identity();
  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return gen_; }
  /// Unique for the life of the process; never reused.
  uint64_t instanceId() const { return (uint64_t(gen_) << 32) | slot_; }
  /// Resolves a slot and generation to a live identity, or null.
  static Identity* resolve(uint32_t slot, uint32_t gen) {
    if (slot >= detail::identitySlotCount) return nullptr;
    const detail::IdentitySlot& s = detail::identitySlots[slot];
    return s.gen == gen ? s.ptr : nullptr;
  }
  /// Number of live identities (for leak checks in tests).
  static size_t liveCount();

 private:
  void registerSelf();
  uint32_t slot_ = 0, gen_ = 0;
};

/// A weak handle: dereferences to null once its target has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {
    if (p) {
      slot_ = static_cast<const Identity*>(p)->slot();
      gen_ = static_cast<const Identity*>(p)->generation();
    }
  }
  Ref(T& p) : Ref(&p) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& o) : Ref(o.get()) {}
  /// The target, or null when it no longer exists.
  T* get() const {
    if (gen_ == 0) return nullptr;
    return static_cast<T*>(Identity::resolve(slot_, gen_));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return slot_ == o.slot_ && gen_ == o.gen_; }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { slot_ = gen_ = 0; }
  /// True when the handle was never set (as opposed to set and then destroyed).
  bool isUnset() const { return gen_ == 0; }
  uint64_t key() const { return (uint64_t(gen_) << 32) | slot_; }

 private:
  uint32_t slot_ = 0, gen_ = 0;
};

}  // namespace eng
