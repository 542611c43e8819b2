/*
 * Sets up a regular and an early screen stack for tests and turns what happens on them into plain
 * text. A screen is opened through a stack's CreateScreen, which runs a template registered here;
 * the template names the node, attaches the test component and hands it the shared journal.
 * Life-cycle steps, close notices and analytics events then land in that one list in the order
 * they happen, while error logs go to a separate list. Time passes when a test advances the loop.
 */
#pragma once

#include "platform/di/Container.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "src/core/logging/Vessik.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/screens/EarlyScreenManager.h"
#include "src/screens/IMainScreen.h"
#include "src/screens/PopupScreen.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/ScreenShowRulesRegistry.h"
#include "src/screens/UILayers.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Testing {

using Journal = std::vector<std::string>;

// Records every "screen_open" with its screen id.
class RecordingAnalytics : public Analytics::IAnalyticsController {
public:
    explicit RecordingAnalytics(Journal& journal) : _journal(journal) { }
    using Analytics::IAnalyticsController::SendEvent;
    void SendEvent(std::string_view name, Analytics::AnalyticsOptions, bool,
                   const std::vector<Analytics::EventParameter>& parameters) override
    {
        // The line is the event name followed by " key=value" for each parameter in the order
        // sent: event "a" with x=1 gives "a x=1". A value without text leaves "x=".
        std::string line(name);
        for (const auto& p : parameters)
            line += " " + p.key + "=" + p.value.ToText().value_or("");
        _journal.push_back(line);
    }

private:
    Journal& _journal;
};

// A screen that writes its life-cycle steps, named by its node, to the journal.
template <class Base>
class Recording : public Base {
public:
    // May be null, in which case nothing is written. The templates set it after AddComponent
    // returns, so a step that ran inside AddComponent would not be recorded.
    Journal* journal = nullptr;
    // Runs once, at the end of the next WakeUp, and is then empty again.
    std::function<void()> onWakeUp;

    void Inject(Platform::Container& container) override
    {
        Base::Inject(container);
        // The callback captures this, so the subscription is held in a member and ends with the
        // screen.
        _onClose = this->OnClose().Subscribe([this] { Write("close"); });
    }
    void OnScreenFocusEnter() override
    {
        // Each step is written before the base call, so lines caused by the base's own work come
        // after it in the journal.
        Write("focus enter");
        Base::OnScreenFocusEnter();
    }
    void OnScreenFocusLeave() override
    {
        Write("focus leave");
        Base::OnScreenFocusLeave();
    }
    void Sleep(bool stayVisible) override
    {
        Write(stayVisible ? "sleep visible" : "sleep hidden");
        Base::Sleep(stayVisible);
    }
    void WakeUp() override
    {
        Write("wake");
        Base::WakeUp();
        // The member is emptied before the call, so the callback can set a new onWakeUp for the
        // next time without losing it.
        if (onWakeUp)
            std::exchange(onWakeUp, nullptr)();
    }
    void OnBackButtonPressed() override
    {
        Write("back");
        Base::OnBackButtonPressed();
    }
    // Built from the node's name, not the type: a screen opened as "shop" reports "screens/shop",
    // so two screens of one type can be told apart.
    std::string AnalyticsScreenId() const override { return "screens/" + this->GetNode().Name(); }

protected:
    void OnActivated() override
    {
        Write("activated");
        Base::OnActivated();
    }

private:
    void Write(const std::string& what)
    {
        // The name is read at the time of writing, giving lines such as "shop focus enter".
        if (journal)
            journal->push_back(this->GetNode().Name() + " " + what);
    }
    Platform::Subscription _onClose;
};

class ShopScreen : public Recording<BaseScreen> {
public:
    static constexpr std::string_view ScreenType = "ShopScreen";
};
class ProfileScreen : public Recording<BaseScreen> {
public:
    static constexpr std::string_view ScreenType = "ProfileScreen";
};
class TestMainScreen : public Recording<BaseScreen>, public IMainScreen {
public:
    // Matches the registry's row "MainScreen", not the name of this class.
    static constexpr std::string_view ScreenType = "MainScreen";
};
class NoAdsPopup : public Recording<PopupScreen> {
public:
    static constexpr std::string_view ScreenType = "NoAdsPopup";
    // Lets a test reach the protected background that the popup template sets.
    Platform::CanvasGroup* Background() const { return _popupBackground; }
};
class RateUsPopup : public NoAdsPopup {
public:
    // Hides the constant inherited from NoAdsPopup, so this type keeps a row of its own.
    static constexpr std::string_view ScreenType = "RateUsPopup";
};
// A popup with a close button.
class RateUsFeedbackPopup : public NoAdsPopup {
public:
    static constexpr std::string_view ScreenType = "RateUsFeedbackPopup";
    // Set when the template was registered through Popup with closeButton true, as the constructor
    // does for this type.
    Platform::Button* Close() const { return _closeButton; }
};

// The regular and early stacks over the app's registries, with recording test screens
// registered under some of their rows; everything on the loop's manual clock.
class ScreenStackFixture {
public:
    // `bindMore` adds the services the screens under test take, before the container is built.
    explicit ScreenStackFixture(const std::function<void(Platform::Container&)>& bindMore = nullptr)
    {
        container.Bind<Analytics::IAnalyticsController>().FromInstance(analytics);
        // Extra services must be bound before Build.
        if (bindMore)
            bindMore(container);
        container.Build();
        Template<ShopScreen>("Screens/ShopScreen");
        Template<ProfileScreen>("Screens/ProfileScreen");
        Template<TestMainScreen>("Screens/MainScreen");
        Popup<NoAdsPopup>("Popups/NoAdsPopup");
        Popup<RateUsPopup>("Popups/RateUsPopup");
        Popup<RateUsFeedbackPopup>("Popups/RateUsFeedbackPopup", true);
        // The universal popup's row is served by NoAdsPopup. Both stacks share one template
        // registry, so this covers the early stack too.
        Popup<NoAdsPopup>("Popups/UniversalPopup");
        logs = Vessik::SubscribeLogMessageReceived(
            [this](Platform::LogType type, const std::string& message, const std::string& channel) {
                // Other severities are dropped. Channel "A" with message "b" is kept as "[A] b".
                if (type == Platform::LogType::Error)
                    errors.push_back("[" + channel + "] " + message);
            });
    }

    // Draws the stack on the app's canvas (1080 × 1920 units scaled to the screen), as the app
    // does; without it the layers measure the screen in pixels.
    void UseAppCanvas() { UILayers::AddCanvas(*layers.Screens().Parent()); }

    // A screen of type T named `name`.
    template <class T>
    T& Open(const std::string& name, ScreenManagerCore* stack = nullptr)
    {
        // Set before the creation because the template reads it while CreateScreen runs. It stays
        // in force, so a screen that the code under test opens later by itself gets the same name.
        _nextName = name;
        T* screen = (stack ? *stack : static_cast<ScreenManagerCore&>(screens)).template CreateScreen<T>();
        return *screen;
    }

    // A start-up popup (the early stack's universal popup row).
    BaseScreen& OpenEarly(const std::string& name)
    {
        _nextName = name;
        return *earlyScreens.CreateScreen("UniversalPopup");
    }

    template <class T>
    void Template(const std::string& path)
    {
        // The lambda captures the fixture, not the name, so the name is looked up at each
        // creation.
        templates.Register(path, [this](Platform::Node& root) {
            root.SetName(_nextName);
            root.AddComponent<T>().journal = &journal;
        });
    }
    template <class T>
    void Popup(const std::string& path, bool closeButton = false)
    {
        templates.Register(path, [this, closeButton](Platform::Node& root) {
            root.SetName(_nextName);
            auto& popup = root.AddComponent<T>();
            popup.journal = &journal;
            // The child nodes are made inside the template, so the popup has its background and
            // button by the time CreateScreen returns.
            popup.SetPopupBackground(&root.CreateChild("Background").AddComponent<Platform::CanvasGroup>());
            if (closeButton)
                popup.SetCloseButton(&root.CreateChild("Close").AddComponent<Platform::Button>());
        });
    }

    // Members are built in this order and destroyed in reverse: the loop precedes the scene, the
    // registries their managers, and the container and templates the factories. The constructor
    // body fills the container only after the stacks exist.
    Journal journal;
    std::vector<std::string> errors;
    Platform::Loop loop;
    Platform::Scene scene{loop};
    Platform::TemplateRegistry templates;
    RecordingAnalytics analytics{journal};
    Platform::Container container;
    UILayers& layers = UILayers::CreateUnder(scene.CreateNode("UI"));
    ScreensRegistry registry;
    ScreensRegistryManager registryManager{registry};
    EarlyScreensRegistry earlyRegistry;
    EarlyScreensRegistryManager earlyRegistryManager{earlyRegistry};
    // Holds no rules, so it lets any screen show over any other.
    ScreenShowRulesRegistry rules;
    ScreenFactoryRegularInitialization factory{container, templates};
    ScreenFactoryEarlyInitialization earlyFactory{container, templates};
    ScreenManager screens{layers, factory, registryManager, rules};
    EarlyScreenManager earlyScreens{layers, earlyFactory, earlyRegistryManager, rules};
    Platform::Subscription logs;

private:
    std::string _nextName = "screen";
};

} // namespace Orvane::Testing
