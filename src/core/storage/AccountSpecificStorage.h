#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/Event.h"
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
    void DeleteUserData()
    {
        const int userId = _userProfile.GetCurrentUserId();
        _storage.DeleteSaveIfContains(BuildPostfix({}));
        _userDataDeleted.Invoke(userId);
    }
    // Raised with the account whose records went: pointers to them are no longer valid.
    Platform::Event<int>& OnUserDataDeleted() { return _userDataDeleted; }

    const std::string& BuildPostfix(std::string_view postfix);

private:
    const ICurrentUserIdProvider& _userProfile;
    IStorage& _storage;
    std::string PostfixBuilder;
    Platform::Event<int> _userDataDeleted;
};

} // namespace Orvane::StorageSystem
