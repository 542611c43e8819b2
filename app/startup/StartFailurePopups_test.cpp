/*
 * Runs the 503 check over a table of failures, built either as network failures with an inner one
 * or as standard nested exceptions. Together they fix how deep the check looks.
 */
#include "app/startup/StartFailurePopups.h"

#include "src/backend/client/NetworkException.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using Orvane::Network::NetworkException;
using Orvane::Startup::StartFailurePopups;

std::exception_ptr Status(int status, std::exception_ptr inner = nullptr)
{
    return std::make_exception_ptr(NetworkException(status, "answer", std::move(inner)));
}

// The nested form of the standard library, as a wrapper around an inner failure.
std::exception_ptr Wrapped(std::exception_ptr inner)
{
    // The inner failure has to be in flight when throw_with_nested runs, because that call
    // captures the current exception; the outer handler turns the result back into a pointer. The
    // argument must not be null.
    try {
        try {
            std::rethrow_exception(inner);
        } catch (...) {
            std::throw_with_nested(std::runtime_error("start failed"));
        }
    } catch (...) {
        return std::current_exception();
    }
    // Not reached, since the inner handler always throws.
    return nullptr;
}

TEST(StartFailurePopups, ServiceUnavailableOnlyFor503GivenDirectlyOrAsTheDirectInnerFailure)
{
    struct Case {
        const char* name;
        std::exception_ptr failure;
        bool unavailable;
    };
    // The runtime_error with the text "503" shows that the type and status code decide, not the
    // message.
    const std::vector<Case> cases = {
        {"503", Status(503), true},
        {"500", Status(500), false},
        {"no answer", Status(-1), false},
        {"503 inside a network failure", Status(500, Status(503)), true},
        {"503 inside a nested exception", Wrapped(Status(503)), true},
        {"503 two levels deep", Status(500, Status(502, Status(503))), false},
        {"503 two levels deep, nested", Wrapped(Wrapped(Status(503))), false},
        {"not a network failure", std::make_exception_ptr(std::runtime_error("503")), false},
        {"nothing", nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartFailurePopups::IsStatus503(c.failure), c.unavailable) << c.name;
}

} // namespace
