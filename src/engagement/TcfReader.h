#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform::Sdk {
class ITcfStore;
} // namespace Platform::Sdk

namespace Orvane::Analytics {

// The four consent flags that the purposes of the TCF string grant.
struct TcfConsent {
    bool personalizedAds = false;
    bool analytics = false;
    bool adStorage = false;
    bool adUserData = false;
    bool operator==(const TcfConsent&) const = default;
};

// Reads the IAB TCF v2 values the consent-management SDK stored.
class TcfReader final {
public:
    static constexpr std::string_view LogChannel = "TcfReader";
    static constexpr char ConsentApplied = '1';

    static constexpr const char* GdprAppliesKey = "IABTCF_gdprApplies";
    static constexpr const char* PurposeConsentsKey = "IABTCF_PurposeConsents";
    static constexpr const char* PurposeLegitimateInterestsKey = "IABTCF_PurposeLegitimateInterests";
    static constexpr const char* TcStringKey = "IABTCF_TCString";

    TcfReader() = delete;

    // -1 when the value is missing.
    static int ReadGdprApplies(const Platform::Sdk::ITcfStore& store);
    static std::optional<std::string> ReadPurposeConsent(const Platform::Sdk::ITcfStore& store);
    static std::optional<std::string> ReadPurposeLi(const Platform::Sdk::ITcfStore& store);
    static std::optional<std::string> ReadTcfString(const Platform::Sdk::ITcfStore& store);
    // Purpose n counts only when the text has a character at index n-1 and it is '1'.
    static TcfConsent GetConsent(std::string_view purposes);
    // Every TCF value at debug level, for diagnosing the form.
    static void LogTcfKeys(const Platform::Sdk::ITcfStore& store);
};

} // namespace Orvane::Analytics
