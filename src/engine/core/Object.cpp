#include "engine/core/Object.h"

#include <cstdlib>
#include <mutex>
#include <new>

// Address-sanitized builds keep scene objects and components on the general heap.
#if defined(__SANITIZE_ADDRESS__)
#define BOLTWOOD_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BOLTWOOD_PLAIN_HEAP 1
#endif
#endif

namespace engine {

namespace detail {

std::atomic<uint32_t*> LifeSlots::chunks[LifeSlots::kMaxChunks];

namespace {

std::atomic<uint32_t> g_nextSlot{1};
std::mutex g_chunkMutex;

// Slots given back on this thread, taken again first. Plain storage that is never freed: objects
// may still go while static storage is torn down at exit.
struct FreeSlots {
    uint32_t* data;
    uint32_t size;
    uint32_t capacity;
};
thread_local constinit FreeSlots t_freeSlots{nullptr, 0, 0};

void EnsureChunk(uint32_t chunk) {
    if (chunk >= LifeSlots::kMaxChunks) throw std::bad_alloc();
    if (LifeSlots::chunks[chunk].load(std::memory_order_acquire)) return;
    std::lock_guard lock(g_chunkMutex);
    if (LifeSlots::chunks[chunk].load(std::memory_order_relaxed)) return;
    auto* slots = static_cast<uint32_t*>(std::calloc(LifeSlots::kChunkSize, sizeof(uint32_t)));
    if (!slots) throw std::bad_alloc();
    LifeSlots::chunks[chunk].store(slots, std::memory_order_release);
}

} // namespace

uint32_t LifeSlots::Acquire() {
    FreeSlots& free = t_freeSlots;
    if (free.size > 0) return free.data[--free.size];
    const uint32_t slot = g_nextSlot.fetch_add(1, std::memory_order_relaxed);
    EnsureChunk(slot >> kChunkBits);
    return slot;
}

void LifeSlots::Release(uint32_t slot) {
    ++Generation(slot);
    FreeSlots& free = t_freeSlots;
    if (free.size == free.capacity) {
        const uint32_t grown = free.capacity ? free.capacity * 2 : 1024;
        auto* data = static_cast<uint32_t*>(std::realloc(free.data, grown * sizeof(uint32_t)));
        // Without room the slot is simply never reused.
        if (!data) return;
        free.data = data;
        free.capacity = grown;
    }
    free.data[free.size++] = slot;
}

#ifndef BOLTWOOD_PLAIN_HEAP

namespace {

constexpr size_t kGranule = 16;
constexpr size_t kClasses = 64; // blocks of up to 1 KB
constexpr size_t kSlabSize = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// Per thread, like the slots: no lock on the way in or out; a block freed on another thread
// joins that thread's list.
struct Blocks {
    FreeBlock* free[kClasses];
    char* cursor;
    char* end;
};
thread_local constinit Blocks t_blocks{};

} // namespace

void* ObjectHeap::Allocate(size_t size) {
    const size_t index = (size + kGranule - 1) / kGranule;
    if (size == 0 || index > kClasses) return ::operator new(size);
    Blocks& blocks = t_blocks;
    if (FreeBlock* block = blocks.free[index - 1]) {
        blocks.free[index - 1] = block->next;
        // The next block of this size is likely wanted soon, and it is cold by now.
        if (block->next) __builtin_prefetch(block->next, 1);
        return block;
    }
    const size_t bytes = index * kGranule;
    if (static_cast<size_t>(blocks.end - blocks.cursor) < bytes) {
        // The rest of the old slab is too small for this size and stays unused.
        blocks.cursor = static_cast<char*>(::operator new(kSlabSize));
        blocks.end = blocks.cursor + kSlabSize;
    }
    void* p = blocks.cursor;
    blocks.cursor += bytes;
    return p;
}

void ObjectHeap::Free(void* p, size_t size) noexcept {
    if (!p) return;
    const size_t index = (size + kGranule - 1) / kGranule;
    if (size == 0 || index > kClasses) {
        ::operator delete(p, size);
        return;
    }
    auto* block = static_cast<FreeBlock*>(p);
    block->next = t_blocks.free[index - 1];
    t_blocks.free[index - 1] = block;
}

#else

// Under AddressSanitizer every block comes from the general heap, so that a use after free is
// still caught.
void* ObjectHeap::Allocate(size_t size) {
    return ::operator new(size);
}

void ObjectHeap::Free(void* p, size_t size) noexcept {
    if (p) ::operator delete(p, size);
}

#endif

} // namespace detail

Object::Object() {
    life_.slot = detail::LifeSlots::Acquire();
    life_.generation = detail::LifeSlots::Generation(life_.slot);
}

Object::Object(SharedLife shared) : ownsLife_(false), life_(shared.life) {}

Object::~Object() {
    if (ownsLife_) detail::LifeSlots::Release(life_.slot);
}

} // namespace engine
