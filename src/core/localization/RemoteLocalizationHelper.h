#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Task.h"
#include "src/core/localization/IRemoteLocalizationSource.h"
#include "src/core/localization/LocalizationData.h"

namespace Orvane::Localization {

class LocalizationManager;

// A downloaded text file: parsed, and as it arrived.
struct DownloadedLocalization {
    LocalizationData data;
    std::string text;
};

// Fetches texts newer than the ones in use, merges them and keeps the download for later starts.
class RemoteLocalizationHelper final {
public:
    RemoteLocalizationHelper() = delete;

    static constexpr std::string_view LogChannel = "RemoteLocalizationHelper";

    // True when new texts were merged. Never throws; every failure leaves the texts untouched.
    // After the token is cancelled the manager is not touched again.
    static Platform::Task<bool> TryGetRemoteLocalizationAsync(LocalizationManager* localizationManager,
                                                              IRemoteLocalizationSource* source,
                                                              Platform::CancellationToken cancellationToken);

    // The parsed file, or nothing when the download failed, was cancelled, was empty or unreadable.
    static Platform::Task<std::optional<DownloadedLocalization>>
    LoadLocalizationAsync(IRemoteLocalizationSource* source, std::string url,
                          Platform::CancellationToken cancellationToken);
};

} // namespace Orvane::Localization
