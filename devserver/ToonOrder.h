#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <httplib.h>

#include "devserver/Catalogue.h"

namespace Quillora::DevServer {

// The order a title list asks for through "sort": a key, descending when written "-key".
class ToonOrder {
public:
    using Less = std::function<bool(const CatalogueToon*, const CatalogueToon*)>;

    // Absent when the request names no order.
    static std::optional<ToonOrder> FromRequest(const httplib::Request& req);

    const std::string& Key() const { return _key; }

    // The comparator of a key every title list knows ("title", "views", "lastEpisodeDate"),
    // or an empty one.
    static Less Common(const std::string& key);
    // Ascending by a value kept per title id; titles without one count as 0.
    static Less ByValue(const std::map<int, int64_t>& values);

    // Stable sort by `less`, reversed when descending; an empty `less` is an unknown key (400).
    void Apply(std::vector<const CatalogueToon*>& toons, const Less& less) const;

private:
    std::string _text;
    std::string _key;
    bool _descending = false;
};

} // namespace Quillora::DevServer
