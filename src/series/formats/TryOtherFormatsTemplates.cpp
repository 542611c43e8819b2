/*
 * Registers two node builders: the column, under the path given by the controller interface, and a
 * single icon, under the controller's default icon path. The column node is layout group, icon
 * container and home of both controllers at once, so the icons are laid out and sorted among its
 * own children.
 */
#include "src/series/formats/TryOtherFormatsTemplates.h"

#include <string>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "src/series/ITryOtherFormatsController.h"
#include "src/series/cards/CardTemplates.h"
#include "src/series/formats/RightPanelIconSortController.h"
#include "src/series/formats/SortOrderView.h"
#include "src/series/formats/TryOtherFormatsController.h"
#include "src/series/formats/TryOtherFormatsView.h"

namespace Orvane::Series {

namespace {

void BuildView(Platform::Node& root)
{
    using T = TryOtherFormatsTemplates;
    root.SetName("TryOtherFormatsView");
    Platform::RectTransform& rect = root.Transform();
    rect.SetAnchorMin({1, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({1, 1});
    rect.SetSizeDelta({T::ViewWidth, T::ViewHeight});
    auto& layout = root.AddComponent<Platform::LayoutElement>();
    layout.SetPreferredWidth(T::ViewWidth);
    layout.SetPreferredHeight(T::ViewHeight);
    // The whole chip takes the tap.
    root.AddComponent<Platform::Image>().SetColor(Platform::Color(0, 0, 0, 0));
    auto& button = root.AddComponent<Platform::Button>();
    ContentCategoryTag& tag = CardTemplates::BuildContentCategoryTag(root, 0, 0);
    // The view takes its clicks from this button and shows the title's type on this tag.
    root.AddComponent<TryOtherFormatsView>().SetParts(&button, &tag);
    // All other-format icons share one priority, so the sorter's stable sort keeps their order
    // among themselves.
    root.AddComponent<SortOrderView>().SetPriority(T::ViewPriority);
}

void BuildColumn(Platform::Node& root)
{
    root.SetName("TryOtherFormats");
    Platform::RectTransform& rect = root.Transform();
    rect.SetAnchorMin({1, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({1, 1});
    // One icon wide and four icon heights tall: 4 * 52 = 208 units.
    rect.SetSizeDelta({TryOtherFormatsTemplates::ViewWidth, 4 * TryOtherFormatsTemplates::ViewHeight});
    auto& layout = root.AddComponent<Platform::VerticalLayoutGroup>();
    layout.SetSpacing(TryOtherFormatsTemplates::Spacing);
    layout.SetChildAlignment(Platform::TextAnchor::UpperRight);
    // The group only positions its children; each icon keeps the 190 by 52 size that BuildView
    // gave it.
    layout.SetChildControlWidth(false);
    layout.SetChildControlHeight(false);
    layout.SetChildForceExpandWidth(false);
    layout.SetChildForceExpandHeight(false);
    auto& controller = root.AddComponent<TryOtherFormatsController>();
    // The controller fills this same node and the sorter reorders it, so both must be given the
    // same container.
    controller.SetContainer(&root);
    root.AddComponent<RightPanelIconSortController>().SetParts(&controller, &root);
}

} // namespace

void TryOtherFormatsTemplates::Register(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(ITryOtherFormatsController::TemplatePath), BuildColumn);
    templates.Register(std::string(TryOtherFormatsController::ViewTemplatePath), BuildView);
}

} // namespace Orvane::Series
