/*
 * Turns the consent values in the SDK's store into optional texts, one integer and four flags. The
 * store is passed to each reading call and nothing is kept between calls; GetConsent works on a
 * text alone, so the caller fetches the purposes first, for example with ReadPurposeConsent.
 */
#include "src/engagement/TcfReader.h"

#include "platform/sdk/IConsentManagement.h"
#include "src/core/logging/Vessik.h"

#include <array>

namespace Orvane::Analytics {

int TcfReader::ReadGdprApplies(const Platform::Sdk::ITcfStore& store)
{
    return store.GetInt(GdprAppliesKey).value_or(-1);
}

std::optional<std::string> TcfReader::ReadPurposeConsent(const Platform::Sdk::ITcfStore& store)
{
    return store.GetString(PurposeConsentsKey);
}

std::optional<std::string> TcfReader::ReadPurposeLi(const Platform::Sdk::ITcfStore& store)
{
    return store.GetString(PurposeLegitimateInterestsKey);
}

std::optional<std::string> TcfReader::ReadTcfString(const Platform::Sdk::ITcfStore& store)
{
    return store.GetString(TcStringKey);
}

TcfConsent TcfReader::GetConsent(std::string_view purposes)
{
    // The string comes from the SDK's storage: any length, any content.
    const auto granted = [purposes](std::size_t purpose) {
        // Purposes count from 1 and the text from 0. The bounds are tested before the index: in
        // "101" purpose 4 lies past the end and counts as refused.
        return purpose >= 1 && purpose <= purposes.size() && purposes[purpose - 1] == ConsentApplied;
    };
    const bool p1 = granted(1);
    const bool p3 = granted(3);
    const bool p4 = granted(4);
    const bool p10 = granted(10);
    // The order follows the fields of TcfConsent. "1010" grants all but personalizedAds, which
    // also needs purpose 4, while "0000000001" grants analytics alone.
    return TcfConsent{p1 && p3 && p4, p1 || p10, p1, p1 && p3};
}

void TcfReader::LogTcfKeys(const Platform::Sdk::ITcfStore& store)
{
    static constexpr std::array<const char*, 11> TextKeys{
        PurposeConsentsKey,
        PurposeLegitimateInterestsKey,
        TcStringKey,
        "IABTCF_VendorConsents",
        "IABTCF_VendorLegitimateInterests",
        "IABTCF_SpecialFeaturesOptIns",
        "IABTCF_AddtlConsent",
        "IABTCF_PublisherConsents",
        "IABTCF_PublisherLegitimateInterests",
        "IABTCF_PublisherCustomPurposesConsents",
        "IABTCF_PublisherCustomPurposesLegitimateInterests",
    };
    VESSIK_LOG(std::string(GdprAppliesKey) + " = " + std::to_string(ReadGdprApplies(store)), LogChannel);
    for (const char* key : TextKeys)
        VESSIK_LOG(std::string(key) + " = " + store.GetString(key).value_or("<none>"), LogChannel);
}

} // namespace Orvane::Analytics
