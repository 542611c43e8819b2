#include "tests/e2e/E2eTest_testsupport.h"

#include "src/core/localization/LocalizationManager.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/ui/ContentLoaderPool.h"

#include "platform/render/SdlRenderer.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/backend/records/ToonIncludeFlags.h"
#include "src/backend/records/ToonTypeFlags.h"
#include "src/backend/requests/catalogue/ListPublishedToonsRequest.h"
#include "src/reader/cells/ReadPageSlice.h"
#include "src/reader/screen/ReaderScreenRig_testsupport.h"

#include <gtest/gtest.h>

namespace Orvane::E2e {
namespace {

constexpr int W = 360;
constexpr int H = 640;

class NoEvents final : public Analytics::IAnalyticsController {
public:
    using Analytics::IAnalyticsController::SendEvent;
    void SendEvent(std::string_view, Analytics::AnalyticsOptions, bool,
                   const std::vector<Analytics::EventParameter>&) override
    {
    }
};

// The reader on a phone-sized headless screen, drawn once its first screenful is in.
class ReaderPictureTest : public E2eTest {
protected:
    void SetUp() override
    {
        StartSignedIn();
        rig = std::make_unique<Reader::Testing::ReaderRig>(
            run->loop, run->Client(), run->Get<Localization::LocalizationManager>(),
            run->Get<StorageSystem::AccountSpecificStorage>(), run->Profile(), run->Profile(), events,
            run->Get<UI::ContentLoaderPool>(), nullptr, W, H);
    }
    void TearDown() override
    {
        rig.reset();
        E2eTest::TearDown();
    }

    // The first episode of the catalogue's first title of the type, open and settled, drawn.
    std::vector<std::uint8_t> DrawFirstEpisodeOf(const std::string& type)
    {
        auto request = std::make_shared<Protocol::ListPublishedToonsRequest>();
        request->typeFilter = Protocol::ToonTypeFlags::All;
        request->includeFlags = Protocol::ToonIncludeFlags::Episodes;
        request->perPage = 50;
        auto sending = request->SendAsync(run->Client());
        EXPECT_TRUE(run->WaitFor(sending) && sending.IsCompletedSuccessfully());
        std::shared_ptr<Protocol::ToonResource> toon;
        for (const auto& t : *sending.GetResult()->data)
            if (t->type == type && t->episodes && !t->episodes->empty()) {
                toon = t;
                break;
            }
        EXPECT_NE(toon, nullptr);
        if (!toon)
            return {};
        auto renderer = Platform::SdlRenderer::Software(W, H);
        Platform::FramePresenter::Options options;
        options.followScreen = true;
        Platform::FramePresenter presenter(run->loop, *renderer, options);
        rig->Manager().OpenOrUpdateAsync(toon->id, toon->episodes->front()->id, false);
        EXPECT_TRUE(run->WaitUntil([&] {
            if (!rig->Screen() || rig->Manager().IsLoading() || rig->Blocked())
                return false;
            for (auto* cell : rig->Screen()->Scroller()->ActiveCellViews())
                if (auto* slice = dynamic_cast<Reader::ReadPageSlice*>(cell);
                    slice && slice->LoadingState() != Reader::ReadPageSlice::State::Success)
                    return false;
            return true;
        }));
        // Past every fade.
        run->loop.Advance(500);
        run->loop.RunFrames(2);
        int w = 0, h = 0;
        std::vector<std::uint8_t> frame = presenter.Capture(w, h);
        EXPECT_EQ(w, W);
        EXPECT_EQ(h, H);
        return frame;
    }

    NoEvents events;
    std::unique_ptr<Reader::Testing::ReaderRig> rig;
};

TEST_F(ReaderPictureTest, AComicEpisode)
{
    const std::vector<std::uint8_t> frame = DrawFirstEpisodeOf("comic");
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(W) * H * 4);
    Platform::Testing::ExpectFrameMatchesReference(
        frame, W, H, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/ReaderComicPicture_reference.png",
        "ReaderComicPicture");
}

TEST_F(ReaderPictureTest, ANovelChapter)
{
    const std::vector<std::uint8_t> frame = DrawFirstEpisodeOf("novel");
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(W) * H * 4);
    Platform::Testing::ExpectFrameMatchesReference(
        frame, W, H, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/ReaderNovelPicture_reference.png",
        "ReaderNovelPicture");
}

} // namespace
} // namespace Orvane::E2e
