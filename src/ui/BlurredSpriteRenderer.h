#pragma once

#include <memory>
#include <string_view>

#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

namespace Orvane::UI {

// Renders blurred copies of sprites at a reduced size with the two-pass separable blur
// "OfflineBlurRenderer" (pass 0 across, pass 1 up; "_Samples" taps each).
class BlurredSpriteRenderer {
public:
    static constexpr std::string_view ShaderName = "OfflineBlurRenderer";
    static constexpr std::string_view Samples = "_Samples";

    // Registers the blur shader once; later calls do nothing.
    static void RegisterShader();

    // The blurred size of one side: side / divisor rounded to the nearest integer, halves to
    // even, and never below one pixel.
    static int BlurredSide(float side, int sizeDivisor);

    // A new sprite over a new texture (the caller owns both). sizeDivisor and samples must be at
    // least 1.
    static std::shared_ptr<Platform::Sprite> Render(const Platform::Sprite& source, Platform::Material& material,
                                                    int sizeDivisor, int samples);
};

} // namespace Orvane::UI
