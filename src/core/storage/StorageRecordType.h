#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "src/core/json/JsonMapper.h"
#include "src/core/storage/IStorageOnLoadCallback.h"
#include "src/core/storage/IStorageOnSaveCallback.h"
#include "src/core/storage/RecordComparison.h"

namespace Orvane::StorageSystem {

// How the storage creates, reads and writes records of one type without knowing it.
struct StorageRecordType {
    const std::type_info* type;
    std::string_view name;
    std::shared_ptr<void> (*create)();
    // Fills a new record from its JSON; false with the reason when the JSON does not fit.
    bool (*read)(std::string_view json, void* record, std::string& error);
    void (*write)(const void* record, std::string& out);
    void (*onLoad)(void* record);
    void (*onSave)(void* record);
    // A copy of the record as it was written, and whether a record still equals such a copy;
    // together they spare a save from serialising records that did not change.
    std::shared_ptr<void> (*copy)(const void* record);
    bool (*same)(const void* record, const void* copy);

    template <typename T>
    static const StorageRecordType& Of()
    {
        static const StorageRecordType type{
            &typeid(T),
            Json::RecordTypeName<T>(),
            []() -> std::shared_ptr<void> { return std::make_shared<T>(); },
            [](std::string_view json, void* record, std::string& error) {
                try {
                    Json::JsonMapper::Populate(json, *static_cast<T*>(record));
                    return true;
                } catch (const std::exception& exception) {
                    error = exception.what();
                    return false;
                }
            },
            [](const void* record, std::string& out) {
                Json::JsonMapper::AppendJson(out, *static_cast<const T*>(record));
            },
            [](void* record) {
                if constexpr (std::is_base_of_v<IStorageOnLoadCallback, T>)
                    static_cast<T*>(record)->OnLoad();
            },
            [](void* record) {
                if constexpr (std::is_base_of_v<IStorageOnSaveCallback, T>)
                    static_cast<T*>(record)->OnSave();
            },
            [](const void* record) -> std::shared_ptr<void> {
                if constexpr (std::is_copy_constructible_v<T>)
                    return std::make_shared<T>(*static_cast<const T*>(record));
                else
                    return nullptr;
            },
            [](const void* record, const void* copy) {
                return SameSavedValue(*static_cast<const T*>(record), *static_cast<const T*>(copy));
            },
        };
        return type;
    }
};

} // namespace Orvane::StorageSystem
