// Intrusive reference counting for scene-graph objects.
//
// Objects start with one reference, owned by the autorelease pool: unless something retains
// them (a parent node, an action, a RefPtr) they are released when the director drains the pool at
// the end of the frame. So game code can hold plain pointers to nodes it just created and added,
// and nothing is freed by hand.
#pragma once

#include <cassert>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace eng {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refs_; }
    void release() {
        assert(refs_ > 0);
        if (--refs_ == 0) delete this;
    }
    // Hands the creation reference to the current autorelease pool.
    Ref* autorelease();
    uint32_t referenceCount() const { return refs_; }

  protected:
    Ref() = default;
    virtual ~Ref() = default;

  private:
    uint32_t refs_ = 1;
};

// Objects whose creation reference is released when the pool drains.
class AutoreleasePool {
  public:
    static AutoreleasePool& current();
    void add(Ref* r) { objects_.push_back(r); }
    // Releases every object added since the last drain (objects added while draining wait).
    void drain();
    ~AutoreleasePool();

  private:
    std::vector<Ref*> objects_;
};

inline Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

// Owning pointer: retains on copy, releases on destruction.
template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }

  private:
    T* p_ = nullptr;
};

// Creates an autoreleased object: new T(args...). Like every allocation in the engine and the
// game, running out of memory is not survived: new throws std::bad_alloc, which nothing catches,
// and the process ends.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* obj = new T(std::forward<Args>(args)...);
    obj->autorelease();
    return obj;
}

}  // namespace eng
