// Non-owning references to scene objects and components.
//
// The scene owns every object; components point at each other through Ref,
// which tests empty once the target has been removed (removals take effect at
// the end of a frame). A Ref never keeps its target alive.
#pragma once

#include <memory>

namespace plat {

// Shared by an object (or component) and every Ref to it; the owner drops its
// share when it is destroyed, which empties all Refs at once.
struct LifeToken {};
using LifeHandle = std::shared_ptr<LifeToken>;

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target, const LifeHandle& life) : target_(target), life_(life) {
    if (!target) life_.reset();
  }
  // Conversion from a reference to a derived type.
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : target_(other.rawUnchecked()), life_(other.lifeUnchecked()) {}

  // The target, or nullptr once it has been removed.
  T* get() const { return life_.expired() ? nullptr : target_; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }

  void reset() { target_ = nullptr; life_.reset(); }
  // Equality by target identity; two empty refs are equal.
  template <class U>
  bool operator==(const Ref<U>& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  // For the reflection and cloning machinery.
  T* rawUnchecked() const { return target_; }
  const std::weak_ptr<LifeToken>& lifeUnchecked() const { return life_; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<LifeToken> life_;
};

}  // namespace plat
