/*
 * Draws small scenes into off-screen software renderers and demands byte-for-byte equality with
 * the same picture produced another way: by SDL's own calls, by a different split into triangles,
 * by a blended stretch or by a whole redraw. Scenes are DrawLists of four-cornered quads, drawn by
 * SdlRenderer and fetched with ReadPixels. Where SDL is the reference, its calls go through the
 * Native handle of a renderer of the same size. Both sides must start from the same clear colour,
 * clip and blending, or a mismatch says nothing about the renderer. The stretching tests also
 * check the work saved, through the damage region's width and StretchCount.
 */
#include "platform/render/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstddef>

#include <optional>
#include <vector>

#include "platform/render/DrawDamage.h"
#include "platform/render/DrawList.h"
#include "platform/render/ImageScaler.h"
#include "platform/render/Texture2D.h"

namespace Platform {
namespace {

// Two opposite corners in target pixels. They may lie between pixels or outside the target, and
// the colour's alpha decides whether the fill has to blend.
struct Quad {
    float x0, y0, x1, y1;
    Color32 color;
};

// Rectangles in the builder's (a b d)(b c d) form, or split the other way, which SDL draws
// as plain geometry.
DrawList Rectangles(const std::vector<Quad>& quads, bool builderForm)
{
    DrawList list;
    // The same 16 x 12 as the renderers made in Draw and DrawThroughSdl, so list coordinates are
    // surface pixels.
    list.SetTargetSize(16, 12);
    for (const Quad& q : quads) {
        // Indices count through the whole list, not per quad: DrawThroughSdl hands all vertices
        // and indices to SDL in one call. Without this offset a second quad, whose corners are
        // vertices 4 to 7, would draw the first one again.
        const std::uint32_t first = list.Begin(nullptr, 0, 0, nullptr, false);
        list.AddVertex({q.x0, q.y1, q.color});
        list.AddVertex({q.x0, q.y0, q.color});
        list.AddVertex({q.x1, q.y0, q.color});
        list.AddVertex({q.x1, q.y1, q.color});
        // Both orders cover the same four corners. The builder's form cuts along the diagonal from
        // corner 1 to corner 3, the other along the one from 0 to 2.
        const std::vector<std::uint32_t> order =
            builderForm ? std::vector<std::uint32_t>{0, 1, 3, 1, 2, 3} : std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0};
        for (std::uint32_t i : order)
            list.AddIndex(first + i);
    }
    return list;
}

std::vector<std::uint8_t> Draw(const DrawList& list)
{
    // A new renderer for each call, so nothing kept from an earlier list can influence the pixels.
    // The clear colour has to stay equal to the one in DrawThroughSdl.
    auto renderer = SdlRenderer::Software(16, 12);
    renderer->Draw(list, Color32{10, 20, 30, 255});
    int w = 0, h = 0;
    return renderer->ReadPixels(w, h);
}

TEST(SdlRendererRectangles, OpaqueFillsMatchTheGeometryTheyStandFor)
{
    // All corners lie on whole pixels here. The band in the second case runs from x -4 to 20, four
    // pixels past either side of the 16 pixel target, so cutting at the edges is compared too.
    const std::vector<std::vector<Quad>> cases{
        {{2, 3, 9, 8, {200, 40, 40, 255}}},
        {{0, 0, 16, 12, {255, 255, 255, 255}}, {-4, 5, 20, 7, {0, 128, 0, 255}}},
        {{1, 1, 6, 6, {200, 40, 40, 255}}, {3, 3, 12, 10, {40, 40, 200, 128}}}, // translucent still blends
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto fast = Draw(Rectangles(cases[i], true));
        const auto geometry = Draw(Rectangles(cases[i], false));
        EXPECT_EQ(fast, geometry) << "case " << i;
    }
}

// SDL's own drawing of the list's triangles, blended, as the renderer drew every batch before it
// took rectangles apart itself.
std::vector<std::uint8_t> DrawThroughSdl(const DrawList& list)
{
    auto renderer = SdlRenderer::Software(16, 12);
    // SDL draws straight into the renderer's own target, which lets ReadPixels fetch the result in
    // the same format as in Draw.
    SDL_Renderer* native = renderer->Native();
    SDL_SetRenderDrawColor(native, 10, 20, 30, 255);
    SDL_RenderClear(native);
    const auto& vertices = list.Vertices();
    const auto* base = reinterpret_cast<const std::uint8_t*>(vertices.data());
    // SDL steps through the vertex array by the stride and reads two floats at each position, so y
    // must directly follow x in DrawVertex. There is no texture, hence no texture coordinates. The
    // last argument is the width of one index, which has to match the list's index type.
    SDL_RenderGeometryRaw(native, nullptr, reinterpret_cast<const float*>(base + offsetof(DrawVertex, x)),
                          sizeof(DrawVertex), reinterpret_cast<const SDL_Color*>(base + offsetof(DrawVertex, color)),
                          sizeof(DrawVertex), nullptr, 0, static_cast<int>(vertices.size()), list.Indices().data(),
                          static_cast<int>(list.Indices().size()), sizeof(int));
    int w = 0, h = 0;
    return renderer->ReadPixels(w, h);
}

// Scrolling leaves rectangles between pixels; they are filled as SDL's own rectangle path fills
// them, over the screen's edges too.
TEST(SdlRendererRectangles, OpaqueFillsBetweenPixelsMatchSdlsOwnDrawing)
{
    // The fourth case holds a rectangle with no width at all, from 11.6 to 11.6, and one half a
    // pixel high, from 5.2 to 5.7. The last case adds alpha 100, which must mix, and alpha 0,
    // which must change nothing although it covers the whole target.
    const std::vector<std::vector<Quad>> cases{
        {{2.5f, 3.25f, 9.75f, 8.5f, {200, 40, 40, 255}}},
        {{7.9f, 0.5f, 15.1f, 6.49f, {9, 9, 9, 255}}, {2.2f, 1.7f, 4.1f, 5.2f, {0, 90, 0, 255}}},
        {{-3.6f, -1.2f, 4.4f, 13.7f, {0, 90, 0, 255}}, {10.7f, -3.2f, 19.4f, 5.9f, {90, 0, 0, 255}}},
        // Thinner than a pixel: as SDL draws such triangles.
        {{3, 2, 9, 9, {200, 40, 40, 255}}, {11.6f, 0, 11.6f, 12, {9, 9, 9, 255}}, {4, 5.2f, 12, 5.7f, {0, 90, 0, 255}}},
        // Translucent ones still blend; invisible ones leave what is under them.
        {{1.5f, 1, 12, 9.5f, {200, 40, 40, 255}}, {3, 2.5f, 9, 11, {40, 40, 200, 100}}, {0, 0, 16, 12, {9, 9, 9, 0}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // One list feeds both sides, so the vertices are identical and only the way of drawing
        // them differs.
        const DrawList list = Rectangles(cases[i], true);
        EXPECT_EQ(Draw(list), DrawThroughSdl(list)) << "case " << i;
    }
}

// The position may fall between pixels, but the size is whole because it also becomes the size of
// a scaled texture.
struct Placement {
    float x, y;
    int width, height;
};

// A picture of width x height, rows top first, opaque unless alpha says otherwise.
std::vector<std::uint8_t> Picture(int width, int height, std::uint8_t alpha = 255)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    // i is a byte offset, so pixel 1 has i = 4 and gets 148, 44, 212, and pixel 2 gets 45, 88,
    // 185. Neighbours in a row differ in all three colour channels, which makes a sample taken one
    // pixel off show up in the comparison.
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = static_cast<std::uint8_t>(i * 37 % 251);
        rgba[i + 1] = static_cast<std::uint8_t>(i * 11 % 241);
        rgba[i + 2] = static_cast<std::uint8_t>(i * 53 % 239);
        rgba[i + 3] = alpha;
    }
    return rgba;
}

std::shared_ptr<Texture2D> TextureOf(const std::vector<std::uint8_t>& topFirst, int width, int height, bool opaque)
{
    auto texture = Texture2D::Create(width, height);
    const auto pixels = texture->MutablePixels();
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Textures store the bottom row first, so the rows are turned over: with a height of 5, row 0
    // of the picture goes to row 4 of the texture.
    for (int y = 0; y < height; ++y)
        std::copy_n(topFirst.data() + static_cast<std::size_t>(y) * row, row,
                    pixels.data() + static_cast<std::size_t>(height - 1 - y) * row);
    texture->SetOpaque(opaque);
    return texture;
}

// The whole texture over the rectangle, in the builder's form, over a grey background.
std::vector<std::uint8_t> DrawPicture(const Texture& texture, float x, float y, float width, float height,
                                      std::uint8_t alpha = 255)
{
    DrawList list;
    list.SetTargetSize(40, 30);
    const std::uint32_t first = list.Begin(&texture, texture.Id(), texture.ContentVersion(), nullptr, false);
    const Color32 c{255, 255, 255, alpha};
    // v is 0 at the smaller y and 1 at the larger, which puts the picture's top row at the top of
    // the screen even though the texture stores that row last.
    list.AddVertex({x, y + height, c, 0.0f, 1.0f});
    list.AddVertex({x, y, c, 0.0f, 0.0f});
    list.AddVertex({x + width, y, c, 1.0f, 0.0f});
    list.AddVertex({x + width, y + height, c, 1.0f, 1.0f});
    for (std::uint32_t i : {0u, 1u, 3u, 1u, 2u, 3u})
        list.AddIndex(first + i);
    auto renderer = SdlRenderer::Software(40, 30);
    renderer->Draw(list, Color32{90, 90, 90, 255});
    int w = 0, h = 0;
    return renderer->ReadPixels(w, h);
}

// What slices rely on: scaled once to the size they are shown at and copied without blending, they
// show the same pixels as the picture stretched and blended on every frame.
TEST(SdlRendererPictures, APictureScaledAheadAndCopiedShowsThePixelsOfItsStretchedDraw)
{
    constexpr int width = 7;
    constexpr int height = 9;
    std::vector<std::uint8_t> picture = Picture(width, height);
    // Flagged as not opaque although each alpha is 255, so that this texture takes the blended
    // route and can serve as the reference.
    const auto original = TextureOf(picture, width, height, false);
    const std::vector<Placement> cases{
        {3, 2, 25, 20}, // inside the screen, larger
        {-5, -7, 30, 45}, // over the screen's edges
        {4, 5, 5, 6}, // smaller
        {10, 3.5f, 14, 18}, // half a pixel down
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        PixelBuffer scaled = ImageScaler::ScaleLinear(picture, width, height, c.width, c.height);
        // An assertion that ends the test, because the copy below writes as many bytes as the
        // scaler returned into a buffer of exactly this size, 2000 bytes for 25 x 20.
        ASSERT_EQ(scaled.size(), static_cast<std::size_t>(c.width) * c.height * 4);
        auto texture = Texture2D::Create(c.width, c.height);
        // The rows go in without the turn TextureOf makes, so the comparison holds only if the
        // scaler, given rows top first, returns them bottom first.
        std::copy(scaled.begin(), scaled.end(), texture->MutablePixels().begin());
        texture->SetOpaque(true);
        const auto stretched =
            DrawPicture(*original, c.x, c.y, static_cast<float>(c.width), static_cast<float>(c.height));
        // Layout arithmetic leaves float noise in the size; the copy still takes the texture's.
        const float noise = 1.0f / 256.0f;
        // A width of 25 arrives as 24.99609375. If it were cut down to 24, or drawn as a slight
        // stretch, the pixels would no longer match.
        EXPECT_EQ(DrawPicture(*texture, c.x, c.y, static_cast<float>(c.width) - noise, static_cast<float>(c.height)),
                  stretched);
    }
}

TEST(SdlRendererPictures, OnlyOpaquePicturesInOpaqueColoursSkipBlending)
{
    struct Case {
        const char* name;
        std::uint8_t pictureAlpha;
        std::uint8_t vertexAlpha;
    };
    // In the faded case the picture is flagged opaque but the vertex alpha is 100, so the grey
    // background must show through. Skipping the blend on the texture's flag alone would fail
    // here.
    for (const Case c : {Case{"opaque", 255, 255}, Case{"faded", 255, 100}, Case{"translucent", 120, 255}}) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> picture = Picture(6, 5, c.pictureAlpha);
        const auto blended = TextureOf(picture, 6, 5, false);
        const auto flagged = TextureOf(picture, 6, 5, c.pictureAlpha == 255);
        // At 6 the 6 x 5 picture keeps its width and is stretched only in height; at 13 it is
        // stretched both ways.
        for (const float size : {6.0f, 13.0f})
            EXPECT_EQ(DrawPicture(*flagged, 2, 3, size, size, c.vertexAlpha),
                      DrawPicture(*blended, 2, 3, size, size, c.vertexAlpha));
    }
}

// A picture stretched over the whole target under a small moving quad: the frame drawn again only
// where the quad was and is gives the bytes of a whole new frame, and the region stays small
// where SDL's scaled copy can be cut without moving its samples.
TEST(SdlRendererPictures, AStretchedPictureCutByThePartialDrawKeepsItsPixels)
{
    constexpr int Width = 40;
    constexpr int Height = 30;
    // point is handed to the list's Begin and selects nearest instead of linear sampling. tint is
    // the colour of the picture's vertices, whose alpha fades the picture.
    struct Case {
        const char* name;
        bool point;
        std::uint8_t pictureAlpha;
        Color32 tint;
        float x; // the picture's left edge
        bool small; // only the quad's pixels are drawn again
    };
    const std::vector<Case> cases{
        {"opaque, linear", false, 255, {255, 255, 255, 255}, 0, true},
        {"opaque, nearest", true, 255, {255, 255, 255, 255}, 0, true},
        {"faded", false, 255, {255, 255, 255, 100}, 0, true},
        {"translucent, tinted, nearest", true, 120, {200, 180, 255, 255}, 0, true},
        {"translucent, faded, nearest", true, 120, {255, 255, 255, 90}, 0, true},
        {"translucent, linear", false, 120, {255, 255, 255, 255}, 0, true},
        {"translucent in plain white, nearest", true, 120, {255, 255, 255, 255}, 0, false},
        {"between pixels", false, 255, {255, 255, 255, 255}, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto picture = TextureOf(Picture(7, 9, c.pictureAlpha), 7, 9, c.pictureAlpha == 255);
        // Builds one whole frame, the picture first and the quad above it. Only quadX differs
        // between calls, so the quad's movement is the only change between two frames.
        const auto frame = [&](float quadX) {
            DrawList list;
            list.SetTargetSize(Width, Height);
            const std::uint32_t first =
                list.Begin(picture.get(), picture->Id(), picture->ContentVersion(), nullptr, c.point);
            // The right edge stays at 40 whatever c.x is, so the 0.5 case is 39.5 pixels wide and
            // its samples fall differently.
            list.AddVertex({c.x, Height, c.tint, 0.0f, 1.0f});
            list.AddVertex({c.x, 0, c.tint, 0.0f, 0.0f});
            list.AddVertex({Width, 0, c.tint, 1.0f, 0.0f});
            list.AddVertex({Width, Height, c.tint, 1.0f, 1.0f});
            for (std::uint32_t i : {0u, 1u, 3u, 1u, 2u, 3u})
                list.AddIndex(first + i);
            list.EndBatch();
            const std::uint32_t quad = list.Begin(nullptr, 0, 0, nullptr, false);
            // Translucent, so the picture below stays visible. Where the quad is drawn again, the
            // background and picture must be restored first, otherwise it would blend over its own
            // earlier pixels.
            const Color32 green{30, 200, 60, 160};
            list.AddVertex({quadX, 14, green, 0, 0});
            list.AddVertex({quadX, 10, green, 0, 0});
            list.AddVertex({quadX + 5, 10, green, 0, 0});
            list.AddVertex({quadX + 5, 14, green, 0, 0});
            for (std::uint32_t i : {0u, 1u, 3u, 1u, 2u, 3u})
                list.AddIndex(quad + i);
            list.EndBatch();
            return list;
        };
        const Color32 clear{90, 90, 90, 255};
        const DrawList before = frame(5.0f);
        const DrawList after = frame(17.0f);
        auto kept = SdlRenderer::Software(Width, Height);
        DrawDamage damage;
        // The first frame is compared with an empty list and then drawn whole, so the answer is
        // not needed. DrawRegion relies on that draw: everything outside the region must still
        // hold the pixels of the frame before.
        damage.Compare(DrawList{}, before);
        kept->Draw(before, clear);
        const bool partial = damage.Compare(before, after);
        if (partial)
            kept->DrawRegion(after, clear, damage);
        else
            kept->Draw(after, clear);
        auto fresh = SdlRenderer::Software(Width, Height);
        fresh->Draw(after, clear);
        int w = 0, h = 0;
        EXPECT_EQ(kept->ReadPixels(w, h), fresh->ReadPixels(w, h));
        // The quad covers x 5 to 10 before and 17 to 22 after, so a rectangle holding both is 17
        // wide, below the limit of 20. A wider region, or no partial draw at all, counts as not
        // small.
        const bool small = partial && damage.Region().width < Width / 2;
        EXPECT_EQ(small, c.small);
    }
}

// A picture fading in over the whole screen, or moving at one size, is stretched once and copied
// in every later whole frame, with the pixels of SDL's own stretched, blended copy of each frame,
// also through a clip that holds it; a picture whose size changes every frame, or that its clip
// cuts, is left to SDL.
TEST(SdlRendererPictures, AStretchedPictureHoldingItsSizeIsStretchedOnceInWholeDraws)
{
    constexpr int Width = 40;
    constexpr int Height = 30;
    // Every frame fills the target's height, so only the left edge, the width and the fade can
    // change from one to the next.
    struct Frame {
        float x;
        float width;
        std::uint8_t alpha;
    };
    struct Case {
        const char* name;
        bool point;
        // 0: an alpha of its own in every pixel.
        std::uint8_t pictureAlpha;
        Color32 tint;
        std::vector<Frame> frames;
        // The StretchCount expected after all frames: 1 when the first stretch is reused, 0 when
        // SDL does the scaling.
        std::uint64_t stretches;
        std::optional<DrawClip> clip;
    };
    // The fade jumps down as well as up and ends at 255, where an opaque picture stops needing a
    // blend. The moving picture is 33 wide and stops at x 7, so it just reaches the right edge at
    // 40 and is not cut off. The growing one has a new width in each frame, which leaves nothing
    // to reuse.
    const std::vector<Frame> fading{{0, Width, 40}, {0, Width, 130}, {0, Width, 201}, {0, Width, 7}, {0, Width, 255}};
    const std::vector<Frame> moving{{0, 33, 255}, {3, 33, 255}, {7, 33, 255}};
    const std::vector<Frame> growing{{0, 30, 255}, {0, 31, 255}, {0, 32, 255}};
    const std::vector<Case> cases{
        {"opaque, linear, fading", false, 255, {255, 255, 255, 255}, fading, 1, std::nullopt},
        {"opaque, nearest, moving", true, 255, {255, 255, 255, 255}, moving, 1, std::nullopt},
        {"translucent, linear, fading", false, 120, {255, 255, 255, 255}, fading, 1, std::nullopt},
        {"translucent, tinted, nearest, fading", true, 120, {200, 180, 255, 255}, fading, 1, std::nullopt},
        {"opaque, linear, growing", false, 255, {255, 255, 255, 255}, growing, 0, std::nullopt},
        {"alpha per pixel, tinted, linear, fading", false, 0, {230, 140, 255, 255}, fading, 1, std::nullopt},
        {"alpha per pixel, linear, moving", false, 0, {255, 255, 255, 255}, moving, 1, std::nullopt},
        {"opaque, linear, fading, inside its clip",
         false,
         255,
         {255, 255, 255, 255},
         fading,
         1,
         DrawClip{0, 0, Width, Height}},
        {"alpha per pixel, tinted, linear, fading, cut by its clip",
         false,
         0,
         {230, 140, 255, 255},
         fading,
         0,
         DrawClip{5, 2, 31, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> rgba = Picture(7, 9, c.pictureAlpha);
        // Overwrites each alpha: offsets 3, 7 and 11 give 87, 203 and 63. The step of 116 repeats
        // only after 64 pixels, so all 63 pixels get different values.
        if (c.pictureAlpha == 0)
            for (std::size_t i = 3; i < rgba.size(); i += 4)
                rgba[i] = static_cast<std::uint8_t>(i * 29 % 256);
        const auto picture = TextureOf(rgba, 7, 9, c.pictureAlpha == 255);
        // One renderer lives through all frames of a case. A new one for each frame could not
        // reuse a stretch, and its count would start again.
        auto renderer = SdlRenderer::Software(Width, Height);
        // SDL's own copy of the same quad, from a texture of the picture's rows.
        auto reference = SdlRenderer::Software(Width, Height);
        SDL_Renderer* native = reference->Native();
        SDL_Texture* texture = SDL_CreateTexture(native, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 7, 9);
        ASSERT_NE(texture, nullptr);
        // The rows go in top first, as SDL expects them, without the turn TextureOf makes. A row
        // is 7 pixels of 4 bytes, and RGBA32 means that byte order on any machine.
        SDL_UpdateTexture(texture, nullptr, rgba.data(), 7 * 4);
        SDL_SetTextureScaleMode(texture, c.point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        for (const Frame& f : c.frames) {
            // The frame's alpha replaces the one in the case's tint, which therefore has no
            // effect.
            const Color32 tint{c.tint.r, c.tint.g, c.tint.b, f.alpha};
            DrawList list;
            list.SetTargetSize(Width, Height);
            const std::uint32_t first = list.Begin(picture.get(), picture->Id(), picture->ContentVersion(),
                                                   c.clip ? &*c.clip : nullptr, c.point);
            list.AddVertex({f.x, Height, tint, 0.0f, 1.0f});
            list.AddVertex({f.x, 0, tint, 0.0f, 0.0f});
            list.AddVertex({f.x + f.width, 0, tint, 1.0f, 0.0f});
            list.AddVertex({f.x + f.width, Height, tint, 1.0f, 1.0f});
            for (std::uint32_t i : {0u, 1u, 3u, 1u, 2u, 3u})
                list.AddIndex(first + i);
            list.EndBatch();
            renderer->Draw(list, Color32{90, 90, 90, 255});

            SDL_SetRenderDrawColor(native, 90, 90, 90, 255);
            // From the second frame on, the previous frame's clip is still set here. SDL clears
            // the whole target regardless of it, so the order does no harm.
            SDL_RenderClear(native);
            const SDL_Rect sdlClip =
                c.clip ? SDL_Rect{c.clip->x, c.clip->y, c.clip->width, c.clip->height} : SDL_Rect{};
            SDL_RenderSetClipRect(native, c.clip ? &sdlClip : nullptr);
            // Copying without a blend is right only if neither the picture nor the vertices let
            // anything through. Pictures with an alpha per pixel carry 0 here and so are blended
            // even at full strength.
            const bool opaque = c.pictureAlpha == 255 && f.alpha == 255;
            SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            const auto& vertices = list.Vertices();
            const auto* base = reinterpret_cast<const std::uint8_t*>(vertices.data());
            // As in DrawThroughSdl, with texture coordinates added; v must directly follow u in
            // DrawVertex.
            SDL_RenderGeometryRaw(native, texture, reinterpret_cast<const float*>(base + offsetof(DrawVertex, x)),
                                  sizeof(DrawVertex),
                                  reinterpret_cast<const SDL_Color*>(base + offsetof(DrawVertex, color)),
                                  sizeof(DrawVertex), reinterpret_cast<const float*>(base + offsetof(DrawVertex, u)),
                                  sizeof(DrawVertex), static_cast<int>(vertices.size()), list.Indices().data(),
                                  static_cast<int>(list.Indices().size()), sizeof(int));
            int w = 0, h = 0;
            EXPECT_EQ(renderer->ReadPixels(w, h), reference->ReadPixels(w, h)) << "at " << f.x << ", " << f.width;
        }
        // Must happen while the reference renderer is alive, since SDL frees a renderer's textures
        // along with it.
        SDL_DestroyTexture(texture);
        EXPECT_EQ(renderer->StretchCount(), c.stretches);
    }
}

// Translucent fills over a picture give SDL's own blended fill, pixel for pixel: between pixels,
// over the edges, within a clip, in several strengths.
TEST(SdlRendererRectangles, TranslucentFillsMatchSdlsOwnBlendedFill)
{
    constexpr int Width = 40;
    constexpr int Height = 30;
    struct Case {
        const char* name;
        SDL_FRect rect;
        Color32 color;
        bool clipped;
    };
    // Alphas 1 and 254 are the two ends of what still counts as translucent, where rounding
    // differences would show. The rectangle over the edges spans x -6.5 to 53.5 and y -3 to 6.5.
    const std::vector<Case> cases{
        {"whole screen, faint", {0, 0, Width, Height}, {30, 200, 60, 1}, false},
        {"whole screen, half", {0, 0, Width, Height}, {255, 255, 255, 128}, false},
        {"dark, strong", {3, 4, 20, 11}, {0, 0, 0, 254}, false},
        {"between pixels", {2.5f, 3.75f, 10.6f, 7.3f}, {200, 40, 90, 77}, false},
        {"over the edges", {-6.5f, -3, 60, 9.5f}, {10, 120, 250, 200}, false},
        {"clipped", {0, 0, Width, Height}, {90, 30, 220, 150}, true},
    };
    // Exactly as large as the target, so the background is copied pixel for pixel on both sides
    // and a difference can come only from the fill.
    const std::vector<std::uint8_t> rgba = Picture(Width, Height, 255);
    const auto picture = TextureOf(rgba, Width, Height, true);
    const DrawClip clip{5, 6, 17, 9};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        list.SetTargetSize(Width, Height);
        const Color32 white{255, 255, 255, 255};
        std::uint32_t first = list.Begin(picture.get(), picture->Id(), picture->ContentVersion(), nullptr, false);
        list.AddVertex({0, Height, white, 0.0f, 1.0f});
        list.AddVertex({0, 0, white, 0.0f, 0.0f});
        list.AddVertex({Width, 0, white, 1.0f, 0.0f});
        list.AddVertex({Width, Height, white, 1.0f, 1.0f});
        for (std::uint32_t i : {0u, 1u, 3u, 1u, 2u, 3u})
            list.AddIndex(first + i);
        list.EndBatch();
        // Only the fill gets the clip; the picture's batch above has none and covers the whole
        // target.
        first = list.Begin(nullptr, 0, 0, c.clipped ? &clip : nullptr, false);
        const SDL_FRect& r = c.rect;
        list.AddVertex({r.x, r.y + r.h, c.color});
        list.AddVertex({r.x, r.y, c.color});
        list.AddVertex({r.x + r.w, r.y, c.color});
        list.AddVertex({r.x + r.w, r.y + r.h, c.color});
        for (std::uint32_t i : {0u, 1u, 3u, 1u, 2u, 3u})
            list.AddIndex(first + i);
        list.EndBatch();
        auto renderer = SdlRenderer::Software(Width, Height);
        renderer->Draw(list, Color32{90, 90, 90, 255});

        // SDL's own: the picture copied, then its blended rectangle fill.
        auto reference = SdlRenderer::Software(Width, Height);
        SDL_Renderer* native = reference->Native();
        SDL_Texture* texture =
            SDL_CreateTexture(native, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, Width, Height);
        ASSERT_NE(texture, nullptr);
        SDL_UpdateTexture(texture, nullptr, rgba.data(), Width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(native, texture, nullptr, nullptr);
        const SDL_Rect sdlClip{clip.x, clip.y, clip.width, clip.height};
        // Set after the picture is copied, because the clip would otherwise cut the background
        // too.
        SDL_RenderSetClipRect(native, c.clipped ? &sdlClip : nullptr);
        // Without this mode SDL would write the colour as it stands and ignore its alpha.
        SDL_SetRenderDrawBlendMode(native, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(native, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRectF(native, &c.rect);
        SDL_DestroyTexture(texture);
        int w = 0, h = 0;
        EXPECT_EQ(renderer->ReadPixels(w, h), reference->ReadPixels(w, h));
    }
}

} // namespace
} // namespace Platform
