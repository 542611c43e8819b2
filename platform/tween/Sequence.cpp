/*
 * Forwards timeline building from the handle to the shared SequenceCore and returns the handle for
 * chaining. An empty handle skips the call. The core's success result is dropped here, so a
 * refused addition shows only as the core's warning.
 */
#include "platform/tween/Sequence.h"

namespace Platform {

// Accepting only a SequenceCore is what makes the static_cast in Timeline() valid.
Sequence::Sequence(std::shared_ptr<detail::SequenceCore> core) : Tween(std::move(core)) { }

Sequence& Sequence::Append(const Tween& tween)
{
    // An empty `tween` passes a null core, which SequenceCore::Adopt refuses.
    if (_core) {
        Timeline()->Append(tween.Core());
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& tween)
{
    if (_core) {
        Timeline()->Join(tween.Core());
    }
    return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween)
{
    if (_core) {
        Timeline()->Insert(at, tween.Core());
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds)
{
    if (_core) {
        Timeline()->AppendInterval(seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds)
{
    if (_core) {
        Timeline()->PrependInterval(seconds);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback)
{
    if (_core) {
        Timeline()->AppendCallback(std::move(callback));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback)
{
    if (_core) {
        Timeline()->InsertCallback(at, std::move(callback));
    }
    return *this;
}

} // namespace Platform
