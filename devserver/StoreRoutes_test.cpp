/*
 * Drives the store routes over HTTP through the shared server fixture and checks the product list,
 * the life of an order and the refusals. The helpers order as user u1 and read orders back, so
 * each test states only the product, the state and the expected status.
 */
#include <string>
#include <vector>

#include "devserver/DevServer_testsupport.h"

namespace Quillora::DevServer {
namespace {

using nlohmann::json;

class StoreRoutesTest : public DevServerFixture {
protected:
    // Returns the answer's body, which is the created order when the expected 201 comes back. A
    // refusal is tested by passing its status.
    json Order(const std::string& productId, const std::string& state, int expectedStatus = 201)
    {
        const json body{{"user", "u1"}, {"product_id", productId}, {"tag", "tag-1"}, {"state", state}};
        return PostJson("/store/orders", {}, expectedStatus, body.dump());
    }
    json Orders(const std::string& user = "u1") { return GetJson("/store/orders?user=" + user)["orders"]; }
};

TEST_F(StoreRoutesTest, TheStoreSellsTheShippedStoreProductsAtTheirPricesInDollars)
{
    const json products = GetJson("/store/products?user=u1")["products"];
    std::vector<std::string> ids;
    for (const json& product : products)
        ids.push_back(product["id"]);
    // Compares order as well as content: the list follows the configuration, and the ad pass is
    // absent because the store does not sell it.
    EXPECT_EQ(ids, (std::vector<std::string>{"quillora.coins.100", "quillora.coins.300", "quillora.coins.550",
                                             "quillora.coins.1200", "quillora.coins.2600", "quillora.premium.weekly",
                                             "quillora.premium.yearly"}));
    EXPECT_EQ(products[0]["localized_price"], "$0.99");
    EXPECT_TRUE(products[0]["subscription_period"].is_null());
    EXPECT_EQ(products[6]["subscription_period"], (json{{"unit", "year"}, {"count", 1}}));

    // The back end's SKU list does know the ad pass, unlike the store's list above.
    const json skus = GetData("/api/v1/billing/skus?product_id=quillora.coins.550,quillora.ads.ad_pass");
    ASSERT_EQ(skus.size(), 2u);
    EXPECT_EQ(skus[0]["coins_amount"], 550);
    EXPECT_EQ(skus[1]["ad_pass_tokens_amount"], 1);
}

TEST_F(StoreRoutesTest, AnOrderIsFinishedOnceAndAPendingOneOnlyOnceSettled)
{
    const json bought = Order("quillora.coins.100", "purchased");
    EXPECT_EQ(bought["tag"], "tag-1");
    EXPECT_FALSE(bought["purchase_token"].get<std::string>().empty());
    const std::string id = bought["id"];
    PostJson("/store/orders/" + id + "/finish", {}, 200, "{}");
    // The second finish of the same order has to fail, while the order stays listed as finished.
    PostJson("/store/orders/" + id + "/finish", {}, 409, "{}");
    EXPECT_TRUE(Orders()[0]["finished"]);
    EXPECT_TRUE(Orders("u2").empty()) << "orders are the store user's";

    const std::string pending = Order("quillora.coins.300", "pending")["id"];
    PostJson("/store/orders/" + pending + "/finish", {}, 409, "{}");
    PostJson("/_control/store/orders/" + pending, {}, 200, R"({"state": "purchased"})");
    // The refused second settlement must leave the order purchased, or the finish below would
    // fail.
    PostJson("/_control/store/orders/" + pending, {}, 409, R"({"state": "failed"})");
    PostJson("/store/orders/" + pending + "/finish", {}, 200, "{}");
}

TEST_F(StoreRoutesTest, BadOrdersAreRefused)
{
    Order("quillora.premium.weekly", "purchased");
    // The first weekly order is purchased but not finished, and that already counts as owned.
    Order("quillora.premium.weekly", "purchased", 409);
    // A known SKU without a billing type is refused just like the unknown one on the next line.
    Order("quillora.ads.ad_pass", "purchased", 404);
    Order("quillora.coins.999", "purchased", 404);
    Order("quillora.coins.100", "refunded", 422);
    PostJson("/store/orders", {}, 400, "not json");
    PostJson("/store/orders", {}, 422, R"({"user": "u1"})");
    PostJson("/store/orders/GPA.99/finish", {}, 404, "{}");
    // A quote in the id must reach the lookup as plain text and simply match no order.
    PostJson("/store/orders/GPA.x'1/finish", {}, 404, "{}");
    // No order exists under this id here; 422 shows that the state is checked first.
    PostJson("/_control/store/orders/GPA.1", {}, 422, R"({"state": "gift"})");
    GetJson("/store/orders", {}, 422);
}

} // namespace
} // namespace Quillora::DevServer
