/*
 * Builds the node trees of the premium UI in code and registers each builder under its template
 * path. PremiumTemplates::Register is the entry point for the screen, the activation animation,
 * three entry banners that share one function template, and the store item templates. A builder
 * fills the root node it is given with children and components, then hands pointers to the parts
 * to the owning component through SetViews, SetElements or SetButton. The components reach their
 * parts through those pointers, so a new part must also be entered there to be used.
 */
#include "src/commerce/premium/PremiumTemplates.h"

#include "platform/render/Color.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/text/IconFont.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "src/commerce/premium/PremiumSubscriptionActivatedAnimation.h"
#include "src/commerce/premium/PremiumSubscriptionFakePurchases.h"
#include "src/commerce/premium/PremiumSubscriptionPlanView.h"
#include "src/commerce/premium/PremiumSubscriptionProfileBanner.h"
#include "src/commerce/premium/PremiumSubscriptionScreen.h"
#include "src/commerce/premium/PremiumSubscriptionStoreItem.h"
#include "src/commerce/store/StoreItem.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/ui/helpers/AppIcons.h"
#include "src/ui/helpers/TemplateNodes.h"

namespace Orvane::Commerce {

namespace {

const Platform::Color Night(0.1f, 0.07f, 0.2f, 1);
const Platform::Color Plum(0.2f, 0.15f, 0.34f, 1);
const Platform::Color Gold(1, 0.78f, 0.2f, 1);
const Platform::Color Pale(0.86f, 0.84f, 0.94f, 1);
const Platform::Color Chosen(0.36f, 0.26f, 0.62f, 1);

// This code lies in Unicode's private use area, so it has a shape only in a font that defines one.
constexpr char32_t StarGlyph = 0xE838;

// The crowns of the two plans: the same star on silver or on gold.
std::shared_ptr<Platform::Sprite> Crown(bool isWeekly)
{
    // Without the icon font the crown is null, and callers pass that on as the sprite.
    auto font = Platform::IconFont::Default();
    if (!font)
        return nullptr;
    // The first colour is the star's and the second its ground. Both are bytes from 0 to 255,
    // unlike the 0 to 1 floats of the palette above.
    return isWeekly ? font->Badge(StarGlyph, 192, {255, 255, 255, 255}, {150, 160, 190, 255}, 0.62f)
                    : font->Badge(StarGlyph, 192, {120, 72, 0, 255}, {255, 196, 40, 255}, 0.62f);
}

Platform::Text& Centred(Platform::Node& node, float size, Platform::Color color)
{
    return UI::MiddleText(node, size, color, Platform::HorizontalTextAlignment::Center);
}

// Builds one selectable plan: a toggle over the whole row, a crown and name, and the loading and
// ready parts that the view switches between. The row node owns the returned view.
PremiumSubscriptionScreenPlanView& PlanRow(Platform::Node& root, const char* name, float top, bool isYearly,
                                           Platform::ToggleGroup& group)
{
    Platform::Node& row = UI::TopBandNode(root, name, 60, 60, top, 250);
    auto& background = row.AddComponent<Platform::Image>();
    background.SetColor(Plum);
    auto& toggle = row.AddComponent<Platform::Toggle>();
    toggle.SetTargetGraphic(&background);
    // Both rows begin switched off, without raising a change. The screen chooses one when it
    // unlocks.
    toggle.SetIsOnWithoutNotify(false);
    Platform::Node& mark = row.CreateChild("Chosen");
    mark.Transform().FillParent();
    // The fill has to come before SetMarkGraphic, which takes the Image from this node. The mark
    // spans the row, so choosing a plan tints all of it.
    UI::ColorFill(mark, Chosen);
    toggle.SetMarkGraphic(mark.GetComponent<Platform::Image>());
    toggle.SetGroup(&group);

    Platform::Node& crown = UI::TopLeftNode(row, "Crown", 30, 45, 160, 160);
    auto& crownImage = crown.AddComponent<Platform::Image>();
    // The crown lets taps through, so pressing it still reaches the row's toggle.
    crownImage.SetRaycastTarget(false);
    crownImage.SetPreserveAspect(true);
    // Crown asks whether the plan is weekly, so the yearly flag is inverted.
    crownImage.SetSprite(Crown(!isYearly));

    UI::MiddleLabel(UI::TopLeftNode(row, "Name", 220, 30, 400, 70), 50, Platform::Color::White())
        .SetKeyAndAutoLocalize(isYearly ? "premium_yearly" : "premium_weekly");

    PremiumSubscriptionPlanView::Elements elements;
    Platform::Node& ready = UI::TopLeftNode(row, "Ready", 220, 100, 700, 140);
    elements.pricePerWeekText = &UI::MiddleText(UI::TopLeftNode(ready, "PerWeek", 0, 0, 300, 70), 56, Gold);
    UI::MiddleLabel(UI::TopLeftNode(ready, "PerWeekCaption", 310, 0, 300, 70), 36, Pale)
        .SetKeyAndAutoLocalize("premium_per_week");
    // The yearly row gets a second price line. Its text needs a price that is known only after the
    // bank answers, so automatic localization is off and ShowProduct fills it in. The weekly row
    // leaves the pointer null.
    if (isYearly) {
        elements.pricePerYearText = &UI::MiddleLabel(UI::TopLeftNode(ready, "PerYear", 0, 70, 600, 56), 34, Pale);
        elements.pricePerYearText->SetLocalizationKey("price_year");
        elements.pricePerYearText->SetAutoLocalize(false);
    }
    elements.readyState = &ready;
    // Loading sits over the same area as Ready, which works because Init and ShowProduct keep just
    // one of them active.
    Platform::Node& loading = UI::TopLeftNode(row, "Loading", 220, 110, 300, 60);
    UI::ColorFill(loading, Platform::Color(1, 1, 1, 0.18f));
    Centred(loading, 40, Pale).SetText("...");
    elements.loadingState = &loading;
    // The badge box spans 20 to 84 from the top of the row and Ready begins at 100, so they do not
    // collide although their columns overlap.
    Platform::Node& badges = UI::TopLeftNode(row, "Badges", 690, 20, 260, 64);
    elements.badgesContainer = &badges;

    auto& plan = row.AddComponent<PremiumSubscriptionScreenPlanView>();
    // The flag, elements and toggle must be in place before the view's Start, which reads them.
    plan.SetIsYearly(isYearly);
    plan.SetElements(elements);
    plan.SetToggle(&toggle);
    return plan;
}

void BuildTicker(Platform::Node& parent)
{
    // The band runs from 560 to 670, between the description that ends at 550 and the yearly plan
    // at 720.
    Platform::Node& ticker = UI::TopBandNode(parent, "FakePurchases", 60, 60, 560, 110);
    PremiumSubscriptionFakePurchases::Elements elements;
    elements.canvasGroup = &ticker.AddComponent<Platform::CanvasGroup>();
    UI::ColorFill(ticker, Platform::Color(1, 1, 1, 0.08f));
    Platform::Node& avatar = UI::TopLeftNode(ticker, "Avatar", 20, 15, 80, 80);
    elements.avatarImage = &avatar.AddComponent<Platform::Image>();
    elements.avatarImage->SetRaycastTarget(false);
    elements.nameText = &UI::MiddleLabel(UI::TopLeftNode(ticker, "Name", 120, 0, 800, 110), 38, Pale);
    // The ticker localizes each buyer itself; a localization of its own would drop the name.
    elements.nameText->SetLocalizationKey("premium_users_tagline");
    elements.nameText->SetAutoLocalize(false);
    ticker.AddComponent<PremiumSubscriptionFakePurchases>().SetElements(elements);
}

// Lays out the premium screen from top to bottom and collects in views the parts that the screen
// component must control.
void BuildScreen(Platform::Node& root)
{
    root.SetName(std::string(PremiumSubscriptionScreen::ScreenType));
    root.Transform().FillParent();
    root.AddComponent<Platform::Image>().SetColor(Night);
    auto& screen = root.AddComponent<PremiumSubscriptionScreen>();
    PremiumSubscriptionScreen::Views views;

    Platform::Node& close = UI::TopLeftNode(root, "CloseButton", 24, 24, 120, 120);
    // The image is fully transparent and serves as the button's touch area, 120 by 120, which is
    // larger than the 84 icon drawn in it.
    close.AddComponent<Platform::Image>().SetColor(Platform::Color(0, 0, 0, 0));
    views.closeButton = &close.AddComponent<Platform::Button>();
    UI::AppIcons::AddIcon(close, UI::AppIcons::Close, Platform::Color::White(), 84, {0.5f, 0.5f}, {0, 0});

    Platform::Node& crown = UI::TopLeftNode(root, "Crown", 420, 150, 240, 240);
    auto& crownImage = crown.AddComponent<Platform::Image>();
    crownImage.SetSprite(Crown(false));
    crownImage.SetRaycastTarget(false);
    UI::MiddleLabel(UI::TopBandNode(root, "Title", 60, 60, 400, 90), 70, Platform::Color::White(),
                    Platform::HorizontalTextAlignment::Center)
        .SetKeyAndAutoLocalize("premium_title");
    UI::MiddleLabel(UI::TopBandNode(root, "Description", 60, 60, 490, 60), 38, Pale,
                    Platform::HorizontalTextAlignment::Center)
        .SetKeyAndAutoLocalize("premium_desc");
    BuildTicker(root);

    Platform::Node& plans = root.CreateChild("Plans");
    plans.Transform().FillParent();
    auto& group = plans.AddComponent<Platform::ToggleGroup>();
    // No plan is chosen while the bank is loading, so the group must allow that until Unlock
    // forbids it.
    group.SetAllowSwitchOff(true);
    views.plansToggleGroup = &group;
    // The order matters: Unlock turns on the first entry, so the yearly plan is the default. Its
    // row starts at 720 and is 250 high, ending at 970, which leaves a gap of 30 before the weekly
    // row at 1000.
    views.planViews.push_back(&PlanRow(plans, "YearlyPlan", 720, true, group));
    views.planViews.push_back(&PlanRow(plans, "WeeklyPlan", 1000, false, group));

    Platform::Node& buy = UI::TopBandNode(root, "BuyButton", 90, 90, 1560, 150);
    auto& buyImage = buy.AddComponent<Platform::Image>();
    buyImage.SetColor(Gold);
    views.buyButton = &buy.AddComponent<Platform::Button>();
    // The tint works on the button's image, so its look can follow its state, such as the lock
    // that Start puts on it.
    views.buyButton->SetTransition(Platform::Selectable::Transition::ColorTint);
    views.buyButton->SetTargetGraphic(&buyImage);
    Platform::Node& label = buy.CreateChild("Label");
    label.Transform().FillParent();
    UI::MiddleLabel(label, 54, Night, Platform::HorizontalTextAlignment::Center)
        .SetKeyAndAutoLocalize("premium_buy_btn");
    // Handed over last, once the pointers are set, and before Start, which subscribes to the
    // buttons.
    screen.SetViews(std::move(views));
}

void BuildAnimation(Platform::Node& root)
{
    root.SetName("PremiumSubscriptionActivatedAnimation");
    root.Transform().FillParent();
    PremiumSubscriptionActivatedAnimation::Elements elements;
    elements.canvasGroup = &root.AddComponent<Platform::CanvasGroup>();
    auto& shade = root.AddComponent<Platform::Image>();
    // An alpha of 0.82 dims what lies behind but lets a little of it show.
    shade.SetColor(Platform::Color(0.05f, 0.03f, 0.12f, 0.82f));
    // The button sits on the root, which fills its parent, so a tap anywhere on the animation
    // presses it.
    elements.skipButton = &root.AddComponent<Platform::Button>();
    Platform::Node& crown = UI::TopLeftNode(root, "Crown", 300, 600, 480, 480);
    elements.crownImage = &crown.AddComponent<Platform::Image>();
    elements.crownImage->SetRaycastTarget(false);
    elements.crownImage->SetPreserveAspect(true);
    UI::MiddleLabel(UI::TopBandNode(root, "Caption", 60, 60, 1130, 100), 64, Platform::Color::White(),
                    Platform::HorizontalTextAlignment::Center)
        .SetKeyAndAutoLocalize("premium_activated");
    // Both crowns are made ahead and the image gets no sprite here, so the choice between them is
    // left to the animation component.
    elements.weeklySprite = Crown(true);
    elements.yearlySprite = Crown(false);
    elements.fadeTime = 0.3f;
    elements.visibleTime = 2.0f;
    root.AddComponent<PremiumSubscriptionActivatedAnimation>().SetElements(std::move(elements));
}

// Shared by the entry banners, which differ in component type, name and size. TEntry must be a
// component that offers SetButton.
template <class TEntry>
void BuildEntry(Platform::Node& root, const char* name, float width, float height)
{
    root.SetName(name);
    root.Transform().SetSizeDelta({width, height});
    // The size is given a second time as a preferred size, for a parent that lays out its children
    // by that.
    UI::PreferredSize(root, width, height);
    auto& image = root.AddComponent<Platform::Image>();
    image.SetColor(Plum);
    auto& button = root.AddComponent<Platform::Button>();
    // Centres the 120 high crown: a height of 180 puts it 30 from the top, 260 puts it at 70 and
    // 300 at 90.
    Platform::Node& crown = UI::TopLeftNode(root, "Crown", 24, (height - 120) / 2, 120, 120);
    crown.AddComponent<Platform::Image>().SetSprite(Crown(false));
    // The label starts at 170 and is 190 narrower than the entry, which leaves 20 at the right.
    // For a width of 960 it is 770 wide and ends at 940.
    UI::MiddleLabel(UI::TopLeftNode(root, "Label", 170, 0, width - 190, height), 46, Platform::Color::White())
        .SetKeyAndAutoLocalize("premium_banner");
    root.AddComponent<TEntry>().SetButton(&button);
}

} // namespace

// Defined here rather than with the rest of the class because BuildScreen is visible only in this
// source.
void PremiumSubscriptionScreen::RegisterTemplate(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(TemplatePath), BuildScreen);
}

void PremiumSubscriptionActivatedAnimation::RegisterTemplate(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(TemplatePath), BuildAnimation);
}

void PremiumTemplates::Register(Platform::TemplateRegistry& templates)
{
    PremiumSubscriptionScreen::RegisterTemplate(templates);
    PremiumSubscriptionActivatedAnimation::RegisterTemplate(templates);
    // The lambda fixes the name and size, since a registered builder receives nothing but the root
    // node.
    templates.Register(std::string(PremiumSubscriptionCarouselBanner::TemplatePath), [](Platform::Node& root) {
        BuildEntry<PremiumSubscriptionCarouselBanner>(root, "PremiumSubscriptionCarouselBanner", 960, 300);
    });
    templates.Register(std::string(PremiumSubscriptionProfileBanner::TemplatePath), [](Platform::Node& root) {
        BuildEntry<PremiumSubscriptionProfileBanner>(root, "PremiumSubscriptionProfileBanner", 960, 180);
    });
    templates.Register(std::string(PremiumSubscriptionStoreItem::TemplatePath), [](Platform::Node& root) {
        BuildEntry<PremiumSubscriptionStoreItem>(root, "PremiumSubscriptionStoreItem", 960, 260);
    });
    // Store item templates are registered along with the premium ones, so one call to Register
    // covers both.
    StoreItem::RegisterTemplates(templates);
}

} // namespace Orvane::Commerce
