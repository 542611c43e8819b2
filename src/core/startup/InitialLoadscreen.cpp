/*
 * Builds the loading screen, moves its bar and fades it out. SetProgress starts a tween on the
 * slider, and each tween update rewrites the text from the slider's current value, so text and bar
 * agree during a move. Services and parts are plain pointers that may be null: without
 * localization the bare number is shown, and without analytics no event is sent. Close ends by
 * destroying the node the component sits on.
 */
#include "src/core/startup/InitialLoadscreen.h"

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/TweenBindings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/engagement/IAnalyticsController.h"

#include <cmath>
#include <string>

namespace Orvane {

namespace {

// Equal min and max anchors make size the real size, as with the 720 by 28 bar; anchors from 0 to
// 1 with zero size fill the parent.
void Anchor(Platform::Node& node, Platform::Vector2 min, Platform::Vector2 max, Platform::Vector2 position,
            Platform::Vector2 size)
{
    Platform::RectTransform& rect = node.Transform();
    rect.SetAnchorMin(min);
    rect.SetAnchorMax(max);
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
}

// The "#" pattern: a whole number, nothing at all for 0.
std::string WholeOrNothing(float value)
{
    // Halves round away from zero here, unlike in SetProgress: 0.4 gives an empty string and 0.5
    // gives "1".
    const long rounded = std::lround(value);
    return rounded == 0 ? std::string() : std::to_string(rounded);
}

} // namespace

InitialLoadscreen& InitialLoadscreen::CreateUnder(Platform::Node& layer)
{
    Platform::Node& root = layer.CreateChild("InitialLoadscreen");
    Anchor(root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& group = root.AddComponent<Platform::CanvasGroup>();
    root.AddComponent<Platform::Image>().SetColor(Platform::Color(0.11f, 0.12f, 0.2f));

    Platform::Node& bar = root.CreateChild("ProgressBar");
    Anchor(bar, {0.5f, 0.2f}, {0.5f, 0.2f}, {0, 0}, {720, 28});
    bar.AddComponent<Platform::Image>().SetColor(Platform::Color(0.25f, 0.27f, 0.38f));
    Platform::Node& fillArea = bar.CreateChild("Fill Area");
    Anchor(fillArea, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Platform::Node& fill = fillArea.CreateChild("Fill");
    Anchor(fill, {0, 0}, {0, 1}, {0, 0}, {0, 0});
    fill.AddComponent<Platform::Image>().SetColor(Platform::Color(0.98f, 0.73f, 0.2f));
    auto& slider = bar.AddComponent<Platform::Slider>();
    slider.SetFillRect(&fill.Transform());
    slider.SetInteractable(false);

    Platform::Node& textNode = root.CreateChild("LoadingText");
    Anchor(textNode, {0.5f, 0.2f}, {0.5f, 0.2f}, {0, -70}, {900, 80});
    auto& text = textNode.AddComponent<Platform::Text>();
    text.SetFontSize(44);
    text.SetAlignment(Platform::HorizontalTextAlignment::Center, Platform::VerticalTextAlignment::Middle);
    text.SetColor(Platform::Color(0.92f, 0.92f, 0.95f));

    auto& loadscreen = root.AddComponent<InitialLoadscreen>();
    // The parts arrive only after the component is added, which is why the methods check them for
    // null.
    loadscreen.SetParts(&text, &slider, &group);
    return loadscreen;
}

void InitialLoadscreen::SetParts(Platform::Text* loadingText, Platform::Slider* progressBar,
                                 Platform::CanvasGroup* canvasGroup)
{
    _loadingText = loadingText;
    _progressBar = progressBar;
    _canvasGroup = canvasGroup;
    if (_progressBar) {
        _progressBar->SetMinValue(0.0f);
        _progressBar->SetMaxValue(100.0f);
    }
}

void InitialLoadscreen::SetServices(const Localization::ILocalizationManager* localization,
                                    Analytics::IAnalyticsController* analyticsController)
{
    _localization = localization;
    _analyticsController = analyticsController;
    // Replaces the bare number already shown with the localized text at once, without waiting for
    // the next move.
    RefreshText();
}

void InitialLoadscreen::OnEnable()
{
    // Only the first enable resets the bar; switching the node off and on later keeps the progress
    // reached.
    if (_enabledOnce)
        return;
    _enabledOnce = true;
    if (_progressBar)
        _progressBar->SetValueWithoutNotify(0.0f);
    RefreshText();
}

void InitialLoadscreen::Start()
{
    // The controller has to be set before the first frame, or the event is not sent.
    if (_analyticsController)
        _analyticsController->SendEvent("screen_open", "screen_id", std::string(ScreenId));
}

void InitialLoadscreen::SetProgress(float progress)
{
    if (!_progressBar)
        return;
    // Halves go to the even neighbour, as the bar's steps of 1/16 need.
    const float target = std::nearbyint(progress * 100.0f);
    // Finishing the old move puts the bar on its previous target, so the new move starts there and
    // two tweens never pull on the same slider.
    if (_move.IsActive())
        _move.Kill(true);
    Platform::Slider* bar = _progressBar;
    _move = Platform::Tweens::To([bar] { return bar->Value(); }, [bar](float value) { bar->SetValue(value); }, target,
                                 _animationDuration)
                .SetLink(_progressBar->GetNode())
                .OnUpdate([this] { RefreshText(); });
}

void InitialLoadscreen::Close()
{
    if (!_canvasGroup)
        return;
    // The fade starts from full alpha, and an older tween on the group is stopped so that it can't
    // work against the new one.
    _canvasGroup->SetAlpha(1.0f);
    // Input reaches what lies beneath as soon as the fade begins, not when it ends.
    _canvasGroup->SetBlocksRaycasts(false);
    _canvasGroup->SetInteractable(true);
    Platform::Tweens::Kill(_canvasGroup, false);
    Platform::Node* node = &GetNode();
    Platform::TweenBindings::FadeTo(*_canvasGroup, 0.0f, _fadeTime)
        .SetEase(Platform::Ease::Linear)
        .SetLink(*node)
        .OnComplete([node] { node->Destroy(); });
}

float InitialLoadscreen::BarValue() const
{
    return _progressBar ? _progressBar->Value() : 0.0f;
}

const std::string& InitialLoadscreen::LoadingText() const
{
    // The method returns a reference, so the empty text must outlive the call.
    static const std::string none;
    return _loadingText ? _loadingText->GetText() : none;
}

void InitialLoadscreen::RefreshText()
{
    if (!_loadingText)
        return;
    const std::string value = WholeOrNothing(BarValue());
    if (_localization)
        _loadingText->SetText(_localization->GetStringByKey(LoadingTextKey, CoefficientKey, value));
    else
        _loadingText->SetText(value);
}

} // namespace Orvane
