#pragma once

#include <string>

#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// Addresses of the neighbouring pages of a paged list.
struct Links {
    std::string first;
    std::string last;
    std::string prev;
    std::string next;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&Links::first, "first"), Json::Field(&Links::last, "last"),
                            Json::Field(&Links::prev, "prev"), Json::Field(&Links::next, "next"));
    }
};

} // namespace Orvane::Protocol
