/*
 * Models a subscription's validation record as a small tree: the top record points to a payment
 * and to subscription details, and the details hold a list of history entries. Each struct lists
 * its own fields through JsonFields, so nested data is described by the nested type. The two
 * pointers start null and must be checked before use.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "src/backend/records/RecordList.h"
#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// The amount and its currency belong together: price is a whole number that says nothing without
// currency, which starts empty.
struct PvsMoneyData {
    int price = 0;
    std::string currency;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&PvsMoneyData::price, "price"),
                            Json::Field(&PvsMoneyData::currency, "currency"));
    }
};

// One history entry. Its timestamp is a plain number, so an unfilled one reads as 0, unlike the
// optional transactionTimestamp in SubscriptionPvsData.
struct PvsSubscriptionHistoryData {
    std::string transactionId;
    std::string status;
    std::int64_t transactionTimestamp = 0;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&PvsSubscriptionHistoryData::transactionId, "transactionId"),
                            Json::Field(&PvsSubscriptionHistoryData::status, "status"),
                            Json::Field(&PvsSubscriptionHistoryData::transactionTimestamp, "transactionTimestamp"));
    }
};

struct PvsSubscriptionInfoData {
    // Both times start at 0, so comparing expireAt with a clock makes an unfilled record look
    // expired.
    std::int64_t startAt = 0;
    std::int64_t expireAt = 0;
    std::string originalTransactionId;
    std::string basePlanId;
    std::string offerId;
    ValueList<PvsSubscriptionHistoryData> history;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&PvsSubscriptionInfoData::startAt, "startAt"),
                            Json::Field(&PvsSubscriptionInfoData::expireAt, "expireAt"),
                            Json::Field(&PvsSubscriptionInfoData::originalTransactionId, "originalTransactionId"),
                            Json::Field(&PvsSubscriptionInfoData::basePlanId, "basePlanId"),
                            Json::Field(&PvsSubscriptionInfoData::offerId, "offerId"),
                            Json::Field(&PvsSubscriptionInfoData::history, "history"));
    }
};

// What the purchase-validation service knows of a subscription; members keep their own names.
struct SubscriptionPvsData {
    std::string platform;
    std::string skuName;
    std::string transactionId;
    std::string originalTransactionId;
    std::string countryCode;
    std::string countryFromStore;
    // Sorted by key with one value per key; the order of the JSON object is not kept, in contrast
    // to Json::OrderedMap.
    std::map<std::string, std::string> clientPayload;
    std::string backendStatus;
    bool isSandbox = false;
    // Copies of the record share this object, so a change made through one copy shows in the
    // others.
    std::shared_ptr<PvsMoneyData> buyerPayment;
    std::optional<std::int64_t> transactionTimestamp;
    std::string basePlanId;
    // Holds its own originalTransactionId and basePlanId; nothing here keeps them equal to the
    // members of the same name above.
    std::shared_ptr<PvsSubscriptionInfoData> subscriptionInfo;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&SubscriptionPvsData::platform, "platform"),
                            Json::Field(&SubscriptionPvsData::skuName, "skuName"),
                            Json::Field(&SubscriptionPvsData::transactionId, "transactionId"),
                            Json::Field(&SubscriptionPvsData::originalTransactionId, "originalTransactionId"),
                            Json::Field(&SubscriptionPvsData::countryCode, "countryCode"),
                            Json::Field(&SubscriptionPvsData::countryFromStore, "countryFromStore"),
                            Json::Field(&SubscriptionPvsData::clientPayload, "clientPayload"),
                            Json::Field(&SubscriptionPvsData::backendStatus, "backendStatus"),
                            Json::Field(&SubscriptionPvsData::isSandbox, "isSandbox"),
                            Json::Field(&SubscriptionPvsData::buyerPayment, "buyerPayment"),
                            Json::Field(&SubscriptionPvsData::transactionTimestamp, "transactionTimestamp"),
                            Json::Field(&SubscriptionPvsData::basePlanId, "basePlanId"),
                            Json::Field(&SubscriptionPvsData::subscriptionInfo, "subscriptionInfo"));
    }
};

} // namespace Orvane::Protocol
