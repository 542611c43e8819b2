/*
 * Builds the node trees of the end rows in code and stores a builder for each in the template
 * registry. Each builder first calls Row, which sizes the root and gives it the cell view, then
 * adds its content below and hands the finished parts to the row's own view component. The views
 * fill in texts and cards later, so the builders leave them without content. Items pairs the row
 * types with the paths used in Register, so that a cell factory can find the builder for a row.
 */
#include "src/reader/endrows/ReadPageEndRowTemplates.h"

#include <string>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/discovery/IYouMayAlsoLike.h"
#include "src/reader/cells/ReadPageCellView.h"
#include "src/reader/endrows/ReadPageEndMessageView.h"
#include "src/reader/endrows/ReadPageNextEpisodeView.h"
#include "src/reader/endrows/ReadPageNextToonView.h"
#include "src/reader/endrows/ReadPageUserActionsPanel.h"
#include "src/reader/endrows/ReadPageYouMayAlsoLikeView.h"
#include "src/ui/helpers/AppIcons.h"

namespace Orvane::Reader {

namespace {

// Ink is for the toon header and the icon, Muted for the message and the description, Fill for the
// button background and the loading placeholder.
const Platform::Color Ink{0.13f, 0.13f, 0.16f, 1.0f};
const Platform::Color Muted{0.45f, 0.45f, 0.5f, 1.0f};
const Platform::Color Fill{0.93f, 0.93f, 0.95f, 1.0f};

// A row cell of its own height at the list's width.
void Row(Platform::Node& root, const char* name, float height)
{
    root.SetName(name);
    Platform::RectTransform& rect = root.Transform();
    // Both anchors lie on the parent's top edge and span its width, so the size delta of 0 means
    // the full list width and the y value is the plain height.
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0, 1});
    rect.SetSizeDelta({0, height});
    root.AddComponent<ReadPageCellView>();
}

// A band across the row: top offset and height, with side insets.
Platform::Node& Band(Platform::Node& parent, const char* name, float top, float height, float inset = 24.0f)
{
    Platform::Node& node = parent.CreateChild(name);
    Platform::RectTransform& rect = node.Transform();
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0, 1});
    // Offsets count from the top edge with y pointing up, hence the negative values: top 40 and
    // height 60 give a band from -100 to -40, set in by 24 on both sides unless the caller says
    // otherwise.
    rect.SetOffsetMin({inset, -top - height});
    rect.SetOffsetMax({-inset, -top});
    return node;
}

Platform::Text& Label(Platform::Node& node, float size, Platform::Color color, Platform::HorizontalTextAlignment align)
{
    auto& text = node.AddComponent<Platform::Text>();
    text.SetFontSize(size);
    text.SetColor(color);
    text.SetAlignment(align, Platform::VerticalTextAlignment::Middle);
    // Labels stay out of raycasts so that they do not take touches meant for what lies under them.
    text.SetRaycastTarget(false);
    return text;
}

// Puts the localizer on the same node as the text it writes to, and returns it so that the builder
// can pass it to the view that sets the key.
Localization::TextLocalizer& Localized(Platform::Node& node, Platform::Text& text)
{
    auto& localizer = node.AddComponent<Localization::TextLocalizer>();
    localizer.SetTextComponent(&text);
    // The views choose the key.
    localizer.SetAutoLocalize(false);
    return localizer;
}

void BuildEndMessage(Platform::Node& root)
{
    Row(root, "EndMessage", ReadPageEndRowTemplates::EndMessageHeight);
    // Covers 40 to 100 of the 140 high row, which leaves 40 free above and below.
    Platform::Node& message = Band(root, "Message", 40, 60);
    Platform::Text& text = Label(message, 24, Muted, Platform::HorizontalTextAlignment::Center);
    root.AddComponent<ReadPageEndMessageView>().SetMessageText(&Localized(message, text));
}

void BuildNextEpisode(Platform::Node& root)
{
    Row(root, "NextEpisode", ReadPageEndRowTemplates::NextEpisodeHeight);
    // The episode card of the series module fills the slot once the view wakes.
    Platform::Node& card = Band(root, "Card", 16, 220, 0);
    // The card ends at 236 and the button runs from 256 to 320 in a row of 340, so there is a gap
    // of 20 on either side of it. The inset takes 720 off the width in all, so the button needs a
    // list wider than that to have any width.
    Platform::Node& seeAll = Band(root, "SeeAll", 256, 64, 360);
    seeAll.AddComponent<Platform::Image>().SetColor(Fill);
    UI::AppIcons::AddIcon(seeAll, UI::AppIcons::AllEpisodes, Ink, 48, {0.5f, 0.5f}, {0, 0});
    auto& view = root.AddComponent<ReadPageNextEpisodeView>();
    // The card is null on purpose: with a card already set, the view's Awake would leave the slot
    // empty.
    view.SetParts(nullptr, &seeAll.AddComponent<Platform::Button>());
    view.SetCardSlot(&card);
}

void BuildNextToon(Platform::Node& root)
{
    Row(root, "NextToon", ReadPageEndRowTemplates::NextToonHeight);
    Platform::Node& title = Band(root, "Title", 16, 36);
    Platform::Text& titleText = Label(title, 22, Ink, Platform::HorizontalTextAlignment::Left);
    // The title card of the series module fills the slot once the view wakes.
    Platform::Node& card = Band(root, "Card", 60, 160);
    Platform::Node& description = Band(root, "Description", 228, 60);
    Platform::Text& descriptionText = Label(description, 16, Muted, Platform::HorizontalTextAlignment::Left);
    // Has the same top, height and inset as the card, so the placeholder takes up the card's area
    // until the view deactivates it. Change the two together.
    Platform::Node& loading = Band(root, "Loading", 60, 160);
    loading.AddComponent<Platform::Image>().SetColor(Fill);
    auto& view = root.AddComponent<ReadPageNextToonView>();
    view.SetParts(nullptr, &descriptionText, &Localized(title, titleText), &loading);
    view.SetCardSlot(&card);
}

// The panel adds its own component and slots. The registry is passed on because the parts are
// instantiated while the row is being built.
void BuildFooterButtons(Platform::Node& root, Platform::TemplateRegistry& templates)
{
    Row(root, "FooterButtons", ReadPageEndRowTemplates::FooterButtonsHeight);
    ReadPageUserActionsPanel::Build(root, templates);
}

// The discovery module's strip (it sits above this module), laid out at its own height and
// scaled down to the row.
void BuildYouMayAlsoLike(Platform::Node& root, Platform::TemplateRegistry& templates)
{
    Row(root, "YouMayAlsoLike", ReadPageEndRowTemplates::YouMayAlsoLikeHeight);
    auto& view = root.AddComponent<ReadPageYouMayAlsoLikeView>();
    // Checked when a row is built. If the strip is not registered by then, the row still has its
    // height and its view, but the view is given no strip.
    if (!templates.Contains(Discovery::IYouMayAlsoLike::TemplatePath))
        return;
    // With a strip height of 720, for example, the scale would be 360 / 720 = 0.5. The anchors
    // below then run from -1 to 1 in y and from 0 to 2 in x, a slot twice the row's size that the
    // scale halves to fit.
    const float scale = ReadPageEndRowTemplates::YouMayAlsoLikeHeight / Discovery::IYouMayAlsoLike::TemplateHeight;
    Platform::Node& slot = root.CreateChild("Strip");
    Platform::RectTransform& rect = slot.Transform();
    // The parent's rect grown by 1 / scale from its top left, so that the scale brings it back.
    rect.SetAnchorMin({0, 1 - 1 / scale});
    rect.SetAnchorMax({1 / scale, 1});
    // Scaling works about the pivot, so it must be the top left corner, which the slot shares with
    // the row; another pivot would shift the strip.
    rect.SetPivot({0, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    rect.SetLocalScale({scale, scale, 1});
    Platform::Node& strip = templates.Instantiate(Discovery::IYouMayAlsoLike::TemplatePath, &slot);
    // The slot's unscaled height is the row height divided by the scale, which is the strip's own
    // template height, so the strip is laid out at the size it was made for.
    strip.Transform().FillParent();
    view.SetYouMayAlsoLike(strip.GetComponent<Discovery::IYouMayAlsoLike>());
}

} // namespace

// The last two builders keep a reference to the registry and look into it only when a row is
// built. Templates they use may therefore be registered after this call, but the registry must
// outlive the builders.
void ReadPageEndRowTemplates::Register(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(EndMessage), BuildEndMessage);
    templates.Register(std::string(NextEpisode), BuildNextEpisode);
    templates.Register(std::string(NextToon), BuildNextToon);
    // The toggles are stored templates of their own, taken from the same registry.
    templates.Register(std::string(FooterButtons),
                       [&templates](Platform::Node& root) { BuildFooterButtons(root, templates); });
    templates.Register(std::string(YouMayAlsoLike),
                       [&templates](Platform::Node& root) { BuildYouMayAlsoLike(root, templates); });
}

// A new row type has to be added both here and in Register, or the factory would be given a path
// with no builder behind it.
std::vector<ReadPageCellViewFactory::Item> ReadPageEndRowTemplates::Items()
{
    using Type = ReadPageViewModelType;
    return {
        {Type::EndMessage, std::string(EndMessage)},
        {Type::NextEpisode, std::string(NextEpisode)},
        {Type::NextToon, std::string(NextToon)},
        {Type::FooterButtons, std::string(FooterButtons)},
        {Type::YouMayAlsoLike, std::string(YouMayAlsoLike)},
    };
}

} // namespace Orvane::Reader
