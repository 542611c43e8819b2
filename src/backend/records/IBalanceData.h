#pragma once

namespace Orvane::Protocol {

// A record that carries the user's two balances.
class IBalanceData {
public:
    virtual ~IBalanceData() = default;
    virtual int Balance() const = 0;
    virtual int AdPassBalance() const = 0;
};

} // namespace Orvane::Protocol
