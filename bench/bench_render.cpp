// Frame cost of a phone-sized screen in the software renderer: 60 images (a third nine-sliced),
// 40 text-sized quads from a glyph atlas and 2 clipped viewports, against one full-screen
// SDL_RenderCopy of a texture of the same size; the cost of a frame where nothing changed; and
// of a frame of full-screen layers fading in (a screen opening over a blurred backdrop: a fill,
// the small blurred picture stretched over the screen, a dimming fill and a cover, all
// translucent), drawn whole every frame.
#include "platform/render/SdlRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/window/FramePresenter.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace Platform;

// The screen, the software renderer and the reference texture share this size, so the frame
// figures and the single copy cover the same 1080 * 1920 = 2,073,600 pixels.
constexpr int W = 1080;
constexpr int H = 1920;

// Puts both anchors and the pivot at (0, 0), so that position and size delta act as a plain x, y,
// width and height measured from the parent's corner. With the anchors apart, the size delta would
// be added to the parent's extent instead. Returns the transform so that callers can go on to its
// node.
RectTransform& Place(Node& node, float x, float y, float w, float h)
{
    RectTransform& rt = node.Transform();
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition({x, y});
    rt.SetSizeDelta({w, h});
    return rt;
}

// Fills a square texture with a repeating byte ramp, shifted by seed so that textures differ. Each
// fourth byte, the alpha, is ORed up to 255: seed 1 starts 1, 8, 15, 255.
std::shared_ptr<Texture2D> Pattern(int size, std::uint8_t seed)
{
    auto texture = Texture2D::Create(size, size);
    auto pixels = texture->MutablePixels();
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>((i * 7 + seed) & 0xFF) | ((i % 4) == 3 ? 0xFF : 0);
    return texture;
}

// Builds the static screen that the full and unchanged frame benchmarks draw. The screen size is
// global state, set first in the constructor and reset in the destructor, so two of these must not
// be alive at once.
struct PhoneScreen {
    PhoneScreen() : scene(loop)
    {
        Screen::SetSize(W, H);
        Node& root = scene.CreateNode("Canvas");
        root.AddComponent<Canvas>();
        const std::shared_ptr<Texture2D> covers[] = {Pattern(256, 1), Pattern(256, 2), Pattern(256, 3)};
        auto frame = Pattern(48, 9);
        auto sliced = Sprite::Create(frame, Rect(0, 0, 48, 48), {0.5f, 0.5f}, 100.0f, SpriteBorder{12, 12, 12, 12});
        // Two bands of 800 units stacked without a gap, from 200 to 1000 and from 1000 to 1800,
        // each clipping its own children.
        Node* viewports[2] = {&root.CreateChild("ListA"), &root.CreateChild("ListB")};
        Place(*viewports[0], 0, 200, W, 800).GetNode().AddComponent<RectMask2D>();
        Place(*viewports[1], 0, 1000, W, 800).GetNode().AddComponent<RectMask2D>();
        // Even images go to the first list and odd ones to the second. Rows start at -50 and step
        // by 110, so the last, i / 8 = 7, starts at 720 and ends at 920: the first and last rows
        // cross the 800-unit viewport and are cut. Images are 200 high, so neighbouring rows
        // overlap, and i and i + 4 within a row of eight share a place, which adds overdraw.
        for (int i = 0; i < 60; ++i) {
            Node& parent = *viewports[i % 2];
            Node& node = parent.CreateChild("Image");
            Place(node, static_cast<float>((i % 4) * 270), static_cast<float>((i / 8) * 110 - 50), 260, 200);
            Image& image = node.AddComponent<Image>();
            // Twenty of the sixty images take the bordered sprite, whose 12-pixel borders leave a
            // 24 x 24 centre in the 48-pixel texture.
            if (i % 3 == 0) {
                image.SetSprite(sliced);
                image.SetType(Image::Type::Sliced);
            } else {
                image.SetSprite(Sprite::Create(covers[i % 3], Rect(0, 0, 256, 256), {0.5f, 0.5f}));
            }
        }
        auto atlas = Pattern(512, 5);
        // All the quads share one atlas but read different cells. For i = 23 the quad is at (320,
        // 120) and its UV origin is (0.3, 0.2). The last row ends at 160 + 30 = 190, just short of
        // the first viewport at 200.
        for (int i = 0; i < 40; ++i) {
            Node& node = root.CreateChild("Glyphs");
            Place(node, static_cast<float>(20 + (i % 10) * 100), static_cast<float>(40 + (i / 10) * 40), 90, 30);
            auto& raw = node.AddComponent<RawImage>();
            raw.SetTexture(atlas);
            raw.SetUvRect(Rect(0.1f * (i % 10), 0.1f * (i / 10), 0.1f, 0.05f));
        }
        loop.RunFrames(1);
    }
    ~PhoneScreen() { Screen::Reset(); }

    // The scene is built from the loop, so the loop must be declared first; it is then also
    // destroyed last.
    Loop loop;
    Scene scene;
};

FramePresenter::Options FollowScreen()
{
    FramePresenter::Options options;
    options.followScreen = true;
    return options;
}

// Invalidate forces the redraw, since the presenter skips a screen that has not changed. The draw
// before the loop keeps first-frame work out of the timing.
void BM_FullFrame(benchmark::State& state)
{
    PhoneScreen screen;
    auto renderer = SdlRenderer::Software(W, H);
    FramePresenter presenter(*renderer, FollowScreen());
    presenter.RenderFrame();
    for (auto _ : state) {
        presenter.Invalidate();
        presenter.RenderFrame();
    }
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMicrosecond);

void BM_UnchangedFrame(benchmark::State& state)
{
    PhoneScreen screen;
    auto renderer = SdlRenderer::Software(W, H);
    FramePresenter presenter(*renderer, FollowScreen());
    presenter.RenderFrame();
    for (auto _ : state)
        presenter.RenderFrame();
    // The one permitted draw is the one before the loop; a higher count means the timing included
    // real drawing.
    if (presenter.DrawnFrames() != 1)
        state.SkipWithError("an unchanged frame was drawn");
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

// Stacks four full or partial layers whose translucency comes from their colours alone, the
// textures themselves being opaque. The layer pointers do not own the images; the scene's nodes
// do.
struct FadingLayers {
    FadingLayers() : scene(loop)
    {
        Screen::SetSize(W, H);
        Node& root = scene.CreateNode("Canvas");
        root.AddComponent<Canvas>();
        auto opaque = [](int w, int h) {
            auto texture = Texture2D::Create(w, h);
            auto pixels = texture->MutablePixels();
            for (std::size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = (i % 4) == 3 ? 0xFF : static_cast<std::uint8_t>((i * 13) & 0xFF);
            texture->Apply();
            return texture;
        };
        layers[0] = &Place(root.CreateChild("Fill"), 0, 0, W, H).GetNode().AddComponent<Image>();
        layers[1] = &Place(root.CreateChild("Backdrop"), 0, 0, W, H).GetNode().AddComponent<Image>();
        layers[1]->SetSprite(Sprite::Create(opaque(56, 85), Rect(0, 0, 56, 85), {0.5f, 0.5f}));
        layers[2] = &Place(root.CreateChild("Dim"), 0, 0, W, H).GetNode().AddComponent<Image>();
        layers[3] = &Place(root.CreateChild("Cover"), 210, 180, 660, 880).GetNode().AddComponent<Image>();
        layers[3]->SetSprite(Sprite::Create(opaque(452, 678), Rect(0, 0, 452, 678), {0.5f, 0.5f}));
        Fade(0.5f);
        loop.RunFrames(1);
    }
    ~FadingLayers() { Screen::Reset(); }
    // Moves all layers together from one alpha. The dimming layer gets 0.45 of it, so 0.5 gives
    // 0.225 there.
    void Fade(float alpha)
    {
        layers[0]->SetColor({0.07f, 0.06f, 0.11f, alpha});
        layers[1]->SetColor({1, 1, 1, alpha});
        layers[2]->SetColor({0, 0, 0, 0.45f * alpha});
        layers[3]->SetColor({1, 1, 1, alpha});
    }

    Loop loop;
    Scene scene;
    Image* layers[4] = {};
};

void BM_FadingLayersFrame(benchmark::State& state)
{
    FadingLayers screen;
    auto renderer = SdlRenderer::Software(W, H);
    FramePresenter presenter(*renderer, FollowScreen());
    presenter.RenderFrame();
    int step = 0;
    // Alpha climbs from 0.2 in steps of 0.012 to 0.788 at step 49, then returns to 0.2. It never
    // reaches 0 or 1, so blending stays in play, and consecutive values always differ.
    for (auto _ : state) {
        // A new alpha every frame, so every frame is drawn whole.
        screen.Fade(0.2f + 0.6f * static_cast<float>(step++ % 50) / 50.0f);
        // The loop frame runs after the colour change and before the draw, and its cost is part of
        // the figure.
        screen.loop.RunFrames(1);
        presenter.RenderFrame();
    }
    // One draw per iteration plus the one before the loop.
    if (presenter.DrawnFrames() != static_cast<std::uint64_t>(state.iterations()) + 1)
        state.SkipWithError("a fading frame was not drawn");
}
BENCHMARK(BM_FadingLayersFrame)->Unit(benchmark::kMicrosecond);

// The reference: one full-screen copy of a screen-sized texture in the same renderer.
void BM_FullScreenRenderCopy(benchmark::State& state)
{
    auto renderer = SdlRenderer::Software(W, H);
    SDL_Renderer* r = renderer->Native();
    SDL_Texture* texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, W, H);
    // W is widened first, so the product, 8,294,400 bytes, is computed in size_t. The value 0x80
    // also lands in alpha, which makes the copy a real blend of half-transparent pixels.
    std::vector<std::uint8_t> data(static_cast<std::size_t>(W) * H * 4, 0x80);
    SDL_UpdateTexture(texture, nullptr, data.data(), W * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_RenderCopy(r, texture, nullptr, nullptr);
        // SDL may queue render commands, so without the flush the loop could time the queuing
        // rather than the copying.
        SDL_RenderFlush(r);
    }
    SDL_DestroyTexture(texture);
}
BENCHMARK(BM_FullScreenRenderCopy)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
