#pragma once

#include <exception>
#include <string>

#include "platform/runtime/OperationCanceledException.h"

namespace Orvane::Series::PageFailures {

// A superseded step ends silently; everything else is logged with its reason.
inline bool IsCancellation(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Platform::OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

inline std::string Describe(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

} // namespace Orvane::Series::PageFailures
