/*
 * Checks the reader's sources for comic strips and novel chapters against the development server.
 * Each test picks a title of its type, initializes the request controller with it, sends the
 * request for the first episode and then asks the controller for items by episode id. The expected
 * values come from a separate raw JSON read of the same episode, so the controller's parsing is
 * not used to check itself.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "src/backend/records/ToonIncludeFlags.h"
#include "src/backend/records/ToonTypeFlags.h"
#include "src/backend/requests/catalogue/ListPublishedToonsRequest.h"
#include "src/core/localization/IEmojiTransform.h"
#include "src/reader/GetChapterRequestController.h"
#include "src/reader/GetStripWithSlicesRequestController.h"
#include "src/reader/ReadPageNovelSettingsController.h"
#include "src/reader/ReaderFixtures_testsupport.h"
#include "src/reader/TextHeightCalculator.h"
#include "src/reader/TextSettings.h"

#include <gtest/gtest.h>

namespace Orvane::E2e {
namespace {

using nlohmann::json;

// Hands the text back unchanged, so that the paragraphs the chapter source makes can be counted
// against the server's own text.
class SameText final : public Localization::IEmojiTransform {
public:
    std::string Transform(std::string text) const override { return text; }
};

class ReaderContentTest : public E2eTest {
protected:
    void SetUp() override { StartSignedIn(); }

    // The first title of the type that has episodes.
    std::shared_ptr<Protocol::ToonResource> FirstTitle(const std::string& type)
    {
        auto request = std::make_shared<Protocol::ListPublishedToonsRequest>();
        // Titles of all types are requested and the type is matched below by its string, so one
        // helper serves both tests. Just one page of 50 is searched.
        request->typeFilter = Protocol::ToonTypeFlags::All;
        request->includeFlags = Protocol::ToonIncludeFlags::Episodes;
        request->perPage = 50;
        auto sending = request->SendAsync(run->Client());
        // The order matters: the result is read after the wait has ended and the request is known
        // to have succeeded. A timeout, a failure, missing data and no matching title all give
        // null, which the callers assert on.
        if (!run->WaitFor(sending) || !sending.IsCompletedSuccessfully() || !sending.GetResult()->data)
            return nullptr;
        for (const auto& toon : *sending.GetResult()->data)
            if (toon->type == type && toon->episodes && !toon->episodes->empty())
                return toon;
        return nullptr;
    }
};

TEST_F(ReaderContentTest, TheStripSourceReadsTheServersSlicesAndSizes)
{
    const auto toon = FirstTitle("comic");
    ASSERT_NE(toon, nullptr);
    const int episodeId = toon->episodes->front()->id;
    Reader::GetStripWithSlicesRequestController strip(run->Client());
    strip.Initialize(toon);
    auto request = strip.SendRequest(episodeId);
    ASSERT_TRUE(run->WaitFor(request));
    ASSERT_TRUE(request.IsCompletedSuccessfully());

    const json server = backEnd.GetJson("/api/v2/toons/" + std::to_string(toon->id) + "/episodes/" +
                                            std::to_string(episodeId) + "/strip",
                                        *run->Auth().Token())["data"];
    const json& media = server.at("media");
    ASSERT_GT(media.size(), 0u);
    // Asserted, not just expected, because the loop uses the server's indices to ask the
    // controller for items.
    ASSERT_EQ(strip.GetItemsCount(episodeId), static_cast<int>(media.size()));
    for (std::size_t i = 0; i < media.size(); ++i) {
        // The server lists its picture links by width, and the source must hand out the 800w one.
        const std::string url = media[i].at("urls").at("800w").get<std::string>();
        EXPECT_EQ(*strip.GetItemContent(episodeId, static_cast<int>(i)), url);
        const auto size = strip.GetItemSize(episodeId, static_cast<int>(i));
        EXPECT_GT(size.x, 0) << url;
        EXPECT_GT(size.y, 0) << url;
    }
    EXPECT_EQ(strip.GetContentVersion(episodeId), server.at("version").get<int>());
}

TEST_F(ReaderContentTest, TheChapterSourceReadsTheServersTextAsMeasuredParagraphs)
{
    const auto toon = FirstTitle("novel");
    ASSERT_NE(toon, nullptr);
    const int episodeId = toon->episodes->front()->id;
    Reader::Testing::FakeUserProfile user;
    Reader::Testing::MemoryStorage storage;
    StorageSystem::AccountSpecificStorage accountStorage(user, storage);
    Reader::Testing::ManualTime time;
    const auto themes = Reader::ReadPageThemeRepository::Builtin();
    Reader::ReadPageNovelSettingsController settings(accountStorage, time, themes, user);
    settings.Initialize();
    Reader::TextHeightCalculator calculator;
    Reader::TextSettings look;
    SameText emoji;
    // The two lambdas supply a fixed width of 360 for measuring and a null format config, so the
    // chapter must load without one.
    Reader::GetChapterRequestController chapter(
        run->Client(), calculator, settings, look, [] { return 360.0f; },
        [] { return std::shared_ptr<NovelFormatConfig>(); }, emoji);
    chapter.Initialize(toon);
    auto request = chapter.SendRequest(episodeId);
    ASSERT_TRUE(run->WaitFor(request));
    ASSERT_TRUE(request.IsCompletedSuccessfully());

    const json server = backEnd.GetJson("/api/v2/toons/" + std::to_string(toon->id) + "/episodes/" +
                                            std::to_string(episodeId) + "/chapter?includeTextMesh=1",
                                        *run->Auth().Token())["data"];
    const std::string text = server.at("text_mesh_pro").get<std::string>();
    int lines = 0;
    std::size_t start = 0;
    // Counts the lines that hold text, as blank ones must not become items. For "a\n\nb", of size
    // 4, the spans are 0 to 1, 2 to 2 and 3 to 4, which gives 2 lines. At the last line find
    // returns npos, min caps it at the size, and start becomes 5, which ends the loop.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines += end > start;
        start = end + 1;
    }
    // With a single line, a source that never split the text would pass the count below.
    ASSERT_GT(lines, 1);
    ASSERT_EQ(chapter.GetItemsCount(episodeId), lines);
    // Heights depend on the calculator and the look, so they are checked for being positive, not
    // for exact values.
    for (int i = 0; i < lines; ++i)
        EXPECT_GT(chapter.GetItemSize(episodeId, i).y, 0) << i;
    EXPECT_EQ(chapter.GetContentVersion(episodeId), server.at("version").get<int>());
}

} // namespace
} // namespace Orvane::E2e
