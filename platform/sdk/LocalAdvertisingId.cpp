/*
 * Counts each read first, then throws the set failure or returns the id.
 */
#include "platform/sdk/LocalAdvertisingId.h"

#include <stdexcept>

namespace Platform::Sdk {

std::string LocalAdvertisingId::ReadAdvertisingId()
{
    ++_reads;
    if (_failure)
        throw std::runtime_error(*_failure);
    return _id;
}

} // namespace Platform::Sdk
