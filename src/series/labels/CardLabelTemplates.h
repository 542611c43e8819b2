#pragma once

#include <memory>
#include <string_view>

#include "platform/scene/Node.h"
#include "src/series/ITimeLeftLabel.h"

namespace Platform {
class TemplateRegistry;
} // namespace Platform

namespace Orvane::Series {

class LabelTemplates;
class TimeLeftLabel;

// The app's badge templates and the asset that names them by label id.
struct CardLabelTemplates {
    static constexpr std::string_view Premium = "Labels/Premium";
    static constexpr std::string_view New = "Labels/New";
    static constexpr std::string_view Up = "Labels/Up";
    static constexpr std::string_view DailyPass = "Labels/DailyPass";
    static constexpr std::string_view AdPass = "Labels/AdPass";
    static constexpr std::string_view Limited = "Labels/Limited";
    static constexpr std::string_view TimeLeft = ITimeLeftLabel::TemplatePath;

    static constexpr float Height = 48;

    static void Register(Platform::TemplateRegistry& templates);
    // Every id of the strips: "limited" counts down, the others are plain badges.
    static std::shared_ptr<const LabelTemplates> Asset();
    // A countdown badge built into `root` (the pass labels of cards and the reader).
    static TimeLeftLabel& BuildCountdown(Platform::Node& root, float width);

    // A card's badge strip at `left`, `top` of its parent, read by a `TLabels` container.
    template <class TLabels>
    static TLabels& BuildStrip(Platform::Node& parent, float left, float top)
    {
        auto& labels = StripNode(parent, left, top).AddComponent<TLabels>();
        labels.SetTemplates(Asset());
        return labels;
    }
    static Platform::Node& StripNode(Platform::Node& parent, float left, float top);
};

} // namespace Orvane::Series
