#pragma once

#include <string>

namespace Quillora::DevServer {

// The setting that holds an account's mailing-list record (JSON: email, subscribedAt, emailVerified).
inline std::string MailerKey(int accountId)
{
    return "mailer." + std::to_string(accountId);
}

} // namespace Quillora::DevServer
