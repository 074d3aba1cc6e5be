#pragma once
// The base of scene objects and components, and the weak handle that knows when its target is gone.

#include <concepts>
#include <memory>
#include <string>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every handle to it; outlives the object.
struct Life {
    Object* target = nullptr;
};
} // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Destroy() was called; the object still exists until the end of the frame.
    bool IsDestroying() const { return destroying_; }

    const std::shared_ptr<detail::Life>& life() const { return life_; }

protected:
    std::string name_;
    bool destroying_ = false;
    friend class Engine;

private:
    std::shared_ptr<detail::Life> life_;
};

// A weak handle to an object or component: reads as none once the target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = static_cast<const Object*>(p)->life();
    }
    Ref(T& p) : Ref(&p) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& o) : life_(o.life_), ptr_(o.ptr_) {}

    T* get() const { return life_ && life_->target ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == o.get();
    }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }

    // Casts down (dynamic); none when the target is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<detail::Life> life_;
    T* ptr_ = nullptr;
};

} // namespace engine
