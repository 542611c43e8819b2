#pragma once

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace Platform::detail {

// Recycles the blocks of one allocation size, so a task state made every frame (frame
// waits, delays) costs no heap call once the loop is warm. Blocks may be freed on any
// thread. A kept block is poisoned for AddressSanitizer, so a use after free is still caught.
template <std::size_t Size, std::size_t Align>
class BlockPool {
public:
    static void* Take()
    {
        Pool& pool = Instance();
        {
            std::lock_guard lock(pool.mutex);
            if (!pool.free.empty()) {
                void* block = pool.free.back();
                pool.free.pop_back();
                ASAN_UNPOISON_MEMORY_REGION(block, Size);
                return block;
            }
        }
        return ::operator new(Size, std::align_val_t(Align));
    }
    static void Give(void* block) noexcept
    {
        Pool& pool = Instance();
        {
            std::lock_guard lock(pool.mutex);
            if (pool.free.size() < MaxKept) {
                try {
                    pool.free.push_back(block);
                    ASAN_POISON_MEMORY_REGION(block, Size);
                    return;
                } catch (...) {
                }
            }
        }
        ::operator delete(block, std::align_val_t(Align));
    }

private:
    static constexpr std::size_t MaxKept = 4096;
    struct Pool {
        std::mutex mutex;
        std::vector<void*> free;
    };
    static Pool& Instance()
    {
        static Pool* pool = new Pool(); // never destroyed: blocks may come back during exit
        return *pool;
    }
};

// An allocator over BlockPool for std::allocate_shared (single objects only).
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n)
    {
        if (n != 1)
            return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
        return static_cast<T*>(BlockPool<sizeof(T), alignof(T)>::Take());
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n != 1) {
            ::operator delete(p, std::align_val_t(alignof(T)));
            return;
        }
        BlockPool<sizeof(T), alignof(T)>::Give(p);
    }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace Platform::detail
