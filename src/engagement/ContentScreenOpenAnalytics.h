/*
 * Binds the static screen-open senders to one analytics controller behind an interface, so screens
 * need not know the controller.
 */
#pragma once

#include "src/engagement/IAnalyticsController.h"
#include "src/engagement/IContentScreenOpenAnalytics.h"

namespace Orvane::Analytics {

// The episode screens' "screen_open", sent through the app's analytics entry point.
class ContentScreenOpenAnalytics final : public IContentScreenOpenAnalytics {
public:
    // Keeps only a reference and sends nothing yet; explicit stops a controller from converting
    // silently into this type.
    explicit ContentScreenOpenAnalytics(IAnalyticsController& analyticsController)
        : _analyticsController(analyticsController)
    {
    }

    void SendScreenOpenAnalytics(std::string_view screenId, const Protocol::EpisodeResource& episode,
                                 const Protocol::EpisodeAccessData& episodeAccessData, int contentVersion) override;
    void SendScreenOpenAnalytics(std::string_view screenId, const Protocol::ToonResource& toon) override;

private:
    // Not owned, so the controller must outlive this object.
    IAnalyticsController& _analyticsController;
};

} // namespace Orvane::Analytics
