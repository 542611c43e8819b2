/*
 * Drives the local share sheet through both ways it can answer. With a dialog, the test presses
 * each button in turn and checks that the callback stays empty until the press. It then reads the
 * log file back to compare the recorded lines, clipboard text and stored attachment with what was
 * shared. Without a dialog, it checks that the configured result arrives only once frames have
 * run.
 */
#include "platform/sdk/LocalShareSheet.h"

#include "platform/device/TempFolder_testsupport.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/LocalNativeAlerts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Sdk {
namespace {

using nlohmann::json;
using Platform::Testing::TempFolder;

// Each non-empty line must be a complete JSON document, because json::parse throws on anything
// else and so fails the test. A missing file gives an empty list.
std::vector<json> ShareLines(const std::filesystem::path& file)
{
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(json::parse(line));
    return lines;
}

ShareSheetContent Content()
{
    ShareSheetContent content;
    content.text = "Look\nhttps://example.test/i";
    // Three bytes under a name that climbs two folders up, so the first test can expect a size of
    // 3 and the bare name "escape.jpg".
    content.attachments.push_back({{1, 2, 3}, "image/jpeg", "../../escape.jpg"});
    return content;
}

TEST(LocalShareSheet, TheDialogsAnswerEndsTheShareAndEveryShareIsOneLine)
{
    TempFolder folder;
    Loop loop;
    Scene scene(loop);
    LocalNativeAlerts alerts(scene);
    std::string clipboard;
    LocalShareSheet sheet(folder / "sdk" / "share-sheet.jsonl", [&](const std::string& text) { clipboard = text; },
                          &alerts, {true, ShareSheetResult::Done});
    struct Case {
        const char* press;
        const char* result;
    };
    // One sheet serves both cases, so the second share must append its line and leave the first
    // one in place.
    for (const Case& c : {Case{"Cancel", "cancelled"}, Case{"Done", "done"}}) {
        std::optional<ShareSheetResult> answer;
        sheet.Share(Content(), [&](ShareSheetResult result) { answer = result; });
        loop.RunFrames(1);
        ASSERT_NE(alerts.OpenDialog(), nullptr) << c.press;
        EXPECT_FALSE(answer) << "no answer before the user's";
        ASSERT_TRUE(alerts.Press(c.press));
        ASSERT_TRUE(answer) << c.press;
        EXPECT_EQ(LocalShareSheet::ResultName(*answer), c.result);
    }
    EXPECT_EQ(clipboard, "Look\nhttps://example.test/i");
    // The file is read back only after Flush.
    sheet.Flush();
    const std::vector<json> lines = ShareLines(sheet.FilePath());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["result"], "cancelled");
    EXPECT_EQ(lines[1]["result"], "done");
    EXPECT_EQ(lines[1]["text"], "Look\nhttps://example.test/i");
    // A given name never leaves the attachments' folder.
    EXPECT_EQ(lines[1]["attachments"], json::parse(R"([{"type":"image/jpeg","name":"escape.jpg","size":3}])"));
    EXPECT_TRUE(std::filesystem::exists(folder / "sdk" / "shared" / "escape.jpg"));
}

TEST(LocalShareSheet, HeadlessItAnswersTheConfiguredResultOnALaterFrame)
{
    TempFolder folder;
    Loop loop;
    LocalShareSheet sheet(folder / "share-sheet.jsonl", nullptr, nullptr, {false, ShareSheetResult::Undetermined});
    std::optional<ShareSheetResult> answer;
    sheet.Share(Content(), [&](ShareSheetResult result) { answer = result; });
    // Still empty straight after Share, so an answer given inside the call would fail here.
    EXPECT_FALSE(answer);
    loop.RunFrames(2);
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, ShareSheetResult::Undetermined);
}

} // namespace
} // namespace Platform::Sdk
