/*
 * Builds an account's record key in one reused string, so the next call overwrites what the
 * returned reference shows.
 */
#include "src/core/storage/AccountSpecificStorage.h"

namespace Orvane::StorageSystem {

const std::string& AccountSpecificStorage::BuildPostfix(std::string_view postfix)
{
    PostfixBuilder.clear();
    // User 7 gets ".a.user_7" for "a" and ".user_7" for an empty postfix.
    if (!postfix.empty())
        PostfixBuilder.append(".").append(postfix);
    PostfixBuilder.append(".user_").append(std::to_string(_userProfile.GetCurrentUserId()));
    return PostfixBuilder;
}

} // namespace Orvane::StorageSystem
