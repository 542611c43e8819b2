/*
 * Builds a working reader list for tests, with fake content and texts but real cells, popups and
 * HTTP loading from a development server run by the fixture. A test fills the content source, then
 * calls Reload, which hands rows to the delegate; the list asks the delegate for heights and
 * cells, and the delegate passes both questions to the cell factory. Slices then load over sockets
 * while WaitForSlices runs frames. The server's fault rules and request log let a test make a
 * picture fail and count how often it was asked for.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RecyclingScroller.h"
#include "src/backend/client/FakeLocalizationManager_testsupport.h"
#include "src/core/localization/LocalizationExtension.h"
#include "src/engagement/ISupportEmailSender.h"
#include "src/reader/IReadPageRequestController.h"
#include "src/reader/ReadPageNovelSettingsController.h"
#include "src/reader/ReaderFixtures_testsupport.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/reader/cells/ReadPageCellTemplates.h"
#include "src/reader/cells/ReadPageCellViewFactory.h"
#include "src/reader/cells/ReadPageSliceLoadHandler.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/screens/UniversalPopup.h"
#include "src/screens/UniversalPopupHelper.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/ui/ContentLoaderPool.h"
#include "src/ui/CustomScrollRect.h"

namespace Orvane::Reader::Testing {

// Texts are "key num=value" so a test reads which key and number a label shows.
class KeyTexts final : public Orvane::Testing::FakeLocalizationManager {
public:
    // Every key is found and is its own text, so no lookup fails and a label shows which key it
    // asked for.
    bool TryGetLocalizedValue(const std::string& key, bool, std::string& value) const override
    {
        value = key;
        return true;
    }
    bool TryGetLocalizedValue(const std::string& key, std::string& value) const override
    {
        return TryGetLocalizedValue(key, true, value);
    }
    std::string GetStringByKey(const std::string& key, const std::string& substitutionKey,
                               const std::string& substitutionValue) const override
    {
        return key + " " + substitutionKey + "=" + substitutionValue;
    }
    std::string GetStringByKey(const std::string& key, const std::vector<Localization::LocPair>& pairs) const override
    {
        std::string text = key;
        // A pair without a substitution still leaves its name: key "episode_num" with num=1 gives
        // "episode_num num=1", with no value "episode_num num=".
        for (const auto& pair : pairs)
            text += " " + pair.Key + "=" + pair.Substitution.value_or("");
        return text;
    }
};

class NoUserId final : public StorageSystem::ICurrentUserIdProvider {
public:
    // Answers the fixed id 1 to every caller.
    int GetCurrentUserId() const override { return 1; }
};

class NoSupportEmail final : public Analytics::ISupportEmailSender {
public:
    // Drops the message, so a popup that offers support sends nothing from a test.
    void Send(Analytics::SupportEmailSource, const std::vector<std::pair<std::string, std::string>>&) override { }
};

// Episode content by (episode, index): slice addresses and pixel sizes, or paragraph texts and sizes.
class FakeContentSource final : public IReadPageRequestController {
public:
    struct Item {
        std::string content;
        Platform::Vector2 size;
    };
    void Initialize(std::shared_ptr<Protocol::ToonResource>) override { }
    bool IsReady() const override { return true; }
    void Reset() override { }
    void Dispose() override { }
    Platform::Task<> SendRequest(int) override { co_return; }
    int GetItemsCount(int episodeId) const override
    {
        int count = 0;
        for (const auto& [key, item] : items)
            count += key.first == episodeId;
        return count;
    }
    const std::string* GetItemContent(int episodeId, int index) const override
    {
        // Null stands for an item that was not set. The pointer leads into the map's own string,
        // which stays in place when other items are added.
        auto found = items.find({episodeId, index});
        return found == items.end() ? nullptr : &found->second.content;
    }
    Platform::Vector2 GetItemSize(int episodeId, int index) const override
    {
        auto found = items.find({episodeId, index});
        // A missing item has size zero, which the factory takes as unknown and lays out as a
        // square row.
        return found == items.end() ? Platform::Vector2{} : found->second.size;
    }
    int GetCurrentPosition(int) const override { return 0; }
    int GetContentVersion(int) const override { return 1; }

    std::map<std::pair<int, int>, Item> items;
};

// The list's delegate as the reader screen is: rows drawn by the factory.
class RowsDelegate final : public Platform::IRecyclingScrollerDelegate {
public:
    // Holds a reference to the fixture's pointer, not a copy, because the delegate is built while
    // that pointer is still null and BuildReader fills it later. The list must not ask for rows
    // before then.
    explicit RowsDelegate(ReadPageCellViewFactory*& factory) : _factory(factory) { }
    int GetNumberOfCells(Platform::RecyclingScroller&) override { return static_cast<int>(rows.size()); }
    float GetCellViewSize(Platform::RecyclingScroller&, int dataIndex) override
    {
        return _factory->GetHeight(rows[static_cast<std::size_t>(dataIndex)]);
    }
    Platform::RecyclingScrollerCellView& GetCellView(Platform::RecyclingScroller& scroller, int dataIndex, int) override
    {
        const auto index = static_cast<std::size_t>(dataIndex);
        // themed may be shorter than rows; rows past its end are drawn without the theme, so tests
        // that don't care leave it empty.
        return _factory->GetCellView(scroller, rows[index], index < themed.size() && themed[index]);
    }
    std::vector<ReadPageViewModel> rows;
    std::vector<bool> themed;

private:
    ReadPageCellViewFactory*& _factory;
};

// A 400 x 800 reader: a recycling list over the whole screen with the cell factory and the slice
// load watch, cells made with injection from a scope holding the content source, the loaders
// (against the development back end), the popups, the novel settings and the title; the loop's
// manual clock.
class ReaderCellsFixture {
public:
    static constexpr int ScreenWidth = 400;
    static constexpr int ScreenHeight = 800;

    // The server starts first because slice addresses contain its base address. Texts, templates
    // and screen size are in place before BuildReader, and the scope is made before it too, since
    // the cells are injected from it. The frame at the end lets the new nodes settle before the
    // test body starts.
    ReaderCellsFixture()
    {
        backEnd.Start();
        Localization::LocalizationExtension::SetLocalizationManager(&texts);
        UniversalPopup::RegisterTemplate(t.templates);
        ReadPageCellTemplates::Register(Platform::TemplateRegistry::Shared());
        Platform::Screen::SetSize(ScreenWidth, ScreenHeight);
        t.loop.SetManualFrameStep(10.0);
        settings.Initialize();
        wrapper.Initialize(toon, toon->episodes->front()->id);
        // A child container, so these bindings can be ended on their own, before the services they
        // point to.
        scope = &t.container.CreateChild([this](Platform::Container& c) {
            c.Bind<UI::ContentLoaderPool>().FromInstance(pool);
            c.Bind<IReadPageRequestController>().FromInstance(source);
            c.Bind<UniversalPopupHelper>().FromInstance(popups);
            c.Bind<ReadPageNovelSettingsController>().FromInstance(settings);
            c.Bind<ToonResourceWrapper>().FromInstance(wrapper);
        });
        BuildReader();
        t.loop.RunFrames(1);
    }
    ~ReaderCellsFixture()
    {
        // The cells and their scope use the services below (the scope disposes those bound in
        // it), so they go now, while those still live, as the app ends its scene before its
        // services; left to the stack fixture they would outlive them.
        readerCanvas->SetActive(false);
        readerCanvas->Destroy();
        // Runs the pending destruction now, so the cells are gone before the scope they were
        // injected from.
        t.scene.RunDestroy();
        t.container.DestroyChild(*scope);
        // The template registry is shared by all fixtures in the process, so what the constructor
        // registered there is taken out again.
        for (std::string_view path :
             {ReadPageCellTemplates::PageSlice, ReadPageCellTemplates::Paragraph, ReadPageCellTemplates::EpisodeTitle,
              ReadPageCellTemplates::SafeAreaIndent, ReadPageCellTemplates::Separator,
              ReadPageCellTemplates::SeparatorLine, ReadPageCellTemplates::Empty})
            Platform::TemplateRegistry::Shared().Unregister(path);
        // The static pointer would otherwise outlive texts, which is a member of this fixture.
        Localization::LocalizationExtension::SetLocalizationManager(nullptr);
        Platform::Screen::Reset();
    }

    std::string SliceUrl(const std::string& name, int width, int height) const
    {
        return backEnd.BaseUrl() + "/content/images/" + name + "_" + std::to_string(width) + "_" +
               std::to_string(height) + ".webp";
    }
    // The address without its host, which is the form fault rules and the request log use. It must
    // be built just as in SliceUrl, or a rule would match nothing.
    std::string SlicePath(const std::string& name, int width, int height) const
    {
        return "/content/images/" + name + "_" + std::to_string(width) + "_" + std::to_string(height) + ".webp";
    }

    // Comic rows of episode 100 whose slices are named s0, s1, ... with the pixel sizes given.
    void SetSlices(int episodeId, const std::vector<std::pair<int, int>>& sizes)
    {
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const auto [w, h] = sizes[i];
            // The name also carries the episode: episode 101 with {800, 2000} at index 0 gives
            // "e101s0_800_2000.webp". Items set earlier at other indexes stay.
            source.items[{episodeId, static_cast<int>(i)}] = {
                SliceUrl("e" + std::to_string(episodeId) + "s" + std::to_string(i), w, h),
                Platform::Vector2(static_cast<float>(w), static_cast<float>(h))};
        }
    }
    std::vector<ReadPageViewModel> SliceRows(int episodeId, int count) const
    {
        std::vector<ReadPageViewModel> rows;
        rows.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            rows.emplace_back(ReadPageViewModelType::PageSlice, episodeId, i);
        return rows;
    }

    // Rebuilds the list as the screen's full refresh does, and tells the load watch.
    void Reload(std::vector<ReadPageViewModel> rows, float normalizedPosition = 0.0f)
    {
        delegate.rows = std::move(rows);
        factory->PrepareForReload();
        scroller->ReloadData(normalizedPosition);
        scrollerDataUpdated.Invoke();
    }

    // Runs frames until no active slice is loading (answers come over real sockets).
    bool WaitForSlices()
    {
        // NotLoaded counts as unfinished too, so a slice that is bound but not yet started holds
        // the wait. Failed slices count as finished, and with no slice on screen the wait ends at
        // once. Tests assert the result, to tell a finished load from a timeout.
        return t.loop.RunUntil(
            [this] {
                for (Platform::RecyclingScrollerCellView* cell : scroller->ActiveCellViews())
                    if (auto* slice = dynamic_cast<ReadPageSlice*>(cell);
                        slice && (slice->LoadingState() == ReadPageSlice::State::Loading ||
                                  slice->LoadingState() == ReadPageSlice::State::NotLoaded))
                        return false;
                return true;
            },
            20000);
    }

    ReadPageSlice* SliceAt(int dataIndex) const
    {
        // Null both for a row that has no cell, such as one below the screen, and for a row whose
        // cell is not a slice.
        return dynamic_cast<ReadPageSlice*>(scroller->GetCellViewAtDataIndex(dataIndex));
    }

    // The back end's test controls.
    void AddFault(const nlohmann::json& rule)
    {
        httplib::Client client("127.0.0.1", backEnd.Port());
        auto result = client.Post("/_control/faults", rule.dump(), "application/json");
        // Stops at once if the rule was not accepted; otherwise a test would go on and see a
        // success where it expects a failure.
        ASSERT_TRUE(result && result->status == 201);
    }
    void ClearRequests()
    {
        httplib::Client client("127.0.0.1", backEnd.Port());
        // Empties the log, so later counts cover only what is asked for after this call.
        client.Delete("/_control/requests");
    }
    // How many requests reached the path.
    int Requests(const std::string& path)
    {
        httplib::Client client("127.0.0.1", backEnd.Port());
        auto result = client.Get("/_control/requests");
        if (!result)
            return -1;
        const nlohmann::json log = nlohmann::json::parse(result->body);
        int count = 0;
        for (const auto& entry : log["data"])
            count += entry["path"] == path;
        return count;
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse, and many hold references to earlier ones. The popups need t, userId, texts and
    // supportEmail; the loader pool needs http; the novel settings need accountStorage, time,
    // themes and user.
    Quillora::DevServer::DevServer backEnd{Quillora::DevServer::DevServerOptions{}};
    Orvane::Testing::ScreenStackFixture t;
    KeyTexts texts;
    NoUserId userId;
    NoSupportEmail supportEmail;
    UniversalPopupHelper popups{t.screens, userId, texts, supportEmail};
    Platform::HttpClient http{t.loop};
    UI::ContentLoaderPool pool{&http};
    FakeContentSource source;
    FakeUserProfile user;
    MemoryStorage storage;
    StorageSystem::AccountSpecificStorage accountStorage{user, storage};
    ManualTime time;
    ReadPageThemeRepository themes = ReadPageThemeRepository::Builtin();
    ReadPageNovelSettingsController settings{accountStorage, time, themes, user};
    ReaderLocalization localization;
    ToonResourceWrapper wrapper{*localization.manager};
    std::shared_ptr<Protocol::ToonResource> toon = MakeToon(7, "comic", 3);
    // Owned by t.container; the destructor ends it by hand.
    Platform::Container* scope = nullptr;
    Platform::EventSystem events{t.loop};
    Platform::TestInputDriver input{t.loop, events};
    Platform::Event<> scrollerDataUpdated;
    ReadPageCellViewFactory* factory = nullptr;
    ReadPageSliceLoadHandler* loadHandler = nullptr;
    RowsDelegate delegate{factory};
    Platform::RecyclingScroller* scroller = nullptr;
    UI::CustomScrollRect* scrollRect = nullptr;
    Platform::Node* screenNode = nullptr;
    Platform::Node* readerCanvas = nullptr;

private:
    void BuildReader()
    {
        Platform::Node& canvas = t.scene.CreateNode("ReaderCanvas");
        readerCanvas = &canvas;
        canvas.AddComponent<Platform::Canvas>();
        canvas.AddComponent<Platform::GraphicRaycaster>();
        screenNode = &canvas.CreateChild("ReadPageScreen");
        // Settings go in before anything wakes, as a template's do.
        screenNode->SetActive(false);
        Platform::RectTransform& screenRect = screenNode->Transform();
        screenRect.SetAnchorMin({0, 0});
        screenRect.SetAnchorMax({1, 1});
        screenRect.SetOffsetMin({0, 0});
        screenRect.SetOffsetMax({0, 0});
        Platform::Node& list = screenNode->CreateChild("List");
        Platform::RectTransform& view = list.Transform();
        view.SetAnchorMin({0, 0});
        view.SetAnchorMax({1, 1});
        view.SetOffsetMin({0, 0});
        view.SetOffsetMax({0, 0});
        list.AddComponent<Platform::Image>(); // takes the drags
        Platform::Node& content = list.CreateChild("Content");
        Platform::RectTransform& contentRect = content.Transform();
        // Anchored to the top edge with the pivot at the top left, the content takes the view's
        // width and grows downwards as rows are added.
        contentRect.SetAnchorMin({0, 1});
        contentRect.SetAnchorMax({1, 1});
        contentRect.SetPivot({0, 1});
        // Has to sit on the same node as the scroller, because the load watch looks for it there
        // to notice the user's drags.
        scrollRect = &list.AddComponent<UI::CustomScrollRect>();
        scrollRect->SetContent(&contentRect);
        scrollRect->SetViewport(&view);
        scrollRect->SetHorizontal(false);
        scroller = &list.AddComponent<Platform::RecyclingScroller>();
        // Passing the scope is what gives new cells their content source, loaders and settings.
        scroller->SetInstantiator([this](std::string_view path, Platform::Node& parent) -> Platform::Node& {
            return Platform::TemplateRegistry::Shared().Instantiate(path, &parent, true, scope);
        });
        scroller->SetDelegate(&delegate);
        factory = &screenNode->AddComponent<ReadPageCellViewFactory>();
        factory->Construct(source);
        factory->Setup(*scroller, screenRect, ReadPageCellTemplates::Items());
        loadHandler = &screenNode->AddComponent<ReadPageSliceLoadHandler>();
        loadHandler->Construct(popups);
        loadHandler->Setup(*scroller, scrollerDataUpdated);
        // Waking the handler here, after its Setup, subscribes it before the first Reload makes
        // cells; it would not learn of slices made earlier.
        screenNode->SetActive(true);
    }
};

} // namespace Orvane::Reader::Testing
