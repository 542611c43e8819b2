/*
 * Lists the HTTP methods a back-end call can use and gives the upper-case text of each.
 */
#pragma once

#include <string_view>

namespace Orvane::Network {

enum class HttpMethod { Get, Post, Put, Patch, Delete };

constexpr std::string_view HttpMethodName(HttpMethod method)
{
    switch (method) {
    case HttpMethod::Get:
        return "GET";
    case HttpMethod::Post:
        return "POST";
    case HttpMethod::Put:
        return "PUT";
    case HttpMethod::Patch:
        return "PATCH";
    case HttpMethod::Delete:
        return "DELETE";
    }
    // Reached only by a value outside the enumerators.
    return "GET";
}

} // namespace Orvane::Network
