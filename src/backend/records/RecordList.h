#pragma once

#include <memory>
#include <optional>
#include <vector>

namespace Orvane::Protocol {

// Lists of a response: no value when the member is absent or null, unlike an empty array.
// Titles, episodes, tags and the other resources that outlive their response are shared.
template <class T>
using RecordList = std::optional<std::vector<std::shared_ptr<T>>>;

template <class T>
using ValueList = std::optional<std::vector<T>>;

} // namespace Orvane::Protocol
