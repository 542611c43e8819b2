#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Orvane::Analytics {

enum class SupportEmailSource { Support = 0, Feedback = 1, PaymentValidation = 2 };

// Opens a support e-mail whose body ends with the extra lines and the diagnostics.
class ISupportEmailSender {
public:
    virtual ~ISupportEmailSender() = default;

    virtual void Send(SupportEmailSource source,
                      const std::vector<std::pair<std::string, std::string>>& additionalParams) = 0;
};

} // namespace Orvane::Analytics
