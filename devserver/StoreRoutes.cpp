#include "devserver/StoreRoutes.h"

#include "devserver/ApiError.h"
#include "devserver/HttpHelpers.h"
#include "devserver/StoreProducts.h"

#include <cstdio>

namespace Quillora::DevServer {

namespace {

using nlohmann::json;
using H = HttpHelpers;
using Req = httplib::Request;
using Res = httplib::Response;

// Listing, creating, finishing and settling share this shape, so a field added here appears in all
// four answers.
json OrderJson(const StoredOrder& order)
{
    return json{{"id", order.id},
                {"purchase_token", order.purchaseToken},
                {"product_id", order.productId},
                {"time", order.createdAt},
                {"tag", order.tag},
                {"state", order.state},
                {"finished", order.finished}};
}

// Reads the query string, for requests without a body; Text does the same for body fields. A
// missing and an empty user both give 422.
std::string User(const Req& req)
{
    const auto user = H::Param(req, "user");
    if (!user || user->empty())
        throw ApiError(422, "The user field is required.");
    return *user;
}

json Body(const Req& req)
{
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object. Bad syntax and valid JSON such as [1] therefore both end in the 400 below.
    json body = json::parse(req.body, nullptr, false);
    if (!body.is_object())
        throw ApiError(400, "The body is not a JSON object.");
    return body;
}

std::string Text(const json& body, const char* name)
{
    const auto found = body.find(name);
    // The order matters: the iterator may be read only after the end check, and get<std::string>
    // throws the library's own error on a number or null, so the type is tested before it.
    if (found == body.end() || !found->is_string() || found->get<std::string>().empty())
        throw ApiError(422, std::string("The ") + name + " field is required.");
    return found->get<std::string>();
}

std::string PriceText(double price)
{
    char text[32];
    // Two decimals whatever the value: 0.99 gives "$0.99" and 5 gives "$5.00".
    std::snprintf(text, sizeof text, "$%.2f", price);
    return text;
}

} // namespace

void StoreRoutes::Register(httplib::Server& server)
{
    using Handler = std::function<void(const Req&, Res&)>;
    // These helpers live only during Register, so they may capture by reference. The handlers stay
    // in the server and capture this, so the StoreRoutes object has to outlive the server's use of
    // them.
    auto post = [&](const std::string& path, Handler h) { server.Post(path, ServerContext::Handle(std::move(h))); };
    auto get = [&](const std::string& path, Handler h) { server.Get(path, ServerContext::Handle(std::move(h))); };

    get("/store/products", [](const Req& req, Res& res) {
        H::RequireKnownParams(req, {"user"});
        json list = json::array();
        for (const StoreProduct& product : StoreProducts()) {
            // An empty billing type marks a SKU the store does not sell; ordering refuses it by
            // the same test.
            if (product.billingType.empty())
                continue;
            list.push_back({{"id", product.sku},
                            {"type", product.billingType},
                            {"title", product.title},
                            {"price", product.priceUsd},
                            {"currency_symbol", "$"},
                            {"localized_price", PriceText(product.priceUsd)},
                            {"subscription_period",
                             product.period.empty() ? json(nullptr) : json{{"unit", product.period}, {"count", 1}}}});
        }
        H::SendJson(res, json{{"products", list}});
    });
    get("/store/orders", [this](const Req& req, Res& res) {
        H::RequireKnownParams(req, {"user"});
        json list = json::array();
        for (const StoredOrder& order : _context.store.Orders(User(req)))
            list.push_back(OrderJson(order));
        H::SendJson(res, json{{"orders", list}});
    });
    post("/store/orders", [this](const Req& req, Res& res) {
        const json body = Body(req);
        const std::string user = Text(body, "user");
        const std::string productId = Text(body, "product_id");
        const std::string state = body.value("state", std::string("purchased"));
        if (state != "purchased" && state != "pending")
            throw ApiError(422, "The state must be purchased or pending.");
        // An unlisted product and one the store does not sell get the same 404.
        const StoreProduct* product = FindStoreProduct(productId);
        if (product == nullptr || product->billingType.empty())
            throw ApiError(404, "Unknown product.");
        // Taken before the ownership check and kept through CreateOrder, so two simultaneous
        // requests for one subscription cannot both find it unowned.
        auto lock = _context.store.Lock();
        // Only a purchased order of the very same product blocks a new one. A pending or failed
        // order does not, nor does another subscription product; consumables can be bought
        // repeatedly.
        if (product->billingType == "subscription")
            for (const StoredOrder& order : _context.store.Orders(user))
                if (order.productId == productId && order.state == "purchased")
                    throw ApiError(409, "The subscription is already owned.");
        // The tag is optional: one that is missing or not a string is stored as empty text.
        const std::string tag = body.contains("tag") && body["tag"].is_string() ? body["tag"].get<std::string>() : "";
        H::SendJson(res, OrderJson(_context.store.CreateOrder(user, productId, tag, state, H::NowSeconds())), 201);
    });
    post(R"(/store/orders/([^/]+)/finish)", [this](const Req& req, Res& res) {
        const std::string id = req.matches[1].str();
        auto lock = _context.store.Lock();
        const auto order = _context.store.FindOrder(id);
        if (!order)
            throw ApiError(404, "Unknown order.");
        if (order->state != "purchased")
            throw ApiError(409, "Only a purchased order can be finished.");
        // FinishOrder reports false when the order was finished already, which makes a repeated
        // finish a 409 instead of a second success.
        if (!_context.store.FinishOrder(id))
            throw ApiError(409, "The order was finished before.");
        // Looked up again so the answer shows the order as stored after the change.
        H::SendJson(res, OrderJson(*_context.store.FindOrder(id)));
    });
    // Settles a payment left pending: {"state": "purchased" | "failed"}.
    post(R"(/_control/store/orders/([^/]+))", [this](const Req& req, Res& res) {
        const std::string id = req.matches[1].str();
        // The body is checked before the order is looked up, so a bad state gives 422 even for an
        // unknown id.
        const std::string state = Text(Body(req), "state");
        if (state != "purchased" && state != "failed")
            throw ApiError(422, "The state must be purchased or failed.");
        auto lock = _context.store.Lock();
        const auto order = _context.store.FindOrder(id);
        if (!order)
            throw ApiError(404, "Unknown order.");
        // Settling works once: afterwards the state is purchased or failed, and a further attempt
        // gets 409.
        if (order->state != "pending")
            throw ApiError(409, "Only a pending order can be settled.");
        _context.store.SetOrderState(id, state);
        H::SendJson(res, OrderJson(*_context.store.FindOrder(id)));
    });
}

} // namespace Quillora::DevServer
