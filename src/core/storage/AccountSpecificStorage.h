#pragma once

#include <string>
#include <string_view>

#include "src/core/storage/ICurrentUserIdProvider.h"
#include "src/core/storage/IStorage.h"

namespace Orvane::StorageSystem {

// The storage seen by the signed-in account: every key gets ".user_<id>" so accounts
// sharing a device never see each other's records.
class AccountSpecificStorage {
public:
    AccountSpecificStorage(const ICurrentUserIdProvider& userProfile, IStorage& storage)
        : _userProfile(userProfile), _storage(storage)
    {
    }

    template <typename T>
    StorageResult<T> GetOrNew(std::string_view postfix = {})
    {
        return _storage.GetOrNew<T>(BuildPostfix(postfix));
    }
    void Save() { _storage.Save(); }
    // Every record of the current account, with any postfix; the file is written at once.
    void DeleteUserData() { _storage.DeleteSaveIfContains(BuildPostfix({})); }

    const std::string& BuildPostfix(std::string_view postfix);

private:
    const ICurrentUserIdProvider& _userProfile;
    IStorage& _storage;
    std::string PostfixBuilder;
};

} // namespace Orvane::StorageSystem
