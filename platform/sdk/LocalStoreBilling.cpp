/*
 * Plays the part of a phone store by sending HTTP requests to a store server and turning its
 * orders into billing transactions. Initialize has to succeed first: it fills the product map,
 * recalls unfinished orders and starts the polling. A purchase goes from Buy through the dialog to
 * an order request, and its outcome passes through Report, which records it before raising the
 * event. Recorded transactions stay in the unfinished list until FinishTransactions removes them,
 * and pending ones are compared with the store's list until they settle. Requests run as detached
 * coroutines that carry the lifetime token.
 */
#include "platform/sdk/LocalStoreBilling.h"

#include "platform/input/EventSystem.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Awaiters.h"
#include "platform/runtime/EngineLog.h"
#include "platform/runtime/Loop.h"
#include "platform/sdk/INativeAlerts.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <random>
#include <utility>

namespace Platform::Sdk {

// An order as the server describes it. The state stays text here, and FromOrder maps it to a
// transaction state.
struct LocalStoreBilling::Order {
    std::string id;
    std::string purchaseToken;
    std::string productId;
    long long time = 0;
    std::string tag;
    std::string state;
    bool finished = false;
};

namespace {

using nlohmann::json;

std::string MakeUserId()
{
    std::random_device random;
    static const char* hex = "0123456789abcdef";
    std::string id;
    // Sixteen hex digits make a 64-bit id, for example "03af" followed by twelve more.
    for (int i = 0; i < 16; ++i)
        id += hex[random() % 16];
    return id;
}

// The first line of the file is the id, and a missing file or an empty first line counts as no id.
// With an empty path nothing is kept, so each call makes a new user. Failures to create the folder
// or write the file are ignored: the new id then holds for this run only.
std::string ReadOrCreateUser(const std::filesystem::path& file)
{
    if (file.empty())
        return MakeUserId();
    std::string id;
    if (std::ifstream in(file); in)
        std::getline(in, id);
    if (!id.empty())
        return id;
    id = MakeUserId();
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream(file) << id << '\n';
    return id;
}

// An unknown word gives no type, which RunInitialize treats as a malformed list.
std::optional<BillingProductType> TypeOf(const std::string& text)
{
    if (text == "consumable")
        return BillingProductType::Consumable;
    if (text == "non_consumable")
        return BillingProductType::NonConsumable;
    if (text == "subscription")
        return BillingProductType::Subscription;
    return std::nullopt;
}

BillingError ErrorOf(BillingErrorCode code, std::string description)
{
    return BillingError{code, LocalStoreBilling::Domain, std::move(description)};
}

// The store's answer for a failed call: none when it came through.
std::optional<BillingError> CallError(const HttpResponse& response)
{
    // No response at all must be told apart first, since there is no status to judge in that case.
    if (!response.HasResponse())
        return ErrorOf(BillingErrorCode::NetworkError, "The store cannot be reached: " + response.error);
    if (response.IsSuccessStatus())
        return std::nullopt;
    if (response.status == 404)
        return ErrorOf(BillingErrorCode::ProductNotAvailable, "The store does not sell this product");
    if (response.status == 409)
        return ErrorOf(BillingErrorCode::ProductOwned, "The product is already owned");
    return ErrorOf(BillingErrorCode::SystemError, "The store answered " + std::to_string(response.status));
}

// Parse failures come out as exceptions, reported by the caller as a system error.
std::vector<json> ListOf(const HttpResponse& response, const char* member)
{
    // The list is copied out because the document dies with this function. A missing member throws
    // from at(), just as a wrong type throws below.
    const json document = json::parse(response.BodyText());
    const json& list = document.at(member);
    if (!list.is_array())
        throw std::runtime_error(std::string("\"") + member + "\" is not a list");
    return {list.begin(), list.end()};
}

} // namespace

// The user id is computed from _options, not from the moved parameter. This relies on _options
// being declared before _userId in the class, as members are initialised in declaration order. A
// given user id wins and the user file is then not touched.
LocalStoreBilling::LocalStoreBilling(HttpClient& http, INativeAlerts* alerts, LocalStoreBillingOptions options)
    : _http(http), _alerts(alerts), _options(std::move(options)),
      _userId(_options.userId.empty() ? ReadOrCreateUser(_options.userFile) : _options.userId)
{
    // Without an event system there are no focus checks, and pending orders are noticed by the
    // polling alone.
    if (EventSystem* system = EventSystem::Current())
        _focus = system->OnApplicationFocus().Subscribe([this](bool focused) {
            if (focused)
                CheckPendingOrders();
        });
}

LocalStoreBilling::~LocalStoreBilling() = default;

std::string LocalStoreBilling::UrlOf(const std::string& path) const
{
    // Plain joining: the path brings the leading slash, so the root should not end in one.
    return _options.storeRoot + path;
}

void LocalStoreBilling::Initialize(std::vector<BillingProductDefinition> definitions)
{
    RunInitialize(std::move(definitions), _lifetime.Token()).Forget();
}

// Loads products, then orders, and ends with one initialised event unless it is cancelled. The
// definitions are taken by value so that they live in the coroutine's frame across the awaits.
Task<> LocalStoreBilling::RunInitialize(std::vector<BillingProductDefinition> definitions, CancellationToken token)
{
    HttpRequest request = HttpRequest::Get(UrlOf("/store/products?user=" + _userId));
    Task<HttpResponse> sending = _http.Send(std::move(request), token);
    const HttpResponse response = co_await sending;
    if (token.IsCancellationRequested())
        co_return;
    std::optional<BillingError> error = CallError(response);
    // Keyed by the store's own product id. It is filled apart from _products so that a failed or
    // malformed answer leaves the earlier catalogue as it was.
    std::map<std::string, BillingProduct> products;
    if (!error) {
        try {
            for (const json& item : ListOf(response, "products")) {
                BillingProduct product;
                // The id, type and price must be present, or at() throws and the whole list is
                // refused, not just this item. Title, currency symbol and localized price fall
                // back to empty text.
                product.id = item.at("id").get<std::string>();
                const auto type = TypeOf(item.at("type").get<std::string>());
                if (!type)
                    throw std::runtime_error("unknown product type of " + product.id);
                product.type = *type;
                product.title = item.value("title", std::string());
                product.price = item.at("price").get<double>();
                product.currencySymbol = item.value("currency_symbol", std::string());
                product.localizedPrice = item.value("localized_price", std::string());
                // The period may be absent or null. Once it is an object, it needs both unit and
                // count.
                if (const auto period = item.find("subscription_period"); period != item.end() && period->is_object()) {
                    product.subscriptionPeriodUnit = period->at("unit").get<std::string>();
                    product.subscriptionPeriodCount = period->at("count").get<int>();
                }
                products[product.id] = std::move(product);
            }
        } catch (const std::exception& exception) {
            EngineLog::LogError(std::string("LocalStoreBilling: malformed product list: ") + exception.what());
            error = ErrorOf(BillingErrorCode::SystemError, "The store's product list is malformed");
            products.clear();
        }
    }
    // App ids whose platform id the store does not list. They do not fail the initialisation and
    // are handed to the event instead.
    std::vector<std::string> unknown;
    if (!error) {
        _definitions.clear();
        _products.clear();
        for (BillingProductDefinition& definition : definitions) {
            const auto found = products.find(definition.platformId);
            if (found == products.end()) {
                unknown.push_back(definition.id);
                continue;
            }
            // Copied rather than moved, because two definitions may name the same platform id.
            // From here on the product carries the app's id: a definition "gems" for the store's
            // "gems_100" is found as GetProduct("gems").
            BillingProduct product = found->second;
            product.id = definition.id;
            product.isInactive = definition.isInactive;
            _products[definition.id] = std::move(product);
            // Must come last, since moving the definition leaves its id unusable for the lines
            // above.
            _definitions[definition.id] = std::move(definition);
        }
        // The orders the app did not finish in an earlier run.
        std::optional<BillingError> ordersError;
        // FetchOrders writes through the pointer, so ordersError has to stay alive until the await
        // is over. The products are already in place here, which lets FromOrder find each order's
        // product type.
        Task<std::optional<std::vector<Order>>> fetching = FetchOrders(token, &ordersError);
        const std::optional<std::vector<Order>> orders = co_await fetching;
        if (token.IsCancellationRequested())
            co_return;
        if (!orders)
            error = ordersError;
        else
            for (const Order& order : *orders)
                if (!order.finished && order.state != "failed")
                    Remember(FromOrder(order));
    }
    // A failed order list also counts as a failed initialisation, so Buy and RestorePurchases
    // answer with an error until a later Initialize succeeds.
    _initialized = !error;
    // Initialize may be called again, and the flag keeps a second polling loop from starting
    // beside the first.
    if (_initialized && !_polling) {
        _polling = true;
        PollPending(_lifetime.Token()).Forget();
    }
    // Raised after the flag is set, so a handler can call Buy straight away. Recalled orders raise
    // no transaction event of their own: the handler finds them in CurrentTransactions.
    _onInitialized.Invoke(std::move(unknown), std::move(error));
}

// Gives either the full list or nothing with *error set; one malformed order refuses the whole
// list. After the await it uses no member of this object, so callers check the token before they
// touch theirs.
Task<std::optional<std::vector<LocalStoreBilling::Order>>>
LocalStoreBilling::FetchOrders(CancellationToken token, std::optional<BillingError>* error)
{
    HttpRequest request = HttpRequest::Get(UrlOf("/store/orders?user=" + _userId));
    Task<HttpResponse> sending = _http.Send(std::move(request), token);
    const HttpResponse response = co_await sending;
    *error = CallError(response);
    if (*error)
        co_return std::nullopt;
    std::vector<Order> orders;
    try {
        for (const json& item : ListOf(response, "orders")) {
            Order order;
            // Id, product and state are required. An order without "finished" counts as
            // unfinished.
            order.id = item.at("id").get<std::string>();
            order.purchaseToken = item.value("purchase_token", std::string());
            order.productId = item.at("product_id").get<std::string>();
            order.time = item.value("time", 0LL);
            order.tag = item.value("tag", std::string());
            order.state = item.at("state").get<std::string>();
            order.finished = item.value("finished", false);
            orders.push_back(std::move(order));
        }
    } catch (const std::exception& exception) {
        EngineLog::LogError(std::string("LocalStoreBilling: malformed order list: ") + exception.what());
        *error = ErrorOf(BillingErrorCode::SystemError, "The store's order list is malformed");
        co_return std::nullopt;
    }
    co_return orders;
}

BillingTransaction LocalStoreBilling::FromOrder(const Order& order) const
{
    BillingTransaction transaction;
    transaction.id = order.id;
    transaction.productId = order.productId;
    // A product missing from the catalogue leaves the type at its default.
    if (const auto product = _products.find(order.productId); product != _products.end())
        transaction.productType = product->second.type;
    // "purchased" and "pending" are the only texts with a meaning of their own. Everything else
    // becomes Failed and is given the declined error.
    transaction.state = order.state == "purchased" ? BillingTransactionState::Purchased
                        : order.state == "pending" ? BillingTransactionState::Deferred
                                                   : BillingTransactionState::Failed;
    if (transaction.state == BillingTransactionState::Failed)
        transaction.error = ErrorOf(BillingErrorCode::SystemError, "The store declined the payment");
    transaction.tag = order.tag;
    // Only a paid order gets a receipt: the order's fields as JSON text, with the id and purchase
    // token among them.
    if (transaction.state == BillingTransactionState::Purchased)
        transaction.receipt = json{
            {"id", order.id},
            {"purchase_token", order.purchaseToken},
            {"product_id", order.productId},
            {"time", order.time},
            {"tag", order.tag}}.dump();
    return transaction;
}

// Keeps one entry per id. When order "7" goes from pending to purchased, its entry is overwritten
// where it stands, so the list neither grows nor changes order.
void LocalStoreBilling::Remember(const BillingTransaction& transaction)
{
    const auto same = std::find_if(_unfinished.begin(), _unfinished.end(),
                                   [&](const BillingTransaction& known) { return known.id == transaction.id; });
    if (same == _unfinished.end())
        _unfinished.push_back(transaction);
    else
        *same = transaction;
}

// Builds a failure that has no order at the store. Its id comes from the running count, such as
// "failed-0", but the count moves on only when Report handles the transaction, which is why this
// method can be const.
BillingTransaction LocalStoreBilling::Failed(const std::string& productId, BillingErrorCode code,
                                             std::string description) const
{
    BillingTransaction transaction;
    transaction.id = "failed-" + std::to_string(_failedCount);
    transaction.productId = productId;
    if (const auto product = _products.find(productId); product != _products.end())
        transaction.productType = product->second.type;
    transaction.state = BillingTransactionState::Failed;
    transaction.error = ErrorOf(code, std::move(description));
    return transaction;
}

// Every transaction is recorded before the event is raised, so a handler can already find it in
// CurrentTransactions or pass it to FinishTransactions.
void LocalStoreBilling::Report(std::vector<BillingTransaction> transactions)
{
    for (BillingTransaction& transaction : transactions) {
        // rfind with position 0 tests for the prefix only. It picks out failures made by Failed:
        // after "failed-0" is reported the next one is "failed-1", while an order declined at the
        // store keeps its store id and leaves the count alone.
        if (transaction.state == BillingTransactionState::Failed && transaction.id.rfind("failed-", 0) == 0)
            ++_failedCount;
        Remember(transaction);
    }
    _onTransactionsUpdated.Invoke(std::move(transactions));
}

void LocalStoreBilling::Buy(const std::string& productId, const BillingPurchaseOptions& options)
{
    // The checks run from general to specific and the first that applies gives the error, so an
    // uninitialised store is reported as such even for an unknown product.
    std::optional<BillingTransaction> refused;
    const auto product = _products.find(productId);
    if (!_initialized)
        refused = Failed(productId, BillingErrorCode::StoreNotInitialized, "The store is not initialised");
    else if (_dialogOpen)
        refused = Failed(productId, BillingErrorCode::StoreIsBusy, "Another purchase is under way");
    else if (product == _products.end() || product->second.isInactive)
        refused = Failed(productId, BillingErrorCode::ProductNotAvailable, "The product is not on sale");
    if (!refused) {
        ShowDialog(productId, options);
        return;
    }
    // Reported as the store would, after the call has returned.
    CancellationToken token = _lifetime.Token();
    // The token is checked before any use of this, because the post may run after the object's
    // lifetime has been cancelled. The lambda is mutable so that the transaction can be moved out
    // of it.
    Loop::Current()->Post([this, token, transaction = std::move(*refused)]() mutable {
        if (!token.IsCancellationRequested())
            Report({std::move(transaction)});
    });
}

void LocalStoreBilling::ShowDialog(const std::string& productId, const BillingPurchaseOptions& options)
{
    // Buy has already found the product, so at() does not throw here.
    const BillingProduct& product = _products.at(productId);
    if (_alerts == nullptr) {
        Report({Failed(productId, BillingErrorCode::FeatureNotAvailable, "No dialog can be shown")});
        return;
    }
    // Set before the alert is shown, because the handlers clear it. Setting it afterwards would
    // leave it stuck if a handler ran at once, and every later Buy would be refused as busy.
    _dialogOpen = true;
    // A subscription priced "4.99" with the unit "month" reads "4.99 / month", with the account on
    // the next line.
    std::string message = product.localizedPrice;
    if (product.type == BillingProductType::Subscription)
        message += " / " + product.subscriptionPeriodUnit;
    message += "\nStore account: " + _userId;
    // Product id and options are captured by value, since the dialog outlives this call and its
    // references.
    auto order = [this, productId, options](const std::string& state) {
        _dialogOpen = false;
        RunBuy(productId, options, state, _lifetime.Token()).Forget();
    };
    // The flag is cleared before reporting, so a handler of the event can start another purchase
    // without being told the store is busy.
    auto fail = [this, productId](BillingErrorCode code, const std::string& description) {
        _dialogOpen = false;
        Report({Failed(productId, code, description)});
    };
    std::vector<INativeAlerts::Button> buttons;
    buttons.push_back({"Buy", false, [order] { order("purchased"); }});
    buttons.push_back({"Pay later", false, [order] { order("pending"); }});
    buttons.push_back({"Decline", false, [fail] { fail(BillingErrorCode::SystemError, "The payment was declined"); }});
    buttons.push_back(
        {"Cancel", true, [fail] { fail(BillingErrorCode::UserCancelled, "The user cancelled the purchase"); }});
    // A product without a title is headed by its app id.
    _alerts->ShowAlert(product.title.empty() ? product.id : product.title, message, std::move(buttons));
}

// Places the order with the state chosen in the dialog: "purchased" for an immediate payment,
// "pending" for a later one. It ends in exactly one report, either the order or a failure, unless
// the token is cancelled. All arguments are taken by value to survive the await.
Task<> LocalStoreBilling::RunBuy(std::string productId, BillingPurchaseOptions options, std::string state,
                                 CancellationToken token)
{
    json body{{"user", _userId}, {"product_id", productId}, {"tag", options.tag}, {"state", state}};
    if (options.offerId)
        body["offer_id"] = *options.offerId;
    HttpRequest request = HttpRequest::Post(UrlOf("/store/orders"), body.dump(), "application/json");
    Task<HttpResponse> sending = _http.Send(std::move(request), token);
    const HttpResponse response = co_await sending;
    if (token.IsCancellationRequested())
        co_return;
    if (const std::optional<BillingError> error = CallError(response)) {
        Report({Failed(productId, error->code, error->description)});
        co_return;
    }
    Order order;
    try {
        const json answer = json::parse(response.BodyText());
        order.id = answer.at("id").get<std::string>();
        // An empty id is refused because the id identifies the transaction in the unfinished list
        // and forms part of the finish address.
        if (order.id.empty())
            throw std::runtime_error("the order has no id");
        order.purchaseToken = answer.value("purchase_token", std::string());
        // Fields the answer leaves out are taken from the request, so an answer with nothing but
        // an id still gives a full order.
        order.productId = answer.value("product_id", productId);
        order.time = answer.value("time", 0LL);
        order.tag = answer.value("tag", options.tag);
        order.state = answer.value("state", state);
    } catch (const std::exception& exception) {
        EngineLog::LogError(std::string("LocalStoreBilling: malformed order answer: ") + exception.what());
        Report({Failed(productId, BillingErrorCode::SystemError, "The store's answer is malformed")});
        co_return;
    }
    // The state the store answered with decides. A pending order is recorded as Deferred, and the
    // polling takes over from there.
    Report({FromOrder(order)});
}

std::vector<BillingTransaction> LocalStoreBilling::CurrentTransactions() const
{
    return _unfinished;
}

// Only the ids of the given transactions matter: the state is read from the object's own record,
// so a stale copy held by the caller does no harm. Ids not on record are skipped, which makes
// finishing twice harmless.
void LocalStoreBilling::FinishTransactions(const std::vector<BillingTransaction>& transactions)
{
    for (const BillingTransaction& transaction : transactions) {
        const auto known = std::find_if(_unfinished.begin(), _unfinished.end(),
                                        [&](const BillingTransaction& t) { return t.id == transaction.id; });
        if (known == _unfinished.end())
            continue;
        // Copied before the erase below, which invalidates the iterator.
        const BillingTransactionState state = known->state;
        // A pending payment cannot be finished before the store has settled it.
        if (state == BillingTransactionState::Deferred || state == BillingTransactionState::Purchasing)
            continue;
        _unfinished.erase(known);
        // Failed transactions are only dropped from the list, as the store has nothing to finish
        // for them.
        if (state == BillingTransactionState::Purchased)
            RunFinish(transaction.id, _lifetime.Token()).Forget();
    }
}

Task<> LocalStoreBilling::RunFinish(std::string orderId, CancellationToken token)
{
    HttpRequest request = HttpRequest::Post(UrlOf("/store/orders/" + orderId + "/finish"), "{}", "application/json");
    Task<HttpResponse> sending = _http.Send(std::move(request), token);
    const HttpResponse response = co_await sending;
    if (token.IsCancellationRequested())
        co_return;
    // The transaction has already left the unfinished list, so a failure is only logged. If the
    // store still lists the order as unfinished, the next Initialize brings it back.
    if (const std::optional<BillingError> error = CallError(response))
        EngineLog::LogError("LocalStoreBilling: unable to finish order " + orderId + ": " + error->description);
}

void LocalStoreBilling::RestorePurchases()
{
    RunRestore(_lifetime.Token()).Forget();
}

Task<> LocalStoreBilling::RunRestore(CancellationToken token)
{
    std::optional<BillingError> error;
    if (!_initialized) {
        error = ErrorOf(BillingErrorCode::StoreNotInitialized, "The store is not initialised");
        // Waits a frame so that the event comes after RestorePurchases has returned.
        co_await NextFrame(token);
        _onRestoreCompleted.Invoke(std::nullopt, std::move(error));
        co_return;
    }
    Task<std::optional<std::vector<Order>>> fetching = FetchOrders(token, &error);
    const std::optional<std::vector<Order>> orders = co_await fetching;
    if (token.IsCancellationRequested())
        co_return;
    if (!orders) {
        _onRestoreCompleted.Invoke(std::nullopt, std::move(error));
        co_return;
    }
    std::vector<BillingTransaction> restored;
    for (const Order& order : *orders) {
        if (order.state != "purchased")
            continue;
        const auto product = _products.find(order.productId);
        // A product missing from the catalogue is treated as a consumable, so its order is
        // restored only while unfinished. A finished subscription is restored, a finished
        // consumable is not.
        const bool consumable = product == _products.end() || product->second.type == BillingProductType::Consumable;
        // Unconsumed purchases, and what the user keeps owning.
        if (!order.finished || !consumable)
            restored.push_back(FromOrder(order));
    }
    _onRestoreCompleted.Invoke(std::move(restored), std::nullopt);
}

void LocalStoreBilling::CheckPendingOrders()
{
    // Without a deferred transaction no request is made, so the regular polling costs nothing
    // while nothing is pending.
    const bool anyPending = std::any_of(_unfinished.begin(), _unfinished.end(), [](const BillingTransaction& t) {
        return t.state == BillingTransactionState::Deferred;
    });
    if (anyPending)
        RunCheckPending(_lifetime.Token()).Forget();
}

Task<> LocalStoreBilling::PollPending(CancellationToken token)
{
    while (!token.IsCancellationRequested()) {
        // Waiting comes first, so the first look is one interval after initialisation.
        co_await Delay(PendingPollMs, token, DelayType::Realtime);
        CheckPendingOrders();
    }
}

// Reports the deferred transactions that the store has since settled, whether paid or declined. A
// failed fetch is dropped silently, because the transactions stay deferred and the next check asks
// again.
Task<> LocalStoreBilling::RunCheckPending(CancellationToken token)
{
    std::optional<BillingError> error;
    Task<std::optional<std::vector<Order>>> fetching = FetchOrders(token, &error);
    const std::optional<std::vector<Order>> orders = co_await fetching;
    if (token.IsCancellationRequested() || !orders)
        co_return;
    // Gathered first and reported after the loops, because Report changes _unfinished while it is
    // being walked here.
    std::vector<BillingTransaction> settled;
    for (const Order& order : *orders) {
        if (order.state == "pending")
            continue;
        // The state is compared after the await. If a focus check and a poll overlap, the first to
        // report changes the record and the second no longer finds it deferred, so an order is not
        // reported twice.
        for (const BillingTransaction& known : _unfinished)
            if (known.id == order.id && known.state == BillingTransactionState::Deferred)
                settled.push_back(FromOrder(order));
    }
    if (!settled.empty())
        Report(std::move(settled));
}

// The pointer leads into the product map and must not be kept across an Initialize, which clears
// the map once a valid product list arrives.
const BillingProduct* LocalStoreBilling::GetProduct(const std::string& productId) const
{
    const auto found = _products.find(productId);
    return found == _products.end() ? nullptr : &found->second;
}

std::optional<BillingProductPrice> LocalStoreBilling::GetProductPrice(const std::string& productId) const
{
    const BillingProduct* product = GetProduct(productId);
    if (product == nullptr)
        return std::nullopt;
    return BillingProductPrice{product->price, "USD"};
}

} // namespace Platform::Sdk
