#pragma once

#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace Platform {

// A process-wide pool of std::vector<T>, so hot paths reuse list storage.
// Get hands out an empty list; Release takes it back (cleared, capacity kept).
template <class T>
class ListPool {
public:
    static std::vector<T> Get()
    {
        Pool& pool = Instance();
        std::lock_guard lock(pool.mutex);
        if (pool.free.empty())
            return {};
        std::vector<T> list = std::move(pool.free.back());
        pool.free.pop_back();
        return list;
    }

    static void Release(std::vector<T>& list)
    {
        list.clear();
        if (list.capacity() == 0 || list.capacity() > MaxKeptCapacity)
            return;
        Pool& pool = Instance();
        std::lock_guard lock(pool.mutex);
        if (pool.free.size() < MaxKeptLists)
            pool.free.push_back(std::move(list));
        list = std::vector<T>();
    }
    static void Release(std::vector<T>&& list) { Release(list); }

    static std::size_t FreeCount()
    {
        Pool& pool = Instance();
        std::lock_guard lock(pool.mutex);
        return pool.free.size();
    }

    // A list that goes back to the pool when it leaves scope.
    class Lease {
    public:
        Lease() : _list(Get()) { }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() { Release(_list); }
        std::vector<T>& operator*() noexcept { return _list; }
        std::vector<T>* operator->() noexcept { return &_list; }

    private:
        std::vector<T> _list;
    };

    static constexpr std::size_t MaxKeptLists = 64;
    static constexpr std::size_t MaxKeptCapacity = 4096;

private:
    struct Pool {
        std::mutex mutex;
        std::vector<std::vector<T>> free;
    };
    static Pool& Instance()
    {
        static Pool pool;
        return pool;
    }
};

} // namespace Platform
