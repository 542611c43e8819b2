/*
 * Answers purchase validations posted as multipart forms, and the status query that follows them.
 * A validation takes a scripted answer if one is queued; otherwise it looks up the order in the
 * store, compares it with the form and the receipt, finds the buyer through the order's tag and
 * credits that account. A settings entry per transaction id links the two routes: Validate writes
 * it and the status route reads it. The class's mutex guards the recorded forms and the scripted
 * answers, while order and account work runs under the store's lock.
 */
#include "devserver/ValidationRoutes.h"

#include "devserver/ApiError.h"
#include "devserver/HttpHelpers.h"
#include "devserver/StoreProducts.h"
#include "devserver/SubscriptionRecords.h"

#include <charconv>

namespace Quillora::DevServer {

namespace {

using nlohmann::json;
using H = HttpHelpers;
using Req = httplib::Request;
using Res = httplib::Response;

constexpr const char* CreditedKey = "pvs.credited.";
// A subscription's own transaction id: the order's with its first period.
constexpr const char* SubscriptionPeriodSuffix = "..0";
constexpr int64_t WeekSeconds = int64_t{7} * 24 * 3600;
constexpr int64_t YearSeconds = int64_t{365} * 24 * 3600;

// The first field of that name wins, and a missing field reads the same as an empty one.
std::string Field(const std::vector<std::pair<std::string, std::string>>& form, const char* name)
{
    for (const auto& [key, value] : form)
        if (key == name)
            return value;
    return {};
}

// A refusal is an ordinary answer, not an ApiError: the route sends it the way it sends a success,
// and the client tells them apart by paymentStatus.
json Refusal(const std::string& code, const std::string& description)
{
    return json{{"paymentStatus", "PAYMENT_NOT_VERIFIED"},
                {"error", {{"errorType", "PVS_ANDROID_VALIDATOR"}, {"code", code}, {"description", description}}}};
}

// The account id the bank put into the first group of the purchase's tag.
std::optional<int> BuyerOf(const std::string& tag)
{
    if (tag.size() < 8)
        return std::nullopt;
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(tag.data(), tag.data() + 8, value, 16);
    // All eight characters must be hex digits: "0000002a-..." gives 42, while "2a-00000" stops at
    // the dash and gives nothing. Zero names no account, and anything above 0x7fffffff would not
    // fit an int.
    if (ec != std::errc() || end != tag.data() + 8 || value == 0 || value > 0x7fffffff)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

std::optional<json> ValidationRoutes::TakeScripted()
{
    std::lock_guard lock(_mutex);
    if (_scripted.empty())
        return std::nullopt;
    json& next = _scripted.front();
    // The answer takes copies of the values, because the entry may be removed before it is
    // returned.
    json answer{{"paymentStatus", next["paymentStatus"]}};
    if (next.contains("error") && !next["error"].is_null())
        answer["error"] = next["error"];
    // An entry without "times" serves once. With 2, the first call stores 1 and leaves the entry
    // at the front; the second reaches 0 and removes it.
    const int times = next.value("times", 1) - 1;
    if (times <= 0)
        _scripted.pop_front();
    else
        next["times"] = times;
    return answer;
}

json ValidationRoutes::Validate(const Form& form, Res& res)
{
    // Scripted answers come before the form is looked at, so they neither check nor credit
    // anything.
    if (std::optional<json> scripted = TakeScripted())
        return *scripted;
    const std::string transactionId = Field(form, "transactionId");
    const std::string productId = Field(form, "productId");
    // With exceptions turned off, malformed text gives a discarded value, which the is_object
    // check below turns down.
    const json receipt = json::parse(Field(form, "paymentData"), nullptr, false);
    if (!receipt.is_object() || !receipt.contains("id") || !receipt["id"].is_string())
        return Refusal("receipt_unreadable", "The receipt is not a store receipt.");
    // The order book decides; the form only names the order.
    auto lock = _context.store.Lock();
    const std::optional<StoredOrder> order = _context.store.FindOrder(receipt["id"].get<std::string>());
    // The order is looked up by the receipt's id, so the form's transaction id has to be compared
    // separately.
    if (!order || order->id != transactionId)
        return Refusal("order_unknown", "The store has no such order.");
    // Order, form and receipt must all name the same product.
    if (order->productId != productId || receipt.value("product_id", std::string()) != productId)
        return Refusal("product_mismatch", "The order is for another product.");
    if (receipt.value("purchase_token", std::string()) != order->purchaseToken)
        return Refusal("token_mismatch", "The receipt's purchase token is not the order's.");
    // Pending is answered before the paid check, which would otherwise refuse the order as not
    // paid.
    if (order->state == "pending")
        return json{{"paymentStatus", "PAYMENT_PENDING"}};
    if (order->state != "purchased")
        return Refusal("order_not_paid", "The order was not paid.");
    const StoreProduct* product = FindStoreProduct(productId);
    const std::optional<int> buyer = BuyerOf(order->tag);
    if (product == nullptr || !buyer || !_context.store.FindAccount(*buyer))
        return Refusal("buyer_unknown", "The order's tag names no account.");

    const bool subscription = product->billingType == "subscription";
    // A subscription order "GPA.1" is credited as "GPA.1..0", and that is the id the status route
    // has to be asked for.
    const std::string creditedId = subscription ? order->id + SubscriptionPeriodSuffix : order->id;
    const int64_t start = order->createdAt;
    // The period counts from the order's creation, not from this call, so repeating a validation
    // does not extend it. Any period other than "year" counts as a week.
    const int64_t end = start + (product->period == "year" ? YearSeconds : WeekSeconds);
    // The store's lock is held from the order lookup to the end, so two posts of the same order
    // cannot both find it uncredited. A repeat skips the credit but still gets the success answer
    // below.
    if (!_context.store.Setting(CreditedKey + creditedId)) {
        if (subscription)
            SubscriptionRecords::Set(_context.store, *buyer, product->id, product->sku, order->id, start, end);
        else
            _context.store.Credit(*buyer, product->coins.value_or(0), product->adPassTokens.value_or(0));
        // The status route reads both values back: the account to check who is asking, the sku to
        // describe the product.
        _context.store.SetSetting(CreditedKey + creditedId, json{{"account", *buyer}, {"sku", product->sku}}.dump());
    }
    json answer{{"paymentStatus", "VALIDATION_SUCCESS"}};
    if (subscription) {
        // An expired subscription still validates, but it is answered as inactive and without the
        // token header.
        const bool active = end > H::NowSeconds();
        answer["subscriptionInfo"] = {
            {"isTrial", false},         {"isActive", active},          {"startAtMilli", start * 1000},
            {"endAtMilli", end * 1000}, {"transactionId", creditedId}, {"originalTransactionId", order->id}};
        if (active)
            res.set_header("pvs_jwt", SubscriptionRecords::RestoreToken(_context.store, *buyer));
    }
    return answer;
}

// The handlers capture this object, so it must outlive the server's use of them.
void ValidationRoutes::Register(httplib::Server& server)
{
    using Handler = std::function<void(const Req&, Res&)>;
    auto post = [&](const std::string& path, Handler h) { server.Post(path, ServerContext::Handle(std::move(h))); };
    auto get = [&](const std::string& path, Handler h) { server.Get(path, ServerContext::Handle(std::move(h))); };

    // Read as it arrives, so the fields keep their order.
    server.Post(R"(/pmt/([^/]+)/validate)", [this](const Req& req, Res& res, const httplib::ContentReader& reader) {
        // This route is not wrapped in ServerContext::Handle as the others are, so it turns
        // exceptions into error answers and encodes the body itself.
        try {
            if (req.matches[1].str() != ProjectId)
                throw ApiError(404, "Unknown project.");
            if (!req.is_multipart_form_data())
                throw ApiError(415, "A validation is a multipart form.");
            Form form;
            // The first callback opens a field and the second may deliver its content in several
            // pieces, so each piece is appended to the field opened last.
            reader(
                [&](const httplib::MultipartFormData& field) {
                    form.emplace_back(field.name, std::string());
                    return true;
                },
                [&](const char* data, size_t length) {
                    if (!form.empty())
                        form.back().second.append(data, length);
                    return true;
                });
            {
                // Recorded before it is judged, so refused forms are listed too. The lock must end
                // before Validate, because TakeScripted locks the same non-recursive mutex.
                std::lock_guard lock(_mutex);
                _forms.push_back(form);
            }
            H::SendJson(res, Validate(form, res));
        } catch (const ApiError& e) {
            H::SendError(res, e.Status(), e.what());
        } catch (const std::exception& e) {
            H::SendError(res, 500, std::string("Server error: ") + e.what());
        }
        H::EncodeBody(req, res);
    });
    get("/api/v2/pvs/status", [this](const Req& req, Res& res) {
        const StoredAccount account = _context.RequireAccount(req);
        H::RequireKnownParams(req, {"transaction_id"});
        const auto transactionId = H::Param(req, "transaction_id");
        if (!transactionId || transactionId->empty())
            throw ApiError(422, "The transaction_id field is required.");
        auto lock = _context.store.Lock();
        const auto credited = _context.store.Setting(CreditedKey + *transactionId);
        const json record = credited ? json::parse(*credited, nullptr, false) : json();
        // Another account's transaction gets the same answer as one that was never credited.
        if (!record.is_object() || record.value("account", 0) != account.id)
            throw ApiError(404, "Unknown transaction.");
        // Read again under the lock, since the copy from RequireAccount was taken before it and
        // may hold older balances.
        const StoredAccount updated = *_context.store.FindAccount(account.id);
        const StoreProduct* product = FindStoreProduct(record.value("sku", std::string()));
        const json subscriptions = SubscriptionRecords::ListOf(_context.store, account.id);
        H::SendJson(res, json{{"data",
                               {{"transaction_id", *transactionId},
                                {"platform", "android"},
                                {"backend_status", "credited"},
                                {"sku", product ? SkuJson(*product) : json(nullptr)},
                                {"has_subscription", !subscriptions.empty()},
                                {"balance", updated.coins},
                                {"ad_pass_balance", updated.adPassTokens},
                                {"balances", {{"coins", updated.coins}, {"ad_pass_tokens", updated.adPassTokens}}},
                                {"subscriptions", subscriptions}}}});
    });
    SubscriptionRecords::RegisterControl(server, _context.store);
    // The validation forms so far: [[[name, value], ...], ...].
    get("/_control/pvs", [this](const Req&, Res& res) {
        json forms = json::array();
        std::lock_guard lock(_mutex);
        for (const Form& form : _forms)
            forms.push_back(form);
        H::SendJson(res, json{{"forms", forms}});
    });
    // Scripts the next answers: {"paymentStatus": name, "error": {...}, "times": n}.
    post("/_control/pvs", [this](const Req& req, Res& res) {
        json body = json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body.contains("paymentStatus"))
            throw ApiError(422, "A scripted answer needs a paymentStatus.");
        // Checked here because TakeScripted reads "times" as a number without checking it again.
        if (body.contains("times") && (!body["times"].is_number_integer() || body["times"].get<int>() < 1))
            throw ApiError(422, "The times must be a whole number of at least 1.");
        {
            std::lock_guard lock(_mutex);
            _scripted.push_back(std::move(body));
        }
        H::SendJson(res, json{{"status", "ok"}}, 201);
    });
}

} // namespace Quillora::DevServer
