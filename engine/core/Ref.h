// Intrusive reference counting. A new object starts with one reference owned by its creator;
// `autorelease` hands that reference to the pool, which drops it when the frame ends (Director::tick).
// The usual pattern is two-phase creation:
//     static Foo* create(args) { return lx::createObject<Foo>(args...); }   // init(args) must return bool
// where a failed init destroys the object and yields null.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace lx {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Destroys the object when the last reference goes.
    void release();
    // Puts the creator's reference into the current autorelease pool; returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

    // Live objects, for leak checks in tests.
    static long liveObjects();

  protected:
    Ref();
    virtual ~Ref();

  private:
    unsigned refCount_ = 1;
};

// The pool drained once a frame. Objects added twice are released twice.
class AutoreleasePool {
  public:
    static void add(Ref* ref);
    // Releases every pooled reference (objects added while draining wait for the next drain).
    static void drain();
    static size_t pending();
};

// Two-phase create: construct (all fields zeroed by their initialisers), run init(args...),
// autorelease on success, destroy and return null on failure.
template <class T, class... Args> T* createObject(Args&&... args) {
    T* obj = new T();
    if (obj->init(std::forward<Args>(args)...)) {
        obj->autorelease();
        return obj;
    }
    obj->release();
    return nullptr;
}

// Owning smart pointer for holders that keep a Ref beyond the current frame.
template <class T> class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(T* p) {
        if (p) p->retain();
        if (p_) p_->release();
        p_ = p;
        return *this;
    }
    RefPtr& operator=(const RefPtr& o) { return *this = o.p_; }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            if (p_) p_->release();
            p_ = o.p_;
            o.p_ = nullptr;
        }
        return *this;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { *this = nullptr; }

  private:
    T* p_ = nullptr;
};

} // namespace lx
