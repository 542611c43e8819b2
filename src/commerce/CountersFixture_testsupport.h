/*
 * Builds a working set of coin counters for tests: screens, layers, configuration, wallet and
 * counters manager, joined through a container and driven by one manual loop. The constructor
 * starts the configuration, registers the templates, creates the layout, binds everything and then
 * resolves the manager; later steps use what earlier ones made, so their order matters. Tests open
 * screens with Open, change the wallet, advance the loop and read the counters through the small
 * accessors. Error logs are collected in a list that tests can check.
 */
#pragma once

#include "platform/di/Container.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RandomSource.h"
#include "platform/ui/Text.h"
#include "src/commerce/AnimationBackground.h"
#include "src/commerce/CoinsTrail.h"
#include "tests/doubles/CommerceDoubles.h"
#include "src/commerce/CountersLayout.h"
#include "src/commerce/CountersManager.h"
#include "src/commerce/CountersTemplates.h"
#include "src/commerce/CurrencyCounter.h"
#include "src/commerce/DefaultCurrencyCounter.h"
#include "src/commerce/IntegerCurrencyCounterManager.h"
#include "src/core/config/ConfigServices_testsupport.h"
#include "src/core/logging/Vessik.h"
#include "src/screens/PopupScreen.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/ScreenShowRulesRegistry.h"
#include "src/screens/ScreensRegistry.h"
#include "src/screens/ScreensRegistryManager.h"
#include "src/screens/UILayers.h"

#include <map>
#include <string>
#include <vector>

namespace Orvane::Commerce::Testing {

// Screens of the counter tests, under rows of the app's screen registry.
class OpaqueScreen : public BaseScreen {
public:
    static constexpr std::string_view ScreenType = "MainScreen";
};
// Stays see-through even when fully faded in, for cases where the screen below remains in view.
class SeeThroughScreen : public BaseScreen {
public:
    static constexpr std::string_view ScreenType = "ProfileScreen";
    bool IsFullscreenOpaqueWhenFadedIn() const override { return false; }
};
// The fixture registers no template for this screen, so a test that opens it has to add one to the
// templates first.
class ShopStandIn : public BaseScreen {
public:
    static constexpr std::string_view ScreenType = "ShopScreen";
};
class PlainPopup : public PopupScreen {
public:
    static constexpr std::string_view ScreenType = "NoAdsPopup";
};
class OtherPopup : public PopupScreen {
public:
    static constexpr std::string_view ScreenType = "RateUsPopup";
};

// The counters manager with its layout, the app's counter templates and shipped (or served)
// "counters_animation_config", over the regular screen stack and a wallet double; everything
// on one manual clock, paths drawn from a seeded source.
class CountersFixture {
public:
    // The coins in the wallet when the manager is created; tests express their expected figures as
    // this plus the credit.
    static constexpr int Balance = 100;

    // `servedAnimationConfig`: the remote record's JSON text, none for the shipped default.
    explicit CountersFixture(const std::string& servedAnimationConfig = {},
                             CurrenciesSettings settings = CurrenciesSettings::Load())
    {
        // Has to be in place before Start. With an empty argument nothing is served and the
        // shipped default applies.
        if (!servedAnimationConfig.empty())
            services.sdk.remoteConfig.served = {{"counters_animation_config", servedAnimationConfig}};
        started = services.Start();
        // The counter templates go to the shared registry, while the test screens below go to the
        // fixture's own, which the screen factory uses.
        CountersTemplates::Register(Platform::TemplateRegistry::Shared());
        Screen<OpaqueScreen>("Screens/MainScreen");
        Screen<SeeThroughScreen>("Screens/ProfileScreen");
        Screen<PlainPopup>("Popups/NoAdsPopup");
        Screen<OtherPopup>("Popups/RateUsPopup");
        // Created before the container is built, because it is bound there as an existing
        // instance.
        layout = &CountersLayout::CreateUnder(layers.CountersDefaultLayer(), layers, std::move(settings));
        wallet.amounts[CurrencyType::Coins] = Balance;
        container.Bind<UILayers>().FromInstance(layers);
        container.Bind<Config::GameBalanceController>().FromInstance(*services.gameBalance);
        container.Bind<CountersLayout>().FromInstance(*layout);
        container.Bind<ICurrenciesManager>().FromInstance(wallet);
        container.Bind<Platform::RandomSource>().FromInstance(random);
        container.Bind<ScreenManager>().FromInstance(screens);
        container.Bind<CountersManager>().As<ICountersManager>();
        // Subscribed before Build, so errors logged while the manager is being created are
        // collected too. Other log types are ignored.
        logs = Vessik::SubscribeLogMessageReceived(
            [this](Platform::LogType type, const std::string& message, const std::string& channel) {
                if (type == Platform::LogType::Error)
                    errors.push_back("[" + channel + "] " + message);
            });
        container.Build();
        counters = &container.Resolve<CountersManager>();
        // Runs the loop once without moving the clock, so a test starts at time zero.
        loop().Advance(0);
    }
    // The screens go first, while the managers their counters leave still exist, as the app's
    // teardown of the regular phase does.
    ~CountersFixture()
    {
        // Tweens go first, so that none touches a node while the screens are being taken down.
        Platform::Tweens::KillAll();
        Platform::Node& layer = layers.Screens();
        layer.SetActive(false);
        // Counting down keeps the remaining indexes valid whether or not a destroyed child leaves
        // the list at once.
        for (std::size_t i = layer.ChildCount(); i > 0; --i)
            layer.GetChild(i - 1)->Destroy();
        // Carries out the scene's destruction here, while the container, the wallet and the other
        // members still exist.
        scene.RunDestroy();
    }
    // Members refer to each other and the registered lambdas hold this address, so a copy would
    // point back into the original.
    CountersFixture(const CountersFixture&) = delete;
    CountersFixture& operator=(const CountersFixture&) = delete;

    Platform::Loop& loop() { return services.loop; }

    // A screen of type T from its test template; with a local coin counter when asked.
    template <class T>
    T& Open(bool withCounter = false, bool hideWhenGlobal = false)
    {
        // Set before CreateScreen, because the template reads both flags while it builds the
        // screen. They are overwritten on each call, so a counter asked for once does not appear
        // on the next screen.
        _withCounter = withCounter;
        _hideWhenGlobal = hideWhenGlobal;
        T& screen = *screens.CreateScreen<T>();
        // FadeTime is in seconds and the loop takes milliseconds. The extra 50 ms carries the
        // clock past the end of the fade, so the returned screen has settled.
        loop().Advance(BaseScreen::FadeTime * 1000.0 + 50.0);
        return screen;
    }

    IntegerCurrencyCounterManager& Coins()
    {
        // Unchecked cast: it relies on coins being handled by the integer manager.
        return static_cast<IntegerCurrencyCounterManager&>(counters->GetCounterManager(CurrencyType::Coins));
    }
    CurrencyCounter& Global() { return *counters->GlobalCounter(CurrencyType::Coins); }
    // The global counter's layer is told by its parent node, so this turns true when the counter
    // is moved to the front.
    bool GlobalOnFront() { return Global().GetNode().Parent() == &layers.CountersFrontLayer(); }
    static CurrencyCounter* LocalCounterOf(BaseScreen& screen)
    {
        return screen.GetNode().GetComponentInChildren<CurrencyCounter>(true);
    }
    // Flyers alive under the animation layer (ends of frames included).
    int FlyersAlive()
    {
        int alive = 0;
        // Adds one for each match. A destroyed flyer can still be listed as a child, so it is left
        // out explicitly.
        for (const auto& child : layers.AnimationLayer().Children())
            alive += child->GetComponent<CoinsTrailFlyer>() != nullptr && !child->IsDestroyed();
        return alive;
    }
    AnimationBackground* Background()
    {
        return layers.AnimationLayer().GetComponentInChildren<AnimationBackground>(true);
    }

    // The order of the members matters. The services own the loop that the scene runs on, and the
    // screen manager is built from the layers, factory, registry manager and rules above it.
    // Destruction runs the other way round.
    Config::Testing::ConfigServices services{Config::ConfigToolHelper::CollectDefaults()};
    bool started = false;
    Platform::Scene scene{services.loop};
    Platform::TemplateRegistry templates;
    Platform::Container container;
    UILayers& layers = UILayers::CreateUnder(scene.CreateNode("UI"));
    ScreensRegistry registry;
    ScreensRegistryManager registryManager{registry};
    ScreenShowRulesRegistry rules;
    ScreenFactoryRegularInitialization factory{container, templates};
    ScreenManager screens{layers, factory, registryManager, rules};
    CurrenciesManagerDouble wallet;
    // A fixed seed makes the flight paths the same in each run.
    Platform::RandomSource random{7};
    // The layout and the manager are set in the constructor; these are plain pointers and own
    // nothing.
    CountersLayout* layout = nullptr;
    CountersManager* counters = nullptr;
    std::vector<std::string> errors;
    // Declared after the error list, so the subscription ends before the list its callback writes
    // to is destroyed.
    Platform::Subscription logs;

private:
    template <class T>
    void Screen(const std::string& path)
    {
        // The lambda runs when a screen is created and not when it is registered, so it sees the
        // flags of the current Open call.
        templates.Register(path, [this](Platform::Node& root) {
            root.SetName(std::string(T::ScreenType));
            root.Transform().FillParent();
            auto& screen = root.template AddComponent<T>();
            // Popups alone get a background, since SetPopupBackground belongs to them; the check
            // at compile time keeps the call out of plain screens.
            if constexpr (std::is_base_of_v<PopupScreen, T>)
                screen.SetPopupBackground(&root.CreateChild("Background").AddComponent<Platform::CanvasGroup>());
            if (_withCounter) {
                Platform::Node& node = root.CreateChild("LocalCounter");
                DefaultCurrencyCounter::BuildView(node, CurrencyType::Coins);
                node.GetComponent<DefaultCurrencyCounter>()->SetHideWhenAnyGlobalCounterIsVisible(_hideWhenGlobal);
            }
        });
    }

    bool _withCounter = false;
    bool _hideWhenGlobal = false;
};

} // namespace Orvane::Commerce::Testing
