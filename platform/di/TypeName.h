#pragma once

#include <string>
#include <typeinfo>

namespace Platform {

// The readable name of a type ("Orvane::TimeManager"), for messages.
std::string TypeName(const std::type_info& type);

} // namespace Platform
