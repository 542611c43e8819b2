/*
 * Builds the free-coins card as a tree of nodes and registers the builder under the view's
 * template path. The builder gathers pointers to the parts that change at run time in one Views
 * struct and hands it to the FreeCoinsView it adds last. From then on the view fills in the texts
 * and switches those nodes on and off; the builder keeps no state of its own.
 */
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/commerce/freecoins/FreeCoinsView.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/ui/helpers/LimitCounter.h"
#include "src/ui/helpers/TemplateNodes.h"

namespace Orvane::Commerce {

namespace {

const Platform::Color FreeCoinsInk(0.12f, 0.1f, 0.2f, 1);
const Platform::Color FreeCoinsMuted(0.5f, 0.48f, 0.56f, 1);
const Platform::Color FreeCoinsAccent(0.36f, 0.26f, 0.62f, 1);

// The store's free-coins card: title, reward and views on the left, the watch button on the right.
void BuildFreeCoinsView(Platform::Node& root)
{
    root.Transform().SetSizeDelta({960, 220});
    UI::PreferredSize(root, 960, 220);
    root.AddComponent<Platform::Image>().SetColor(Platform::Color::White());
    FreeCoinsView::Views views;

    UI::KeyLabel(UI::TopLeftNode(root, "Title", 40, 24, 620, 60), "free_coins_title", 44, FreeCoinsInk);

    Platform::Node& reward = UI::TopLeftNode(root, "Reward", 40, 110, 300, 80);
    views.rewardField = &UI::MiddleText(reward, 52, Platform::Color(0.85f, 0.55f, 0.05f, 1));
    views.rewardContainer = &reward;

    Platform::Node& limit = UI::TopLeftNode(root, "Limit", 360, 110, 300, 80);
    auto& counter = limit.AddComponent<UI::LimitCounter>();
    counter.SetText(&UI::MiddleText(limit, 40, FreeCoinsMuted));
    views.limitCounter = &counter;
    views.limitContainer = &limit;

    // This label and the loader below cover the area of the reward and the limit together: 40 to
    // 660 across, as the limit starts at 360 and is 300 wide. So just one of the three groups may
    // be active at a time.
    Platform::Node& comingSoon = UI::TopLeftNode(root, "ComingSoon", 40, 110, 620, 80);
    UI::KeyLabel(comingSoon, "free_coins_coming_soon", 40, FreeCoinsMuted);
    views.comingSoonLabel = &comingSoon;

    Platform::Node& loader = UI::TopLeftNode(root, "Loader", 40, 110, 620, 80);
    UI::MiddleText(loader, 48, FreeCoinsMuted).SetText("...");
    views.loader = &loader;

    Platform::Node& show = UI::TopLeftNode(root, "Show", 700, 60, 236, 100);
    show.AddComponent<Platform::Image>().SetColor(FreeCoinsAccent);
    views.showButton = &show.AddComponent<Platform::Button>();
    Platform::Node& label = show.CreateChild("Label");
    label.Transform().FillParent();
    UI::KeyLabel(label, "free_coins_watch", 40, Platform::Color::White(), Platform::HorizontalTextAlignment::Center);

    // The loader is left active, which matches the Loader state the view sets in Awake.
    for (Platform::Node* node : {views.rewardContainer, views.limitContainer, views.comingSoonLabel})
        node->SetActive(false);
    // The placement id and the views must be in place before the view wakes, because Awake
    // subscribes to the button and Start looks up the placement by its id.
    auto& view = root.AddComponent<FreeCoinsView>();
    view.SetPlacementId("FreeCoins1");
    view.SetViews(views);
}

} // namespace

void FreeCoinsView::RegisterTemplates(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(TemplatePath), BuildFreeCoinsView);
}

} // namespace Orvane::Commerce
