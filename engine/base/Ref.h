#pragma once
// Intrusive reference counting with an autorelease pool drained once per frame.
//
// Lifetime contract: a new object starts with a count of 1 and is owned by its creator;
// `create` functions hand back autoreleased objects, which live until the end of the frame
// unless someone retains them (adding to a parent node or a container retains).

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace tw {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    /// Adds one owner.
    void retain();
    /// Drops one owner; deletes the object when the last one goes.
    void release();
    /// Drops one owner at the next drain of the pool (end of frame). Returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;

private:
    unsigned refCount_ = 1;
};

/// The pool of pending autoreleases; the director drains it once per frame.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* obj) { pending_.push_back(obj); }
    /// Releases every pending object (objects autoreleased during the drain wait for the next one).
    void drain();
    std::size_t size() const { return pending_.size(); }

private:
    std::vector<Ref*> pending_;
};

namespace detail {
// Whether createWith's arguments open with the init to run (a member function or a callable taking T*).
template <class T, class... Args> struct NamedInit : std::false_type {};
template <class T, class F, class... Rest>
struct NamedInit<T, F, Rest...> : std::is_invocable_r<bool, F, T*, Rest...> {};
template <class T, class F, class... Rest> bool runInit(T* obj, F&& init, Rest&&... rest) {
    if constexpr (std::is_member_function_pointer_v<std::remove_cvref_t<F>>)
        return (obj->*init)(std::forward<Rest>(rest)...);
    else
        return init(obj, std::forward<Rest>(rest)...);
}
} // namespace detail

/// Two-phase construction, the one way every object is made: allocate, run `init(args...)`, or the
/// init given first (`createWith<Sprite>(&Sprite::initWithFile, file)`), then autorelease; when init
/// fails the object is deleted and nullptr returned. A class with a private constructor befriends it.
template <class T, class... Args> T* createWith(Args&&... args) {
    T* obj = new T();
    bool ok;
    if constexpr (detail::NamedInit<T, Args...>::value)
        ok = detail::runInit(obj, std::forward<Args>(args)...);
    else
        ok = obj->init(std::forward<Args>(args)...);
    if (ok) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

/// A field that retains what it holds.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() {
        if (p_) p_->release();
    }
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
    operator T*() const { return p_; }
    void reset() { *this = nullptr; }

private:
    T* p_ = nullptr;
};

} // namespace tw
