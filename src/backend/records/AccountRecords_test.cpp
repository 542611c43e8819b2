/*
 * Pins down the account records as they come from JSON and how subscriptions compare. The equality
 * cases start from one sample subscription and change a copy, while the JSON cases parse inline
 * texts or fixture files through JsonMapper. Several of them guard key spellings that differ
 * between similar records, where a mismatch shows up as a default or absent value instead of an
 * error.
 */
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src/backend/records/AccountInfoResource.h"
#include "src/backend/records/BalancesData.h"
#include "src/backend/records/LegalDocumentType.h"
#include "src/backend/records/ProtocolFixtures_testsupport.h"
#include "src/backend/records/SubscriptionResource.h"
#include "src/backend/records/SubscriptionType.h"
#include "src/backend/records/responses/CheckPvsStatusResponse.h"
#include "src/backend/records/responses/CreateGhostResponseV2.h"
#include "src/backend/records/responses/GetInfoResponseV2.h"
#include "src/backend/records/responses/LoginResponse.h"
#include "src/core/json/JsonMapper.h"

namespace Orvane::Protocol {
namespace {

using Json::JsonMapper;

// The sample must agree with the first subscription in account_info.json, because the expiry case
// compares the two. Validation data is left empty, which equality ignores.
SubscriptionResource Subscription()
{
    SubscriptionResource s;
    s.id = 5;
    s.type = "premium";
    s.skuName = "premium_month";
    s.platform = "android";
    s.status = "active";
    s.expiresAt = 1735689600000;
    s.isActive = true;
    s.createdAt = 1700000000;
    s.updatedAt = 1700000500;
    return s;
}

TEST(AccountRecordsTest, SubscriptionsEqualWhateverTheirIdAndValidationData)
{
    const SubscriptionResource a = Subscription();
    SubscriptionResource b = Subscription();
    // The id and the validation data both differ from the first copy, yet equality, the member
    // hash and std::hash must all agree.
    b.id = 6;
    b.pvsData = std::make_shared<SubscriptionPvsData>();
    b.pvsData->transactionId = "GPA.2";
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_EQ(std::hash<SubscriptionResource>{}(a), std::hash<SubscriptionResource>{}(b));
    EXPECT_TRUE(a.Equals(&a));
    EXPECT_FALSE(a.Equals(nullptr));
}

// Applies one change to a fresh sample each time, so a member forgotten in the comparison or in
// the hash is reported by its name.
TEST(AccountRecordsTest, EveryStateMemberTellsSubscriptionsApart)
{
    const std::vector<std::pair<const char*, std::function<void(SubscriptionResource&)>>> changes{
        {"type", [](auto& s) { s.type = "coins"; }},
        {"sku", [](auto& s) { s.skuName = "premium_year"; }},
        {"platform", [](auto& s) { s.platform = "ios"; }},
        {"status", [](auto& s) { s.status = "expired"; }},
        {"expiry", [](auto& s) { s.expiresAt = 1735689600001; }},
        {"expiry absent", [](auto& s) { s.expiresAt.reset(); }},
        {"active", [](auto& s) { s.isActive = false; }},
        {"created", [](auto& s) { s.createdAt += 1; }},
        {"updated", [](auto& s) { s.updatedAt += 1; }},
    };
    for (const auto& [name, change] : changes) {
        SubscriptionResource changed = Subscription();
        change(changed);
        EXPECT_FALSE(Subscription() == changed) << name;
        // Hashes may collide in general; for these fixed samples a difference shows that the
        // changed member feeds the hash.
        EXPECT_NE(Subscription().GetHashCode(), changed.GetHashCode()) << name;
    }
    // An absent expiry and an expiry of 0 are different states and must not compare equal.
    SubscriptionResource absent = Subscription();
    absent.expiresAt.reset();
    SubscriptionResource zero = Subscription();
    zero.expiresAt = 0;
    EXPECT_FALSE(absent == zero);
}

// The expected value needs more than 32 bits, unlike the sample's creation and update times. The
// nested validation data carries its expiry on the same scale.
TEST(AccountRecordsTest, SubscriptionExpiryIsInMilliseconds)
{
    const auto info = JsonMapper::FromJson<GetInfoResponseV2>(Testing::ReadProtocolFixture("account_info.json"));
    ASSERT_TRUE(info.data && info.data->subscriptions);
    const SubscriptionResource& subscription = info.data->subscriptions->at(0);
    EXPECT_EQ(subscription.expiresAt, 1735689600000);
    EXPECT_EQ(subscription, Subscription());
    ASSERT_TRUE(subscription.pvsData && subscription.pvsData->subscriptionInfo);
    EXPECT_EQ(subscription.pvsData->subscriptionInfo->expireAt, 1735689600000);
}

TEST(AccountRecordsTest, BalancesDataIsCamelCase)
{
    const auto camel = JsonMapper::FromJson<BalancesData>(R"({"coinsBalance": 5, "adPassBalance": 2})");
    EXPECT_EQ(camel.Balance(), 5);
    EXPECT_EQ(camel.AdPassBalance(), 2);
    // Snake-case keys are not recognized here, so both amounts keep their default of 0 and parsing
    // still succeeds.
    const auto snake = JsonMapper::FromJson<BalancesData>(R"({"coins_balance": 5, "ad_pass_balance": 2})");
    EXPECT_EQ(snake.Balance(), 0);
    EXPECT_EQ(snake.AdPassBalance(), 0);
}

// The login reply spells the member account_info and the ghost reply accountInfo. Each type is
// given both spellings, so unifying the two mappings would break one pair of expectations.
TEST(AccountRecordsTest, AccountMemberNameDiffersBetweenLoginAndGhost)
{
    const char* snake = R"({"user_id": "7", "token": "t", "account_info": {"id": 7}})";
    const char* camel = R"({"user_id": "7", "token": "t", "accountInfo": {"id": 7}})";
    EXPECT_TRUE(JsonMapper::FromJson<LoginResponse>(snake).accountInfo);
    EXPECT_FALSE(JsonMapper::FromJson<LoginResponse>(camel).accountInfo);
    EXPECT_TRUE(JsonMapper::FromJson<CreateGhostResponseV2>(camel).accountInfo);
    EXPECT_FALSE(JsonMapper::FromJson<CreateGhostResponseV2>(snake).accountInfo);
    EXPECT_EQ(JsonMapper::FromJson<CreateGhostResponseV2>(camel).userId, "7");
}

TEST(AccountRecordsTest, BalancesByIdWithoutAdPassTokens)
{
    const auto status =
        JsonMapper::FromJson<Pvs::CheckPvsStatusResponse>(Testing::ReadProtocolFixture("pvs_status.json"));
    ASSERT_TRUE(status.data);
    // Read through the interface, as UserProfile's balance update takes its map the same way.
    const IBalancesProvider& provider = *status.data;
    EXPECT_EQ(provider.Balances().at(std::string(AccountInfoResource::BalanceIdCoins)), 220);
    // The key is missing altogether, not present with 0, so consumers have to cope with its
    // absence.
    EXPECT_EQ(provider.Balances().count(std::string(AccountInfoResource::BalanceIdAdPasses)), 0u);
}

// Casting 5 and -1 gives values on either side of the named ones, and both must yield an empty
// text.
TEST(AccountRecordsTest, LegalDocumentTypeTexts)
{
    const std::vector<std::pair<LegalDocumentType, const char*>> cases{
        {LegalDocumentType::PrivacyPolicy, "privacy"},
        {LegalDocumentType::Terms, "terms"},
        {LegalDocumentType::Eula, "eula"},
        {LegalDocumentType::CommunityGuidelines, "community_guidelines"},
        {LegalDocumentType::SubscriptionTerms, "subscription_terms"},
        {static_cast<LegalDocumentType>(5), ""},
        {static_cast<LegalDocumentType>(-1), ""},
    };
    for (const auto& [type, text] : cases)
        EXPECT_EQ(LegalDocumentTypeExtension::StringValue(type), text) << static_cast<int>(type);
}

TEST(AccountRecordsTest, SubscriptionTypesInOrder)
{
    // Arrays compare element by element, so a reordered list fails just as a changed name does.
    EXPECT_EQ(SubscriptionType::All, (std::array<std::string_view, 3>{"premium", "coins", "ugmc_vip"}));
}

} // namespace
} // namespace Orvane::Protocol
