/*
 * Builds the node trees of the reader's row cells in code and registers each under a template
 * name. Items links row types to the same names, so the cell factory can find the template for a
 * row. The builders share helpers for a fixed row height, a backdrop and the theme: a themed row
 * hands its backdrop, and its text if it has one, to a theme applier as parts. Slices and
 * separator lines take no theme part. Paragraph and slice builders set no height, while the other
 * rows start with one.
 */
#include "src/reader/cells/ReadPageCellTemplates.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/reader/ReadPageThemeApplier.h"
#include "src/reader/cells/ReadPageCellView.h"
#include "src/reader/cells/ReadPageEpisodeTitleView.h"
#include "src/reader/cells/ReadPageParagraphView.h"
#include "src/reader/cells/ReadPageSafeAreaIndentView.h"
#include "src/reader/cells/ReadPageSlice.h"
#include "src/ui/LoadableImage.h"

namespace Orvane::Reader {

namespace {

const Platform::Color TitleInk{0.13f, 0.13f, 0.16f, 1.0f};
const Platform::Color LineInk{0.85f, 0.85f, 0.87f, 1.0f};

// A row cell's own height, read by the factory when the row type has no measured height.
void RowHeight(Platform::Node& root, float height)
{
    // Both anchors sit on the parent's top edge, from left to right, so the row takes the parent's
    // full width and the size delta's second value is its whole height.
    Platform::RectTransform& rect = root.Transform();
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0, 1});
    rect.SetSizeDelta({0, height});
}

// The row's backdrop, painted with the reader's theme when the row takes it.
Platform::Image& Backdrop(Platform::Node& root)
{
    // Callers with a text child create the backdrop first, so it comes earlier among the children
    // and the text is drawn over it.
    Platform::Node& node = root.CreateChild("Background");
    node.Transform().FillParent();
    auto& image = node.AddComponent<Platform::Image>();
    image.SetRaycastTarget(false);
    return image;
}

// The applier takes ownership of the parts. The parts refer to images and texts of the same row,
// so they belong on this root and not on another.
void Themed(Platform::Node& root, std::vector<std::unique_ptr<IReadPageThemeApplierPart>> parts)
{
    root.AddComponent<ReadPageThemeApplier>().SetParts(std::move(parts));
}

// The image fills the row and so follows the size given to it; the slice component gets the loader
// last, once the loader has its image.
void BuildSlice(Platform::Node& root)
{
    root.SetName("PageSlice");
    auto& slice = root.AddComponent<ReadPageSlice>();
    Platform::Node& imageNode = root.CreateChild("Image");
    imageNode.Transform().FillParent();
    auto& image = imageNode.AddComponent<Platform::Image>();
    image.SetRaycastTarget(false);
    auto& loadable = imageNode.AddComponent<UI::LoadableImage>();
    loadable.SetImage(&image);
    // The row already has the slice's aspect ratio at the list's width.
    loadable.SetIsSetNativeSize(false);
    slice.SetImage(&loadable);
}

void BuildParagraph(Platform::Node& root)
{
    root.SetName("Paragraph");
    auto& view = root.AddComponent<ReadPageParagraphView>();
    Platform::Image& background = Backdrop(root);
    Platform::Node& textNode = root.CreateChild("Text");
    textNode.Transform().FillParent();
    auto& text = textNode.AddComponent<Platform::Text>();
    text.SetRaycastTarget(false);
    view.SetText(&text);
    // The same settings object is open to other callers, so code that needs the paragraph's look
    // can use the values the row starts with.
    view.SetInitialSettings(ReadPageCellTemplates::ParagraphTextSettings());
    std::vector<std::unique_ptr<IReadPageThemeApplierPart>> parts;
    // One part for the backdrop and one for the text, so both change together when a theme is
    // applied.
    parts.push_back(std::make_unique<ReadPageThemeBackgroundApplierPart>(background));
    parts.push_back(std::make_unique<ReadPageThemeTextColorApplier>(text));
    Themed(root, std::move(parts));
}

void BuildEpisodeTitle(Platform::Node& root)
{
    root.SetName("EpisodeTitle");
    RowHeight(root, ReadPageCellTemplates::EpisodeTitleHeight);
    auto& view = root.AddComponent<ReadPageEpisodeTitleView>();
    Platform::Image& background = Backdrop(root);
    Platform::Node& textNode = root.CreateChild("Title");
    textNode.Transform().FillParent();
    auto& text = textNode.AddComponent<Platform::Text>();
    // Size, colour and alignment are set here directly. The colour is a starting value, as the
    // title's theme part below gets the same text.
    text.SetFontSize(54.0f);
    text.SetColor(TitleInk);
    text.SetAlignment(Platform::HorizontalTextAlignment::Center, Platform::VerticalTextAlignment::Middle);
    text.SetRaycastTarget(false);
    // The view gets the localizer and a key, not a finished string, so the wording comes from
    // localization.
    auto& localizer = textNode.AddComponent<Localization::TextLocalizer>();
    localizer.SetTextComponent(&text);
    view.SetTitle(&localizer, std::string(ReadPageCellTemplates::EpisodeTitleKey));
    std::vector<std::unique_ptr<IReadPageThemeApplierPart>> parts;
    parts.push_back(std::make_unique<ReadPageThemeBackgroundApplierPart>(background));
    parts.push_back(std::make_unique<ReadPageThemeTitleColorApplier>(text));
    Themed(root, std::move(parts));
}

void BuildSafeAreaIndent(Platform::Node& root)
{
    root.SetName("SafeAreaIndent");
    // A starting height only, taken from the view's own minimum.
    RowHeight(root, ReadPageSafeAreaIndentView::MinSafeAreaHeight);
    root.AddComponent<ReadPageCellView>();
    root.AddComponent<ReadPageSafeAreaIndentView>();
    // Above a novel's heading the row takes the theme with it.
    std::vector<std::unique_ptr<IReadPageThemeApplierPart>> parts;
    parts.push_back(std::make_unique<ReadPageThemeBackgroundApplierPart>(Backdrop(root)));
    Themed(root, std::move(parts));
}

// Makes a builder for a row without content. The closure keeps the name as a plain pointer, so it
// must outlive the registry's use of the builder; the string literals passed below do.
Platform::TemplateRegistry::Builder Spacer(const char* name, float height, bool line)
{
    return [name, height, line](Platform::Node& root) {
        root.SetName(name);
        RowHeight(root, height);
        root.AddComponent<ReadPageCellView>();
        // A line is painted on the root itself and gets no theme part, so it keeps LineInk. A
        // plain gap gets a themed backdrop and blends in with its neighbours.
        if (line) {
            auto& image = root.AddComponent<Platform::Image>();
            image.SetColor(LineInk);
            image.SetRaycastTarget(false);
        } else {
            std::vector<std::unique_ptr<IReadPageThemeApplierPart>> parts;
            parts.push_back(std::make_unique<ReadPageThemeBackgroundApplierPart>(Backdrop(root)));
            Themed(root, std::move(parts));
        }
    };
}

} // namespace

void ReadPageCellTemplates::Register(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(PageSlice), BuildSlice);
    templates.Register(std::string(Paragraph), BuildParagraph);
    templates.Register(std::string(EpisodeTitle), BuildEpisodeTitle);
    templates.Register(std::string(SafeAreaIndent), BuildSafeAreaIndent);
    templates.Register(std::string(Separator), Spacer("Separator", SeparatorHeight, false));
    templates.Register(std::string(SeparatorLine), Spacer("SeparatorLine", SeparatorLineHeight, true));
    // Registered with height 0 but absent from Items, so no row type leads to it there; it has to
    // be asked for by name.
    templates.Register(std::string(Empty), Spacer("Empty", 0.0f, false));
}

// Each name listed here must also be registered in Register, and a new row type needs an entry in
// both.
std::vector<ReadPageCellViewFactory::Item> ReadPageCellTemplates::Items()
{
    using Type = ReadPageViewModelType;
    return {
        {Type::PageSlice, std::string(PageSlice)},       {Type::Paragraph, std::string(Paragraph)},
        {Type::EpisodeTitle, std::string(EpisodeTitle)}, {Type::SafeAreaIndent, std::string(SafeAreaIndent)},
        {Type::Separator, std::string(Separator)},       {Type::SeparatorLine, std::string(SeparatorLine)},
    };
}

const TextSettings& ReadPageCellTemplates::ParagraphTextSettings()
{
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference.
    static const TextSettings settings = [] {
        TextSettings look;
        look._fontSize = 42.0f;
        look._lineSpacing = 50.0f;
        look._alignment = Platform::HorizontalTextAlignment::Left;
        look._wrappingMode = Platform::TextWrappingMode::Normal;
        look._margin = Platform::TextMargins{60.0f, 0.0f, 60.0f, 0.0f};
        return look;
    }();
    return settings;
}

} // namespace Orvane::Reader
