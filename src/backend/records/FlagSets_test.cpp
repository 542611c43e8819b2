/*
 * Checks how flag sets turn into comma-separated names, and how a content type converts from text
 * to a single value, from there to a flag, and from flags back to a set of numbers. The mappings
 * are mostly kept as tables of input and expected result, walked by a loop that labels a failure
 * with its row. The checks do not stop at the first mismatch, so one run shows which rows broke.
 * The tests share no state and can run in any order.
 */
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "src/backend/records/AccountIncludeFlags.h"
#include "src/backend/records/EpisodeFieldsFlags.h"
#include "src/backend/records/EpisodeIncludeFlags.h"
#include "src/backend/records/LikesFavoritesIncludeFlags.h"
#include "src/backend/records/SpeakerIncludeFlags.h"
#include "src/backend/records/ToonFieldsFlags.h"
#include "src/backend/records/ToonIncludeFlags.h"
#include "src/backend/records/ToonTypeFlags.h"
#include "src/backend/records/ToonTypeSingle.h"

namespace Orvane::Protocol {
namespace {

// The callable hides which flag enum a row uses, so rows for different enums fit in one vector.
struct RenderCase {
    const char* name;
    std::function<std::string()> render;
    // Compared with the std::string result by content, not by pointer, because std::string
    // supplies the comparison.
    const char* expected;
};

TEST(FlagSetsTest, RenderWireNamesInTableOrder)
{
    // The raw casts set several bits at once. 0x3DF is 1+2+4+8+16+64+128+256+512, nine bits for
    // nine names; bit 32 is left out because it has no name, and the next row shows that 32|16
    // renders as the name of 16 alone. A value without named bits gives an empty string, with no
    // stray comma.
    const std::vector<RenderCase> cases{
        {"toon include, every member",
         [] { return ToonIncludeFlagsExtensions::ToUrlString(static_cast<ToonIncludeFlags>(0x3DF)); },
         "media,mediaCount,mediaExists,episodes,tags,nextToon,nextToon.media,nextToon.tags,contentLocales"},
        {"toon include, bit 32 has no name",
         [] { return ToonIncludeFlagsExtensions::ToUrlString(static_cast<ToonIncludeFlags>(32 | 16)); }, "tags"},
        {"toon include, table order not operand order",
         [] { return ToonIncludeFlagsExtensions::ToUrlString(ToonIncludeFlags::Tags | ToonIncludeFlags::Media); },
         "media,tags"},
        {"toon include, none", [] { return ToonIncludeFlagsExtensions::ToUrlString(ToonIncludeFlags{}); }, ""},
        {"toon fields", [] { return ToonFieldsFlagsExtensions::ToUrlString(ToonFieldsFlags::Metadata); }, "metadata"},
        {"episode include, every member",
         [] { return EpisodeIncludeFlagsExtensions::ToUrlString(static_cast<EpisodeIncludeFlags>(63)); },
         "media,mediaCount,mediaExists,toon,toonCount,toonExists"},
        {"episode fields", [] { return EpisodeFieldsFlagsExtensions::ToUrlString(EpisodeFieldsFlags::Metadata); },
         "metadata"},
        {"speaker include, every member",
         [] { return SpeakerIncludeFlagsExtensions::ToUrlString(static_cast<SpeakerIncludeFlags>(7)); },
         "media,mediaCount,mediaExists"},
        {"likes and favourites include, every member",
         [] { return LikesFavoritesIncludeFlagsExtensions::ToUrlString(static_cast<LikesFavoritesIncludeFlags>(7)); },
         "toon,toon.media,toon.tags"},
        {"account include",
         [] { return AccountIncludeFlagsExtensions::ToUrlString(AccountIncludeFlags::Subscriptions); },
         "subscriptions"},
        {"types, all", [] { return ToonTypeFlagsExtensions::ToUrlString(ToonTypeFlags::All); },
         "comic,novel,show,audio"},
        {"types, unknown", [] { return ToonTypeFlagsExtensions::ToUrlString(ToonTypeFlags::Unknown); }, ""},
        {"types, comic and novel",
         [] { return ToonTypeFlagsExtensions::ToUrlString(ToonTypeFlags::Novel | ToonTypeFlags::Comic); },
         "comic,novel"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.render(), c.expected) << c.name;
}

// Matching is by whole text and case: "Comic" and "comic " are refused just like an unknown word.
// A refusal is nullopt, so it cannot be mistaken for a real type.
TEST(FlagSetsTest, ContentTypeFromTextIsExact)
{
    const std::vector<std::pair<const char*, std::optional<ToonTypeSingle>>> cases{
        {"comic", ToonTypeSingle::Comic},
        {"novel", ToonTypeSingle::Novel},
        {"show", ToonTypeSingle::Show},
        {"audio", ToonTypeSingle::Audio},
        {"Comic", std::nullopt},
        {"comic ", std::nullopt},
        {"", std::nullopt},
        {"video", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ToonTypeSingleExtensions::FromString(text), expected) << '"' << text << '"';
}

// Each of the four types must survive the trip to a flag and back to its own number. The casts 4
// and -1 lie just outside the range 0 to 3 on either side and must give Unknown.
TEST(FlagSetsTest, SingleTypeToFlagsAndBack)
{
    const std::vector<std::pair<ToonTypeSingle, ToonTypeFlags>> cases{
        {ToonTypeSingle::Comic, ToonTypeFlags::Comic},
        {ToonTypeSingle::Novel, ToonTypeFlags::Novel},
        {ToonTypeSingle::Show, ToonTypeFlags::Show},
        {ToonTypeSingle::Audio, ToonTypeFlags::Audio},
        {static_cast<ToonTypeSingle>(4), ToonTypeFlags::Unknown},
        {static_cast<ToonTypeSingle>(-1), ToonTypeFlags::Unknown},
    };
    for (const auto& [single, flags] : cases) {
        EXPECT_EQ(ToonTypeSingleExtensions::ToToonTypeFlags(single), flags) << static_cast<int>(single);
        // Unknown stands for no type, so there is no number to return to; its empty set is checked
        // in the next test.
        if (flags != ToonTypeFlags::Unknown) {
            EXPECT_EQ(ToonTypeFlagsExtensions::ToHashSet(flags), std::unordered_set<int>{static_cast<int>(single)});
        }
    }
}

TEST(FlagSetsTest, TypeSetToNumbers)
{
    EXPECT_TRUE(ToonTypeFlagsExtensions::ToHashSet(ToonTypeFlags::Unknown).empty());
    // The parentheses around the set are needed: the preprocessor would otherwise take the commas
    // inside the braces as separators between macro arguments.
    EXPECT_EQ(ToonTypeFlagsExtensions::ToHashSet(ToonTypeFlags::All), (std::unordered_set<int>{0, 1, 2, 3}));
    EXPECT_EQ(ToonTypeFlagsExtensions::ToHashSet(ToonTypeFlags::Novel | ToonTypeFlags::Audio),
              (std::unordered_set<int>{1, 3}));
    // Bits above the four types name no type.
    EXPECT_EQ(ToonTypeFlagsExtensions::ToHashSet(static_cast<ToonTypeFlags>(16 | 4)), (std::unordered_set<int>{2}));
}

} // namespace
} // namespace Orvane::Protocol
