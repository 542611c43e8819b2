/*
 * Gives tests of the series cards a scene and the services the cards ask for, with answers that
 * depend only on what the test sets. The fixture binds a fixed clock, texts that echo their keys,
 * access records held in a map and a loader pool into one container, then registers the card
 * templates. Make puts a card under the root node and injects it from that container, while Toon
 * and Episode build the records to show on it. A test steers the result through the public fields
 * of the doubles, such as the clock's time or the pass flags.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/di/Container.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/backend/records/ToonResource.h"
#include "tests/doubles/ToonsAccessManagerStub.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/core/time/ITimeManager.h"
#include "src/series/cards/CardTemplates.h"
#include "src/ui/ContentLoaderPool.h"

namespace Orvane::Series::Testing {

// Time stands still until a test assigns now. Local time and UTC return the same value, so results
// do not depend on the time zone of the machine.
class ManualClock final : public ITimeManager {
public:
    DateTime UtcNow() const override { return now; }
    DateTime Now() const override { return now; }
    // 2024-03-05 07:08:09 UTC, Unix 1709622489.
    DateTime now{DateTime(2024, 3, 5, 7, 8, 9, 0, DateTimeKind::Utc)};
    // Matches only the starting value of now and does not follow it: after a test moves now
    // forward by a minute, the matching Unix time is NowUnix + 60.
    static constexpr std::int64_t NowUnix = 1709622489;
};

// Texts are their keys, followed by the substitutions as "name=value".
class KeyTexts final : public Localization::ILocalizationManager {
public:
    Platform::Event<const std::string&>& OnLanguageChanged() override { return _changed; }
    Platform::Event<const std::string&>& OnBeforeLanguageChanged() override { return _beforeChanged; }
    std::string CurrentLanguageCode() const override { return code; }
    const Localization::CultureInfo& CurrentCulture() const override { return _culture; }
    // Changes the code alone: neither language event fires, and CurrentCulture stays English.
    void SetLanguage(const std::string& languageCode) override { code = languageCode; }
    // Every key counts as found, so code under test never takes its path for a missing text with
    // this double.
    bool TryGetLocalizedValue(const std::string& key, std::string& value) const override
    {
        value = key;
        return true;
    }
    bool TryGetLocalizedValue(const std::string& key, bool, std::string& value) const override
    {
        value = key;
        return true;
    }
    std::string GetStringByKey(const std::string& key) const override { return key; }
    std::string GetStringByKey(const std::string& key, const std::string& name, const std::string& value) const override
    {
        return key + " " + name + "=" + value;
    }
    std::string GetStringByKey(const std::string& key, const Localization::LocPair& a,
                               const Localization::LocPair& b) const override
    {
        // The overloads for two and three pairs go through the list version, so the format is
        // defined there for all of them.
        return GetStringByKey(key, std::vector<Localization::LocPair>{a, b});
    }
    std::string GetStringByKey(const std::string& key, const Localization::LocPair& a, const Localization::LocPair& b,
                               const Localization::LocPair& c) const override
    {
        return GetStringByKey(key, std::vector<Localization::LocPair>{a, b, c});
    }
    std::string GetStringByKey(const std::string& key, const std::vector<Localization::LocPair>& pairs) const override
    {
        // The key "left" with the pairs h=2 and m=5 gives "left h=2 m=5", in the order the pairs
        // were passed. A pair without a substitution ends at its equals sign.
        std::string text = key;
        for (const auto& pair : pairs)
            text += " " + pair.Key + "=" + pair.Substitution.value_or("");
        return text;
    }
    std::string code = "en";

private:
    Platform::Event<const std::string&> _changed;
    Platform::Event<const std::string&> _beforeChanged;
    Localization::CultureInfo _culture{"en", "English"};
};

// Access records by title, answered at once (null for an unknown title), with the pass rules
// the test sets.
class CardAccess final : public Commerce::IToonsAccessManager {
public:
    explicit CardAccess(const ITimeManager& clock) : _clock(clock) { }

    // What the cards never ask.
    Platform::Task<bool> HasToonAccess(int, int) override { return Platform::Task<bool>::FromResult(false); }
    Platform::Task<bool> IsUnlockAvailable(int, int, Commerce::AccessType) override
    {
        return Platform::Task<bool>::FromResult(false);
    }
    Platform::Task<bool> UnlockEpisode(int, int, Commerce::AccessType, std::optional<Protocol::ToonTypeSingle>,
                                       bool) override
    {
        return Platform::Task<bool>::FromResult(false);
    }
    Platform::Task<bool> TryToUnlockAllEpisodes(int) override { return Platform::Task<bool>::FromResult(false); }
    bool IsEpisodeAccess(const Protocol::ToonAccessData* access, int episodeId) const override
    {
        return HasEpisodeAccess(access, episodeId);
    }
    // These two stay false whatever the test puts in dailyPass and adPass; the flags answer only
    // the unlock and any-episode questions further down.
    bool IsDailyPassInteractable(const Protocol::ToonAccessData&, int) const override { return false; }
    bool IsAdPassInteractable(const Protocol::ToonAccessData&, int) const override { return false; }
    bool IsAnyToonEpisodeLockedAndBuyoutAvailable(const Protocol::ToonAccessData&) const override { return false; }
    TimeSpan GetPassTimerLeft(const std::optional<std::string>&) const override { return TimeSpan::Zero(); }
    std::pair<int, int> GetPassAccessCount(const Protocol::ToonAccessData&, Commerce::PassType) const override
    {
        return {0, 0};
    }

    Platform::Task<std::shared_ptr<Protocol::ToonAccessData>> GetToonAccess(int toonId, bool,
                                                                            Platform::CancellationToken) override
    {
        // Counts every call, also one for an unknown title, so a test can check how often a card
        // asked. The task is already complete and carries the stored record itself, not a copy: a
        // later change through Entry is seen by whoever holds it.
        ++requests;
        const auto found = records.find(toonId);
        return Platform::Task<std::shared_ptr<Protocol::ToonAccessData>>::FromResult(
            found == records.end() ? nullptr : found->second);
    }
    const Protocol::EpisodeAccessData* GetEpisodeAccessData(const Protocol::ToonAccessData& access,
                                                            int episodeId) const override
    {
        // A record without an episode list and a list without this episode both give null. The
        // pointer leads into the record's own vector, so it holds only until that vector grows.
        if (!access.episodes)
            return nullptr;
        for (const auto& episode : *access.episodes)
            if (episode.episodeId == episodeId)
                return &episode;
        return nullptr;
    }
    std::optional<DateTime> GetAccessExpiresAt(const Protocol::ToonAccessData& access, int episodeId) const override
    {
        // Measured against the test's clock, not the machine's. An unknown episode is passed on as
        // a null entry.
        return AccessExpiresAfter(GetEpisodeAccessData(access, episodeId), _clock.UtcNow());
    }
    Platform::Task<bool> UnlockEpisodeSilently(int, int, Commerce::AccessType) override
    {
        return Platform::Task<bool>::FromResult(false);
    }
    // One flag answers for every title and episode, both here and in the any-episode question, so
    // a test cannot open the pass for a single episode.
    bool IsDailyPassUnlockAvailable(const Protocol::ToonAccessData&, int) const override { return dailyPass; }
    bool IsAdPassUnlockAvailable(const Protocol::ToonAccessData&, int) const override { return adPass; }
    bool IsDailyPassAnyEpisodeAvailable(const Protocol::ToonAccessData&) const override { return dailyPass; }
    bool IsAdPassAnyEpisodeAvailable(const Protocol::ToonAccessData&) const override { return adPass; }

    // A record of the title with one entry for the episode.
    Protocol::EpisodeAccessData& Entry(int toonId, int episodeId, bool hasAccess)
    {
        // Indexing creates an empty slot for a new title, and the record and its episode list are
        // then filled in only where missing, so further calls add episodes to the same record.
        // Entries are appended without a look for duplicates: after Entry(1, 5, false) and
        // Entry(1, 5, true), a lookup of episode 5 still finds the first, without access.
        auto& record = records[toonId];
        if (!record)
            record = std::make_shared<Protocol::ToonAccessData>();
        if (!record->episodes)
            record->episodes.emplace();
        Protocol::EpisodeAccessData entry;
        entry.episodeId = episodeId;
        entry.hasAccess = hasAccess;
        record->episodes->push_back(entry);
        // Lets the test set the remaining fields in place. Use the reference before the next Entry
        // for the same title, since adding to the vector can move its elements.
        return record->episodes->back();
    }

    std::map<int, std::shared_ptr<Protocol::ToonAccessData>> records;
    bool dailyPass = false;
    bool adPass = false;
    int requests = 0;

private:
    const ITimeManager& _clock;
};

// A scene with the cards' services and their templates.
class SeriesFixture {
public:
    // The texts are their keys unless the test brings real ones.
    explicit SeriesFixture(Localization::ILocalizationManager* localization = nullptr)
    {
        // Each service is bound as an existing instance, so the container hands out the fixture's
        // own objects and a test can change them after the cards are made. The bindings come
        // before Build.
        container.Bind<ITimeManager>().FromInstance(clock);
        // A manager passed in is bound by reference, so it has to outlive the fixture; the texts
        // member then stays unbound.
        if (localization)
            container.Bind<Localization::ILocalizationManager>().FromInstance(*localization);
        else
            container.Bind<Localization::ILocalizationManager>().FromInstance(texts);
        container.Bind<Commerce::IToonsAccessManager>().FromInstance(access);
        container.Bind<UI::ContentLoaderPool>().FromInstance(pool);
        container.Build();
        // The registry is shared, not owned by the fixture, and Make takes its templates from the
        // same one.
        CardTemplates::Register(Platform::TemplateRegistry::Shared());
    }

    // The component on a fresh instance of the template, injected and awake.
    template <class T>
    T& Make(std::string_view templatePath)
    {
        // The result is dereferenced at once, so the path has to name a registered template that
        // carries a T.
        return *Platform::TemplateRegistry::Shared().Instantiate<T>(templatePath, &root, true, &container);
    }

    static std::shared_ptr<Protocol::ToonResource> Toon(int id, std::string type)
    {
        auto toon = std::make_shared<Protocol::ToonResource>();
        toon->id = id;
        toon->type = std::move(type);
        toon->title = "Title " + std::to_string(id);
        return toon;
    }
    // The link runs one way: the episode holds its title, but the title is not told of the
    // episode. Episode(7, 3, toon) has the id 7 and the title "Episode title 3", since the text
    // follows the number and not the id.
    static std::shared_ptr<Protocol::EpisodeResource> Episode(int id, int number,
                                                              std::shared_ptr<Protocol::ToonResource> toon)
    {
        auto episode = std::make_shared<Protocol::EpisodeResource>();
        episode->id = id;
        episode->number = number;
        episode->title = "Episode title " + std::to_string(number);
        episode->toon = std::move(toon);
        return episode;
    }

    // The order matters: the scene needs the loop, the root needs the scene, the access double
    // keeps a reference to the clock, and the pool points at the HTTP client. The container is
    // declared after the instances bound from this fixture, so it is destroyed before them.
    Platform::Loop loop{Platform::ClockMode::Manual};
    Platform::Scene scene{loop};
    Platform::Node& root = scene.CreateNode("Root");
    ManualClock clock;
    KeyTexts texts;
    CardAccess access{clock};
    Platform::HttpClient http{loop};
    UI::ContentLoaderPool pool{&http};
    Platform::Container container;
    Orvane::Testing::ErrorLines errors;
};

} // namespace Orvane::Series::Testing
