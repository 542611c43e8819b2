/*
 * Supplies a ready screen stack for tests of the unlock popups, with doubles that record calls and
 * give the answers a test sets. A test changes the doubles' public fields, opens a popup, taps a
 * button and runs the loop, then reads what was recorded. Popups reach the doubles through the
 * container bindings made by the stack fixture at the end of the rig. The sample title, episode
 * and access record share their ids, so lookups among them succeed.
 */
#pragma once

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/device/DeviceFolders.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/PreferenceStore.h"
#include "platform/device/ProtectedKeyStore.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/input/PointerEventData.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "platform/ui/Selectable.h"
#include "src/backend/identity/AuthService.h"
#include "src/backend/identity/IdentityHarness_testsupport.h"
#include "src/backend/identity/LoginServiceSelector.h"
#include "src/backend/identity/UserProfile.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "tests/doubles/CommerceDoubles.h"
#include "src/commerce/IAutoUnlockService.h"
#include "tests/doubles/ToonsAccessManagerStub.h"
#include "src/commerce/UnlockAllEpisodesPopup.h"
#include "src/commerce/UnlockStripPopup.h"
#include "tests/doubles/LoginControllerDouble.h"
#include "src/core/localization/LocalizationHarness_testsupport.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/core/storage/AppPreferences.h"
#include "tests/doubles/AdManagerDouble.h"
#include "src/engagement/IContentScreenOpenAnalytics.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/ui/ContentLoaderPool.h"

namespace Orvane::Commerce::Testing {

// Rule answers a test sets; every unlock is recorded and answered as the test says, or held
// until it answers.
class PopupAccess final : public ToonsAccessManagerStub {
public:
    // The arguments of one UnlockEpisode call in the order it receives them, apart from the title
    // type, which is not kept.
    struct Unlock {
        int toonId;
        int episodeId;
        AccessType accessType;
        bool isAutoUnlockApplicable;
    };

    // Finishes at once with no record; tests hand the record to a popup through Init instead.
    Platform::Task<std::shared_ptr<Protocol::ToonAccessData>> GetToonAccess(int, bool,
                                                                            Platform::CancellationToken) override
    {
        return Platform::Task<std::shared_ptr<Protocol::ToonAccessData>>::FromResult(nullptr);
    }
    // The result points into the given record, so it is valid only while that record lives and its
    // episode list is unchanged. Null means the list is unset or has no such id. With the record
    // from Access(), 104 is found and 105 is not.
    const Protocol::EpisodeAccessData* GetEpisodeAccessData(const Protocol::ToonAccessData& access,
                                                            int episodeId) const override
    {
        if (access.episodes)
            for (const auto& episode : *access.episodes)
                if (episode.episodeId == episodeId)
                    return &episode;
        return nullptr;
    }
    std::optional<DateTime> GetAccessExpiresAt(const Protocol::ToonAccessData&, int) const override
    {
        return std::nullopt;
    }
    // Answers false without adding to unlocks, so silent attempts cannot be seen in the records.
    Platform::Task<bool> UnlockEpisodeSilently(int, int, AccessType) override { co_return false; }
    Platform::Task<bool> UnlockEpisode(int toonId, int episodeId, AccessType accessType,
                                       std::optional<Protocol::ToonTypeSingle>, bool isAutoUnlockApplicable) override
    {
        // Recorded before the answer is made, so a failing or held unlock also shows up here.
        unlocks.push_back({toonId, episodeId, accessType, isAutoUnlockApplicable});
        return Answer();
    }
    Platform::Task<bool> TryToUnlockAllEpisodes(int toonId) override
    {
        // Kept apart from single unlocks, but answered by the same answer, failure and pending
        // fields.
        allUnlocks.push_back(toonId);
        return Answer();
    }
    // These four ignore the record and the episode and return the flags below. A pass can thus be
    // offered without being usable. All four start as false, so a test turns on what it needs.
    bool IsDailyPassUnlockAvailable(const Protocol::ToonAccessData&, int) const override { return dailyOffered; }
    bool IsDailyPassInteractable(const Protocol::ToonAccessData&, int) const override { return dailyUsable; }
    bool IsAdPassUnlockAvailable(const Protocol::ToonAccessData&, int) const override { return adOffered; }
    bool IsAdPassInteractable(const Protocol::ToonAccessData&, int) const override { return adUsable; }
    // Looks the wait up by the text itself, with no date parsing. Setting waits["ad"] delays the
    // ad pass of the record from Access(), whose adPassAvailableAt is "ad". A text with no entry
    // gives zero.
    TimeSpan GetPassTimerLeft(const std::optional<std::string>& availableAt) const override
    {
        const auto found = waits.find(availableAt.value_or(""));
        return found == waits.end() ? TimeSpan::Zero() : found->second;
    }

    bool dailyOffered = false;
    bool dailyUsable = false;
    bool adOffered = false;
    bool adUsable = false;
    // Wait by available-at text.
    std::map<std::string, TimeSpan> waits;
    // Unset: unlocks are held in `pending`.
    std::optional<bool> answer = true;
    // Set: unlocks fail with this message.
    std::optional<std::string> failure;
    std::vector<Unlock> unlocks;
    std::vector<int> allUnlocks;
    // One entry for each held unlock, in call order. Unlocks answered at once add nothing, so an
    // index here can differ from the one in unlocks or allUnlocks.
    std::vector<Platform::TaskCompletionSource<bool>> pending;

private:
    // A set failure wins over answer, and only when both are unset is the unlock held. A held task
    // finishes when the test completes its entry, as with pending.at(0).TrySetResult(true).
    Platform::Task<bool> Answer()
    {
        if (failure)
            return Platform::Task<bool>::FromException(std::make_exception_ptr(std::runtime_error(*failure)));
        if (answer)
            return Platform::Task<bool>::FromResult(*answer);
        pending.emplace_back();
        return pending.back().GetTask();
    }
};

// Remembers which titles have auto-unlock on and logs each change, so that a test can check both
// the final state and the steps to it.
class RecordingAutoUnlock final : public IAutoUnlockService {
public:
    bool IsAutoUnlockEnabled(int toonId) const override { return enabled.count(toonId) != 0; }
    void EnableAutoUnlock(int toonId, const std::shared_ptr<Protocol::EpisodeResource>& episode, bool on) override
    {
        // Switching on title 5 from episode 104 logs "5/104 on". A null episode is written as 0.
        // Repeated calls are logged each time, though the set holds a title once.
        changes.push_back(std::to_string(toonId) + "/" + std::to_string(episode ? episode->id : 0) +
                          (on ? " on" : " off"));
        if (on)
            enabled.insert(toonId);
        else
            enabled.erase(toonId);
    }
    // Ignored, so tests built on this double cannot check the event.
    void SendAutoUnlockEpisodeEvent(const Protocol::EpisodeResource&, const Protocol::EpisodeAccessData*, int) override
    {
    }
    std::set<int> enabled;
    std::vector<std::string> changes;
};

// "screen_open" of the content screens as sent: the screen id and what it shows.
class RecordingContentScreenOpen final : public Analytics::IContentScreenOpenAnalytics {
public:
    void SendScreenOpenAnalytics(std::string_view screenId, const Protocol::EpisodeResource& episode,
                                 const Protocol::EpisodeAccessData&, int) override
    {
        // The access record and the last number are dropped; only the screen id and the episode id
        // can be compared.
        lines.push_back(std::string(screenId) + " episode=" + std::to_string(episode.id));
    }
    void SendScreenOpenAnalytics(std::string_view screenId, const Protocol::ToonResource& toon) override
    {
        // For the whole-title popup and the sample title this gives "unlock_all_popup toon=5".
        lines.push_back(std::string(screenId) + " toon=" + std::to_string(toon.id));
    }
    std::vector<std::string> lines;
};

// The app's built-in texts, for labels and pictures.
inline std::string BuiltInTexts()
{
    // Binary mode keeps the bytes as they are in the file. If it cannot be opened, the result is
    // an empty string and no error is raised here.
    std::ifstream in(std::string(QUILLORA_SOURCE_DIR) + "/resources/Localization/localization.json", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The regular stack with the unlock popups' templates over recording doubles of every service
// they take, a real user profile whose account refreshes the test answers by hand, and the
// app's English texts; everything on the loop's manual clock.
class UnlockPopupRig {
public:
    UnlockPopupRig()
    {
        // Gives the profile an account with zero balances before any popup opens. The id 7 is the
        // one AnswerAccountInfo sends back, so a later refresh concerns the same account.
        auto info = std::make_shared<Protocol::AccountInfoResource>();
        info->id = 7;
        info->balances = {{"coins", 0}, {"ad_pass_tokens", 0}};
        profile.UpdateAccountInfoExternal(info);
        ads.Add("AdPass1", -1);
        // Both templates are registered here so that a test can create either popup straight away.
        UnlockStripPopup::RegisterTemplate(t.templates);
        UnlockAllEpisodesPopup::RegisterTemplate(t.templates);
    }

    // The unlock popup of the episode, set up as its openers do.
    UnlockStripPopup* Open(std::shared_ptr<Protocol::ToonAccessData> record, bool isAutoUnlockApplicable = false)
    {
        // The popup may be null if the stack did not create it; the frame below runs all the same,
        // and the caller gets the null.
        UnlockStripPopup* popup = t.screens.CreateScreen<UnlockStripPopup>();
        if (popup)
            popup->Init(Episode(), std::move(record), isAutoUnlockApplicable, std::nullopt);
        // One frame only. A test that needs the popup fully faded in calls Settle afterwards.
        t.loop.RunFrames(1);
        return popup;
    }
    template <class T = UnlockStripPopup>
    bool IsOpen() const
    {
        // Looks for the strip popup unless a type is given, so tests of the whole-title popup must
        // name it.
        return t.screens.FindScreen<T>() != nullptr;
    }

    // An episode (id 104, number 5) of a comic (id 5) in two languages.
    static std::shared_ptr<Protocol::EpisodeResource> Episode()
    {
        // Built anew on each call, so a test may change its copy freely. The title is shared, so
        // Episode()->toon stays valid after the temporary episode is gone.
        auto toon = std::make_shared<Protocol::ToonResource>();
        toon->id = 5;
        toon->type = "comic";
        toon->title = "The Lighthouse Keeper";
        auto episode = std::make_shared<Protocol::EpisodeResource>();
        episode->id = 104;
        episode->number = 5;
        episode->toon = toon;
        episode->locales = std::vector<std::string>{"en", "ru"};
        return episode;
    }
    // The episode's record: locked, 5 coins.
    static std::shared_ptr<Protocol::ToonAccessData> Access(std::optional<int> price = 5)
    {
        auto access = std::make_shared<Protocol::ToonAccessData>();
        access->episodePrice = price;
        // The price of the whole title, separate from the episode price: the popup shows "40" and
        // passes 40 to the gate, whatever price the caller gives.
        access->bulkPrice = 40;
        access->adPassPrice = 1;
        // Plain keys rather than times; they match entries a test puts in PopupAccess::waits.
        access->dailyPassAvailableAt = "daily";
        access->adPassAvailableAt = "ad";
        Protocol::EpisodeAccessData entry;
        // Must equal the id from Episode(), or GetEpisodeAccessData finds no entry for the sample
        // episode.
        entry.episodeId = 104;
        access->episodes.emplace().push_back(entry);
        return access;
    }

    // Answers the account refresh the profile sent last with these balances.
    void AnswerAccountInfo(int coins, int adPassTokens)
    {
        // Needs at least one call already made, and the refresh must be the latest, because the
        // index is the number of calls minus one. With 40 and 1 the balances read {"coins": 40,
        // "ad_pass_tokens": 1}.
        client.Answer(client.calls.size() - 1, 200,
                      R"({"data": {"id": 7, "balances": {"coins": )" + std::to_string(coins) +
                          R"(, "ad_pass_tokens": )" + std::to_string(adPassTokens) + "}}}");
    }

    // A tap as the pointer gives it: nothing happens while the button or a group over it is
    // not interactable.
    static void Tap(Platform::Selectable& target)
    {
        Platform::PointerEventData tap;
        tap.button = Platform::PointerButton::Left;
        // Hands the tap to each click handler on the target's node, whether or not the button is
        // visible or covered. Whether it counts is up to the handler.
        for (auto* handler : target.GetNode().GetComponents<Platform::IPointerClickHandler>())
            handler->OnPointerClick(tap);
    }

    // Lets a popup fade in and its buttons take their looks.
    void Settle()
    {
        // Moves the loop's clock by 800 in two steps, then runs two frames for work that the steps
        // left queued.
        t.loop.Advance(400);
        t.loop.Advance(400);
        t.loop.RunFrames(2);
    }

    // Members are built from the top down and destroyed in reverse, so each one must stay below
    // those it uses. The harness comes before the manager it makes.
    Localization::Testing::LocalizationHarness localizationHarness{BuiltInTexts()};
    std::unique_ptr<Localization::LocalizationManager> texts =
        localizationHarness.MakeManager(Platform::SystemLanguage::English);

    // Above the key store, the preference store and the device folders, which all use paths in it;
    // it is therefore removed after they are gone.
    Platform::Testing::TempFolder folder;
    Orvane::Testing::FakeGameClient client;
    Orvane::Testing::FakeAnalytics authAnalytics;
    Orvane::Testing::RecordingStorage storage;
    Orvane::Testing::FakeCurrentUser currentUser;
    StorageSystem::AccountSpecificStorage accountStorage{currentUser, storage};
    Login::LoginServiceSelector selector{nullptr, nullptr, nullptr};
    Orvane::Testing::FakeGdpr gdpr;
    Platform::ProtectedKeyStore keyStore{folder.Path() / "keys.json"};
    Platform::PreferenceStore store{folder.Path() / "prefs.json"};
    StorageSystem::AppPreferences preferences{store};
    Platform::DeviceFolders folders{folder.Path()};
    Platform::DeviceInfo device{folders, Platform::DeviceInfoOptions{}};
    Login::AuthService auth{Login::AuthService::Dependencies{
        client, {}, authAnalytics, accountStorage, selector, gdpr, keyStore, preferences, device}};
    // Takes auth and client by name, so both must be declared above it.
    Login::UserProfile profile{auth, client, nullptr};

    // Public so that tests can set answers before a tap and read the records after it. By default
    // an unlock succeeds at once.
    PopupAccess access;
    CurrenciesManagerDouble currencies;
    Engagement::Testing::AdManagerDouble ads;
    Login::Testing::LoginControllerDouble login;
    RecordingAutoUnlock autoUnlock;
    SubscriptionManagerDouble subscriptions;
    RecordingContentScreenOpen screenOpen;
    UI::ContentLoaderPool loaders{nullptr};

    // Declared last so that all the bound objects exist before the stack and outlive it. The
    // bindings refer to this rig's own members, so a change to access or currencies reaches popups
    // that are already open. A service newly resolved in a popup's Inject needs a binding here.
    Orvane::Testing::ScreenStackFixture t{[this](Platform::Container& c) {
        c.Bind<IToonsAccessManager>().FromInstance(access);
        c.Bind<ICurrenciesManager>().FromInstance(currencies);
        c.Bind<Engagement::IAdManager>().FromInstance(ads);
        c.Bind<Login::UserProfile>().FromInstance(profile);
        c.Bind<Login::ILoginController>().FromInstance(login);
        c.Bind<IAutoUnlockService>().FromInstance(autoUnlock);
        c.Bind<ISubscriptionManager>().FromInstance(subscriptions);
        c.Bind<Analytics::IContentScreenOpenAnalytics>().FromInstance(screenOpen);
        c.Bind<UI::ContentLoaderPool>().FromInstance(loaders);
        c.Bind<Localization::ILocalizationManager>().FromInstance(*texts);
    }};
};

} // namespace Orvane::Commerce::Testing
