/*
 * Does the page arithmetic, the plausibility check and the failure logging of a paged list, none
 * of which depends on the item type. FindInconsistency returns the first contradiction it meets as
 * text, and its checks build on one another: the figures are compared only after a null meta and a
 * page size of zero or less are ruled out. The functions keep no state between calls.
 */
#include "src/backend/requests/MultipageRequestBase.h"

#include "platform/runtime/LogText.h"
#include "src/backend/client/NetworkException.h"
#include "src/core/logging/Vessik.h"

#include <cstdint>

namespace Orvane::Protocol {

int MultipageRequestBase::PageCount(int total, int perPage)
{
    if (perPage <= 0 || total <= 0)
        return 0;
    // Rounds up: 45 items at 20 per page give (45 + 19) / 20 = 3 pages. The sum is taken in 64
    // bits because total + perPage could overflow an int.
    return static_cast<int>((static_cast<std::int64_t>(total) + perPage - 1) / perPage);
}

std::optional<std::string> MultipageRequestBase::FindInconsistency(const PaginationMeta* meta, int pageIndex,
                                                                   std::size_t itemCount)
{
    if (!meta)
        return "the page has no meta";
    if (meta->perPage <= 0)
        return "per_page " + std::to_string(meta->perPage) + " is not positive";
    if (meta->total < 0)
        return "total " + std::to_string(meta->total) + " is negative";
    if (meta->from.has_value() != meta->to.has_value())
        return "only one of from and to is given";
    // After the check above, to is absent as well. Such a page is accepted without looking at
    // itemCount.
    if (!meta->from)
        return std::nullopt;

    const std::int64_t from = *meta->from;
    const std::int64_t to = *meta->to;
    const std::string range = "from " + std::to_string(from) + " to " + std::to_string(to);
    if (from < 1 || to < from || to > meta->total)
        return range + " lies outside 1.." + std::to_string(meta->total);
    if (to - from + 1 > meta->perPage)
        return range + " holds more than per_page " + std::to_string(meta->perPage) + " items";
    // Items are found by index / per_page, so a page must start where its number says.
    const std::int64_t expectedFrom = static_cast<std::int64_t>(pageIndex) * meta->perPage + 1;
    // With 20 per page, pageIndex 1 has to start at 1 * 20 + 1 = 21.
    if (from != expectedFrom)
        return range + " does not start page " + std::to_string(pageIndex + 1) + " (expected from " +
               std::to_string(expectedFrom) + ")";
    // Only a shortage is refused; a page holding more items than its range announces passes.
    if (static_cast<std::int64_t>(itemCount) < to - from + 1)
        return range + " announces more items than the " + std::to_string(itemCount) + " it holds";
    return std::nullopt;
}

void MultipageRequestBase::LogPageFailure(int pageIndex, std::string_view requestType,
                                          const std::exception_ptr& failure)
{
    const std::string index = std::to_string(pageIndex);
    const std::string type(requestType);
    try {
        // Rethrowing recovers the exception's type, and the handlers run from the most specific to
        // the catch-all. The failure must not be null, which rethrow_exception does not allow.
        std::rethrow_exception(failure);
    } catch (const Network::NetworkException& exception) {
        // Without a response there is no HTTP status to show, so this line leaves the code out.
        if (exception.statusCode == Network::NetworkException::NoResponseStatusCode)
            Vessik::LogError("No internet error: Page loading task has faulted. Page index: " + index +
                                 ", request type: " + type + ", exception:\n" +
                                 Platform::CapLoggedText(exception.what()),
                             LogChannel);
        else
            Vessik::LogError("Page loading task has faulted with a network error. Status code: " +
                                 std::to_string(exception.statusCode) + ". Page index: " + index + ", request type: " +
                                 type + ", exception:\n" + Platform::CapLoggedText(exception.what()),
                             LogChannel);
    } catch (const std::exception& exception) {
        Vessik::LogError("Page loading task has faulted. Page index: " + index + ", request type: " + type +
                             ", exception:\n" + Platform::CapLoggedText(exception.what()),
                         LogChannel);
    } catch (...) {
        Vessik::LogError("Page loading task has faulted. Page index: " + index + ", request type: " + type +
                             ", exception:\nunknown exception",
                         LogChannel);
    }
}

} // namespace Orvane::Protocol
