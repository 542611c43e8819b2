/*
 * Gives callers a family of SendEvent overloads that differ only in how the parameters are passed,
 * and leaves implementers one sending method to write. Forms without an options argument choose
 * AnalyticsOptions::All, and the pair forms gather names and values into a list. They all forward,
 * two of them through another short form, to the pure virtual with four arguments. The interface
 * itself holds no state.
 */
#pragma once

#include "src/engagement/AnalyticsOptions.h"
#include "src/engagement/EventParameter.h"

#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Analytics {

// The app's single analytics entry point. Every overload ends in the options overload; the
// caller's list is copied at once, so the caller may reuse it. Unless isClear, the service
// adds its common parameters when the event is delivered.
class IAnalyticsController {
public:
    virtual ~IAnalyticsController() = default;

    // The one sending method an implementation must write. An override hides the non-virtual
    // SendEvent overloads by name, so calling those on the derived type needs a using-declaration
    // or a reference to this interface.
    virtual void SendEvent(std::string_view name, AnalyticsOptions options, bool isClear,
                           const std::vector<EventParameter>& parameters) = 0;

    // The monetization events of a validated store purchase; nothing where no revenue events exist.
    virtual void SendAnalyticsForUAPurchase(const std::string& sku, bool isSubscription)
    {
        (void)sku;
        (void)isSubscription;
    }

    void SendEvent(std::string_view name, AnalyticsOptions options, bool isClear)
    {
        SendEvent(name, options, isClear, std::vector<EventParameter>{});
    }
    // Takes two hops: the three-argument form supplies the empty list and calls the virtual.
    void SendEvent(std::string_view name) { SendEvent(name, AnalyticsOptions::All, false); }
    void SendEvent(std::string_view name, const std::vector<EventParameter>& parameters)
    {
        SendEvent(name, AnalyticsOptions::All, false, parameters);
    }
    // isClear stands before the list here, unlike in the pair forms below, where it comes last and
    // defaults to false.
    void SendEvent(std::string_view name, bool isClear, const std::vector<EventParameter>& parameters)
    {
        SendEvent(name, AnalyticsOptions::All, isClear, parameters);
    }
    void SendEvent(std::string_view name, std::string_view parameter, EventValue value, bool isClear = false)
    {
        // The value is taken by value so that it can be moved into the parameter. The braced list
        // becomes a temporary vector that lives until the virtual call returns.
        SendEvent(name, AnalyticsOptions::All, isClear, {EventParameter(parameter, std::move(value))});
    }
    void SendEvent(std::string_view name, std::string_view parameter1, EventValue value1, std::string_view parameter2,
                   EventValue value2, bool isClear = false)
    {
        SendEvent(name, AnalyticsOptions::All, isClear,
                  {EventParameter(parameter1, std::move(value1)), EventParameter(parameter2, std::move(value2))});
    }
    void SendEvent(std::string_view name, std::string_view parameter1, EventValue value1, std::string_view parameter2,
                   EventValue value2, std::string_view parameter3, EventValue value3, bool isClear = false)
    {
        SendEvent(name, AnalyticsOptions::All, isClear,
                  {EventParameter(parameter1, std::move(value1)), EventParameter(parameter2, std::move(value2)),
                   EventParameter(parameter3, std::move(value3))});
    }
    void SendEvent(std::string_view name, std::string_view parameter1, EventValue value1, std::string_view parameter2,
                   EventValue value2, std::string_view parameter3, EventValue value3, std::string_view parameter4,
                   EventValue value4, bool isClear = false)
    {
        // Parameters keep the order of the arguments. Four pairs are the limit of these forms; a
        // longer list goes through a vector overload.
        SendEvent(name, AnalyticsOptions::All, isClear,
                  {EventParameter(parameter1, std::move(value1)), EventParameter(parameter2, std::move(value2)),
                   EventParameter(parameter3, std::move(value3)), EventParameter(parameter4, std::move(value4))});
    }
};

} // namespace Orvane::Analytics
