#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "src/core/json/JsonMapper.h"
#include "src/core/storage/IStorageOnLoadCallback.h"
#include "src/core/storage/IStorageOnSaveCallback.h"
#include "src/core/storage/RecordDigest.h"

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
    // Null for types without the callback.
    void (*onSave)(void* record);
    // The digest of what `write` would write; a save serialises only the records whose
    // digest moved since their last save.
    std::uint64_t (*digest)(const void* record);
    // Asks for the memory the digest reads beyond the record itself.
    void (*prefetch)(const void* record);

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
            std::is_base_of_v<IStorageOnSaveCallback, T> ? &OnSave<T> : nullptr,
            [](const void* record) { return SavedValueDigest(*static_cast<const T*>(record)); },
            [](const void* record) { PrefetchSavedValue(*static_cast<const T*>(record)); },
        };
        return type;
    }

private:
    template <typename T>
    static void OnSave(void* record)
    {
        if constexpr (std::is_base_of_v<IStorageOnSaveCallback, T>)
            static_cast<T*>(record)->OnSave();
    }
};

} // namespace Orvane::StorageSystem
