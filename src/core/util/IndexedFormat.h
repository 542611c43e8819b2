#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Orvane {

// Replaces the placeholders "{0}", "{1}", ... of a template with the values of those indices;
// a placeholder without a value stays as written.
std::string FormatIndexed(std::string_view format, const std::vector<std::string>& values);

} // namespace Orvane
