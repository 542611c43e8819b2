/*
 * Checks the blended text at chosen progress values, then the same tween driven by a Loop on a
 * real label. The cases include multi-byte characters and texts of different lengths.
 */
#include "platform/tween/TextTween.h"

#include <gtest/gtest.h>

#include "platform/runtime/Loop.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace Platform {
namespace {

TEST(TextTweenTest, TargetCharactersReplaceTheOldTextFromTheLeft)
{
    struct Case {
        const char* from;
        const char* to;
        float progress;
        const char* expected;
    };
    // Counts are rounded: 0.34 of three characters is 1.02, so one shows, and half of two emoji is
    // one whole emoji.
    const Case cases[] = {
        {"....", "Load", 0.0f, "...."},
        {"....", "Load", 0.5f, "Lo.."},
        {"....", "Load", 1.0f, "Load"},
        {"", "абв", 0.34f, "а"},
        {"long old text", "ab", 0.5f, "aong old text"},
        {"x", "😀😀", 0.5f, "😀"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextTween::Blend(c.from, c.to, c.progress), c.expected) << c.from << " -> " << c.to;
    }
}

TEST(TextTweenTest, DrivesTheLabelOnTheLoopAndLoopsByRestarting)
{
    Loop loop;
    Scene scene{loop};
    Node& node = scene.CreateNode("label");
    Text& text = node.AddComponent<Text>();
    text.SetText("....");
    TextTween::To(text, "Wait", 1.2f).SetEase(Ease::Linear).SetLoops(-1);
    loop.Advance(600);
    EXPECT_EQ(text.GetText(), "Wa..");
    loop.Advance(600);
    // The first loop ends at 1200 ms; 300 ms into the next is a quarter, one of four characters,
    // over the original dots.
    loop.Advance(300);
    EXPECT_EQ(text.GetText(), "W...");
    // An endless tween is still active here, so one is counted.
    EXPECT_EQ(Tweens::Kill(&text), 1u);
}

} // namespace
} // namespace Platform
