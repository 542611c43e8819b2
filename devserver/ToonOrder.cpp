/*
 * Turns the request's "sort" parameter into a key and a direction, and sorts title pointers with a
 * comparator the caller chooses for that key. The caller gets the comparator from Common or
 * ByValue and hands it to Apply, which is where an unknown key is turned down.
 */
#include "devserver/ToonOrder.h"

#include <algorithm>

#include "devserver/ApiError.h"
#include "devserver/HttpHelpers.h"

namespace Quillora::DevServer {

std::optional<ToonOrder> ToonOrder::FromRequest(const httplib::Request& req)
{
    auto sort = HttpHelpers::Param(req, "sort");
    if (!sort)
        return std::nullopt;
    ToonOrder order;
    order._text = *sort;
    order._descending = sort->front() == '-';
    // Only one dash is taken off: "--title" leaves the key "-title", which Common does not know.
    order._key = order._descending ? sort->substr(1) : *sort;
    return order;
}

ToonOrder::Less ToonOrder::Common(const std::string& key)
{
    if (key == "title")
        return [](const CatalogueToon* a, const CatalogueToon* b) { return a->title < b->title; };
    if (key == "views")
        return [](const CatalogueToon* a, const CatalogueToon* b) { return a->viewsCount < b->viewsCount; };
    if (key == "lastEpisodeDate")
        return [](const CatalogueToon* a, const CatalogueToon* b) { return a->lastEpisodeAt < b->lastEpisodeAt; };
    return {};
}

ToonOrder::Less ToonOrder::ByValue(const std::map<int, int64_t>& values)
{
    // The map is captured by reference, so it must outlive the comparator.
    return [&values](const CatalogueToon* a, const CatalogueToon* b) {
        auto value = [&](int id) {
            auto it = values.find(id);
            return it == values.end() ? int64_t{0} : it->second;
        };
        return value(a->id) < value(b->id);
    };
}

void ToonOrder::Apply(std::vector<const CatalogueToon*>& toons, const Less& less) const
{
    if (!less)
        throw ApiError(400, "Unknown sort key '" + _text + "'.");
    std::stable_sort(toons.begin(), toons.end(), [&](const CatalogueToon* a, const CatalogueToon* b) {
        // Swapping the arguments, unlike negating the result, keeps equal titles equal, so ties
        // stay in their incoming order.
        return _descending ? less(b, a) : less(a, b);
    });
}

} // namespace Quillora::DevServer
