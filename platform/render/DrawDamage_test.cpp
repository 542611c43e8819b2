/*
 * Checks that comparing two draw lists finds the smallest area to redraw and the batch a redraw
 * may start from. Lists builds small scenes in which each quad is its own batch, so a batch index
 * equals the order of the Quad calls. A fresh DrawDamage has measured nothing, so the tests first
 * compare an empty list with the "before" scene, expect a whole draw, and then compare "before"
 * with "after". Region and cover are read after a true result.
 */
#include "platform/render/DrawDamage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture2D.h"

namespace Platform {

namespace {

// Regions are compared as text so that a failed expectation prints the rectangle's numbers.
std::string Text(const DrawClip& r)
{
    return "{" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + "}";
}

constexpr int Side = 100;

// Both lists of a comparison take their textured quads from the same picture, so its id and
// version match and the texture alone never counts as a change.
struct Lists {
    std::shared_ptr<Texture2D> picture = Texture2D::Create(4, 4, "picture");

    // A quad in the builder's (a b d)(b c d) form, as a batch of its own.
    void Quad(DrawList& list, float x0, float y0, float x1, float y1, Color32 color, bool textured = false,
              const DrawClip* clip = nullptr) const
    {
        const Texture* texture = textured ? picture.get() : nullptr;
        // Begin returns the position of the quad's first vertex, which is why the indices below
        // are offsets added to it. Plain quads pass a null texture with id and version 0.
        const std::uint32_t first =
            list.Begin(texture, textured ? picture->Id() : 0, textured ? picture->ContentVersion() : 0, clip, false);
        list.AddVertex({x0, y0, color, 0, 0});
        list.AddVertex({x1, y0, color, 1, 0});
        list.AddVertex({x1, y1, color, 1, 1});
        list.AddVertex({x0, y1, color, 0, 1});
        // ForEachQuad accepts six indices only when the fourth repeats the second and the sixth
        // repeats the third; 0 1 3 1 2 3 does both.
        for (const std::uint32_t i : {0u, 1u, 3u, 1u, 2u, 3u})
            list.AddIndex(first + i);
        // Without this, two plain quads in a row would merge into one batch and the batch indices
        // the tests expect would shift.
        list.EndBatch();
    }
    DrawList Make(const std::function<void(DrawList&)>& fill, int side = Side) const
    {
        DrawList list;
        list.SetTargetSize(side, side);
        fill(list);
        return list;
    }
};

constexpr Color32 Grey{40, 40, 40, 255};
constexpr Color32 Red{200, 0, 0, 255};
// Alpha 120 makes this colour translucent, so a quad in it can change the region but cannot cover
// it.
constexpr Color32 Shade{0, 0, 0, 120};

TEST(DrawDamage, FirstListAndNewSizesAreDrawnWhole)
{
    const Lists lists;
    const auto plain = [&](DrawList& l) { lists.Quad(l, 10, 10, 20, 20, Red); };
    DrawDamage damage;
    const DrawList first = lists.Make(plain);
    EXPECT_FALSE(damage.Compare(DrawList{}, first));
    // The same scene built a second time: equality must come from the content, as the two lists
    // are separate objects.
    const DrawList same = lists.Make(plain);
    EXPECT_TRUE(damage.Compare(first, same));
    EXPECT_TRUE(IsEmpty(damage.Region()));
    const DrawList larger = lists.Make(plain, Side + 1);
    EXPECT_FALSE(damage.Compare(same, larger));
    damage.Forget();
    // The list is compared with itself, so only the Forget before it can cause the whole draw.
    EXPECT_FALSE(damage.Compare(larger, larger));
}

TEST(DrawDamage, RegionHoldsWhatChangedAndWhatCrossesItsEdge)
{
    const Lists lists;
    // Both clipped quads fill the whole target, yet the expected region is exactly this rectangle,
    // without the one-pixel margin that unclipped quads get.
    const DrawClip clip{10, 10, 20, 20};
    struct Case {
        const char* what;
        std::function<void(DrawList&)> before;
        std::function<void(DrawList&)> after;
        bool partial;
        DrawClip region;
        bool covered;
    };
    // Unclipped bounds reach one pixel past the quad on each side. In the first case the quad
    // spans x 10 to 20, then 30 to 40, so the region runs from 9 to 41, and in y from 9 to 21: {9,
    // 9, 32, 12}. Results of false stand for a whole draw, as when 90 of 100 rows change or a
    // corner is NAN.
    const std::vector<Case> cases = {
        {"a quad moved over an opaque ground",
         [&](DrawList& l) {
             lists.Quad(l, 0, 0, Side, Side, Grey);
             lists.Quad(l, 10, 10, 20, 20, Red);
         },
         [&](DrawList& l) {
             lists.Quad(l, 0, 0, Side, Side, Grey);
             lists.Quad(l, 30, 10, 40, 20, Red);
         },
         true,
         {9, 9, 32, 12},
         true},
        {"a quad added, no ground",
         [&](DrawList& l) { lists.Quad(l, 0, 0, 5, 5, Red); },
         [&](DrawList& l) {
             lists.Quad(l, 0, 0, 5, 5, Red);
             // Fractional corners round outwards before the margin is added: 50.5 goes down to 50
             // and then 49, while 60 goes to 61, giving a width of 12.
             lists.Quad(l, 50.5f, 50.5f, 60, 60, Shade);
         },
         true,
         {49, 49, 12, 12},
         false},
        {"a batch gone between two that stay",
         [&](DrawList& l) {
             lists.Quad(l, 0, 0, 5, 5, Red);
             lists.Quad(l, 20, 20, 30, 30, Grey);
             lists.Quad(l, 70, 70, 80, 80, Red);
         },
         [&](DrawList& l) {
             lists.Quad(l, 0, 0, 5, 5, Red);
             // This quad is the third batch before and the second after, with other index values,
             // and must still be recognised as unchanged. Only the removed quad's 19 to 31 is left
             // to redraw.
             lists.Quad(l, 70, 70, 80, 80, Red);
         },
         true,
         {19, 19, 12, 12},
         false},
        {"a picture crossing the change is taken whole",
         [&](DrawList& l) {
             lists.Quad(l, 0, 0, 50, 50, Grey, true);
             lists.Quad(l, 45, 45, 55, 55, Shade);
         },
         [&](DrawList& l) {
             lists.Quad(l, 0, 0, 50, 50, Grey, true);
             // The shade's move alone touches x 44 to 57 and y 44 to 56. The picture reaches
             // across that edge, so its own bounds, 0 to 51 within the target, are joined in: {0,
             // 0, 57, 56}.
             lists.Quad(l, 46, 45, 56, 55, Shade);
         },
         true,
         {0, 0, 57, 56},
         false},
        {"a change under a translucent shade is not covered by it",
         [&](DrawList& l) {
             lists.Quad(l, 10, 10, 20, 20, Red);
             lists.Quad(l, 0, 0, Side, Side, Shade);
         },
         [&](DrawList& l) {
             lists.Quad(l, 11, 10, 21, 20, Red);
             lists.Quad(l, 0, 0, Side, Side, Shade);
         },
         true,
         {9, 9, 13, 12},
         false},
        {"a clipped batch changes within its clip only",
         [&](DrawList& l) { lists.Quad(l, 0, 0, Side, Side, Red, false, &clip); },
         [&](DrawList& l) { lists.Quad(l, 0, 0, Side, Side, Grey, false, &clip); }, true, clip, true},
        {"most of the screen recoloured",
         [&](DrawList& l) { lists.Quad(l, 0, 0, Side, 90, Grey); },
         [&](DrawList& l) { lists.Quad(l, 0, 0, Side, 90, Red); },
         false,
         {},
         false},
        {"a vertex that is not a number",
         [&](DrawList& l) { lists.Quad(l, 10, 10, 20, 20, Red); },
         [&](DrawList& l) { lists.Quad(l, 10, 10, NAN, 20, Red); },
         false,
         {},
         false},
    };
    for (const Case& c : cases) {
        DrawDamage damage;
        const DrawList before = lists.Make(c.before);
        const DrawList after = lists.Make(c.after);
        // Measures "before", which the next call needs as its starting point.
        EXPECT_FALSE(damage.Compare(DrawList{}, before)) << c.what;
        const bool partial = damage.Compare(before, after);
        EXPECT_EQ(partial, c.partial) << c.what;
        if (partial && c.partial) {
            EXPECT_EQ(Text(damage.Region()), Text(c.region)) << c.what;
            EXPECT_EQ(damage.Covered(), c.covered) << c.what;
        }
    }
}

// The cover is the last opaque rectangle holding the whole region, and only a rectangle the
// renderer fills without blending counts.
TEST(DrawDamage, DrawingStartsAtTheLastOpaqueCover)
{
    const Lists lists;
    const auto scene = [&](float x, bool texturedPanel) {
        return [&lists, x, texturedPanel](DrawList& l) {
            lists.Quad(l, 0, 0, Side, Side, Grey);
            // The shade's two positions give a region of x 9 to 31 and y 69 to 81, which lies
            // inside this panel from y 60 down.
            lists.Quad(l, 0, 60, Side, Side, Red, texturedPanel);
            lists.Quad(l, x, 70, x + 10, 80, Shade);
        };
    };
    DrawDamage damage;
    const DrawList before = lists.Make(scene(10, false));
    const DrawList after = lists.Make(scene(20, false));
    ASSERT_FALSE(damage.Compare(DrawList{}, before));
    ASSERT_TRUE(damage.Compare(before, after));
    EXPECT_TRUE(damage.Covered());
    // Both the ground and the panel hold the region; the later one, batch 1, wins because it hides
    // the ground there.
    EXPECT_EQ(damage.FirstShown(), 1u);

    const DrawList pictured = lists.Make(scene(10, true));
    const DrawList picturedAfter = lists.Make(scene(20, true));
    // The last list measured was the untextured scene, so the comparison has to start afresh.
    damage.Forget();
    ASSERT_FALSE(damage.Compare(DrawList{}, pictured));
    ASSERT_TRUE(damage.Compare(pictured, picturedAfter));
    EXPECT_TRUE(damage.Covered());
    // A textured panel does not count as a cover, even in an opaque colour, so drawing starts at
    // the ground, batch 0.
    EXPECT_EQ(damage.FirstShown(), 0u);
}

} // namespace
} // namespace Platform
