/*
 * Opens a novel chapter in the reader, unfolds the auto-scroll section of its settings panel and
 * compares the drawn frame with a stored picture. The fixture starts a signed-in app run and
 * builds a reader rig on that run's loop, client and services. The test presses the reader's own
 * controls, advances the loop so that each change takes effect, and checks the labels as text
 * before it compares pixels. The picture therefore depends on the order of the steps and on the
 * fixed amounts of loop time between them.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "src/core/localization/LocalizationManager.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/ui/ContentLoaderPool.h"

#include "platform/render/SdlRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/backend/records/ToonIncludeFlags.h"
#include "src/backend/records/ToonTypeFlags.h"
#include "src/backend/requests/catalogue/ListPublishedToonsRequest.h"
#include "src/reader/controls/ReadPageAutoScrollController.h"
#include "src/reader/screen/ReaderScreenRig_testsupport.h"
#include "src/reader/settings/ReadPageOverlayDropdown.h"
#include "src/reader/settings/ReadPageOverlayOptions.h"
#include "src/reader/settings/ReadPageOverlaySectionFoldout.h"

#include <gtest/gtest.h>

namespace Orvane::E2e {
namespace {

// The rig, the renderer and the reference comparison all use this one size.
constexpr int W = 360;
constexpr int H = 640;

// Swallows the reader's analytics events. The using declaration keeps the base class's other
// SendEvent overloads visible, which the override below would otherwise hide.
class NoEvents final : public Analytics::IAnalyticsController {
public:
    using Analytics::IAnalyticsController::SendEvent;
    void SendEvent(std::string_view, Analytics::AnalyticsOptions, bool,
                   const std::vector<Analytics::EventParameter>&) override
    {
    }
};

// A novel chapter in the reader with its settings panel open and the auto-scroll section
// unfolded on the speed the reader is scrolling at.
class ReaderSettingsPictureTest : public E2eTest {
protected:
    void SetUp() override
    {
        StartSignedIn();
        // Built only after the sign-in, because it takes its client, profile and services from the
        // running app.
        rig = std::make_unique<Reader::Testing::ReaderRig>(
            run->loop, run->Client(), run->Get<Localization::LocalizationManager>(),
            run->Get<StorageSystem::AccountSpecificStorage>(), run->Profile(), run->Profile(), events,
            run->Get<UI::ContentLoaderPool>(), nullptr, W, H, nullptr, Reader::Testing::ReaderRig::Units::Phone);
    }
    void TearDown() override
    {
        // The rig works on the run's loop and services, so it goes before the base fixture tears
        // down.
        rig.reset();
        E2eTest::TearDown();
    }

    std::shared_ptr<Protocol::ToonResource> FirstNovel()
    {
        auto request = std::make_shared<Protocol::ListPublishedToonsRequest>();
        request->typeFilter = Protocol::ToonTypeFlags::All;
        // The search below accepts a novel only if its episodes came with it, so they have to be
        // requested here.
        request->includeFlags = Protocol::ToonIncludeFlags::Episodes;
        request->perPage = 50;
        auto sending = request->SendAsync(run->Client());
        EXPECT_TRUE(run->WaitFor(sending) && sending.IsCompletedSuccessfully());
        for (const auto& t : *sending.GetResult()->data)
            if (t->type == "novel" && t->episodes && !t->episodes->empty())
                return t;
        // Null means that this one page of at most 50 titles held no novel with an episode; the
        // test stops on it.
        return nullptr;
    }

    NoEvents events;
    std::unique_ptr<Reader::Testing::ReaderRig> rig;
};

TEST_F(ReaderSettingsPictureTest, ANovelChapterWithTheSettingsOverlayOpen)
{
    const auto novel = FirstNovel();
    ASSERT_NE(novel, nullptr);
    // Software drawing keeps the graphics hardware out of the pixels that are compared at the end.
    auto renderer = Platform::SdlRenderer::Software(W, H);
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    Platform::FramePresenter presenter(run->loop, *renderer, options);
    // The largest type and spacing, so the chapter is long enough for auto-scroll to keep running.
    for (int step = 0; step < 10; ++step) {
        rig->novelSettings.IncreaseFontSize();
        rig->novelSettings.IncreaseLineSpacing();
    }
    rig->Manager().OpenOrUpdateAsync(novel->id, novel->episodes->front()->id, false);
    // Opening is asynchronous, so the test waits for the screen to exist, the load to end and the
    // input block to lift before it looks up any control.
    ASSERT_TRUE(run->WaitUntil([&] { return rig->Screen() && !rig->Manager().IsLoading() && !rig->Blocked(); }));

    // The reader's own auto-scroll and settings button, from its template.
    Platform::Node& screenNode = rig->Screen()->GetNode();
    auto& autoScroll = *screenNode.Find("Scroller")->GetComponent<Reader::ReadPageAutoScrollController>();
    auto& button = *screenNode.Find("TitleBar/SettingsButton")->GetComponent<Platform::Button>();
    auto& dropdown = *screenNode.Find("SettingsDropdown")->GetComponent<Reader::ReadPageOverlayDropdown>();

    // The speed is set before the panel opens, so the section has a current value to show: option
    // "one" appears as "1".
    autoScroll.TrySetScrollOption("one", true);
    button.onClick.Invoke();
    run->loop.Advance(350);
    // The options are looked up only after the loop has advanced past the button press.
    ASSERT_NE(dropdown.Options(), nullptr);
    auto* section = dropdown.Options()->GetNode().GetComponentInChildren<Reader::ReadPageOverlaySectionFoldout>();
    ASSERT_NE(section, nullptr);
    // Switching the section's first toggle on unfolds it, which brings its four speeds into the
    // label list below.
    section->GetNode().GetComponentInChildren<Platform::Toggle>()->SetIsOn(true);
    run->loop.Advance(350);
    run->loop.RunFrames(2);
    EXPECT_GT(rig->Screen()->Scroller()->ScrollPosition(), 0.0f) << "the chapter scrolls under the panel";
    // Independent of the reference: the section shows the reader's speed among its four options.
    std::vector<std::string> labels;
    std::vector<Platform::Text*> texts;
    section->GetNode().GetComponentsInChildren<Platform::Text>(texts, false);
    labels.reserve(texts.size());
    for (const Platform::Text* text : texts)
        labels.push_back(text->GetText());
    // The order is the title, the current speed, then the four choices. That is why "1" appears
    // twice: once as the value in use and once as a choice.
    EXPECT_EQ(labels, (std::vector<std::string>{"Auto-scroll", "1", "Off", "0.5", "1", "1.5"}));

    int w = 0, h = 0;
    const std::vector<std::uint8_t> frame = presenter.Capture(w, h);
    // The comparison reads the bytes as a W by H image, so a frame of another size has to stop the
    // test first.
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    Platform::Testing::ExpectFrameMatchesReference(
        frame, W, H, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/ReaderSettingsPicture_reference.png",
        "ReaderSettingsPicture");
}

} // namespace
} // namespace Orvane::E2e
