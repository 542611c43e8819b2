#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {

// Idle objects kept for reuse: Get hands out an idle one or a new one, Release keeps it (after
// the release step) or, past the limit, destroys it. Double releases are not checked.
template <class T>
class ObjectPool {
public:
    struct Steps {
        std::function<std::shared_ptr<T>()> create;
        std::function<void(T&)> onGet;
        std::function<void(T&)> onRelease;
        std::function<void(T&)> onDestroy;
    };

    ObjectPool(Steps steps, std::size_t initialCapacity, std::size_t maxSize)
        : _steps(std::move(steps)), _maxSize(maxSize)
    {
        _idle.reserve(initialCapacity);
    }
    ~ObjectPool() { Clear(); }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    std::shared_ptr<T> Get()
    {
        std::shared_ptr<T> item;
        if (!_idle.empty()) {
            item = std::move(_idle.back());
            _idle.pop_back();
        } else {
            item = _steps.create();
        }
        if (_steps.onGet)
            _steps.onGet(*item);
        return item;
    }

    void Release(std::shared_ptr<T> item)
    {
        if (!item)
            return;
        if (_steps.onRelease)
            _steps.onRelease(*item);
        if (_idle.size() < _maxSize) {
            _idle.push_back(std::move(item));
        } else if (_steps.onDestroy) {
            _steps.onDestroy(*item);
        }
    }

    // Destroys every idle object.
    void Clear()
    {
        std::vector<std::shared_ptr<T>> idle = std::move(_idle);
        _idle.clear();
        if (_steps.onDestroy)
            for (auto& item : idle)
                _steps.onDestroy(*item);
    }

    std::size_t CountInactive() const { return _idle.size(); }

private:
    Steps _steps;
    std::size_t _maxSize;
    std::vector<std::shared_ptr<T>> _idle;
};

} // namespace Platform
