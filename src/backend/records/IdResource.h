/*
 * Lets code read an integer id from different records through one interface, and supplies a base
 * record that fills it from "id".
 */
#pragma once

#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

class IIdResource {
public:
    virtual ~IIdResource() = default;
    virtual int Id() const = 0;
};

struct IdResource : IIdResource {
    int id = 0;

    int Id() const override { return id; }

    static constexpr auto JsonFields() { return Json::Fields(Json::Field(&IdResource::id, "id")); }
};

} // namespace Orvane::Protocol
