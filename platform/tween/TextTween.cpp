/*
 * Animates a label's text by running a virtual tween from 0 to 1 and rebuilding the string from
 * its progress. Blend cuts both texts at character starts rather than bytes, so a multi-byte
 * character is not split.
 */
#include "platform/tween/TextTween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/text/Utf.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace Platform {

namespace {

std::vector<std::size_t> CharacterStarts(const std::string& text)
{
    std::vector<std::size_t> starts;
    for (std::size_t pos = 0; pos < text.size();) {
        starts.push_back(pos);
        // Moves `pos` on by at least one byte even for malformed input, so the loop ends.
        DecodeUtf8(text, pos);
    }
    return starts;
}

} // namespace

std::string TextTween::Blend(const std::string& from, const std::string& to, float progress)
{
    const std::vector<std::size_t> toStarts = CharacterStarts(to);
    const std::vector<std::size_t> fromStarts = CharacterStarts(from);
    // Clamped because an ease may leave 0..1. Progress 0.5 towards "Load" gives 2 characters, so
    // "...." becomes "Lo..".
    const auto count =
        static_cast<std::size_t>(std::lround(std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(toStarts.size())));
    std::string out = to.substr(0, count < toStarts.size() ? toStarts[count] : to.size());
    if (count < fromStarts.size()) {
        out += from.substr(fromStarts[count]);
    }
    return out;
}

Tween TextTween::To(Text& text, std::string endValue, float duration)
{
    WeakRef<Text> weak = text.WeakAs<Text>();
    // Read now, not after a delay; later loops blend from this same copy.
    std::string start = text.GetText();
    Tween tween = Tweens::Virtual(0.0f, 1.0f, duration,
                                  [weak, start = std::move(start), end = std::move(endValue)](float progress) {
                                      if (Text* label = weak.Get()) {
                                          label->SetText(Blend(start, end, progress));
                                      }
                                  });
    tween.SetTarget(&text);
    // Lets the core end the tween once the label is gone; until then the callback above just skips
    // it.
    tween.Core()->targetAlive = [weak] { return !weak.Expired(); };
    return tween;
}

} // namespace Platform
