/*
 * Sorts a caught exception by rethrowing it and letting the matching handler answer, as log text
 * or as a cancelled-or-not flag, so both helpers need a non-null pointer.
 */
#pragma once

#include <exception>
#include <string>

#include "platform/runtime/OperationCanceledException.h"

namespace Orvane::Media::VideoScreenFailures {

// The text of a caught failure, for the screen's log lines.
inline std::string Describe(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "unknown error";
    }
}

inline bool IsCancellation(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Platform::OperationCanceledException&) {
        // Types derived from the cancellation exception land here too.
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace Orvane::Media::VideoScreenFailures
