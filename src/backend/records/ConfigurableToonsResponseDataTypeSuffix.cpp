/*
 * Picks the view suffix of an editor's-choice block, preferring the block's own content type to
 * its first title's type.
 */
#include "src/backend/records/ConfigurableToonsResponseDataTypeSuffix.h"

namespace Orvane::Protocol {

std::string ConfigurableToonsResponseDataTypeSuffix::GetTypeSuffix() const
{
    if (!contentType.empty())
        return contentType;
    // The list may be null or empty and its first entry null, so the checks must stay in this
    // order.
    if (toons && !toons->empty() && toons->front())
        return toons->front()->type;
    return {};
}

} // namespace Orvane::Protocol
