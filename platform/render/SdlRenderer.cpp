/*
 * Draws batched vertex lists through an SDL_Renderer, choosing cheaper paths than general geometry
 * where a batch's shape allows. Resolve uploads textures and keeps them by id; DrawBatches then
 * tries plain fills, unscaled copies and a kept stretch before falling back to SDL geometry. On a
 * surface the renderer owns, fills and tinted blends are queued in _steps and run later over bands
 * of rows, on several threads when large. RunSurfaceSteps must therefore come before any SDL draw
 * that follows queued steps, or layers land in the wrong order.
 */
#include "platform/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/render/BandWorkers.h"
#include "platform/render/DrawDamage.h"
#include "platform/render/LinearStretch.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/runtime/EngineLog.h"

namespace Platform {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer)
{
    if (_renderer == nullptr) {
        throw std::invalid_argument("SdlRenderer needs a renderer");
    }
    Init();
}

// Takes over both handles: _owned makes the destructor free them and lets the fill and blend paths
// write to the surface's pixels directly.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : _renderer(renderer), _surface(surface), _owned(true)
{
    Init();
}

namespace {

SDL_Surface* MakeSurface(int width, int height)
{
    // A side of 0 or less becomes 1, so there is always something to draw on. The caller owns the
    // result.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        throw std::runtime_error(std::string("Unable to create a drawing surface: ") + SDL_GetError());
    }
    return surface;
}

} // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::Software(int width, int height)
{
    SDL_Surface* surface = MakeSurface(width, height);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        // No SdlRenderer exists yet to own the surface, so it is freed by hand before the throw.
        SDL_FreeSurface(surface);
        throw std::runtime_error(std::string("Unable to create the software renderer: ") + SDL_GetError());
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
}

void SdlRenderer::Init()
{
    SDL_RendererInfo info{};
    // A renderer that reports 0 leaves _maxTextureSize at its initial value. Otherwise the smaller
    // side counts for both: 8192 x 4096 gives 4096.
    if (SDL_GetRendererInfo(_renderer, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0) {
        _maxTextureSize = std::min(info.max_texture_width, info.max_texture_height);
    }
    _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    // Registered with this as the key; the destructor has to remove it, or a later texture release
    // would call into a dead object.
    Texture::AddReleaseListener(&SdlRenderer::OnTextureReleased, this);
}

SdlRenderer::~SdlRenderer()
{
    Texture::RemoveReleaseListener(&SdlRenderer::OnTextureReleased, this);
    // Textures go before their renderer, because SDL_DestroyRenderer frees the textures it still
    // has and would leave these handles dangling.
    for (auto& [id, upload] : _uploads) {
        DropStretched(upload);
        if (upload.texture != nullptr) {
            SDL_DestroyTexture(upload.texture);
        }
    }
    for (auto& [id, target] : _targets) {
        SDL_DestroyTexture(target);
    }
    DestroySpares();
    if (_owned) {
        SDL_DestroyRenderer(_renderer);
        SDL_FreeSurface(_surface);
    }
}

int SdlRenderer::OutputWidth() const
{
    // Stays 0 when SDL cannot tell the size.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return w;
}

int SdlRenderer::OutputHeight() const
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return h;
}

void SdlRenderer::ResizeSurface(int width, int height)
{
    // A borrowed renderer draws to something its owner sizes, so there is nothing to do here.
    if (!_owned) {
        return;
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (_surface->w == width && _surface->h == height) {
        return;
    }
    // Uploaded textures belong to the old renderer.
    for (auto& [id, upload] : _uploads) {
        DropStretched(upload);
        if (upload.texture != nullptr) {
            SDL_DestroyTexture(upload.texture);
        }
    }
    _uploads.clear();
    for (auto& [id, target] : _targets) {
        SDL_DestroyTexture(target);
    }
    _targets.clear();
    DestroySpares();
    // The new pair is made before the old one goes. If the renderer cannot be made, drawing
    // carries on at the old size, and Resolve uploads the dropped textures again as batches need
    // them.
    SDL_Surface* surface = MakeSurface(width, height);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        SDL_FreeSurface(surface);
        EngineLog::LogError(std::string("Unable to resize the drawing surface: ") + SDL_GetError());
        return;
    }
    SDL_DestroyRenderer(_renderer);
    SDL_FreeSurface(_surface);
    _renderer = renderer;
    _surface = surface;
    // Init is not run again, since the release listener is tied to this object and is still
    // registered. The blend mode belonged to the old renderer.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::OnTextureReleased(std::uint64_t id, void* self)
{
    auto* renderer = static_cast<SdlRenderer*>(self);
    renderer->FreeUpload(id);
    // A list built earlier may still name this texture; DrawBatches skips such batches by id
    // before it reads through their texture pointer.
    renderer->_released.insert(id);
    renderer->_releasedSinceDraw = true;
}

void SdlRenderer::DestroySpares()
{
    for (const Spare& spare : _spares) {
        SDL_DestroyTexture(spare.texture);
    }
    _spares.clear();
}

SDL_Texture* SdlRenderer::MakeTexture(int width, int height)
{
    // A spare must match in both sides exactly. Its pixels are still the former picture's, so the
    // caller has to fill the whole texture.
    for (auto it = _spares.begin(); it != _spares.end(); ++it) {
        if (it->width == width && it->height == height) {
            SDL_Texture* texture = it->texture;
            _spares.erase(it);
            // Tints stay with an SDL texture, so a reused one is set back to neutral.
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
            return texture;
        }
    }
    return SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
}

void SdlRenderer::FreeUpload(std::uint64_t id)
{
    if (auto it = _uploads.find(id); it != _uploads.end()) {
        DropStretched(it->second);
        if (it->second.texture != nullptr) {
            // The list is kept in order of release, so a full one gives up its oldest texture at
            // the front.
            if (_spares.size() == MaxSpares) {
                SDL_DestroyTexture(_spares.front().texture);
                _spares.erase(_spares.begin());
            }
            _spares.push_back(Spare{it->second.texture, it->second.width, it->second.height});
        }
        _uploads.erase(it);
    }
    // A render texture can have an upload and a target under the same id. Targets are destroyed
    // instead of becoming spares, because they were created with a different access mode.
    if (auto it = _targets.find(id); it != _targets.end()) {
        SDL_DestroyTexture(it->second);
        _targets.erase(it);
    }
}

SdlRenderer::Upload* SdlRenderer::Resolve(const DrawBatch& batch)
{
    const Texture& source = *batch.texture;
    auto it = _uploads.find(batch.textureId);
    // A change of version or of filtering leads to a new upload. An entry without a texture
    // records a failure, answered with null without trying again.
    if (it != _uploads.end() && it->second.version == batch.textureVersion && it->second.point == batch.point) {
        return it->second.texture != nullptr ? &it->second : nullptr;
    }
    Upload& upload = _uploads[batch.textureId];
    // An entry left without a texture comes from an earlier failure, so the size error below is
    // not logged anew for each version.
    const bool refusedBefore = it != _uploads.end() && upload.texture == nullptr;
    upload.version = batch.textureVersion;
    upload.point = batch.point;
    if (source.IsDestroyed()) {
        return nullptr;
    }
    if (source.Width() > _maxTextureSize || source.Height() > _maxTextureSize) {
        if (!refusedBefore) {
            EngineLog::LogError("Unable to draw texture '" + source.Name() + "': " + std::to_string(source.Width()) +
                                " x " + std::to_string(source.Height()) + " is larger than the renderer's limit of " +
                                std::to_string(_maxTextureSize) + " pixels a side");
        }
        return nullptr;
    }
    // An SDL texture cannot change its size, so a resized picture needs another one.
    if (upload.texture != nullptr && (upload.width != source.Width() || upload.height != source.Height())) {
        SDL_DestroyTexture(upload.texture);
        upload.texture = nullptr;
    }
    if (upload.texture == nullptr) {
        upload.texture = MakeTexture(source.Width(), source.Height());
        if (upload.texture == nullptr) {
            EngineLog::LogError("Unable to upload texture '" + source.Name() + "': " + SDL_GetError());
            return nullptr;
        }
        upload.width = source.Width();
        upload.height = source.Height();
        SDL_SetTextureBlendMode(upload.texture, SDL_BLENDMODE_BLEND);
        // Mirrors the mode set in SDL, so DrawBatches can skip the call when nothing changes.
        // Every change to the texture's mode has to keep the two equal.
        upload.blend = SDL_BLENDMODE_BLEND;
    }
    upload.opaque = source.IsOpaque();
    SDL_SetTextureScaleMode(upload.texture, batch.point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // SDL counts rows from the top; textures keep their bottom row first. Uploading upside down
    // keeps screen-aligned quads on SDL's fast rectangle copies instead of its flipping path.
    const auto pixels = source.Pixels();
    const std::size_t row = static_cast<std::size_t>(source.Width()) * 4;
    if (_software) {
        const int pitch = source.Width() * 4;
        // Starts at the last stored row and steps backwards, which flips without a second copy:
        // for 2 x 3 pixels that is byte 16 with a pitch of -8.
        SDL_UpdateTexture(upload.texture, nullptr, pixels.data() + (pixels.size() - row), -pitch);
        ++_uploadCount;
        return &upload;
    }
    // Other renderers get a buffer flipped beforehand, with ordinary positive pitch; in a picture
    // of 3 rows, stored row 0 lands in row 2.
    _scratch.resize(pixels.size());
    for (int y = 0; y < source.Height(); ++y) {
        std::memcpy(_scratch.data() + static_cast<std::size_t>(source.Height() - 1 - y) * row,
                    pixels.data() + static_cast<std::size_t>(y) * row, row);
    }
    SDL_UpdateTexture(upload.texture, nullptr, _scratch.data(), source.Width() * 4);
    ++_uploadCount;
    return &upload;
}

namespace {

// An untextured batch made only of single-coloured rectangles, two triangles each in the
// (a b d)(b c d) form the builder sends: fills them into rects (from the top-left corner, as SDL's
// own rectangle path sees them).
bool ColourRectangles(const DrawList& list, const DrawBatch& batch, std::vector<SDL_FRect>& rects,
                      std::vector<Color32>& colors)
{
    rects.clear();
    colors.clear();
    return ForEachQuad(list, batch,
                       [&](const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d) {
                           FillRectangle rect;
                           if (!AsFillRectangle(a, b, c, d, rect)) {
                               // One quad of another shape fails the whole batch. The part-filled
                               // lists are then not used: DrawBatches reads them only after a true
                               // result.
                               return false;
                           }
                           rects.push_back(SDL_FRect{rect.x, rect.y, rect.width, rect.height});
                           colors.push_back(a.color);
                           return true;
                       });
}

// Within float noise of a whole number of pixels: layout arithmetic, not a real fraction.
bool NearlyEqual(float a, float b)
{
    constexpr float Noise = 1.0f / 64.0f;
    // Two one-sided tests stand in for an absolute value: 100.01 matches 100, while 100.02 is past
    // 1/64 and does not.
    return a - b < Noise && b - a < Noise;
}

// A batch of textured rectangles in the builder's (a b d)(b c d) form, each on screen axes, in one
// colour, showing the whole texture upright at the texture's own size: their target rectangles,
// placed as SDL's own rectangle path places them (coordinates truncated).
bool WholeTextureRectangles(const DrawList& list, const DrawBatch& batch, int width, int height,
                            std::vector<DrawClip>& rects)
{
    rects.clear();
    return ForEachQuad(
        list, batch, [&](const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d) {
            const DrawVertex* topLeft = nullptr;
            const DrawVertex* bottomRight = nullptr;
            if (!AsTextureRectangle(a, b, c, d, topLeft, bottomRight)) {
                return false;
            }
            if (!NearlyEqual(bottomRight->x - topLeft->x, static_cast<float>(width)) ||
                !NearlyEqual(bottomRight->y - topLeft->y, static_cast<float>(height))) {
                return false;
            }
            // Corners truncate toward zero, so 10.7 becomes 10 and -0.5 becomes 0. The size comes
            // from the texture and not from the corners, which keeps the copy at 1:1.
            rects.push_back(DrawClip{static_cast<int>(topLeft->x), static_cast<int>(topLeft->y), width, height});
            return true;
        });
}

bool OpaqueColours(const DrawList& list, const DrawBatch& batch)
{
    const auto& vertices = list.Vertices();
    const auto& indices = list.Indices();
    // Goes through the batch's indices because the vertex array is shared by the whole list. One
    // corner below 255 is enough to need blending, since alpha is interpolated between corners.
    for (std::uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i) {
        if (vertices[static_cast<std::size_t>(indices[i])].color.a != 255) {
            return false;
        }
    }
    return true;
}

} // namespace

bool SdlRenderer::DrawWholeTextureCopies(const DrawList& list, const DrawBatch& batch, Upload& upload)
{
    if (!WholeTextureRectangles(list, batch, upload.width, upload.height, _copies)) {
        return false;
    }
    // SDL draws next, so the queued layers beneath have to be on the surface first.
    RunSurfaceSteps();
    const auto& vertices = list.Vertices();
    // DrawBatches comes here only with opaque batches, so alpha needs no tint.
    SDL_SetTextureAlphaMod(upload.texture, 255);
    for (std::size_t i = 0; i < _copies.size(); ++i) {
        // Each rectangle takes six indices, so the third one starts at firstIndex + 12; its first
        // corner holds the colour.
        const DrawVertex& corner = vertices[static_cast<std::size_t>(list.Indices()[batch.firstIndex + i * 6])];
        SDL_SetTextureColorMod(upload.texture, corner.color.r, corner.color.g, corner.color.b);
        const SDL_Rect target{_copies[i].x, _copies[i].y, _copies[i].width, _copies[i].height};
        SDL_RenderCopy(_renderer, upload.texture, nullptr, &target);
    }
    // Later draws of this texture must not inherit the last rectangle's tint.
    SDL_SetTextureColorMod(upload.texture, 255, 255, 255);
    return true;
}

void SdlRenderer::DropStretched(Upload& upload)
{
    if (upload.stretched != nullptr) {
        SDL_DestroyTexture(upload.stretched);
        upload.stretched = nullptr;
    }
    // Swapping with an empty vector gives the memory back, which clear would keep. The recorded
    // version and size may stay, since DrawStretchedOnce checks them only together with a texture
    // or pixels that exist.
    std::vector<std::uint8_t>().swap(upload.stretchedPixels);
}

// Draws a scaled picture from a stretch kept between frames, made again when the version, filter
// or target size changes. A false result leaves the batch to SDL geometry. In a full draw without
// our own blend, the first request for a size returns false and a repeated one makes the stretch,
// so a picture that is still changing size does not pay for it.
bool SdlRenderer::DrawStretchedOnce(const DrawList& list, const DrawBatch& batch, Upload& upload, SDL_BlendMode blend,
                                    bool partial)
{
    DrawClip rect;
    if (!ClipsExactly(list, batch, rect) || (rect.width == upload.width && rect.height == upload.height)) {
        return false;
    }
    // Either form of the stretch will do, the SDL texture or our own pixels, as long as it was
    // made from this version, filter and size.
    const bool fresh = (upload.stretched != nullptr || !upload.stretchedPixels.empty()) &&
                       upload.stretchedVersion == upload.version && upload.stretchedPoint == upload.point &&
                       upload.stretchedWidth == rect.width && upload.stretchedHeight == rect.height;
    const Color32 tint = list.Vertices()[static_cast<std::size_t>(list.Indices()[batch.firstIndex])].color;
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    // SDL blends a tinted copy in its generic per-pixel path; a software surface takes our own,
    // unless the picture changes every frame (a video), where reading each stretch back costs more.
    const bool steady = upload.askedVersion == 0 || upload.askedVersion == upload.version;
    const bool blendOwn = _owned && blend == SDL_BLENDMODE_BLEND && tinted && steady;
    // True when the previous request asked for the same version and size. It has to be worked out
    // before the three fields are overwritten below.
    const bool held =
        upload.askedVersion == upload.version && upload.askedWidth == rect.width && upload.askedHeight == rect.height;
    upload.askedVersion = upload.version;
    upload.askedWidth = rect.width;
    upload.askedHeight = rect.height;
    // Our own blend outruns SDL's scaled one even with the stretch made first.
    if (!partial && !fresh && !held && !blendOwn) {
        return false;
    }
    if (!fresh) {
        // A kept step may read the stretch about to go.
        RunSurfaceSteps();
        DropStretched(upload);
        // Our stretch fills stretchedPixels and makes no texture. SDL's makes a texture and, when
        // our blend wants them, also reads the pixels back.
        if (!blendOwn || !StretchOwn(*batch.texture, upload, rect)) {
            if (!StretchThroughSdl(upload, rect, blendOwn)) {
                return false;
            }
        }
        upload.stretchedVersion = upload.version;
        upload.stretchedPoint = upload.point;
        upload.stretchedWidth = rect.width;
        upload.stretchedHeight = rect.height;
        ++_stretchCount;
    }
    // The queued step points into stretchedPixels, so they must not move before RunSurfaceSteps.
    // Without pixels the SDL texture is drawn instead.
    if (blendOwn && !upload.stretchedPixels.empty() &&
        BlendCopySurface(upload.stretchedPixels, rect, tint, upload.opaque)) {
        return true;
    }
    RunSurfaceSteps();
    if (upload.stretched == nullptr) {
        // Stretched by us for our own blend; SDL draws it from now on.
        upload.stretched =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, rect.width, rect.height);
        if (upload.stretched == nullptr ||
            SDL_UpdateTexture(upload.stretched, nullptr, upload.stretchedPixels.data(), rect.width * 4) != 0) {
            // Dropping both forms makes the next request stretch again, and DrawBatches draws this
            // frame's batch as geometry.
            DropStretched(upload);
            return false;
        }
    }
    // The stretch is a texture of its own whose mode is not mirrored in upload.blend, so blend and
    // tint are set for every draw.
    SDL_SetTextureBlendMode(upload.stretched, blend);
    SDL_SetTextureColorMod(upload.stretched, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(upload.stretched, tint.a);
    const SDL_Rect target{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderCopy(_renderer, upload.stretched, nullptr, &target);
    return true;
}

// Fills stretchedPixels with a linear stretch computed in bands, top row first. It refuses point
// filtering, sizes LinearStretch does not handle, and a source whose size or byte count differs
// from the upload's.
bool SdlRenderer::StretchOwn(const Texture& source, Upload& upload, const DrawClip& rect)
{
    const auto pixels = source.Pixels();
    const auto row = static_cast<std::ptrdiff_t>(upload.width) * 4;
    if (upload.point || source.Width() != upload.width || source.Height() != upload.height ||
        !LinearStretch::Handles(upload.width, upload.height, rect.width, rect.height) ||
        pixels.size() != static_cast<std::size_t>(row) * static_cast<std::size_t>(upload.height)) {
        return false;
    }
    const auto pitch = static_cast<std::ptrdiff_t>(rect.width) * 4;
    upload.stretchedPixels.resize(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(rect.height));
    const LinearStretch stretch(upload.width, upload.height, rect.width, rect.height);
    // The texture keeps its bottom row first.
    const std::uint8_t* top = pixels.data() + (pixels.size() - static_cast<std::size_t>(row));
    std::uint8_t* out = upload.stretchedPixels.data();
    const int band = Band(pitch);
    const int height = rect.height;
    // Bands read the same source and write separate rows, so they need no lock. The last band is
    // cut at the picture's height.
    const auto run = [&stretch, top, row, out, pitch, band, height](int i) {
        stretch.Rows(top, -row, out, pitch, i * band, std::min(height, (i + 1) * band));
    };
    RunBands((height + band - 1) / band, static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(height), run);
    return true;
}

bool SdlRenderer::StretchThroughSdl(Upload& upload, const DrawClip& rect, bool keepPixels)
{
    SDL_Texture* stretched =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, rect.width, rect.height);
    if (stretched == nullptr) {
        return false;
    }
    // SDL's own scaled copy, unclipped and unblended: the samples a whole draw takes.
    SDL_Rect clip;
    // DrawBatches has already set the clip for this batch and draws with it afterwards, so it is
    // kept across the change of target.
    const bool clipped = SDL_RenderIsClipEnabled(_renderer) == SDL_TRUE;
    SDL_RenderGetClipRect(_renderer, &clip);
    SDL_SetRenderTarget(_renderer, stretched);
    // Without blending or tint the target receives the plain samples, alpha included, and the kept
    // stretch can serve any later tint.
    SDL_SetTextureBlendMode(upload.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(upload.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(upload.texture, 255);
    const SDL_Rect whole{0, 0, rect.width, rect.height};
    SDL_RenderCopy(_renderer, upload.texture, nullptr, &whole);
    if (keepPixels) {
        upload.stretchedPixels.resize(static_cast<std::size_t>(rect.width) * rect.height * 4);
        // SDL reads from the target in use, so this must come before the target is reset.
        if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, upload.stretchedPixels.data(),
                                 rect.width * 4) != 0) {
            // Empty pixels send DrawStretchedOnce to the texture instead of our own blend.
            upload.stretchedPixels.clear();
        }
    }
    SDL_SetRenderTarget(_renderer, nullptr);
    // Brings SDL back in step with the mirrored mode, which was left unchanged above.
    SDL_SetTextureBlendMode(upload.texture, upload.blend);
    SDL_RenderSetClipRect(_renderer, clipped ? &clip : nullptr);
    upload.stretched = stretched;
    return true;
}

namespace {

// v / 255 for v up to 255 * 255, exact, without a division; 16-bit lanes let the compiler keep
// whole rows of bytes in vector registers.
template <typename T>
constexpr T Div255(T v)
{
    // For 65025 the sum is 65025 + 1 + 254 = 65280, which still fits 16 bits and shifts to 255. At
    // the lower edge 254 gives 0 and 255 gives 1.
    return static_cast<T>((v + 1 + (v >> 8)) >> 8);
}

// SDL's tinted, blended copy of one pixel: the tint, then the source premultiplied by its tinted
// alpha, over the kept pixel.
inline void BlendPixel(const std::uint8_t* s, std::uint8_t* d, Color32 tint)
{
    // An opaque white source with tint alpha 128 gives a = 128 and keep = 127. Over opaque black
    // each colour becomes 128, and alpha 128 + 127 = 255. The two parts cannot pass a and keep, so
    // their sum fits a byte.
    const unsigned a = Div255<unsigned>(s[3] * tint.a);
    const unsigned keep = 255 - a;
    d[0] = static_cast<std::uint8_t>(Div255(Div255<unsigned>(s[0] * tint.r) * a) + Div255(keep * d[0]));
    d[1] = static_cast<std::uint8_t>(Div255(Div255<unsigned>(s[1] * tint.g) * a) + Div255(keep * d[1]));
    d[2] = static_cast<std::uint8_t>(Div255(Div255<unsigned>(s[2] * tint.b) * a) + Div255(keep * d[2]));
    d[3] = static_cast<std::uint8_t>(a + Div255<unsigned>(keep * d[3]));
}

#if defined(__SSE2__)
// The same for two pixels in 16-bit lanes. The alpha lane takes 255 for its tinted source:
// 255 * a / 255 is a, which the pixel form adds as it is.
inline __m128i BlendTwoPixels(__m128i s, __m128i d, __m128i tint)
{
    const __m128i one = _mm_set1_epi16(1);
    const auto div255 = [one](__m128i v) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
    };
    const __m128i tinted = div255(_mm_mullo_epi16(s, tint));
    // 0xFF picks lane 3 for all four places, which spreads each pixel's tinted alpha over its own
    // half.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(tinted, 0xFF), 0xFF);
    // The arguments run from the highest lane down, so the ones land in lanes 7 and 3, the two
    // alphas.
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i source =
        _mm_or_si128(_mm_andnot_si128(alphaLanes, tinted), _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(div255(_mm_mullo_epi16(source, a)), div255(_mm_mullo_epi16(keep, d)));
}
#endif

// A row of `count` pixels, four at a time where the processor has 16-byte lanes.
void BlendRow(const std::uint8_t* s, std::uint8_t* d, int count, Color32 tint)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Also listed from the highest lane down: red ends up in lane 0, matching the byte order in
    // memory.
    const __m128i lanes = _mm_set_epi16(tint.a, tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r);
    for (; x + 4 <= count; x += 4, s += 16, d += 16) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i kept = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        // Interleaving with zero widens bytes to 16-bit lanes, two pixels to a half, which leaves
        // room for products up to 65025.
        const __m128i low = BlendTwoPixels(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(kept, zero), lanes);
        const __m128i high = BlendTwoPixels(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(kept, zero), lanes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(low, high));
    }
#endif
    // The pixels left over, 2 of 10 for instance, or the whole row where SSE2 is not built in.
    for (; x < count; ++x, s += 4, d += 4) {
        BlendPixel(s, d, tint);
    }
}

} // namespace

bool SdlRenderer::FillSurface(const SDL_FRect& rect, Color32 color, const DrawClip* clip)
{
    // Where SDL's rectangle path puts it: corner and size truncated each.
    const int width = static_cast<int>(rect.w);
    const int height = static_cast<int>(rect.h);
    // A false result hands the rectangle to SDL. That includes slivers: a width of 0.6 truncates
    // to 0.
    if (!_owned || width < 1 || height < 1) {
        return false;
    }
    // RunStepRows writes rows without checking bounds, so areas are cut to the surface before they
    // are queued.
    DrawClip area = Intersection(DrawClip{static_cast<int>(rect.x), static_cast<int>(rect.y), width, height},
                                 DrawClip{0, 0, _surface->w, _surface->h});
    if (clip != nullptr) {
        area = Intersection(area, *clip);
    }
    // Full alpha replaces what is below, so it is queued as a plain set without any blending.
    if (color.a == 255) {
        SetSurface(area, color);
    } else if (!IsEmpty(area)) {
        SurfaceStep& step = _steps.emplace_back();
        step.kind = SurfaceStep::Kind::Blend;
        step.area = area;
        step.color = color;
    }
    // True even when nothing was visible: the rectangle is dealt with and must not go to SDL as
    // well.
    return true;
}

void SdlRenderer::SetSurface(const DrawClip& area, Color32 color)
{
    const DrawClip within = Intersection(area, DrawClip{0, 0, _surface->w, _surface->h});
    if (!IsEmpty(within)) {
        // The kind is left at its default, which has to be Set for this to be a plain fill.
        SurfaceStep& step = _steps.emplace_back();
        step.area = within;
        step.color = color;
    }
}

// Queues a tinted copy of pixels, a picture already stretched to the size of rect, cut to the
// surface and to SDL's current clip. False means there is no owned surface; a copy that is clipped
// away entirely still counts as drawn.
bool SdlRenderer::BlendCopySurface(const std::vector<std::uint8_t>& pixels, const DrawClip& rect, Color32 tint,
                                   bool opaque)
{
    if (!_owned) {
        return false;
    }
    DrawClip area = Intersection(rect, DrawClip{0, 0, _surface->w, _surface->h});
    if (SDL_RenderIsClipEnabled(_renderer) == SDL_TRUE) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(_renderer, &clip);
        area = Intersection(area, DrawClip{clip.x, clip.y, clip.w, clip.h});
    }
    if (!IsEmpty(area)) {
        SurfaceStep& step = _steps.emplace_back();
        step.kind = SurfaceStep::Kind::Copy;
        step.area = area;
        step.color = tint;
        // Only the address is kept, so the buffer has to stay unchanged until the steps have run.
        // DrawStretchedOnce runs them before it replaces a stretch.
        step.pixels = pixels.data();
        // The uncut rectangle is kept beside the cut area, so that RunStepRows can find which
        // source pixel belongs to the area's corner.
        step.source = rect;
        step.opaque = opaque;
    }
    return true;
}

// Carries out the queued steps and empties the queue. Going band by band instead of layer by layer
// brings each group of rows through all its layers while it is still in the cache.
void SdlRenderer::RunSurfaceSteps()
{
    if (_steps.empty()) {
        return;
    }
    // What SDL queued so far lands first.
    SDL_RenderFlush(_renderer);
    // Empty areas are not queued, so the first step is a valid start for the range of rows.
    int top = _steps.front().area.y;
    int bottom = top;
    std::size_t pixels = 0;
    for (const SurfaceStep& step : _steps) {
        top = std::min(top, step.area.y);
        bottom = std::max(bottom, step.area.y + step.area.height);
        // Overlapping layers count separately, because this measures work and not screen area: two
        // layers of 1080 x 1920 make 4147200.
        pixels += static_cast<std::size_t>(step.area.width) * static_cast<std::size_t>(step.area.height);
    }
    const int band = Band(_surface->pitch);
    const int bands = (bottom - top + band - 1) / band;
    // Steps run in queue order within a band, so every row gets its layers in the right order.
    // Bands cover separate rows and can therefore run at the same time.
    const auto runBand = [this, top, bottom, band](int i) {
        const int y = top + i * band;
        const int end = std::min(y + band, bottom);
        for (const SurfaceStep& step : _steps) {
            const int from = std::max(y, step.area.y);
            const int to = std::min(end, step.area.y + step.area.height);
            // A step that does not reach into this band leaves an empty range.
            if (from < to) {
                RunStepRows(step, from, to);
            }
        }
    };
    RunBands(bands, pixels, runBand);
    _steps.clear();
}

int SdlRenderer::Band(std::ptrdiff_t pitch)
{
    // About 64 KB: a band and the sources' rows stay in the cache through every step.
    constexpr std::ptrdiff_t BandBytes = std::ptrdiff_t{64} * 1024;
    // A pitch of 4320 bytes gives 15 rows. The inner max keeps a pitch of 0 from dividing, and the
    // outer one gives at least a row when a single row passes 64 KB.
    return static_cast<int>(std::max<std::ptrdiff_t>(1, BandBytes / std::max<std::ptrdiff_t>(1, pitch)));
}

void SdlRenderer::RunBands(int bands, std::size_t pixels, const std::function<void(int)>& work)
{
    // The full-screen layers of a whole frame go over a few cores; a partial frame's few rows
    // are not worth waking them for.
    constexpr std::size_t SharedPixels = std::size_t{512} * 1024;
    // The limit is 524288 pixels, so 1080 x 480 stays on the calling thread and 1080 x 1920 is
    // shared.
    if (pixels < SharedPixels) {
        for (int i = 0; i < bands; ++i) {
            work(i);
        }
        return;
    }
    // Created at the first large job and kept for later ones, so small drawings start no threads.
    if (!_bands) {
        _bands = std::make_unique<BandWorkers>(BandWorkers::ThreadsFor(std::thread::hardware_concurrency()));
    }
    // The callers' work refers to their locals, and RunSurfaceSteps clears the queue right after,
    // so this must not return before the last band is done.
    _bands->Run(bands, work);
}

// Runs one step on rows top up to but not including bottom. The caller has already cut that range
// to the step's area; nothing here checks it again. It may run on several threads at once, reading
// shared state and writing its own rows.
void SdlRenderer::RunStepRows(const SurfaceStep& step, int top, int bottom) const
{
    const DrawClip& area = step.area;
    auto* rows = static_cast<std::uint8_t*>(_surface->pixels);
    const std::size_t bytes = static_cast<std::size_t>(area.width) * 4;
    const auto row = [&](int y) {
        return rows + static_cast<std::size_t>(y) * _surface->pitch + static_cast<std::size_t>(area.x) * 4;
    };
    // Whole pixels in blocks the compiler can keep in vector registers.
    constexpr std::size_t Block = 64;
    std::uint8_t pattern[Block];
    switch (step.kind) {
    case SurfaceStep::Kind::Set: {
        // The bytes SDL's fill maps the colour to in this byte order.
        const std::uint8_t set[4] = {step.color.r, step.color.g, step.color.b, step.color.a};
        for (std::size_t i = 0; i < Block; ++i) {
            // 64 is a multiple of 4, so each block starts on a whole pixel and the channel order
            // holds from block to block.
            pattern[i] = set[i & 3];
        }
        for (int y = top; y < bottom; ++y) {
            std::uint8_t* p = row(y);
            std::size_t i = 0;
            for (; i + Block <= bytes; i += Block) {
                std::memcpy(p + i, pattern, Block);
            }
            // The rest is shorter than a block: 20 pixels are 80 bytes, one block and 16 bytes
            // more.
            std::memcpy(p + i, pattern, bytes - i);
        }
        return;
    }
    case SurfaceStep::Kind::Blend: {
        // SDL's blended fill arithmetic (premultiplied colour over the kept pixel); SDL runs it
        // through its generic path for this byte order, a format conversion per pixel.
        const Color32 color = step.color;
        const unsigned a = color.a;
        const auto keep = static_cast<std::uint16_t>(255 - a);
        // Red 200 at alpha 128 adds 25600 / 255 = 100. Over a red of 255 the kept part is 127,
        // giving 227. Added and kept parts cannot pass 255 together.
        const std::uint8_t add[4] = {static_cast<std::uint8_t>(color.r * a / 255),
                                     static_cast<std::uint8_t>(color.g * a / 255),
                                     static_cast<std::uint8_t>(color.b * a / 255), static_cast<std::uint8_t>(a)};
        for (std::size_t i = 0; i < Block; ++i) {
            pattern[i] = add[i & 3];
        }
        const auto blend = [keep](std::uint8_t v, std::uint8_t plus) {
            return static_cast<std::uint8_t>(Div255(static_cast<std::uint16_t>(keep * v)) + plus);
        };
        for (int y = top; y < bottom; ++y) {
            std::uint8_t* p = row(y);
            std::size_t i = 0;
            for (; i + Block <= bytes; i += Block) {
                for (std::size_t j = 0; j < Block; ++j) {
                    p[i + j] = blend(p[i + j], pattern[j]);
                }
            }
            for (; i < bytes; ++i) {
                p[i] = blend(p[i], add[i & 3]);
            }
        }
        return;
    }
    case SurfaceStep::Kind::Copy: {
        const Color32 tint = step.color;
        const DrawClip& rect = step.source;
        const auto source = [&](int y) {
            // Skips what was cut away: with rect.x at -10 and area.x at 0, each row starts 10
            // pixels into the source.
            return step.pixels + (static_cast<std::size_t>(y - rect.y) * rect.width + (area.x - rect.x)) * 4;
        };
        // With source alpha 255 and a white tint, the tinted alpha is tint.a for every pixel and
        // the colours pass through unchanged, so the general formula shrinks to one weighted sum.
        if (step.opaque && tint.r == 255 && tint.g == 255 && tint.b == 255) {
            // A faded opaque picture: the same sum for every byte, alpha included, which the
            // compiler runs in vector registers.
            const auto a = static_cast<std::uint16_t>(tint.a);
            const auto keep = static_cast<std::uint16_t>(255 - tint.a);
            for (int y = top; y < bottom; ++y) {
                const std::uint8_t* s = source(y);
                std::uint8_t* d = row(y);
                for (std::size_t i = 0; i < bytes; ++i) {
                    d[i] = static_cast<std::uint8_t>(Div255(static_cast<std::uint16_t>(s[i] * a)) +
                                                     Div255(static_cast<std::uint16_t>(d[i] * keep)));
                }
            }
            return;
        }
        for (int y = top; y < bottom; ++y) {
            // Any other tint, or a source with its own alpha, needs the alpha of each pixel.
            BlendRow(source(y), row(y), area.width, tint);
        }
        return;
    }
    }
}

// Draws the list in order, trying the cheapest fitting path for each batch. With toScreen false no
// surface step is queued, which matters because steps write to _surface and not to a bound render
// target. A damage limits drawing to its region.
void SdlRenderer::DrawBatches(const DrawList& list, bool toScreen, const DrawDamage* damage)
{
    const auto& vertices = list.Vertices();
    const auto& indices = list.Indices();
    if (indices.empty()) {
        // Draw may have queued the clear, which has to land even when no batch follows.
        RunSurfaceSteps();
        return;
    }
    // SDL reads positions, colours and texture coordinates from one interleaved array, each from
    // its own offset with the vertex size as stride. The colour cast relies on Color32 having the
    // layout of SDL_Color.
    const auto* base = reinterpret_cast<const std::uint8_t*>(vertices.data());
    const auto* xy = reinterpret_cast<const float*>(base + offsetof(DrawVertex, x));
    const auto* color = reinterpret_cast<const SDL_Color*>(base + offsetof(DrawVertex, color));
    const auto* uv = reinterpret_cast<const float*>(base + offsetof(DrawVertex, u));
    constexpr int stride = sizeof(DrawVertex);
    const auto& batches = list.Batches();
    const DrawClip* region = damage != nullptr ? &damage->Region() : nullptr;
    // When the damage reports itself covered, batches before the first shown one are left out,
    // just as DrawRegion leaves out the clear.
    const std::size_t first = damage != nullptr && damage->Covered() ? damage->FirstShown() : 0;
    for (std::size_t i = first; i < batches.size(); ++i) {
        const DrawBatch& batch = batches[i];
        if (batch.indexCount == 0) {
            continue;
        }
        // Bounds match batches by index. A batch without an entry is drawn, so missing bounds cost
        // time but lose nothing.
        if (damage != nullptr && i < damage->Bounds().size() && IsEmpty(Intersection(damage->Bounds()[i], *region))) {
            continue;
        }
        SDL_Texture* texture = nullptr;
        Upload* upload = nullptr;
        if (batch.texture != nullptr) {
            // This has to come before Resolve, which reads through the batch's texture pointer.
            if (_released.contains(batch.textureId)) {
                continue;
            }
            upload = Resolve(batch);
            if (upload == nullptr) {
                continue;
            }
            texture = upload->texture;
        }
        DrawClip within;
        if (batch.clipped || region != nullptr) {
            within = batch.clip;
            if (region != nullptr) {
                // Inside a damaged region a batch keeps its own clip as well. Without one it is
                // limited to the region alone.
                within = batch.clipped ? Intersection(batch.clip, *region) : *region;
            }
            if (IsEmpty(within)) {
                continue;
            }
            const SDL_Rect clip{within.x, within.y, within.width, within.height};
            SDL_RenderSetClipRect(_renderer, &clip);
        } else {
            // Otherwise the previous batch's clip would still apply.
            SDL_RenderSetClipRect(_renderer, nullptr);
        }
        // SDL blends even opaque geometry pixel by pixel; a plain rectangle fill is a memset, and
        // a fully transparent one changes nothing.
        if (texture == nullptr && toScreen && ColourRectangles(list, batch, _rects, _rectColors)) {
            for (std::size_t r = 0; r < _rects.size(); ++r) {
                const Color32 c = _rectColors[r];
                if (c.a == 0) {
                    continue;
                }
                // False for a borrowed renderer or a sliver, which SDL then draws under the clip
                // set above.
                if (FillSurface(_rects[r], c, batch.clipped || region != nullptr ? &within : nullptr)) {
                    continue;
                }
                // Earlier rectangles of this same batch may still be queued and belong underneath.
                RunSurfaceSteps();
                SDL_SetRenderDrawBlendMode(_renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
                SDL_RenderFillRectF(_renderer, &_rects[r]);
            }
            // Untextured geometry uses the renderer's draw mode, so it must be blending again for
            // the batches that follow.
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
            continue;
        }
        if (upload != nullptr) {
            // Blending an opaque picture onto the screen gives the picture's own pixels, at the cost
            // of a blend per pixel.
            const bool opaque = toScreen && upload->opaque && OpaqueColours(list, batch);
            const SDL_BlendMode blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            if (upload->blend != blend) {
                SDL_SetTextureBlendMode(texture, blend);
                upload->blend = blend;
            }
            // Tried before the stretch, as a picture shown at its own size needs no scaling.
            if (opaque && DrawWholeTextureCopies(list, batch, *upload)) {
                continue;
            }
            // Render textures are drawn once per change: stretching ahead would not pay there.
            if (toScreen && DrawStretchedOnce(list, batch, *upload, blend, region != nullptr)) {
                continue;
            }
        }
        // The general path for rotated, gradient or otherwise irregular shapes. SDL draws at once
        // here, so the queue goes first.
        RunSurfaceSteps();
        // All vertices are passed with only the batch's slice of indices, because the indices
        // count from the start of the list. Without a texture there are no coordinates to read.
        SDL_RenderGeometryRaw(_renderer, texture, xy, stride, color, stride, texture ? uv : nullptr, stride,
                              static_cast<int>(vertices.size()), indices.data() + batch.firstIndex,
                              static_cast<int>(batch.indexCount), sizeof(int));
    }
    // The caller may read or show the frame next, so nothing may stay queued.
    RunSurfaceSteps();
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void SdlRenderer::Draw(const DrawList& list, Color32 clear)
{
    if (_owned) {
        // The clear goes in the first band pass with the layers over it.
        SetSurface(DrawClip{0, 0, _surface->w, _surface->h}, clear);
    } else {
        // A borrowed renderer has no surface to write to, so SDL clears it.
        SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(_renderer);
    }
    DrawBatches(list, true);
    _releasedSinceDraw = false;
}

void SdlRenderer::DrawRegion(const DrawList& list, Color32 clear, const DrawDamage& damage)
{
    const DrawClip& region = damage.Region();
    // Nothing changed on screen, so the frame stands and _releasedSinceDraw keeps its value for
    // the next real draw.
    if (IsEmpty(region)) {
        return;
    }
    if (!damage.Covered()) {
        // The clear of a full draw, within the region: a plain fill, no blending.
        if (_owned) {
            SetSurface(region, clear);
        } else {
            const SDL_Rect area{region.x, region.y, region.width, region.height};
            // The clear has to replace the old pixels; with blending on, a clear colour that is
            // not opaque would let the last frame show through.
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
            SDL_RenderFillRect(_renderer, &area);
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        }
    }
    DrawBatches(list, true, &damage);
    _releasedSinceDraw = false;
}

// Draws the list into an SDL target kept under the texture's id, then reads the result back into
// the texture's own pixels. That read is what lets the texture be used like any other picture
// afterwards.
void SdlRenderer::DrawToTexture(const DrawList& list, RenderTexture& target)
{
    if (target.IsDestroyed()) {
        return;
    }
    // Refers to the map's slot, which is created as null on first use, so assigning below stores
    // the target.
    SDL_Texture*& texture = _targets[target.Id()];
    if (texture != nullptr) {
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        if (w != target.Width() || h != target.Height()) {
            SDL_DestroyTexture(texture);
            texture = nullptr;
        }
    }
    if (texture == nullptr) {
        texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, target.Width(),
                                    target.Height());
        if (texture == nullptr) {
            EngineLog::LogError("Unable to make render texture '" + target.Name() +
                                "' a render target: " + SDL_GetError());
            // Takes out the empty slot; the reference is dead from here on, hence the immediate
            // return.
            _targets.erase(target.Id());
            return;
        }
    }
    SDL_SetRenderTarget(_renderer, texture);
    // Starts from transparent black, so places no batch touches stay see-through.
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    DrawBatches(list, false);
    const int w = target.Width();
    const int h = target.Height();
    // Resolve uses _scratch for its uploads too, so it is sized only after the batches are drawn.
    _scratch.resize(static_cast<std::size_t>(w) * h * 4);
    const bool read = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, _scratch.data(), w * 4) == 0;
    // Goes back to the screen before the result is checked, so a failed read does not leave later
    // draws going into the texture.
    SDL_SetRenderTarget(_renderer, nullptr);
    if (!read) {
        EngineLog::LogError(std::string("Unable to read render texture '") + target.Name() + "': " + SDL_GetError());
        return;
    }
    // The target was drawn top row first; textures keep their bottom row first.
    const auto pixels = target.MutablePixels();
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        // Row 0 of 3 goes to row 2. After a failed read this is not reached, and the texture keeps
        // its former pixels.
        std::memcpy(pixels.data() + static_cast<std::size_t>(h - 1 - y) * row,
                    _scratch.data() + static_cast<std::size_t>(y) * row, row);
    }
}

std::vector<std::uint8_t> SdlRenderer::ReadPixels(int& width, int& height) const
{
    // Both sizes are set even when the read fails, so they match the returned buffer.
    width = OutputWidth();
    height = OutputHeight();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        EngineLog::LogError(std::string("Unable to read the frame: ") + SDL_GetError());
        // Wipes any partly read rows; with the alpha set below, a failed read comes back as opaque
        // black.
        rgba.assign(rgba.size(), 0);
    }
    // A screen is opaque; blending leaves stray alpha only in surfaces that keep an alpha channel.
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        rgba[i] = 255;
    }
    return rgba;
}

} // namespace Platform
