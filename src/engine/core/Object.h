#pragma once
// The base of scene objects and components, and the weak handle that knows when its target is gone.

#include "engine/core/Assert.h"

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;

namespace detail {

// The generation of every handle slot, in chunks that never move or go away: a handle in static
// storage can still be read while the process exits.
struct LifeSlots {
    static constexpr uint32_t kChunkBits = 12;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr uint32_t kMaxChunks = 1u << 12;
    static std::atomic<uint32_t*> chunks[kMaxChunks];

    static uint32_t& Generation(uint32_t slot) {
        return chunks[slot >> kChunkBits].load(std::memory_order_acquire)[slot & (kChunkSize - 1)];
    }
    // A free slot for a new object; slot 0 is never handed out.
    static uint32_t Acquire();
    // The object in `slot` is gone: handles to it read as none from now on.
    static void Release(uint32_t slot);
};

// What a handle keeps of its target: the target's slot and the slot's generation when the target
// took it. Equal for the same object; reads as gone once that object was destroyed.
struct Life {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool alive() const { return slot != 0 && LifeSlots::Generation(slot) == generation; }
    bool operator==(const Life&) const = default;
};

// Scene objects and components come and go by the thousand with every level: their memory is
// kept in per-size free lists and reused instead of going back to the general heap.
struct ObjectHeap {
    static void* Allocate(size_t size);
    static void Free(void* p, size_t size) noexcept;
};

// Keeps the small per-object lists (children, components) in the same free lists.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(ObjectHeap::Allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { ObjectHeap::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const {
        return true;
    }
};

} // namespace detail

// A list in the engine's free lists: for the small lists every piece of a level keeps.
template <class T>
using PoolVector = std::vector<T, detail::PoolAllocator<T>>;

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    static void* operator new(size_t size) { return detail::ObjectHeap::Allocate(size); }
    static void operator delete(void* p, size_t size) noexcept {
        detail::ObjectHeap::Free(p, size);
    }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Destroy() was called; the object still exists until the end of the frame.
    bool IsDestroying() const { return destroying_; }

    detail::Life life() const { return life_; }

protected:
    // Shares the handle slot of an object it lives and dies with (a scene object's transform),
    // instead of taking one of its own.
    struct SharedLife {
        detail::Life life;
    };
    explicit Object(SharedLife shared);

    std::string name_;
    bool destroying_ = false;
    friend class Engine;

private:
    bool ownsLife_ = true;
    detail::Life life_;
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

    T* get() const { return life_.alive() ? ptr_ : nullptr; }
    // Reading through a handle whose target is gone (or that never had one) is a programmer
    // error; test with `if (ref)` or get() first.
    T* operator->() const {
        T* target = get();
        BOLTWOOD_ASSERT(target, "a destroyed object, or none, used through its handle");
        return target;
    }
    T& operator*() const {
        T* target = get();
        BOLTWOOD_ASSERT(target, "a destroyed object, or none, used through its handle");
        return *target;
    }
    explicit operator bool() const { return get() != nullptr; }
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == o.get();
    }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() {
        life_ = {};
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
    detail::Life life_;
    T* ptr_ = nullptr;
};

} // namespace engine
