#pragma once

#include "src/core/json/JsonField.h"
#include "src/core/util/DateTime.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Commerce {

// A purchase kept until the validation service gave its final answer, with the account that
// bought it: that account is the one named to the service, whoever is signed in by then.
struct StoredTransaction {
    std::string id;
    std::string paymentData;
    std::string productId;
    int userId = 0;

    static constexpr auto JsonFields()
    {
        return Json::Fields(
            Json::Field(&StoredTransaction::id, "id"), Json::Field(&StoredTransaction::paymentData, "paymentData"),
            Json::Field(&StoredTransaction::productId, "productId"), Json::Field(&StoredTransaction::userId, "userId"));
    }
};

// The account's purchases waiting for validation and when each validated one was answered.
struct PaymentValidationData {
    std::optional<std::vector<StoredTransaction>> unproceedTransactions;
    std::optional<std::map<std::string, DateTime>> transactionValidationDates;

    static constexpr auto JsonFields()
    {
        return Json::Fields(
            Json::Field(&PaymentValidationData::unproceedTransactions, "unproceedTransactions"),
            Json::Field(&PaymentValidationData::transactionValidationDates, "transactionValidationDates"));
    }
};

} // namespace Orvane::Commerce
