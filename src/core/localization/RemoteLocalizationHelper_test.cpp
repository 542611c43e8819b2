/*
 * Drives the manager's remote text update against a fake source and checks what it leaves behind:
 * texts, language events, error lines, the saved copy and the saved language code. An update waits
 * twice, first for an announced address and timestamp, then for the file itself, and the tests
 * answer those waits by hand. The manually clocked loop resumes the update, so a frame must run
 * after an answer before its effect is checked. Managers made within one test share the harness,
 * so preferences and the saved copy carry over between them.
 */
#include "src/core/localization/RemoteLocalizationHelper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/LogText.h"
#include "platform/runtime/Loop.h"
#include "src/core/localization/LocalizationHarness_testsupport.h"

namespace Orvane::Localization {
namespace {

using Platform::SystemLanguage;
using ::testing::ElementsAre;
using Testing::ErrorLines;
using Testing::FakeRemoteSource;
using ::testing::HasSubstr;
using Testing::LocalizationHarness;

// Timestamp 100 is the base the announced ones are compared with: 200 is newer, 100 and 99 are
// not. Only English has a title here.
constexpr const char* BuiltIn =
    R"({"timestamp": 100, "localizationDictionary": {"en": {"ok_btn": "OK", "title": "Old"}, "ru": {"ok_btn": "ОК"}}})";

// Written with unusual spacing and member order, so a re-serialised copy would differ.
constexpr const char* RemoteFile =
    "{ \"localizationDictionary\" : {\"de\": {\"ok_btn\": \"OK\"},\n \"en\": {\"title\": \"New\"}},  \"timestamp\": 200 }";

constexpr const char* FileUrl = "https://texts.example/file.json";

class RemoteLocalizationTest : public ::testing::Test {
protected:
    // Runs the manager's remote step with the source's answers and gives the number of language
    // events it raised. Without a file the update ends at the announcement.
    int RunRemoteUpdate(LocalizationManager& manager, const std::string& announced,
                        const std::optional<IRemoteLocalizationSource::TextResult>& file)
    {
        int changes = 0;
        auto sub = manager.OnLanguageChanged().Subscribe([&](const std::string&) { ++changes; });
        Platform::Task<> update = manager.ProcessRemoteLocalization();
        loop.RunFrames(1);
        EXPECT_EQ(source.announcements.size(), 1u);
        if (!source.announcements.empty())
            source.Announce(FileUrl, announced);
        loop.RunFrames(1);
        if (file) {
            EXPECT_EQ(source.loads.size(), 1u);
            if (!source.loads.empty())
                source.Serve(*file);
            loop.RunFrames(1);
        } else {
            EXPECT_TRUE(source.loads.empty());
        }
        EXPECT_TRUE(update.IsCompletedSuccessfully());
        // Success and failure alike must finish the task without an exception and mark the manager
        // synchronized, so callers of this helper need not check it.
        EXPECT_TRUE(manager.IsRemoteSynchronized());
        // A fresh fake forgets the recorded requests, so the size checks of 1 hold again when a
        // test calls this in a loop.
        source = FakeRemoteSource();
        return changes;
    }

    Platform::Loop loop{Platform::ClockMode::Manual};
    LocalizationHarness harness{std::string(BuiltIn)};
    FakeRemoteSource source;
};

TEST_F(RemoteLocalizationTest, NewerFileIsMergedSavedAsDownloadedAndAnnouncedOnce)
{
    // With a language already saved, the update raises one event instead of two.
    harness.preferences.SetString("SavedLanguageCode", "en");
    auto manager = harness.MakeManager(SystemLanguage::English, &source);
    ErrorLines errors;

    Platform::Task<> update = manager->ProcessRemoteLocalization();
    loop.RunFrames(1);
    EXPECT_THAT(source.askedTimestamps, ElementsAre(100));
    source.Announce(FileUrl, "200");
    loop.RunFrames(1);
    EXPECT_THAT(source.loadedUrls, ElementsAre(FileUrl));
    int changes = 0;
    auto sub = manager->OnLanguageChanged().Subscribe([&](const std::string&) { ++changes; });
    source.Serve({true, std::string(RemoteFile)});
    loop.RunFrames(1);
    ASSERT_TRUE(update.IsCompletedSuccessfully());

    EXPECT_EQ(changes, 1);
    EXPECT_EQ(manager->GetStringByKey("title"), "New");
    // ok_btn is absent from the file's English texts, so its built-in value must survive: the
    // merge works key by key and does not replace a whole language.
    EXPECT_EQ(manager->GetStringByKey("ok_btn"), "OK");
    // The merge takes the texts but not the file's 200; the data in use keeps timestamp 100.
    EXPECT_EQ(manager->CurrentLocData()->timestamp, 100);
    EXPECT_EQ(harness.ReadRemoteCopy(), std::string(RemoteFile));
    // Languages arriving at run time become selectable at the next start.
    EXPECT_THAT(manager->AvailableLanguageCodes(), ElementsAre("en", "ru"));
    EXPECT_TRUE(errors.Lines().empty());

    // This manager gets no source, so the new title and the added German can only come from the
    // saved copy.
    auto next = harness.MakeManager(SystemLanguage::English);
    EXPECT_EQ(next->GetStringByKey("title"), "New");
    EXPECT_THAT(next->AvailableLanguageCodes(), ElementsAre("en", "ru", "de"));
}

// Nothing is saved beforehand, so the update also settles the language from the system and stores
// ru, and two events are expected instead of one.
TEST_F(RemoteLocalizationTest, FirstChoiceAfterASuccessfulUpdateRaisesTheEventTwice)
{
    auto manager = harness.MakeManager(SystemLanguage::Russian, &source);
    EXPECT_EQ(RunRemoteUpdate(*manager, "200", IRemoteLocalizationSource::TextResult{true, RemoteFile}), 2);
    EXPECT_EQ(harness.preferences.GetString("SavedLanguageCode"), "ru");
}

TEST_F(RemoteLocalizationTest, AnnouncementNotNewerThanTheTextsInUseDownloadsNothing)
{
    // A choice made before, so only the update's own event could be counted.
    harness.preferences.SetString("SavedLanguageCode", "en");
    // 100 is the equal case: only a strictly greater timestamp starts a download. -5 is a readable
    // number, so it is refused without an error line, unlike 2x in the failure test.
    for (const std::string timestamp : {"100", "99", "-5"}) {
        auto manager = harness.MakeManager(SystemLanguage::English, &source);
        ErrorLines errors;
        EXPECT_EQ(RunRemoteUpdate(*manager, timestamp, std::nullopt), 0) << timestamp;
        EXPECT_TRUE(errors.Lines().empty());
        EXPECT_FALSE(harness.ReadRemoteCopy());
    }
}

TEST_F(RemoteLocalizationTest, FailuresLeaveTheTextsUntouchedAndSaveNothing)
{
    struct Case {
        std::string name;
        std::string announced;
        std::optional<IRemoteLocalizationSource::TextResult> file;
        std::vector<std::string> errors;
    };
    // The closing line shared by failures of the download step. An empty file logs its own line
    // first, while a timestamp mismatch logs only its own.
    const std::string smth =
        "[RemoteLocalizationHelper] Smth went wrong while downloading remote localization. Local localization will be used.";
    // 150 is newer than the built-in 100 yet refused as unequal to the announced 200. The
    // oversized timestamp is 2 << 20 = 2097152 nines; its log line keeps only the first
    // LoggedTextLimit of them and states the full length.
    const std::vector<Case> cases = {
        {"older file inside",
         "200",
         IRemoteLocalizationSource::TextResult{
             true, R"({"timestamp": 150, "localizationDictionary": {"en": {"title": "Bad"}}})"},
         {"[RemoteLocalizationHelper] Unequal remote timestamps! Time stamp inside file is 150, but filetimestamp is 200."}},
        {"failed download", "200", IRemoteLocalizationSource::TextResult{false, std::nullopt}, {smth}},
        {"empty file",
         "200",
         IRemoteLocalizationSource::TextResult{true, std::string()},
         {"[RemoteLocalizationHelper] Remote localization data is empty. Cannot compare local and remote and choose valid. "
          "Local is used by default",
          smth}},
        {"unreadable timestamp",
         "2x",
         std::nullopt,
         {"[RemoteLocalizationHelper] Failed to parse remote localization timestamp '2x'. Local localization will be used."}},
        {"two megabytes of timestamp",
         std::string(2 << 20, '9'),
         std::nullopt,
         {"[RemoteLocalizationHelper] Failed to parse remote localization timestamp '" +
          std::string(Platform::LoggedTextLimit, '9') + "... (2097152 characters)'. Local localization will be used."}},
    };
    harness.preferences.SetString("SavedLanguageCode", "en");
    // Each case gets a new manager, but the harness is shared: a copy saved by one case would
    // still be there for the cases after it.
    for (const Case& c : cases) {
        auto manager = harness.MakeManager(SystemLanguage::English, &source);
        ErrorLines errors;
        EXPECT_EQ(RunRemoteUpdate(*manager, c.announced, c.file), 0) << c.name;
        EXPECT_EQ(errors.Lines(), c.errors) << c.name;
        EXPECT_EQ(manager->GetStringByKey("title"), "Old") << c.name;
        EXPECT_FALSE(harness.ReadRemoteCopy()) << c.name;
    }

    auto manager = harness.MakeManager(SystemLanguage::English, &source);
    ErrorLines errors;
    EXPECT_EQ(RunRemoteUpdate(*manager, "200", IRemoteLocalizationSource::TextResult{true, "{\"timestamp\": "}), 0);
    ASSERT_EQ(errors.Lines().size(), 2u);
    EXPECT_THAT(errors.Lines()[0],
                HasSubstr("[RemoteLocalizationHelper] Failed to deserialize remote localization data. Exception:\n"));
    EXPECT_EQ(errors.Lines()[1], smth);
}

TEST_F(RemoteLocalizationTest, AnAnswerWithoutAFileEndsQuietlyAndUnlocksTheLanguage)
{
    auto manager = harness.MakeManager(SystemLanguage::English, &source);
    ErrorLines errors;
    Platform::Task<> update = manager->ProcessRemoteLocalization();
    loop.RunFrames(1);
    // An empty optional is a reply that offers no file, not a failure, so neither a download nor
    // an error line may follow.
    source.announcements.back().source.TrySetResult(std::nullopt);
    loop.RunFrames(1);
    ASSERT_TRUE(update.IsCompletedSuccessfully());
    EXPECT_TRUE(source.loads.empty());
    EXPECT_TRUE(errors.Lines().empty());
    manager->SetLanguage("ru");
    EXPECT_EQ(manager->CurrentLanguageCode(), "ru");
}

// Every failure is named in the line, also one that carries no text.
TEST_F(RemoteLocalizationTest, FailedBackEndCallIsLoggedAndUnlocksTheLanguage)
{
    // Each failure is paired with the text its log line must end with. The int is not a
    // std::exception and has no what(), so it can only be reported as unknown.
    const std::pair<std::exception_ptr, std::string> cases[] = {
        {std::make_exception_ptr(std::runtime_error("HTTP 500")), "HTTP 500"},
        {std::make_exception_ptr(std::runtime_error("")), "std::runtime_error without a message"},
        {std::make_exception_ptr(42), "unknown error"},
    };
    for (const auto& [failure, named] : cases) {
        SCOPED_TRACE(named);
        auto manager = harness.MakeManager(SystemLanguage::English, &source);
        ErrorLines errors;
        Platform::Task<> update = manager->ProcessRemoteLocalization();
        loop.RunFrames(1);
        // The exception is set on the pending request, so it surfaces in the update where that
        // waits for the announcement. The update has to catch it: its task must still complete
        // successfully.
        source.announcements.back().source.TrySetException(failure);
        loop.RunFrames(1);
        ASSERT_TRUE(update.IsCompletedSuccessfully());
        EXPECT_THAT(errors.Lines(), ElementsAre("[RemoteLocalizationHelper] Unable to process remote localization. "
                                                "Exception:\n" +
                                                named));
        manager->SetLanguage("ru");
        EXPECT_EQ(manager->CurrentLanguageCode(), "ru");
        source = FakeRemoteSource();
    }
}

// The update is held at each of its two waits while the manager goes away, with or without
// Dispose; the source then answers anyway. Nothing may touch the gone manager (ASan watches).
TEST_F(RemoteLocalizationTest, ManagerGoneInTheMiddleOfTheUpdateEndsItQuietly)
{
    struct Case {
        const char* name;
        bool atDownload;
        bool dispose;
    };
    for (const Case c : {Case{"announcement, destroyed", false, false}, Case{"download, destroyed", true, false},
                         Case{"download, disposed then destroyed", true, true}}) {
        SCOPED_TRACE(c.name);
        // With cancellation ignored, the request stays pending after the manager is gone, so the
        // late answer below really reaches the update. This is set inside the loop because the
        // fake is replaced at the end of each pass.
        source.honourCancellation = false;
        auto manager = harness.MakeManager(SystemLanguage::English, &source);
        int changes = 0;
        auto sub = manager->OnLanguageChanged().Subscribe([&](const std::string&) { ++changes; });
        Platform::Task<> update = manager->ProcessRemoteLocalization();
        loop.RunFrames(1);
        if (c.atDownload) {
            source.Announce(FileUrl, "200");
            loop.RunFrames(1);
            ASSERT_EQ(source.loads.size(), 1u);
        }
        // If the update had already ended here, the late answer would test nothing.
        ASSERT_FALSE(update.IsCompleted());

        ErrorLines errors;
        if (c.dispose)
            manager->Dispose();
        manager.reset();
        // A source that ignores the token answers after all.
        if (c.atDownload)
            source.Serve({true, std::string(RemoteFile)});
        else
            source.Announce(FileUrl, "200");
        loop.RunFrames(2);
        EXPECT_TRUE(update.IsCompleted());
        // A late announcement must not start a download; at the second wait, the load already
        // requested stays the only one.
        EXPECT_TRUE(source.loads.size() == (c.atDownload ? 1u : 0u));
        EXPECT_EQ(changes, 0);
        EXPECT_TRUE(errors.Lines().empty());
        EXPECT_FALSE(harness.ReadRemoteCopy());
        EXPECT_FALSE(harness.preferences.HasKey("SavedLanguageCode"));
        source = FakeRemoteSource();
    }
}

TEST_F(RemoteLocalizationTest, DestroyingTheManagerCancelsTheRunningCall)
{
    auto manager = harness.MakeManager(SystemLanguage::English, &source);
    Platform::Task<> update = manager->ProcessRemoteLocalization();
    loop.RunFrames(1);
    source.Announce(FileUrl, "200");
    loop.RunFrames(1);
    ASSERT_EQ(source.loads.size(), 1u);
    const Platform::Task<IRemoteLocalizationSource::TextResult> download = source.loads.back().source.GetTask();
    ErrorLines errors;
    manager.reset();
    // No frame has run since the reset, so the cancellation must reach the download from within
    // the manager's destruction; the update itself may need the frames that follow.
    EXPECT_TRUE(download.IsCompleted());
    loop.RunFrames(2);
    EXPECT_TRUE(update.IsCompleted());
    EXPECT_TRUE(errors.Lines().empty());
}

} // namespace
} // namespace Orvane::Localization
