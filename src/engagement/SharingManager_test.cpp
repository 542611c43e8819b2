#include "src/engagement/AnalyticsHarness_testsupport.h"

#include "platform/render/ImageDecoder.h"
#include "platform/sdk/LocalAttribution.h"
#include "platform/sdk/LocalShareSheet.h"
#include "src/core/config/records/SharingConfig.h"
#include "src/engagement/AppsFlyerListener.h"
#include "src/engagement/SharingManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace Orvane::Analytics::SharingTesting {

using namespace Orvane::Analytics::Testing;
using nlohmann::json;

// The sharing service over the local attribution SDK and share sheet, with the analytics
// harness's recording SDKs.
struct SharingRig {
    // A non-empty inviteLinkError makes each link request fail with that text. The sheet options
    // choose the answer the sheet gives, and the brand domain goes into the sharing config.
    explicit SharingRig(Platform::Sdk::LocalShareSheetOptions sheetOptions = {}, std::string inviteLinkError = {},
                        std::string brandDomain = {})
        : attributionSdk(harness.identity.h.folder.Path() / "sdk" / "attribution.jsonl",
                         Platform::Sdk::LocalAttributionOptions{{}, {}, std::move(inviteLinkError)}, nullptr),
          sheet(
              harness.identity.h.folder.Path() / "sdk" / "share-sheet.jsonl",
              [this](const std::string& text) { clipboard = text; }, nullptr, sheetOptions)
    {
        // The config joins the harness's defaults before Create, so that it is in place when the
        // manager first asks for it.
        auto config = std::make_shared<Sharing::SharingConfig>();
        config->brandDomain = std::move(brandDomain);
        harness.defaults.emplace("sharing_config", config);
        harness.Create();
        EXPECT_TRUE(harness.Start());
        harness.SetAccount(0);
        // The SDK reports to the same listener whose invite-link event the manager subscribes to
        // below; this is how a generated link gets back to the manager.
        attributionSdk.InitSdk("key", "app", &listener);
        attributionSdk.SetAppInviteOneLinkId("Ab12");
        sharing = std::make_unique<SharingManager>(
            SharingManager::Dependencies{*harness.analytics, *harness.gameBalance, listener.OnInviteLinkGenerated(),
                                         [] { return std::string("4242"); }, attributionSdk, sheet});
    }

    // Runs frames until the share sheet has written as many shares.
    std::vector<json> Shares(std::size_t expected)
    {
        // Each check flushes the sheet before reading its file. If the wait runs out, the shares
        // found so far are returned, so callers assert the size before indexing.
        harness.identity.h.WaitUntil(
            [&] {
                sheet.Flush();
                return ReadShares().size() >= expected;
            },
            2000);
        return ReadShares();
    }
    std::vector<json> ReadShares() const
    {
        std::vector<json> shares;
        std::ifstream in(sheet.FilePath());
        // The file holds one JSON object per line. A file that does not exist yet reads as no
        // shares.
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                shares.push_back(json::parse(line));
        return shares;
    }
    void RunFrames(int frames)
    {
        int left = frames;
        // The condition counts its own checks: with 5 it fails four times and holds on the fifth.
        harness.identity.h.WaitUntil([&] { return --left <= 0; }, 2000);
    }
    std::vector<std::string> FirebaseNames() const { return harness.FirebaseEventNames(); }

    // The order of these members matters. The SDK and the sheet take their paths from the
    // harness's folder, so the harness is built first, and the manager comes last so that it is
    // destroyed before the objects it refers to.
    AnalyticsHarness harness;
    AppsFlyerListener listener;
    Platform::Sdk::LocalAttribution attributionSdk;
    std::string clipboard;
    Platform::Sdk::LocalShareSheet sheet;
    std::unique_ptr<SharingManager> sharing;
};

// Red over blue: textures keep the bottom row first.
std::shared_ptr<Platform::Texture2D> Picture(int width, int height)
{
    auto texture = Platform::Texture2D::Create(width, height);
    std::span<std::uint8_t> pixels = texture->MutablePixels();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            // Row 0 is the bottom, so the upper half has the larger y. At height 630, rows 0 to
            // 314 are blue and rows 315 to 629 are red.
            const bool top = y >= height / 2;
            p[0] = top ? 220 : 10;
            p[1] = 10;
            p[2] = top ? 10 : 220;
            p[3] = 255;
        }
    return texture;
}

TEST(SharingManager, TheFirstShareMakesTheInviteLinkAndEveryShareEndsWithIt)
{
    SharingRig rig;
    const std::vector<EventParameter> parameters{{"toon_id", 5}};
    rig.sharing->ShareContent(SharingOptions::WithBody("A story of ships", Picture(1200, 630)), parameters);
    std::vector<json> shares = rig.Shares(1);
    ASSERT_EQ(shares.size(), 1u);
    const auto links = rig.attributionSdk.SdkCallsNamed("generate_invite_link");
    ASSERT_EQ(links.size(), 1u);
    // The brand domain is empty in this rig, so only the referrer is sent.
    EXPECT_EQ(links[0]["parameters"], json({{"ReferrerUID", "4242"}}));
    const std::string link = links[0]["link"];
    EXPECT_EQ(shares[0]["text"], "A story of ships\n" + link);
    EXPECT_EQ(rig.clipboard, "A story of ships\n" + link);
    ASSERT_EQ(shares[0]["attachments"].size(), 1u);
    EXPECT_EQ(shares[0]["attachments"][0]["type"], "image/jpeg");
    EXPECT_EQ(shares[0]["result"], "done");

    // The attachment is a JPEG picture of the cover's size.
    std::ifstream in(rig.sheet.FilePath().parent_path() / "shared" / "sharing.jpg", std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 3u);
    // A JPEG file starts with the bytes FF D8.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    EXPECT_EQ(shares[0]["attachments"][0]["size"], bytes.size());
    auto decoded = Platform::Texture2D::Create(1, 1);
    ASSERT_TRUE(decoded->LoadImage(bytes));
    EXPECT_EQ(decoded->Width(), 1200);
    EXPECT_EQ(decoded->Height(), 630);
    // The decoded texture is bottom row first again, so its top row is row 629, the last one. JPEG
    // is lossy, so the bounds are loose: red was drawn as 220 and blue as 10.
    const std::span<const std::uint8_t> topRow = decoded->Pixels().subspan(std::size_t{629} * 1200 * 4);
    EXPECT_GT(topRow[0], 180) << "the picture is not upside down";
    EXPECT_LT(topRow[2], 60);

    // "af_invite" to attribution only, with the common parameters; then the share to both.
    ASSERT_EQ(rig.harness.attribution.events.size(), 2u);
    EXPECT_EQ(rig.harness.attribution.events[0].name, "af_invite");
    EXPECT_EQ(rig.harness.attribution.events[0].values.at("toon_id"), "5");
    EXPECT_GT(rig.harness.attribution.events[0].values.size(), 1u);
    EXPECT_EQ(rig.harness.attribution.events[1].name, "social_network_share");
    EXPECT_EQ(rig.FirebaseNames(), (std::vector<std::string>{"social_network_share"}));

    // The second share takes the same link at once.
    rig.sharing->ShareContent(SharingOptions::WithBody("", nullptr), parameters);
    // The sheet's file keeps the earlier share, so the second one is found at index 1.
    shares = rig.Shares(2);
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_EQ(rig.attributionSdk.SdkCallsNamed("generate_invite_link").size(), 1u);
    EXPECT_EQ(shares[1]["text"], link) << "an empty body leaves the link alone";
}

// The sheet records a cancelled share too. Waiting for that record shows that the sheet was really
// opened before the event lists are checked for being empty.
TEST(SharingManager, ACancelledShareSendsNothing)
{
    Platform::Sdk::LocalShareSheetOptions cancel;
    cancel.answer = Platform::Sdk::ShareSheetResult::Cancelled;
    SharingRig rig(cancel);
    rig.sharing->ShareContent(SharingOptions::WithBody("Body", nullptr), {});
    const std::vector<json> shares = rig.Shares(1);
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0]["result"], "cancelled");
    EXPECT_TRUE(rig.harness.attribution.events.empty());
    EXPECT_TRUE(rig.harness.sdk.analytics.events.empty());
}

// No share will be written here, so the test runs a few frames instead of waiting for one. The
// second request proves that the failure emptied the waiting queue; a leftover entry would have
// kept the next share from asking again.
TEST(SharingManager, AFailedInviteLinkShowsNothingAndTheNextShareTriesAgain)
{
    SharingRig rig({}, "network down");
    ErrorLines errors;
    rig.sharing->ShareContent(SharingOptions::WithBody("Body", nullptr), {});
    rig.RunFrames(5);
    EXPECT_EQ(errors.On("SharingManager"),
              (std::vector<std::string>{"AppsFlyer invite link generation failed with error: network down"}));
    EXPECT_TRUE(rig.ReadShares().empty());
    EXPECT_FALSE(rig.sharing->UserInviteLink());
    rig.sharing->ShareContent(SharingOptions::WithBody("Body", nullptr), {});
    rig.RunFrames(5);
    EXPECT_EQ(rig.attributionSdk.SdkCallsNamed("generate_invite_link").size(), 2u);
}

TEST(SharingManager, AFileSharesWithoutALinkUnderItsOwnName)
{
    SharingRig rig;
    const auto file = rig.harness.identity.h.folder.Path() / "chat-17.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // manager reads it. Its 11 characters give the size expected below.
    std::ofstream(file) << "hello there";
    rig.sharing->ShareContent(SharingOptions::WithFile(file.string()), {});
    const std::vector<json> shares = rig.Shares(1);
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0]["text"], "");
    EXPECT_EQ(shares[0]["attachments"], json::parse(R"([{"type":"text/plain","name":"chat-17.txt","size":11}])"));
    EXPECT_TRUE(rig.attributionSdk.SdkCallsNamed("generate_invite_link").empty());
}

// The configured domain must reach both the request parameters and the link made from them.
TEST(SharingManager, ABrandDomainGoesWithTheLinkParameters)
{
    SharingRig rig({}, {}, "read.example.test");
    rig.sharing->ShareContent(SharingOptions::WithBody("Body", nullptr), {});
    rig.Shares(1);
    const auto links = rig.attributionSdk.SdkCallsNamed("generate_invite_link");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]["parameters"], json({{"BrandDomain", "read.example.test"}, {"ReferrerUID", "4242"}}));
    // Searching backwards from position 0 can only match at the start, so this is a prefix check,
    // and the link may carry more after the referrer.
    EXPECT_EQ(links[0]["link"].get<std::string>().rfind("https://read.example.test/Ab12?ReferrerUID=4242", 0), 0u);
}

} // namespace Orvane::Analytics::SharingTesting
