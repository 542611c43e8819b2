#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/DrawList.h"

#include <SDL_blendmode.h>
#include <SDL_rect.h>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace Platform {

class BandWorkers;
class DrawDamage;
class RenderTexture;
class Texture;

// Draws draw lists through SDL's 2D renderer. Textures are uploaded the first time a list uses
// them and again when their content version moves; their copies go when the texture does.
// Software() draws into a memory surface: the same list gives the same pixels on every run.
class SdlRenderer {
public:
    // Draws into an existing renderer (a window's); the renderer stays the caller's.
    explicit SdlRenderer(SDL_Renderer* renderer);
    // A software renderer over a surface of the given pixel size (at least 1 x 1).
    static std::unique_ptr<SdlRenderer> Software(int width, int height);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    SDL_Renderer* Native() const { return _renderer; }
    // Pixel size of what Draw draws on.
    int OutputWidth() const;
    int OutputHeight() const;
    // Software renderers only: reallocates the surface (sizes below 1 become 1).
    void ResizeSurface(int width, int height);

    // Clears to the colour, then draws every batch. Batches whose texture was released since
    // the list was built are skipped.
    void Draw(const DrawList& list, Color32 clear = {0, 0, 0, 255});
    // Draws again only the damaged region of the output, over what the last draw left there:
    // the rest is kept. Batches that miss the region, or lie under an opaque cover of it, are
    // passed over. Only for renderers that keep their output.
    void DrawRegion(const DrawList& list, Color32 clear, const DrawDamage& damage);
    // What a draw leaves stays on the output until the next draw (a memory surface nobody flips).
    bool KeepsOutput() const { return _owned; }
    // A texture went since the last draw: the output still shows it.
    bool ReleasedSinceDraw() const { return _releasedSinceDraw; }
    // Draws the list into the render texture's pixels (cleared to transparent first).
    void DrawToTexture(const DrawList& list, RenderTexture& target);

    // What the last Draw left on the output, RGBA8 rows from the top, opaque.
    std::vector<std::uint8_t> ReadPixels(int& width, int& height) const;

    // A list built after this call refers to live textures only.
    void ForgetReleased() { _released.clear(); }
    // Largest texture side the renderer accepts.
    int MaxTextureSize() const { return _maxTextureSize; }
    void SetMaxTextureSize(int side) { _maxTextureSize = side; }
    std::size_t UploadedTextureCount() const { return _uploads.size(); }
    // Uploads done so far (a texture uploaded again after a change counts again).
    std::uint64_t UploadCount() const { return _uploadCount; }
    // Pictures stretched ahead to the size they are shown at, so far.
    std::uint64_t StretchCount() const { return _stretchCount; }

private:
    struct Upload {
        SDL_Texture* texture = nullptr; // null: refused
        std::uint64_t version = 0;
        int width = 0;
        int height = 0;
        bool point = false;
        bool opaque = false; // every texel's alpha is 255
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        // The texture scaled once to the size a partial draw shows it at (null: none made).
        SDL_Texture* stretched = nullptr;
        std::uint64_t stretchedVersion = 0;
        bool stretchedPoint = false;
        int stretchedWidth = 0;
        int stretchedHeight = 0;
        // Its pixels, rows from the top, for blending it straight into a software surface.
        std::vector<std::uint8_t> stretchedPixels;
        // What the last draw would have stretched.
        std::uint64_t askedVersion = 0;
        int askedWidth = 0;
        int askedHeight = 0;
    };

    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    void Init();
    Upload* Resolve(const DrawBatch& batch);
    // Opaque textures drawn at their own size as screen rectangles: plain row copies, no blending.
    bool DrawWholeTextureCopies(const DrawList& list, const DrawBatch& batch, Upload& upload);
    // A scaled whole-texture rectangle: a 1:1 copy of the texture stretched once to its size, which
    // a partial draw's region clips without moving SDL's samples, and which spares a whole draw
    // SDL's slow scaled, blended copy while the picture keeps its size. A whole draw stretches
    // ahead once picture and size held since the last draw, so a picture growing or a video
    // changing every frame is not stretched twice; a tinted, blended, unchanging one on a
    // software surface right away, as our own blend of it outruns SDL's even with the stretch.
    bool DrawStretchedOnce(const DrawList& list, const DrawBatch& batch, Upload& upload, SDL_BlendMode blend,
                           bool partial);
    // The whole texture stretched by our copy of SDL's linear filter into the upload's pixels,
    // spread over the band workers; false where it does not apply (SDL stretches it).
    bool StretchOwn(const Texture& source, Upload& upload, const DrawClip& rect);
    // SDL's own scaled copy into a texture of rect's size, read back into the upload's pixels
    // when asked.
    bool StretchThroughSdl(Upload& upload, const DrawClip& rect, bool keepPixels);
    static void DropStretched(Upload& upload);
    // Work a software surface takes straight into its pixels instead of through SDL. It is kept
    // back and done in bands of rows, every kept step on a band while it is in the cache, the
    // bands of a large run spread over a few threads: the full-screen layers of a frame (the
    // clear, fades, backdrops) then cost a fraction of a pass each. Every step sets each pixel
    // from that pixel alone, so the bands can go in any order.
    struct SurfaceStep {
        enum class Kind : std::uint8_t { Set, Blend, Copy };
        Kind kind = Kind::Set;
        DrawClip area; // the pixels it changes
        Color32 color; // what Set writes, Blend's colour, Copy's tint
        const std::uint8_t* pixels = nullptr; // Copy's source: rows of `source` from the top
        DrawClip source;
        bool opaque = false; // every source alpha is 255
    };
    // A rectangle filled straight into the software surface, within the clip when given: set
    // where opaque, blended where translucent. False where SDL has to fill it.
    bool FillSurface(const SDL_FRect& rect, Color32 color, const DrawClip* clip);
    // Sets the pixels of the area (within the surface) to the colour, as SDL's clear and
    // unblended fills do.
    void SetSurface(const DrawClip& area, Color32 color);
    // Pixels of rect's size (every alpha 255 when opaque) blended in tinted at rect straight into
    // the software surface, within the renderer's clip; false where SDL has to copy them. The
    // pixels must outlive the next RunSurfaceSteps.
    bool BlendCopySurface(const std::vector<std::uint8_t>& pixels, const DrawClip& rect, Color32 tint, bool opaque);
    // Does the kept steps, after what SDL queued before them. Called before anything SDL draws
    // on the screen and at the end of every draw.
    void RunSurfaceSteps();
    void RunStepRows(const SurfaceStep& step, int top, int bottom) const;
    // Rows in a band for rows of `pitch` bytes.
    static int Band(std::ptrdiff_t pitch);
    // work(i) for each of `bands` bands covering `pixels` pixels in all: on the band workers
    // when there are enough of them.
    void RunBands(int bands, std::size_t pixels, const std::function<void(int)>& work);
    // Within the damaged region only, when given.
    void DrawBatches(const DrawList& list, bool toScreen, const DrawDamage* damage = nullptr);
    void FreeUpload(std::uint64_t id);
    // A texture of the size from the spares, or a new one.
    SDL_Texture* MakeTexture(int width, int height);
    void DestroySpares();
    static void OnTextureReleased(std::uint64_t id, void* self);

    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr; // owned by software renderers
    bool _owned = false;
    int _maxTextureSize = 16384;
    std::unordered_map<std::uint64_t, Upload> _uploads;
    std::unordered_map<std::uint64_t, SDL_Texture*> _targets;
    std::unordered_set<std::uint64_t> _released;
    std::vector<std::uint8_t> _scratch;
    std::vector<SDL_FRect> _rects;
    std::vector<Color32> _rectColors;
    std::vector<DrawClip> _copies;
    std::vector<SurfaceStep> _steps;
    // Started with the first large run of steps.
    std::unique_ptr<BandWorkers> _bands;
    // Copies of released textures kept for the next of the same size: list pictures come and go
    // at one size, and a new copy is a cleared allocation of megabytes on the main thread.
    struct Spare {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    static constexpr std::size_t MaxSpares = 2;
    std::vector<Spare> _spares;
    // SDL's software renderer takes rows bottom up (a negative pitch), which saves a flipped copy.
    bool _software = false;
    bool _releasedSinceDraw = false;
    std::uint64_t _uploadCount = 0;
    std::uint64_t _stretchCount = 0;
};

} // namespace Platform
