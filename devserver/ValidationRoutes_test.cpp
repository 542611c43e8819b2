/*
 * Runs purchase validations over HTTP against a development server and checks both the answers and
 * the account's coins. A test places an order tagged with the fixture's account, builds the
 * matching receipt, posts the form and then reads the balance or the transaction status. The
 * refusal tests alter one part of an otherwise matching set, so that the error code shows which
 * check stopped it. Scripted answers are set through the control route and must be used up before
 * real validation resumes.
 */
#include <cstdio>
#include <string>

#include "devserver/DevServer_testsupport.h"

namespace Quillora::DevServer {
namespace {

using nlohmann::json;

// The validation service's side: the order book decides, never the form's word.
class ValidationRoutesTest : public DevServerFixture {
protected:
    // The base set-up comes first, as the requests below need what it prepares. The account is a
    // snapshot used for its id; Coins asks the server anew each time.
    void SetUp() override
    {
        DevServerFixture::SetUp();
        token = CreateGhost();
        account = GetData("/api/v2/account/info", Auth(token));
    }
    // The first group is the account id as eight hex digits, the part BuyerOf reads back: account
    // 42 starts the tag with "0000002a".
    std::string Tag(int accountId) const
    {
        char tag[64];
        std::snprintf(tag, sizeof tag, "%08x-0000-0040-8000-000000000000", static_cast<unsigned>(accountId));
        return tag;
    }
    // The tag carries the fixture's account, so a validated order credits that account whatever
    // user the order or the form names.
    json Order(const std::string& productId, const std::string& state = "purchased")
    {
        const json body{{"user", "u1"}, {"product_id", productId}, {"tag", Tag(account["id"])}, {"state", state}};
        return PostJson("/store/orders", {}, 201, body.dump());
    }
    // Copies the order's own fields, so an unaltered receipt passes the product and token checks.
    // The tag is included, but validation takes the tag from the stored order.
    static std::string Receipt(const json& order)
    {
        return json{{"id", order["id"]},
                    {"purchase_token", order["purchase_token"]},
                    {"product_id", order["product_id"]},
                    {"tag", order["tag"]}}
            .dump();
    }
    // The order of the fields matters: the last test expects transactionId first and clientMeta
    // sixth in the recorded form.
    httplib::Result Validate(const std::string& transactionId, const std::string& receipt, const std::string& sku,
                             const std::string& userId = "1", const std::string& project = "quillora-android")
    {
        const httplib::MultipartFormDataItems form = {{"transactionId", transactionId, "", ""},
                                                      {"paymentData", receipt, "", ""},
                                                      {"productId", sku, "", ""},
                                                      {"userId", userId, "", ""},
                                                      {"clientPayload", "{}", "", ""},
                                                      {"clientMeta", "{}", "", ""}};
        return Client().Post(("/pmt/" + project + "/validate").c_str(), form);
    }
    // Refusals arrive with status 200 as well, so this helper serves both outcomes. ASSERT macros
    // cannot be used in a function that returns a value, hence the checks on the result before it
    // is read.
    json Answer(const httplib::Result& result)
    {
        EXPECT_TRUE(result);
        EXPECT_EQ(result ? result->status : 0, 200);
        return result ? json::parse(result->body) : json();
    }
    int Coins() { return GetData("/api/v2/account/info", Auth(token))["balances"]["coins"]; }

    std::string token;
    json account;
};

TEST_F(ValidationRoutesTest, APaidOrderCreditsItsBuyerOnceAndTheStatusAnswersOnlyThatAccount)
{
    const int before = Coins();
    const json order = Order("quillora.coins.300");
    const std::string id = order["id"];
    // The order exists but has not been validated, so no credited entry answers for it yet.
    GetJson("/api/v2/pvs/status?transaction_id=" + id, Auth(token), 404);
    // The form names another user: the order's tag decides.
    EXPECT_EQ(Answer(Validate(id, Receipt(order), "quillora.coins.300", "987"))["paymentStatus"], "VALIDATION_SUCCESS");
    EXPECT_EQ(Coins(), before + 300);
    // The repeat is still a success, because only the credit is skipped the second time.
    EXPECT_EQ(Answer(Validate(id, Receipt(order), "quillora.coins.300"))["paymentStatus"], "VALIDATION_SUCCESS");
    EXPECT_EQ(Coins(), before + 300) << "a repeat credits nothing";
    const json status = GetData("/api/v2/pvs/status?transaction_id=" + id, Auth(token));
    EXPECT_EQ(status["balances"]["coins"], before + 300);
    EXPECT_EQ(status["sku"]["coins_amount"], 300);
    // A second ghost account asks for a transaction that is credited, but not to it.
    GetJson("/api/v2/pvs/status?transaction_id=" + id, Auth(CreateGhost("device-2")), 404);
}

TEST_F(ValidationRoutesTest, ASubscriptionAnswersItsOwnTransactionIdAndTheRestoreToken)
{
    const json order = Order("quillora.premium.weekly");
    const httplib::Result result = Validate(order["id"], Receipt(order), "quillora.premium.weekly");
    const json answer = Answer(result);
    EXPECT_EQ(answer["subscriptionInfo"]["transactionId"], order["id"].get<std::string>() + "..0");
    EXPECT_TRUE(answer["subscriptionInfo"]["isActive"]);
    // The header is set only while the period is running, so this agrees with isActive.
    EXPECT_FALSE(result->get_header_value("pvs_jwt").empty());
    // The status is kept under the id with the suffix, not under the bare order id.
    const json status =
        GetData("/api/v2/pvs/status?transaction_id=" + order["id"].get<std::string>() + "..0", Auth(token));
    ASSERT_EQ(status["subscriptions"].size(), 1u);
    EXPECT_EQ(status["subscriptions"][0]["sku_name"], "quillora.premium.weekly");
}

TEST_F(ValidationRoutesTest, AnythingTheOrderBookDoesNotBearOutIsRefusedAndNothingIsCredited)
{
    const int before = Coins();
    const json order = Order("quillora.coins.100");
    const std::string id = order["id"];
    json otherProduct = json::parse(Receipt(order));
    otherProduct["product_id"] = "quillora.coins.2600";
    json otherToken = json::parse(Receipt(order));
    otherToken["purchase_token"] = "made-up";
    struct Case {
        const char* name;
        std::string transactionId;
        std::string receipt;
        std::string sku;
        const char* code;
    };
    // The checks run in a fixed order and the first to fail names the code. In "another order's
    // id" the receipt's order is found, but the form names GPA.999; in "another product" form and
    // receipt agree with each other, but not with the order.
    const std::vector<Case> cases = {
        {"not a receipt", id, "garbage", "quillora.coins.100", "receipt_unreadable"},
        {"no such order", "GPA.999", R"({"id": "GPA.999"})", "quillora.coins.100", "order_unknown"},
        {"another order's id", "GPA.999", Receipt(order), "quillora.coins.100", "order_unknown"},
        {"another product", id, otherProduct.dump(), "quillora.coins.2600", "product_mismatch"},
        {"the form's product only", id, Receipt(order), "quillora.coins.2600", "product_mismatch"},
        {"another purchase token", id, otherToken.dump(), "quillora.coins.100", "token_mismatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const json answer = Answer(Validate(c.transactionId, c.receipt, c.sku));
        EXPECT_EQ(answer["paymentStatus"], "PAYMENT_NOT_VERIFIED");
        EXPECT_EQ(answer["error"]["code"], c.code);
    }
    // A pending order gets a status of its own, without an error, and must leave the balance alone
    // just as the refusals do.
    const json pending = Order("quillora.coins.550", "pending");
    EXPECT_EQ(Answer(Validate(pending["id"], Receipt(pending), "quillora.coins.550"))["paymentStatus"],
              "PAYMENT_PENDING");
    EXPECT_EQ(Coins(), before);
    // The project is checked before the form is read, so a form that is otherwise valid still ends
    // in a 404.
    const httplib::Result unknownProject = Validate(id, Receipt(order), "quillora.coins.100", "1", "other");
    ASSERT_TRUE(unknownProject);
    EXPECT_EQ(unknownProject->status, 404);
}

TEST_F(ValidationRoutesTest, ScriptedAnswersComeFirstAndCreditNothing)
{
    const int before = Coins();
    PostJson("/_control/pvs", {}, 201,
             R"({"paymentStatus": "PAYMENT_NOT_VERIFIED", "error": {"code": "E9"}, "times": 2})");
    // These two scripts are rejected and must not be queued, or the third validation below would
    // get a scripted answer.
    PostJson("/_control/pvs", {}, 422, R"({"times": 1})");
    PostJson("/_control/pvs", {}, 422, R"({"paymentStatus": "X", "times": 0})");
    const json order = Order("quillora.coins.100");
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Answer(Validate(order["id"], Receipt(order), "quillora.coins.100"))["error"]["code"], "E9");
    EXPECT_EQ(Coins(), before);
    // Both scripted uses are spent, so the same order is now really checked and credited.
    EXPECT_EQ(Answer(Validate(order["id"], Receipt(order), "quillora.coins.100"))["paymentStatus"],
              "VALIDATION_SUCCESS");
    EXPECT_EQ(Coins(), before + 100);
    const json forms = GetJson("/_control/pvs")["forms"];
    // Two scripted answers and one real validation: forms are recorded whichever way they are
    // answered.
    ASSERT_EQ(forms.size(), 3u);
    // A recorded field is a [name, value] array, which is also what this two-string initializer
    // builds.
    EXPECT_EQ(forms[0][0], (json{"transactionId", order["id"]}));
    EXPECT_EQ(forms[0][5][0], "clientMeta");
}

} // namespace
} // namespace Quillora::DevServer
