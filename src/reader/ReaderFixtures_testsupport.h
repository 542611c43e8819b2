/*
 * Builds the fixtures that reader tests run on: titles with numbered episodes, a localization
 * manager, and in-memory fakes of the user profile, the storage and the clock. The fakes implement
 * the production interfaces and keep their state in public fields, so a test can set or read that
 * state directly while the code under test sees ordinary services.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Loop.h"
#include "src/backend/records/ToonResource.h"
#include "src/core/localization/LocalizationHarness_testsupport.h"
#include "src/core/localization/LocalizationManager.h"
#include "src/backend/identity/IUserProfile.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/core/time/ITimeManager.h"
#include <map>

namespace Orvane::Reader::Testing {

// A title whose episodes have the ids given, each available in the languages given.
inline std::shared_ptr<Protocol::ToonResource> MakeToon(int toonId, std::string type,
                                                        const std::vector<std::vector<std::string>>& locales)
{
    auto toon = std::make_shared<Protocol::ToonResource>();
    toon->id = toonId;
    toon->type = std::move(type);
    // Engaged before the loop, so an empty locales argument gives a title with an empty episode
    // list, not one without a list.
    toon->episodes.emplace();
    for (std::size_t i = 0; i < locales.size(); ++i) {
        auto episode = std::make_shared<Protocol::EpisodeResource>();
        // Ids start at 100 and numbers at 1, so the third episode, at index 2, has id 102 and
        // number 3, and the three values cannot be mistaken for each other.
        episode->id = 100 + static_cast<int>(i);
        episode->number = static_cast<int>(i) + 1;
        episode->locales = locales[i];
        toon->episodes->push_back(episode);
    }
    return toon;
}

inline std::shared_ptr<Protocol::ToonResource> MakeToon(int toonId, std::string type, int episodes)
{
    // With episodes = 3 this makes three lists holding just "en", which become the ids 100 to 102.
    return MakeToon(toonId, std::move(type), std::vector<std::vector<std::string>>(episodes, {"en"}));
}

// English as the app's language, French known too.
class ReaderLocalization {
public:
    ReaderLocalization() { manager = harness.MakeManager(Platform::SystemLanguage::English); }

    // Declared before the manager it makes, so it is destroyed after it.
    Localization::Testing::LocalizationHarness harness{
        std::string(R"({"timestamp": 1, "localizationDictionary": {"en": {"one": "x"}, "fr": {"one": "x"}}})")};
    std::unique_ptr<Localization::LocalizationManager> manager;
};

class FakeUserProfile final : public Login::IUserProfile, public StorageSystem::ICurrentUserIdProvider {
public:
    Platform::Event<>& OnUserChanged() override { return changed; }
    int GetCurrentUserId() const override { return userId; }
    void Switch(int id)
    {
        // The id changes before the event fires, so a subscriber that asks for the current user
        // gets the new one. Switching to the same id fires as well.
        userId = id;
        changed.Invoke();
    }
    Platform::Event<> changed;
    int userId = 1234;
};

// Records by key in memory; counts the writes of the whole file.
class MemoryStorage final : public StorageSystem::IStorage {
public:
    void DeleteSaveIfContains(std::string_view text) override
    {
        // Matches anywhere in the key, so part of a type name or of a postfix is enough to select
        // a record.
        std::erase_if(records, [&](const auto& record) { return record.first.find(text) != std::string::npos; });
    }
    void Save() override { ++saves; }
    std::map<std::string, std::shared_ptr<void>> records;
    int saves = 0;

protected:
    void* GetOrNewRecord(const StorageSystem::StorageRecordType& type, std::string_view postfix, std::string&) override
    {
        // A reference into the map, so assigning a new record to it below also stores it. The next
        // call with the same type name and postfix returns the same object.
        auto& record = records[std::string(type.name) + std::string(postfix)];
        if (!record)
            record = type.create();
        return record.get();
    }
    void RemoveRecord(const StorageSystem::StorageRecordType&, std::string_view) override { }
};

class ManualTime final : public ITimeManager {
public:
    // Both clocks give the same value, and it stands still until a test assigns now.
    DateTime UtcNow() const override { return now; }
    DateTime Now() const override { return now; }
    DateTime now{DateTime(2024, 3, 5, 7, 8, 9, 0, DateTimeKind::Utc)};
};

} // namespace Orvane::Reader::Testing
