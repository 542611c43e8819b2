/*
 * Builds the pill-shaped counter from code and keeps its tap state in step with the manager. While
 * enabled, it listens to both the screen stack and the manager's interactivity, and either event
 * leads to UpdateCounterElements. A tap asks the screen manager for the shop. BuildView creates
 * the node tree and hands its parts to the counter component, and RegisterTemplate makes that tree
 * available under TemplatePath.
 */
#include "src/commerce/DefaultCurrencyCounter.h"

#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/commerce/CurrencyCounterManager.h"
#include "src/commerce/IShopScreen.h"
#include "src/screens/ScreenManager.h"
#include "src/ui/helpers/AppIcons.h"
#include "src/ui/widgets/ScaleAnimation.h"

namespace Orvane::Commerce {

namespace {

constexpr Platform::Vector2 CounterPillSize{300.0f, 100.0f};
constexpr float CounterIconSize = 76.0f;
constexpr float CounterPlusSize = 56.0f;

// Both anchors are the same point, so the size is taken as given and does not stretch with the
// parent. The position is measured from that anchor to the child's centre.
Platform::Node& CounterChild(Platform::Node& parent, const char* name, Platform::Vector2 anchor,
                             Platform::Vector2 position, Platform::Vector2 size)
{
    Platform::Node& node = parent.CreateChild(name);
    Platform::RectTransform& rect = node.Transform();
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return node;
}

} // namespace

void DefaultCurrencyCounter::Inject(Platform::Container& container)
{
    CurrencyCounter::Inject(container);
    _screenManager = &container.Resolve<ScreenManager>();
}

void DefaultCurrencyCounter::OnEnable()
{
    CurrencyCounter::OnEnable();
    // Needs Inject to have run before the counter is enabled; with a null screen manager only the
    // manager's own event is followed.
    if (_screenManager)
        _stackChanged = _screenManager->OnScreensStackChanged().Subscribe([this] { UpdateCounterElements(); });
    if (CurrencyCounterManager* manager = BoundManager())
        _interactivityFollowed = manager->OnInteractivityChanged().Subscribe([this] { UpdateCounterElements(); });
}

void DefaultCurrencyCounter::OnDisable()
{
    // Both subscriptions are dropped before the base class is disabled, so neither can refresh the
    // elements of a disabled counter.
    _stackChanged.Reset();
    _interactivityFollowed.Reset();
    CurrencyCounter::OnDisable();
}

// A counter not bound to a manager is unavailable. Otherwise only the BlockScreenChanges flag
// matters, since a tap would open a screen.
bool DefaultCurrencyCounter::ActionIsAvailable() const
{
    const CurrencyCounterManager* manager = BoundManager();
    return manager && !HasFlag(manager->Interactivity(), CounterInteractivity::BlockScreenChanges);
}

void DefaultCurrencyCounter::UpdateCounterElements()
{
    const bool available = ActionIsAvailable();
    SetInteractable(available);
    // The plus sign is shown only when a tap would be accepted.
    if (_plusSign)
        _plusSign->SetActive(available);
}

void DefaultCurrencyCounter::ClickAction()
{
    // Until the store is built nothing is registered under the shop's type: the stack logs
    // that and opens nothing.
    if (_screenManager)
        _screenManager->CreateScreen(IShopScreen::ScreenType);
}

void DefaultCurrencyCounter::BuildView(Platform::Node& root, CurrencyType currencyType)
{
    Platform::RectTransform& rect = root.Transform();
    // Anchors and pivot all sit at the top right corner, so the pill keeps its fixed size and
    // hangs from that corner of its parent.
    rect.SetAnchorMin({1.0f, 1.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetPivot({1.0f, 1.0f});
    rect.SetSizeDelta(CounterPillSize);
    auto& group = root.AddComponent<Platform::CanvasGroup>();
    auto& pulse = root.AddComponent<UI::ScaleAnimation>();
    pulse.SetTargetScale(1.12f);
    pulse.SetDuration(0.08f);

    Platform::Node& area = root.CreateChild("ClickArea");
    area.Transform().FillParent();
    area.AddComponent<Platform::Image>().SetColor(Platform::Color(0.11f, 0.09f, 0.2f, 0.85f));
    auto& button = area.AddComponent<Platform::Button>();

    Platform::Node& icon =
        CounterChild(area, "CurrencyIcon", {0.0f, 0.5f}, {56.0f, 0.0f}, {CounterIconSize, CounterIconSize});
    auto& iconImage = icon.AddComponent<Platform::Image>();
    // The icon, number and plus sign do not catch taps, so a touch on them goes to the button on
    // the click area behind.
    iconImage.SetRaycastTarget(false);
    iconImage.SetPreserveAspect(true);

    // The centre lies at 150 + 4 = 154, so the 130 wide box spans 89 to 219 and ends just before
    // the plus sign.
    Platform::Node& number = CounterChild(area, "Count", {0.5f, 0.5f}, {4.0f, 0.0f}, {130.0f, 90.0f});
    auto& text = number.AddComponent<Platform::Text>();
    text.SetFontSize(54);
    text.SetColor(Platform::Color::White());
    text.SetAlignment(Platform::HorizontalTextAlignment::Center, Platform::VerticalTextAlignment::Middle);
    text.SetRaycastTarget(false);

    Platform::Node& plus =
        CounterChild(area, "PlusSign", {1.0f, 0.5f}, {-46.0f, 0.0f}, {CounterPlusSize, CounterPlusSize});
    auto& disc = plus.AddComponent<Platform::Image>();
    disc.SetRaycastTarget(false);
    UI::AppIcons::SetPicture(disc, UI::AppIcons::Add, Platform::Color::White(), Platform::Color(0.2f, 0.72f, 0.36f));

    // Added after the parts exist, because the counter gets them as plain pointers through
    // SetPlusSign and SetElements.
    auto& counter = root.AddComponent<DefaultCurrencyCounter>();
    counter.SetSerializedCurrencyType(currencyType);
    counter.SetPlusSign(&plus);
    Elements elements;
    elements.canvasGroup = &group;
    elements.displayText = &text;
    elements.currencyIcon = &iconImage;
    elements.clickArea = &button;
    // The trail flies to this transform, so flyers land on the icon and not in the middle of the
    // pill.
    elements.rewardAnimationTarget = &icon.Transform();
    elements.scaleAnimation = &pulse;
    counter.SetElements(elements);
}

void DefaultCurrencyCounter::RegisterTemplate(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(TemplatePath), [](Platform::Node& root) {
        root.SetName("DefaultCurrencyCounter");
        // The template is fixed to coins; a counter for another currency needs its own call to
        // BuildView.
        BuildView(root, CurrencyType::Coins);
    });
}

} // namespace Orvane::Commerce
