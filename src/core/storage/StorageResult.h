#pragma once

#include <string>
#include <utility>

namespace Orvane::StorageSystem {

// The live record of a key, or why it could not be handed out (its stored JSON does not fit
// the type). The record belongs to the storage and stays valid while the storage lives.
template <typename T>
class StorageResult {
public:
    static StorageResult Success(T& record) { return StorageResult(&record, {}); }
    static StorageResult Failure(std::string error) { return StorageResult(nullptr, std::move(error)); }

    bool IsSuccess() const { return _record != nullptr; }
    explicit operator bool() const { return IsSuccess(); }
    T* Record() const { return _record; }
    T& operator*() const { return *_record; }
    T* operator->() const { return _record; }
    const std::string& Error() const { return _error; }

private:
    StorageResult(T* record, std::string error) : _record(record), _error(std::move(error)) { }

    T* _record;
    std::string _error;
};

} // namespace Orvane::StorageSystem
