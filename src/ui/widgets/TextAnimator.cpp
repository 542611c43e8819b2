/*
 * Runs an endless text tween on a field, with a duration that grows with the number of characters
 * in the target.
 */
#include "src/ui/widgets/TextAnimator.h"

#include "platform/tween/TextTween.h"

#include <algorithm>

namespace Orvane::UI {

namespace {

std::size_t CharacterCount(const std::string& text)
{
    // Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts once.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

void TextAnimator::StartAnimation()
{
    if (!_field)
        return;
    if (_needToSetStartValue)
        _field->SetText(_startValue);
    // Without this, a second start would leave the earlier loop running on the same field.
    StopAnimation();
    const float duration = _durationPerCharSeconds * static_cast<float>(CharacterCount(_targetValue));
    _tweener = Platform::TextTween::To(*_field, _targetValue, duration)
                   .SetLink(GetNode())
                   .SetLoops(-1, Platform::LoopType::Restart);
}

void TextAnimator::StopAnimation()
{
    _tweener.Kill();
    _tweener = {};
}

} // namespace Orvane::UI
