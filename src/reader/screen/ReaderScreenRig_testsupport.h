/*
 * Assembles a reader screen with its screen stack, input and container for tests, around services
 * the test passes in. The small classes ahead of the rig replace the reader's outer services with
 * fixed answers, and several keep what they were called with in public fields for the test to
 * read. The rig's constructor creates the manager, sets up the canvas and templates, binds the
 * services, builds the container and runs one frame. The passed services are held by reference and
 * must outlive the rig. Members are built in the order they are declared and destroyed in reverse,
 * so moving one can break those that refer to it.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/di/Container.h"
#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/identity/IUserProfile.h"
#include "src/commerce/IAutoUnlockService.h"
#include "tests/doubles/ToonsAccessManagerStub.h"
#include "src/core/localization/IEmojiTransform.h"
#include "src/core/localization/LocalizationManager.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/core/storage/ICurrentUserIdProvider.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/engagement/IAppsFlyerAnalytics.h"
#include "src/engagement/IContentScreenOpenAnalytics.h"
#include "src/engagement/ISupportEmailSender.h"
#include "src/reader/GetChapterRequestController.h"
#include "src/reader/GetStripWithSlicesRequestController.h"
#include "src/reader/IReadPageAutoUnlockController.h"
#include "src/reader/ReadPageNovelSettingsController.h"
#include "src/reader/ReadPageTheme.h"
#include "src/reader/ReaderFixtures_testsupport.h"
#include "src/reader/RequestControllerWrapper.h"
#include "src/reader/TextHeightCalculator.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/reader/cells/ReadPageCellTemplates.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/reader/screen/ReadPageScreenInstaller.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/reader/screen/ReadPageScreenTemplate.h"
#include "src/screens/ScreenFactory.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/ScreenShowRulesRegistry.h"
#include "src/screens/ScreensRegistry.h"
#include "src/screens/ScreensRegistryManager.h"
#include "src/screens/UILayers.h"
#include "src/screens/UiBlocker.h"
#include "src/screens/UniversalPopup.h"
#include "src/screens/UniversalPopupHelper.h"
#include "src/ui/ContentLoaderPool.h"
#include "src/ui/widgets/CanvasVisibilityController.h"

namespace Orvane::Reader::Testing {

// "screen_open" of the reader as sent: screen id, episode id, content version, access type.
class RecordingScreenOpen final : public Analytics::IContentScreenOpenAnalytics {
public:
    void SendScreenOpenAnalytics(std::string_view screenId, const Protocol::EpisodeResource& episode,
                                 const Protocol::EpisodeAccessData& access, int contentVersion) override
    {
        lines.push_back(std::string(screenId) + " episode=" + std::to_string(episode.id) +
                        " version=" + std::to_string(contentVersion) + " access=" + std::string(access.AccessType()));
    }
    void SendScreenOpenAnalytics(std::string_view screenId, const Protocol::ToonResource& toon) override
    {
        // Both overloads write to the same list in call order; a toon with id 12 on the screen "a"
        // gives "a toon=12", while episode lines also carry version and access type.
        lines.push_back(std::string(screenId) + " toon=" + std::to_string(toon.id));
    }
    std::vector<std::string> lines;
};

// Access data the test sets, answered at once.
class FixedAccess final : public Commerce::Testing::ToonsAccessManagerStub {
public:
    Platform::Task<std::shared_ptr<Protocol::ToonAccessData>> GetToonAccess(int, bool,
                                                                            Platform::CancellationToken) override
    {
        // Counts each request, also while `data` is still null, in which case the finished task
        // carries a null pointer. The result shares the test's object, so later changes to its
        // contents show up in what was handed out before.
        ++requests;
        return Platform::Task<std::shared_ptr<Protocol::ToonAccessData>>::FromResult(data);
    }
    const Protocol::EpisodeAccessData* GetEpisodeAccessData(const Protocol::ToonAccessData& access,
                                                            int episodeId) const override
    {
        // Access data without an episode list and an unknown id both give null. Otherwise the
        // first match is returned as a pointer into `access`, which is valid only as long as that
        // list stays unchanged.
        if (!access.episodes)
            return nullptr;
        for (const auto& episode : *access.episodes)
            if (episode.episodeId == episodeId)
                return &episode;
        return nullptr;
    }
    std::optional<DateTime> GetAccessExpiresAt(const Protocol::ToonAccessData&, int) const override
    {
        return std::nullopt;
    }
    Platform::Task<bool> UnlockEpisodeSilently(int, int, Commerce::AccessType) override
    {
        // Silent unlocking is refused at once and leaves `data` as it was, so access changes only
        // when the test changes it.
        return Platform::Task<bool>::FromResult(false);
    }
    std::shared_ptr<Protocol::ToonAccessData> data;
    int requests = 0;
};

// Keeps auto-unlock as a plain set of toon ids in memory. Switching a toon on twice has no further
// effect, the episode passed along is ignored, and a test can fill or read the set directly.
class AutoUnlockSet final : public Commerce::IAutoUnlockService {
public:
    bool IsAutoUnlockEnabled(int toonId) const override { return enabled.count(toonId) > 0; }
    void EnableAutoUnlock(int toonId, const std::shared_ptr<Protocol::EpisodeResource>&, bool on) override
    {
        if (on)
            enabled.insert(toonId);
        else
            enabled.erase(toonId);
    }
    void SendAutoUnlockEpisodeEvent(const Protocol::EpisodeResource&, const Protocol::EpisodeAccessData*, int) override
    {
    }
    std::set<int> enabled;
};

class RecordingAttribution final : public Analytics::IAppsFlyerAnalytics {
public:
    // Records each call in order, repeats included, and makes no decision of its own on whether
    // the event is required.
    void SendEpisodeStartedAccumulatedEventIfRequired(int episodeId) override { started.push_back(episodeId); }
    std::vector<int> started;
};

class NoSupportEmail final : public Analytics::ISupportEmailSender {
public:
    void Send(Analytics::SupportEmailSource, const std::vector<std::pair<std::string, std::string>>&) override { }
};

class SameText final : public Localization::IEmojiTransform {
public:
    // Hands the text back as it came, so this step changes nothing in the text a chapter request
    // works with.
    std::string Transform(std::string text) const override { return text; }
};

// The appender the auto-unlock subsystem will give: fetches the episode, marks it loaded and
// has the screen refresh keeping the rows in place. Counts what the screen asked of it.
class RecordingAppender final : public IReadPageAutoUnlockController {
public:
    // Takes its collaborators from the open screen's own scope and keeps references to them, so
    // the appender must not be used after that scope is gone.
    explicit RecordingAppender(Platform::Container& scope)
        : _requestController(scope.Resolve<IReadPageRequestController>()),
          _toonResourceWrapper(scope.Resolve<ToonResourceWrapper>()), _screen(scope.Resolve<ReadPageScreen>())
    {
    }
    void Init() override { ++inits; }
    void Cancel() override { ++cancels; }
    // Reports idle even while an append is running. The event beside it is public so that a test
    // can raise it itself; doing so does not alter this answer.
    bool IsRequestInProgress() const override { return false; }
    Platform::Event<bool>& OnRequestInProgressStatusChanged() override { return requestInProgressChanged; }
    Platform::Event<bool> requestInProgressChanged;
    Platform::Task<> RequestAndAppendEpisode(int episodeId) override
    {
        // Counted before the request is sent, so an append whose request fails is included too.
        ++appends;
        Platform::Task<> sending = _requestController.SendRequest(episodeId);
        // Execution may leave here and resume in a later frame, so the appender and its scope must
        // still exist then. If the await throws, the episode is not marked as loaded and the
        // screen is not asked to refresh.
        co_await sending;
        // Has to come before the refresh, so that the update scheduled on the screen already finds
        // the episode among the loaded ones.
        _toonResourceWrapper.AppendLoadedEpisode(episodeId);
        if (beforeRefresh)
            beforeRefresh();
        _screen.ScheduleScrollerUpdateForAutoUnlock();
    }
    // Runs right before the screen is asked to refresh, in the same frame.
    std::function<void()> beforeRefresh;
    int inits = 0;
    int cancels = 0;
    int appends = 0;

private:
    IReadPageRequestController& _requestController;
    ToonResourceWrapper& _toonResourceWrapper;
    ReadPageScreen& _screen;
};

// The reader on a phone-sized headless screen: scene, screen stack with the universal popup and
// the reader's template, input blocker, the open flow over the given content client, and
// recording doubles for the later subsystems. Everything runs on the given loop.
// By default one canvas unit is one pixel of the screen; with `Units::Phone` the canvas is the
// app's 1080 × 1920-unit phone layout scaled to the screen, as the app's scene sets it.
class ReaderRig {
public:
    enum class Units { Pixels, Phone };

    ReaderRig(Platform::Loop& loop, Protocol::IGameClient& client, Localization::LocalizationManager& localization,
              StorageSystem::AccountSpecificStorage& accountStorage, Login::IUserProfile& user,
              const StorageSystem::ICurrentUserIdProvider& userId, Analytics::IAnalyticsController& analytics,
              UI::ContentLoaderPool& loaders, Analytics::IContentScreenOpenAnalytics* screenOpen = nullptr,
              int width = 400, int height = 800, const std::function<void(Platform::Container&)>& extraBindings = {},
              Units units = Units::Pixels)
        : loop(loop), client(client), localization(localization), accountStorage(accountStorage),
          novelSettings(accountStorage, time, themes, user), popups(screens, userId, localization, supportEmail)
    {
        // Created in the body and not in the initialiser list, because the blocker, the screen
        // stack and the popup helper it takes are declared after it and do not exist at that
        // point.
        managerInstance =
            std::make_unique<ReadPageScreenManager>(screens, *blocker, PerReaderObjects(), localization, accountStorage,
                                                    popups, client, autoUnlock, attribution);
        // The screen size is static state shared by the whole process, set before the canvas
        // component is added and put back by the destructor.
        Platform::Screen::SetSize(width, height);
        if (units == Units::Phone)
            UILayers::AddCanvas(canvas);
        else
            canvas.AddComponent<Platform::Canvas>();
        canvas.AddComponent<Platform::GraphicRaycaster>();
        novelSettings.Initialize();
        // The templates have to be in the registry before a screen is opened, as the factory
        // creates screens from it.
        UniversalPopup::RegisterTemplate(templates);
        ReadPageScreenTemplate::Register(templates);
        container.Bind<Analytics::IAnalyticsController>().FromInstance(analytics);
        container.Bind<UI::ContentLoaderPool>().FromInstance(loaders);
        container.Bind<Localization::ILocalizationManager>().FromInstance(localization);
        container.Bind<StorageSystem::AccountSpecificStorage>().FromInstance(accountStorage);
        container.Bind<UniversalPopupHelper>().FromInstance(popups);
        container.Bind<ReadPageNovelSettingsController>().FromInstance(novelSettings);
        container.Bind<Commerce::IToonsAccessManager>().FromInstance(access);
        // Without a recorder from the caller the rig's own is bound; with one, `screenOpenRecord`
        // stays empty and the lines have to be read from the caller's object.
        container.Bind<Analytics::IContentScreenOpenAnalytics>().FromInstance(screenOpen ? *screenOpen
                                                                                         : screenOpenRecord);
        container.Bind<ReadPageScreenManager>().FromInstance(*managerInstance);
        // The reader's unlock popup helper opens its popup on the stack.
        container.Bind<IScreenManager>().FromInstance(screens);
        container.Bind<ReadPageAutoUnlockControllerFactory>().FromInstance(appenders);
        // The settings panel opens on the overlay layer.
        container.Bind<UILayers>().FromInstance(layers);
        // Services of the screen's parts that a test provides.
        if (extraBindings)
            extraBindings(container);
        // Building the container initialises the open flow; destroying it disposes it.
        container.Build();
        // One frame passes on the caller's loop before the constructor returns, so anything else
        // the test has scheduled there advances as well.
        loop.RunFrames(1);
    }
    // Resets the screen size for the next test. The body runs before the members are destroyed, so
    // scene and container are still alive at this moment.
    ~ReaderRig() { Platform::Screen::Reset(); }
    // Members refer to one another and the factories capture `this`, so a copy would go on using
    // the original's objects.
    ReaderRig(const ReaderRig&) = delete;
    ReaderRig& operator=(const ReaderRig&) = delete;

    ReadPageScreenManager& Manager() const { return *managerInstance; }
    ReadPageScreen* Screen() const { return managerInstance->Screen(); }
    bool Blocked() const { return blocker->IsBlocked(); }
    // The reader's appender of the open screen, when its scope made one.
    RecordingAppender* Appender() const { return lastAppender; }
    // The body key of every universal popup on the stack, bottom first.
    std::vector<std::string> PopupBodies() const
    {
        // A popup without a body text is left out, so this list can be shorter than PopupCount.
        std::vector<std::string> keys;
        for (BaseScreen* screen : screens.Screens())
            if (auto* popup = dynamic_cast<UniversalPopup*>(screen); popup && popup->BodyText())
                keys.push_back(popup->BodyText()->LocalizationKey());
        return keys;
    }
    int PopupCount() const
    {
        return static_cast<int>(std::count_if(screens.Screens().begin(), screens.Screens().end(), [](BaseScreen* s) {
            return dynamic_cast<UniversalPopup*>(s) != nullptr;
        }));
    }

    Platform::Loop& loop;
    Protocol::IGameClient& client;
    Localization::LocalizationManager& localization;
    StorageSystem::AccountSpecificStorage& accountStorage;
    // The clock and the themes stand before the novel settings, whose constructor takes both.
    Reader::Testing::ManualTime time;
    ReadPageThemeRepository themes = ReadPageThemeRepository::Builtin();
    ReadPageNovelSettingsController novelSettings;
    TextHeightCalculator textHeights;
    SameText emoji;
    FixedAccess access;
    AutoUnlockSet autoUnlock;
    RecordingAttribution attribution;
    RecordingScreenOpen screenOpenRecord;
    NoSupportEmail supportEmail;
    // Null until a scope first asks for an appender, then the newest one made. It is a plain
    // pointer for the test to look through; the scope that asked owns the object.
    RecordingAppender* lastAppender = nullptr;
    ReadPageAutoUnlockControllerFactory appenders{[this](Platform::Container& scope) {
        auto appender = std::make_unique<RecordingAppender>(scope);
        // The address is taken before ownership moves to the caller, since `appender` is empty
        // after the move.
        lastAppender = appender.get();
        return std::unique_ptr<IReadPageAutoUnlockController>(std::move(appender));
    }};

    // Outlives the container, which disposes it; the container outlives the scene, whose
    // screens' scopes are its children.
    std::unique_ptr<ReadPageScreenManager> managerInstance;
    Platform::Container container{&loop};
    Platform::Scene scene{loop};
    Platform::EventSystem events{loop};
    Platform::TestInputDriver input{loop, events};
    Platform::Node& canvas = scene.CreateNode("Canvas");
    // The layers hang on a child that fills the canvas, and the blocker is created after it, so
    // that it comes later among the canvas's children.
    UILayers& layers = UILayers::CreateUnder(Stretched(canvas.CreateChild("UI")));
    // The app's own blocker, over everything else.
    UiBlocker* blocker = &UiBlocker::CreateUnder(canvas);
    Platform::TemplateRegistry templates;
    ScreensRegistry registry;
    ScreensRegistryManager registryManager{registry};
    ScreenShowRulesRegistry rules;
    // From here each object takes ones declared above it: the factory uses the container and the
    // templates, the stack uses the layers and the factory, and the popup helper uses the stack.
    ScreenFactoryRegularInitialization factory{container, templates};
    ScreenManager screens{layers, factory, registryManager, rules};
    UniversalPopupHelper popups;

private:
    // Gives the manager two factories in place of finished objects, so each call yields a new
    // resource wrapper or request wrapper and one reader's state does not carry over to the next.
    // The lambdas capture the rig and must not be called after it is destroyed.
    ReadPageScreenManager::PerReaderObjects PerReaderObjects()
    {
        return {[this] { return std::make_shared<ToonResourceWrapper>(localization); },
                [this] {
                    return std::make_shared<RequestControllerWrapper>(RequestControllerWrapper::Instantiator{
                        [this] { return std::make_unique<GetStripWithSlicesRequestController>(client); },
                        [this] {
                            return std::make_unique<GetChapterRequestController>(
                                client, textHeights, novelSettings, ReadPageCellTemplates::ParagraphTextSettings(),
                                [this] { return layers.Screens().Transform().GetRect().width; },
                                [] { return std::shared_ptr<NovelFormatConfig>(); }, emoji);
                        }});
                }};
    }

    // Returns the node it was given, which lets the stretching happen inside a member's
    // initialiser.
    static Platform::Node& Stretched(Platform::Node& node)
    {
        node.Transform().FillParent();
        return node;
    }
};

} // namespace Orvane::Reader::Testing
