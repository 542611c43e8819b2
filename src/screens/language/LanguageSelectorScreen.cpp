/*
 * Builds the language selection screen in code and fills it with one row per available language.
 * RegisterTemplate stores a builder for the fixed parts: top bar, back button and an empty
 * scrolling list. That builder hands BuildRow to the screen, which calls it from Start, once for
 * each language code. Injection has to come before Start, because both the list of codes and the
 * services of the rows depend on it.
 */
#include "src/screens/language/LanguageSelectorScreen.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "src/core/localization/LocalizationManager.h"
#include "src/screens/language/LanguageItem.h"
#include "src/ui/helpers/AppIcons.h"

namespace Orvane {

namespace {

// Ink colours the back arrow and the names of languages that are not current, Accent the current
// name and its mark, and Divider the toggle box and the lines between rows.
const Platform::Color Ink{0.13f, 0.13f, 0.16f, 1.0f};
const Platform::Color Accent{0.36f, 0.27f, 0.93f, 1.0f};
const Platform::Color Divider{0.9f, 0.9f, 0.93f, 1.0f};

// Sizes are canvas units (1080 wide).

// One row: the language's name on the left, the toggle that marks the current one on the right.
void BuildRow(Platform::Node& root)
{
    root.SetName("LanguageItem");
    root.AddComponent<Platform::LayoutElement>().SetPreferredHeight(168);
    // This image fills the row and receives its taps. The label, box and mark below turn their
    // raycast target off, so a tap on them also ends up at the row's button.
    auto& hit = root.AddComponent<Platform::Image>();
    hit.SetColor(Platform::Color::White());
    auto& button = root.AddComponent<Platform::Button>();
    auto& row = root.AddComponent<Platform::HorizontalLayoutGroup>();
    row.SetPadding({60, 60, 0, 0});
    row.SetSpacing(36);
    row.SetChildAlignment(Platform::TextAnchor::MiddleLeft);
    row.SetChildForceExpandWidth(false);
    row.SetChildForceExpandHeight(false);

    Platform::Node& label = root.CreateChild("Label");
    auto& labelElement = label.AddComponent<Platform::LayoutElement>();
    // The label is the only flexible child, so it takes the width left over by the padding, the
    // gap of 36 and the 72-wide box, which pushes the box to the right edge.
    labelElement.SetFlexibleWidth(1);
    labelElement.SetPreferredHeight(168);
    auto& text = label.AddComponent<Platform::Text>();
    text.SetFontSize(51);
    text.SetAlignment(Platform::HorizontalTextAlignment::Left, Platform::VerticalTextAlignment::Middle);
    text.SetRaycastTarget(false);

    Platform::Node& box = root.CreateChild("Toggle");
    auto& boxElement = box.AddComponent<Platform::LayoutElement>();
    boxElement.SetPreferredWidth(72);
    boxElement.SetPreferredHeight(72);
    auto& boxImage = box.AddComponent<Platform::Image>();
    boxImage.SetColor(Divider);
    boxImage.SetRaycastTarget(false);
    auto& toggle = box.AddComponent<Platform::Toggle>();
    // Only the row's button reacts to taps; the toggle just shows the state.
    toggle.SetInteractable(false);
    Platform::Node& mark = box.CreateChild("Mark");
    Platform::RectTransform& markRect = mark.Transform();
    // The mark is stretched over the box and inset by 15 on each side, which leaves a 42 by 42
    // square inside the 72 by 72 box.
    markRect.SetAnchorMin({0, 0});
    markRect.SetAnchorMax({1, 1});
    markRect.SetOffsetMin({15, 15});
    markRect.SetOffsetMax({-15, -15});
    auto& markImage = mark.AddComponent<Platform::Image>();
    markImage.SetColor(Accent);
    markImage.SetRaycastTarget(false);
    // Ties the mark to the toggle's state, so LanguageItem only has to switch the toggle.
    toggle.SetMarkGraphic(&markImage);

    auto& item = root.AddComponent<LanguageItem>();
    item.SetViews(&text, &toggle, &button);
    item.SetTextColors(Accent, Ink);
}

} // namespace

void LanguageSelectorScreen::Inject(Platform::Container& container)
{
    BaseScreen::Inject(container);
    _localizationManager = container.TryResolve<Localization::LocalizationManager>();
    // Kept as a plain pointer for Start, which injects the rows it creates, so the container must
    // still exist then.
    _instantiator = &container;
}

void LanguageSelectorScreen::OnEnable()
{
    BaseScreen::OnEnable();
    // The subscription lasts only while the screen is enabled, and OnDisable drops it.
    if (_backButton != nullptr)
        _backClick = _backButton->onClick.Subscribe([this] { CloseScreen(false); });
}

void LanguageSelectorScreen::OnDisable()
{
    BaseScreen::OnDisable();
    _backClick.Reset();
}

void LanguageSelectorScreen::Start()
{
    BaseScreen::Start();
    // With the manager, the container or the row builder missing, the screen opens with an empty
    // list.
    if (_localizationManager == nullptr || _languageTogglesContainer == nullptr || !_languageToggleOrigin)
        return;
    for (const std::string& code : _localizationManager->AvailableLanguageCodes()) {
        // Built inactive and injected before it wakes, as a stored row would be.
        Platform::Node& rowNode = _languageTogglesContainer->CreateChild("LanguageItem");
        // LanguageItem subscribes in OnEnable to the services it was given, so the row must be
        // built and injected before it becomes active. Otherwise it would miss language changes.
        rowNode.SetActive(false);
        _languageToggleOrigin(rowNode);
        if (_instantiator != nullptr)
            Platform::InjectSubtree(rowNode, *_instantiator);
        rowNode.SetActive(true);
        // Setup comes last because it needs the injected manager to find the current language and
        // the views that the builder has set.
        if (auto* item = rowNode.GetComponent<LanguageItem>())
            item->Setup(code);
    }
}

void LanguageSelectorScreen::RegisterTemplate(Platform::TemplateRegistry& templates)
{
    // Nothing is built here: the function runs when the template is used, and the rows come later
    // still, in Start.
    templates.Register(std::string(TemplatePath), [](Platform::Node& root) {
        root.SetName(std::string(ScreenType));
        root.Transform().FillParent();
        root.AddComponent<Platform::Image>().SetColor(Platform::Color(0.97f, 0.97f, 0.98f, 1.0f));
        auto& screen = root.AddComponent<LanguageSelectorScreen>();

        Platform::Node& bar = root.CreateChild("TopBar");
        Platform::RectTransform& barRect = bar.Transform();
        // Anchored to the top edge with the pivot there too, so the bar spans the full width and
        // reaches 168 down.
        barRect.SetAnchorMin({0, 1});
        barRect.SetAnchorMax({1, 1});
        barRect.SetPivot({0.5f, 1});
        barRect.SetSizeDelta({0, 168});
        bar.AddComponent<Platform::Image>().SetColor(Platform::Color::White());

        Platform::Node& back = bar.CreateChild("BackButton");
        Platform::RectTransform& backRect = back.Transform();
        // Takes the bar's full height at its left end, giving a tap area of 168 by 168 around an
        // icon of size 84.
        backRect.SetAnchorMin({0, 0});
        backRect.SetAnchorMax({0, 1});
        backRect.SetPivot({0, 0.5f});
        backRect.SetSizeDelta({168, 0});
        back.AddComponent<Platform::Image>().SetColor(Platform::Color::White());
        auto& backButton = back.AddComponent<Platform::Button>();
        UI::AppIcons::AddIcon(back, UI::AppIcons::Back, Ink, 84, {0.5f, 0.5f}, {0, 0}).GetNode().SetName("Arrow");

        Platform::Node& list = root.CreateChild("List");
        Platform::RectTransform& listRect = list.Transform();
        listRect.SetAnchorMin({0, 0});
        listRect.SetAnchorMax({1, 1});
        listRect.SetOffsetMin({0, 0});
        // The list begins 171 below the top: 168 for the bar plus a strip of 3, the same as the
        // spacing between rows.
        listRect.SetOffsetMax({0, -171});
        list.AddComponent<Platform::RectMask2D>();
        auto& scroll = list.AddComponent<Platform::ScrollRect>();
        scroll.SetHorizontal(false);
        scroll.SetVertical(true);

        Platform::Node& content = list.CreateChild("Content");
        Platform::RectTransform& contentRect = content.Transform();
        // Pinned to the top of the list with a top pivot, so the content grows downwards as rows
        // are added and the first one stays in place.
        contentRect.SetAnchorMin({0, 1});
        contentRect.SetAnchorMax({1, 1});
        contentRect.SetPivot({0.5f, 1});
        contentRect.SetSizeDelta({0, 0});
        auto& column = content.AddComponent<Platform::VerticalLayoutGroup>();
        // Rows are white and the content behind them has the divider colour, so these gaps of 3
        // appear as separating lines.
        column.SetSpacing(3);
        column.SetChildForceExpandWidth(true);
        column.SetChildForceExpandHeight(false);
        content.AddComponent<Platform::Image>().SetColor(Divider);
        // Gives the content the height of its rows, which the scroll view needs to know how far it
        // can move. Three rows make 3 * 168 + 2 * 3 = 510.
        content.AddComponent<Platform::ContentSizeFitter>().SetVerticalFit(
            Platform::ContentSizeFitter::FitMode::PreferredSize);
        scroll.SetViewport(&list.Transform());
        scroll.SetContent(&contentRect);

        screen.SetViews(&content, BuildRow, &backButton);
    });
}

} // namespace Orvane
