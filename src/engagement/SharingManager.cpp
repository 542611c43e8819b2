/*
 * Turns a request to share into one call of the system share sheet. A share with text needs the
 * user's invite link: ShareContent shows the sheet at once when the link is kept, and otherwise
 * queues the share until GenerateUserInviteLink gets an answer. A file share skips the link.
 * ShowShareSheet then builds the text and attachments, and its completion callback sends the
 * analytics events.
 */
#include "src/engagement/SharingManager.h"

#include "platform/render/ImageEncoder.h"
#include "platform/sdk/IAttributionSdk.h"
#include "platform/sdk/IShareSheet.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/config/records/SharingConfig.h"
#include "src/core/logging/Vessik.h"
#include "src/engagement/AFInAppEvents.h"
#include "src/engagement/AnalyticsOptions.h"
#include "src/engagement/EventNames.h"
#include "src/engagement/IAnalyticsController.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>

namespace Orvane::Analytics {

namespace {

// The picture's rows top first, as image files store them.
std::vector<std::uint8_t> TopRowFirst(const Platform::Texture2D& texture)
{
    const std::span<const std::uint8_t> pixels = texture.Pixels();
    // Four bytes per pixel. A 2x2 texture has rows of 8 bytes, so the loop copies bytes 8 to 15
    // first and then 0 to 7.
    const std::size_t row = static_cast<std::size_t>(texture.Width()) * 4;
    std::vector<std::uint8_t> copy;
    copy.reserve(pixels.size());
    for (int y = texture.Height() - 1; y >= 0; --y)
        copy.insert(copy.end(), pixels.begin() + static_cast<std::ptrdiff_t>(row * y),
                    pixels.begin() + static_cast<std::ptrdiff_t>(row * (y + 1)));
    return copy;
}

} // namespace

SharingManager::SharingManager(Dependencies dependencies) : _d(std::move(dependencies)) { }

const Sharing::SharingConfig& SharingManager::Config() const
{
    // The first read fixes the config for the manager's life, so a later change in the controller
    // is not picked up. A missing config is replaced by a default one, which is kept the same way.
    if (!_config) {
        _config = _d.gameBalanceController.GetConfig<Sharing::SharingConfig>(FirebaseNames::SharingConfig);
        if (!_config)
            _config = std::make_shared<const Sharing::SharingConfig>();
    }
    return *_config;
}

bool SharingManager::IsSharingEnabled() const
{
    return Config().isEnabled;
}

void SharingManager::ShareContent(const SharingOptions& contentSharingOptions,
                                  const std::vector<EventParameter>& eventParameters)
{
    if (!_userInviteLink && contentSharingOptions.textFilePath.empty()) {
        // The options and parameters are copied because the answer can come after this call has
        // returned and the caller's objects are gone. On failure the share is dropped.
        GenerateUserInviteLink([this, options = contentSharingOptions, parameters = eventParameters](bool success) {
            if (success)
                ShowShareSheet(options, parameters);
        });
        return;
    }
    ShowShareSheet(contentSharingOptions, eventParameters);
}

void SharingManager::GenerateUserInviteLink(std::function<void(bool)> onLinkGenerationEnded)
{
    _waitingForLink.push_back(std::move(onLinkGenerationEnded));
    // Only the first waiting share sends a request. The queue must be emptied on success and
    // failure alike, or later shares would stop here for good.
    if (_waitingForLink.size() > 1)
        return;
    // Subscribed before the request goes out, so an answer given during the request call is not
    // missed.
    _inviteLinkSubscription =
        _d.inviteLinkGenerated.Subscribe([this](std::optional<std::string> link, std::optional<std::string> error) {
            _inviteLinkSubscription.Reset();
            // A missing or empty link counts as a failure even when no error came with it.
            const bool success = !error && link && !link->empty();
            if (success)
                _userInviteLink = std::move(link);
            else
                Logging::Vessik::LogError(
                    "AppsFlyer invite link generation failed with error: " + error.value_or("no link"), LogChannel);
            // The queue is moved out first, so a callback that asks for a link again starts a new
            // request and leaves the list being walked unchanged.
            std::vector<std::function<void(bool)>> waiting = std::move(_waitingForLink);
            _waitingForLink.clear();
            for (const auto& callback : waiting)
                callback(success);
        });
    std::map<std::string, std::string> parameters{{"ReferrerUID", _d.customerUserId ? _d.customerUserId() : ""}};
    if (!Config().brandDomain.empty())
        parameters.emplace("BrandDomain", Config().brandDomain);
    _d.attributionSdk.GenerateUserInviteLink(parameters);
}

void SharingManager::ShowShareSheet(const SharingOptions& options, const std::vector<EventParameter>& eventParameters)
{
    Platform::Sdk::ShareSheetContent content;
    if (options.textFilePath.empty()) {
        if (!_userInviteLink || _userInviteLink->empty()) {
            Logging::Vessik::LogError("Unable to show share sheet: UserInviteLink is null or empty.", LogChannel);
            return;
        }
        content.text = options.body.empty() ? *_userInviteLink : options.body + "\n" + *_userInviteLink;
    }
    if (options.image) {
        std::string error;
        std::vector<std::uint8_t> jpeg = Platform::ImageEncoder::EncodeJpeg(
            options.image->Width(), options.image->Height(), TopRowFirst(*options.image), 90, &error);
        // A picture that cannot be encoded is only logged, and the rest of the share goes on.
        if (jpeg.empty())
            Logging::Vessik::LogError("Unable to encode the sharing image: " + error, LogChannel);
        else
            content.attachments.push_back({std::move(jpeg), "image/jpeg", std::string(ImageFileName)});
    }
    if (!options.textFilePath.empty()) {
        std::ifstream in(options.textFilePath, std::ios::binary);
        // An unreadable file ends the share, since a file share has no text to fall back on.
        if (!in) {
            Logging::Vessik::LogError("Unable to read the file to share: " + options.textFilePath, LogChannel);
            return;
        }
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        content.attachments.push_back(
            {std::move(bytes), "text/plain", std::filesystem::path(options.textFilePath).filename().string()});
    }
    std::weak_ptr<const bool> alive = _alive;
    _d.shareSheet.Share(
        std::move(content), [this, alive, parameters = eventParameters](Platform::Sdk::ShareSheetResult result) {
            // The expiry check comes first because no member may be touched once the manager is
            // destroyed. Any result other than Cancelled counts as a share.
            if (alive.expired() || result == Platform::Sdk::ShareSheetResult::Cancelled)
                return;
            _d.analytics.SendEvent(AFInAppEvents::INVITE, AnalyticsOptions::AppsflyerEvent, false, parameters);
            _d.analytics.SendEvent(EventNames::SocialNetworkShare, parameters);
        });
}

} // namespace Orvane::Analytics
