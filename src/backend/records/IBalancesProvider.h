#pragma once

#include <map>
#include <string>

namespace Orvane::Protocol {

// A record that carries balances by balance id ("coins", "ad_pass_tokens").
class IBalancesProvider {
public:
    virtual ~IBalancesProvider() = default;
    virtual const std::map<std::string, int>& Balances() const = 0;
};

} // namespace Orvane::Protocol
