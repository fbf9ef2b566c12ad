// Reference counting for the scene graph and the actions.
//
// An object starts with one reference that belongs to the release pool: unless someone takes a
// strong handle (Ref) or adds it to a parent before the pool is drained (after the current event),
// it is destroyed then. So `parent->addChild(new Sprite())`, `auto s = make<Sprite>()` and a node that
// was created and dropped all do the right thing, and a strong handle of itself taken inside a
// constructor is safe. Never put a RefCounted object on the stack or in a member by value.
//
// WeakRef does not keep the object alive; get() gives nullptr once the object is gone and must be
// checked before every use.
#pragma once

#include <memory>
#include <utility>

namespace engine {

class RefCounted {
 public:
  RefCounted();
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;
  virtual ~RefCounted();

  void retain() { ++refs; }
  void release();
  int referenceCount() const { return refs; }

 private:
  template <class T>
  friend class WeakRef;
  struct WeakBlock {
    RefCounted* object;
  };
  std::shared_ptr<WeakBlock> weakBlock() const;

  int refs = 1;
  mutable std::shared_ptr<WeakBlock> weak;  // made on the first weak handle
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr(p) {
    if (ptr) ptr->retain();
  }
  Ref(const Ref& o) : Ref(o.ptr) {}
  Ref(Ref&& o) noexcept : ptr(std::exchange(o.ptr, nullptr)) {}
  template <class U>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}
  template <class U>
  Ref(Ref<U>&& o) noexcept : ptr(static_cast<T*>(o.detach())) {}
  ~Ref() {
    if (ptr) ptr->release();
  }
  Ref& operator=(Ref o) noexcept {
    std::swap(ptr, o.ptr);
    return *this;
  }

  T* get() const { return ptr; }
  T* operator->() const { return ptr; }
  T& operator*() const { return *ptr; }
  explicit operator bool() const { return ptr != nullptr; }
  void reset() { Ref().swapWith(*this); }
  // Gives up the reference without releasing it (for moving between handle types).
  T* detach() { return std::exchange(ptr, nullptr); }
  friend bool operator==(const Ref& a, const Ref& b) { return a.ptr == b.ptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.ptr == b; }

 private:
  void swapWith(Ref& o) { std::swap(ptr, o.ptr); }
  T* ptr = nullptr;
};

template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(const T* p) {
    if (p) block = p->weakBlock();
  }
  template <class U>
  WeakRef(const Ref<U>& r) : WeakRef(static_cast<const T*>(r.get())) {}

  // The object, or nullptr when it has been destroyed.
  T* get() const { return block && block->object ? static_cast<T*>(block->object) : nullptr; }
  Ref<T> lock() const { return Ref<T>(get()); }
  bool expired() const { return get() == nullptr; }
  void reset() { block.reset(); }
  bool operator==(const WeakRef& o) const { return get() == o.get(); }

 private:
  std::shared_ptr<RefCounted::WeakBlock> block;
};

// Creates an object and hands back a strong handle to it.
template <class T, class... Args>
Ref<T> make(Args&&... args) {
  return Ref<T>(new T(std::forward<Args>(args)...));
}

}  // namespace engine
