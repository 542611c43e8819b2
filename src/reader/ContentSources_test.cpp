/*
 * Checks how slice sizes and addresses are chosen, how strip answers are stored, and how sources
 * behave when a request fails, arrives late or has no source behind it. The first tests call
 * static functions with plain values. The fixture tests send requests through a fake client,
 * answer them by call index, and run a manual loop so that the waiting coroutines can finish
 * before anything is checked. Log lines are compared as well as return values, because several
 * fallbacks show up only there.
 */
#include "src/reader/GetStripWithSlicesRequestController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/Loop.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/reader/ReaderFixtures_testsupport.h"
#include "src/reader/RequestControllerWrapper.h"

namespace Orvane::Reader {
namespace {

using Orvane::Testing::ErrorLines;
using Strip = GetStripWithSlicesRequestController;

TEST(SliceSizeTest, SizesComeFromTheFileName)
{
    // A zero width or height stands for a part that is not known. A name with one number gives
    // just the height, while one bad part among two, be it a word, a lone sign or a number too
    // large for int, makes both zero.
    struct Case {
        const char* url;
        float width, height;
    };
    for (const Case& c :
         {Case{"https://cdn/x/name_720_1500.webp", 720, 1500}, Case{"abc_800_1280.webp", 800, 1280},
          Case{"abc_1280.webp", 0, 1280}, Case{"https://cdn/no-dot-here", 0, 0}, Case{"plain.webp", 0, 0},
          Case{"a_ 640 _+960.png", 640, 960}, Case{"a_wide_1200.webp", 0, 0}, Case{"a_640_tall.webp", 0, 0},
          Case{"a_99999999999_10.webp", 0, 0}, Case{"a_-_10.webp", 0, 0}}) {
        const Platform::Vector2 size = Strip::ParseSliceSize(c.url);
        EXPECT_EQ(size.x, c.width) << c.url;
        EXPECT_EQ(size.y, c.height) << c.url;
    }
}

TEST(SliceSizeTest, ASliceOfUnknownSizeIsShownSquareNeverInfiniteOrNaN)
{
    // 1440 * 360 / 720 gives 720; the sizes in the loop below cannot give a ratio, so the row
    // width of 360 comes back as the height.
    EXPECT_FLOAT_EQ(Strip::RowHeight({720, 1440}, 360), 720);
    for (const Platform::Vector2 size :
         {Platform::Vector2(0, 1500), Platform::Vector2(720, 0), Platform::Vector2(0, 0), Platform::Vector2(-5, 10)})
        EXPECT_EQ(Strip::RowHeight(size, 360), 360) << size.x << "x" << size.y;
}

TEST(SliceSizeTest, AMissingReaderSizeFallsBackToTheNearestWidth)
{
    // Without an exact key the nearest width wins: for a target of 800, 720w is 80 away, 1080w is
    // 280 and 400w is 400. A key that is no width is used when nothing better exists, and an empty
    // map gives an empty address.
    Protocol::SliceMediaResource media;
    media.urls = {{"400w", "a_400_600.webp"}, {"1080w", "a_1080_1620.webp"}, {"720w", "a_720_1080.webp"}};
    EXPECT_EQ(Strip::PickSliceUrl(media), "a_720_1080.webp");
    media.urls = {{"720w", "x"}, {"800w", "y"}};
    EXPECT_EQ(Strip::PickSliceUrl(media), "y");
    media.urls = {{"original", "z"}};
    EXPECT_EQ(Strip::PickSliceUrl(media), "z");
    media.urls = {};
    EXPECT_EQ(Strip::PickSliceUrl(media), "");
}

class StripSourceTest : public ::testing::Test {
protected:
    // Delivers the body for the request with this index, then runs frames so that the coroutine
    // resumes and stores its entry before the test goes on.
    void Answer(std::size_t call, const std::string& body)
    {
        client.Answer(call, 200, body);
        loop.RunFrames(2);
    }
    // currentPosition is a raw JSON fragment that brings its own leading comma, so an empty string
    // leaves the field out. media is a comma-separated run of objects without the brackets.
    static std::string StripJson(int version, const std::string& currentPosition, const std::string& media)
    {
        return R"({"data": {"id": 1, "version": )" + std::to_string(version) + currentPosition + R"(, "media": [)" +
               media + "]}}";
    }

    // Declaration order matters: strip keeps a reference to client, so it comes after it and is
    // destroyed before it.
    Platform::Loop loop{Platform::ClockMode::Manual};
    Orvane::Testing::FakeGameClient client;
    Strip strip{client};
};

TEST_F(StripSourceTest, LoadsSlicesAndIgnoresASecondAnswerForTheSameEpisode)
{
    strip.Initialize(Testing::MakeToon(7, "comic", 1));
    EXPECT_FALSE(strip.IsReady());
    auto first = strip.SendRequest(100);
    // Both requests go out because SendRequest does not look for a stored entry; the duplicate is
    // noticed when the second answer is parsed.
    auto second = strip.SendRequest(100);
    ASSERT_EQ(client.calls.size(), 2u);
    EXPECT_EQ(client.calls[0].url, "/v2/toons/7/episodes/100/strip");
    Answer(0, StripJson(3, R"(, "current_position": 1)",
                        R"({"urls": {"800w": "s_800_1200.webp"}}, {"urls": {"720w": "t_720_360.webp"}},
                           {"urls": {"800w": "broken_x_y.webp"}})"));
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(strip.IsReady());
    ASSERT_EQ(strip.GetItemsCount(100), 3);
    EXPECT_EQ(*strip.GetItemContent(100, 1), "t_720_360.webp");
    EXPECT_EQ(strip.GetItemSize(100, 1).x, 720);
    EXPECT_EQ(strip.GetItemSize(100, 2).x, 0) << "an unreadable size does not fail the strip";
    EXPECT_EQ(strip.GetItemSize(100, 2).y, 0);
    EXPECT_EQ(strip.GetCurrentPosition(100), 1);
    EXPECT_EQ(strip.GetContentVersion(100), 3);

    ErrorLines errors;
    // The late answer carries version 9, yet version 3 must stay: the first stored entry wins and
    // the second task still completes without a fault.
    Answer(1, StripJson(9, "", R"({"urls": {"800w": "other_1_1.webp"}})"));
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_THAT(errors.On("GetStripWithSlicesRequestController"),
                ::testing::ElementsAre(
                    "Parsing response when an entry with the same episode id already exists, episodeId = 100"));
    EXPECT_EQ(strip.GetContentVersion(100), 3);

    strip.Reset();
    EXPECT_FALSE(strip.IsReady());
}

TEST_F(StripSourceTest, AFailedRequestStoresNothingAndFailsItsCaller)
{
    strip.Initialize(Testing::MakeToon(7, "comic", 1));
    auto request = strip.SendRequest(100);
    ErrorLines errors;
    client.Fail(0, 500);
    loop.RunFrames(2);
    EXPECT_TRUE(request.IsFaulted());
    EXPECT_FALSE(strip.IsReady());
    // This count has to be checked before the getters below, since each of them logs a line of its
    // own for the missing entry.
    EXPECT_EQ(errors.On("GetStripWithSlicesRequestController").size(), 1u);
    EXPECT_EQ(strip.GetCurrentPosition(100), 0);
    EXPECT_EQ(strip.GetItemContent(100, 0), nullptr);
    EXPECT_THAT(errors.On("GetStripWithSlicesRequestController"),
                ::testing::Contains("Unable to get current position, strip is not loaded, episodeId = 100"));
}

TEST_F(StripSourceTest, AnAnswerArrivingAfterTheSourceWasDroppedTouchesNothing)
{
    auto source = std::make_unique<Strip>(client);
    source->Initialize(Testing::MakeToon(7, "comic", 1));
    auto request = source->SendRequest(100);
    ErrorLines errors;
    // Destroying the source cancels its token, so the answer delivered next must end the task as
    // canceled, without parsing and without an error line.
    source.reset();
    client.Answer(0, 200, StripJson(1, "", R"({"urls": {"800w": "a_1_1.webp"}})"));
    loop.RunFrames(2);
    EXPECT_TRUE(request.IsCanceled());
    EXPECT_TRUE(errors.Lines().empty());
}

TEST_F(StripSourceTest, ATitleWithoutASourceAnswersLikeAnEmptySourceWithOneLogLine)
{
    int created = 0;
    // The first factory counts its calls and builds a strip source; the second is null.
    RequestControllerWrapper wrapper({[&]() -> std::unique_ptr<IReadPageRequestController> {
                                          ++created;
                                          return std::make_unique<Strip>(client);
                                      },
                                      nullptr});
    wrapper.Initialize(Testing::MakeToon(7, "comic", 1));
    EXPECT_EQ(created, 1);
    ErrorLines errors;
    // Initializing again with a type that yields no source must also let go of the strip source
    // made for the comic.
    wrapper.Initialize(Testing::MakeToon(7, "show", 1));
    EXPECT_EQ(wrapper.Source(), nullptr);
    EXPECT_FALSE(wrapper.IsReady());
    EXPECT_TRUE(wrapper.SendRequest(100).IsCompletedSuccessfully());
    EXPECT_EQ(wrapper.GetItemsCount(100), 0);
    EXPECT_EQ(*wrapper.GetItemContent(100, 0), "");
    EXPECT_EQ(wrapper.GetItemSize(100, 0).y, 0);
    EXPECT_EQ(wrapper.GetCurrentPosition(100) + wrapper.GetContentVersion(100), 0);
    wrapper.Reset();
    wrapper.Dispose();
    // Exactly one line is expected, from Initialize; the getters, SendRequest, Reset and Dispose
    // stay silent when there is no source.
    EXPECT_THAT(errors.Lines(), ::testing::ElementsAre(
                                    "[RequestControllerWrapper] Unable to create request controller for toon resource "
                                    "type = show"));
    EXPECT_TRUE(client.calls.empty());
}

} // namespace
} // namespace Orvane::Reader
