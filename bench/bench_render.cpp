// Frame cost of a phone-sized screen in the software renderer: 60 images (a third nine-sliced),
// 40 text-sized quads from a glyph atlas and 2 clipped viewports, against one full-screen
// SDL_RenderCopy of a texture of the same size; and the cost of a frame where nothing changed.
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

constexpr int W = 1080;
constexpr int H = 1920;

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

std::shared_ptr<Texture2D> Pattern(int size, std::uint8_t seed)
{
    auto texture = Texture2D::Create(size, size);
    auto pixels = texture->MutablePixels();
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>((i * 7 + seed) & 0xFF) | ((i % 4) == 3 ? 0xFF : 0);
    return texture;
}

struct PhoneScreen {
    PhoneScreen() : scene(loop)
    {
        Screen::SetSize(W, H);
        Node& root = scene.CreateNode("Canvas");
        root.AddComponent<Canvas>();
        const std::shared_ptr<Texture2D> covers[] = {Pattern(256, 1), Pattern(256, 2), Pattern(256, 3)};
        auto frame = Pattern(48, 9);
        auto sliced = Sprite::Create(frame, Rect(0, 0, 48, 48), {0.5f, 0.5f}, 100.0f, SpriteBorder{12, 12, 12, 12});
        Node* viewports[2] = {&root.CreateChild("ListA"), &root.CreateChild("ListB")};
        Place(*viewports[0], 0, 200, W, 800).GetNode().AddComponent<RectMask2D>();
        Place(*viewports[1], 0, 1000, W, 800).GetNode().AddComponent<RectMask2D>();
        for (int i = 0; i < 60; ++i) {
            Node& parent = *viewports[i % 2];
            Node& node = parent.CreateChild("Image");
            Place(node, static_cast<float>((i % 4) * 270), static_cast<float>((i / 8) * 110 - 50), 260, 200);
            Image& image = node.AddComponent<Image>();
            if (i % 3 == 0) {
                image.SetSprite(sliced);
                image.SetType(Image::Type::Sliced);
            } else {
                image.SetSprite(Sprite::Create(covers[i % 3], Rect(0, 0, 256, 256), {0.5f, 0.5f}));
            }
        }
        auto atlas = Pattern(512, 5);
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

    Loop loop;
    Scene scene;
};

FramePresenter::Options FollowScreen()
{
    FramePresenter::Options options;
    options.followScreen = true;
    return options;
}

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
    if (presenter.DrawnFrames() != 1)
        state.SkipWithError("an unchanged frame was drawn");
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

// The reference: one full-screen copy of a screen-sized texture in the same renderer.
void BM_FullScreenRenderCopy(benchmark::State& state)
{
    auto renderer = SdlRenderer::Software(W, H);
    SDL_Renderer* r = renderer->Native();
    SDL_Texture* texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, W, H);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(W) * H * 4, 0x80);
    SDL_UpdateTexture(texture, nullptr, data.data(), W * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_RenderCopy(r, texture, nullptr, nullptr);
        SDL_RenderFlush(r);
    }
    SDL_DestroyTexture(texture);
}
BENCHMARK(BM_FullScreenRenderCopy)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
