/*
 * Keeps the list of top-level tweens and moves each one by the time that passed on the clock it
 * follows. Adding a tween first hooks the manager to the current loop, whose Tweens phase then
 * calls Update. Kill and complete requests go through one matching walk over the same list, while
 * ended or nested entries stay in it until an outermost Update compacts it. A depth counter guards
 * that step, because callbacks may re-enter the manager while an index walk is under way.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>

#include "platform/runtime/Loop.h"
#include "platform/tween/TweenCore.h"

namespace Platform {

TweenManager& TweenManager::Instance()
{
    static TweenManager manager;
    return manager;
}

void TweenManager::AttachToCurrentLoop()
{
    Loop* loop = Loop::Current();
    if (loop == nullptr) {
        return;
    }
    // The address alone is not enough: a new loop can be built where a destroyed one stood, and
    // the expired token tells the two apart.
    if (loop == _loop && !_loopAlive.expired()) {
        return;
    }
    if (_loop != nullptr) {
        // The previous loop is gone or replaced: its tweens belong to objects of that world.
        if (_loopAlive.expired()) {
            _phase.Release();
        }
        Clear();
    }
    // The handler owns the token, so the token dies with the loop's handlers.
    auto token = std::make_shared<char>();
    // Once this function returns, the handler's capture is the token's last strong reference.
    _loopAlive = token;
    _loop = loop;
    _phase =
        loop->AddPhaseHandler(FramePhase::Tweens, [this, loop, token] { Update(loop->Time(), loop->UnscaledTime()); });
    _scaledNow = loop->Time();
    _unscaledNow = loop->UnscaledTime();
}

void TweenManager::Add(const std::shared_ptr<detail::TweenCore>& tween)
{
    AttachToCurrentLoop();
    if (_loop != nullptr && !_loopAlive.expired()) {
        // The loop's clock may already be ahead of the last Update. With a last update at 0.1 s
        // and a tween made early in the frame at 0.2 s, using the older reading would count 0.1 s
        // the tween never lived through.
        tween->lastScaled = _loop->Time();
        tween->lastUnscaled = _loop->UnscaledTime();
    } else {
        tween->lastScaled = _scaledNow;
        tween->lastUnscaled = _unscaledNow;
    }
    _tweens.push_back(tween);
}

void TweenManager::Update(double scaledTime, double unscaledTime)
{
    _scaledNow = scaledTime;
    _unscaledNow = unscaledTime;
    ++_updating;
    // Index loop: callbacks may add tweens, which then start in this same update.
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        // A plain pointer is enough here: growth of the vector moves the shared pointers, not the
        // tweens they own.
        detail::TweenCore* tween = _tweens[i].get();
        if (!tween->active || tween->parent != nullptr) {
            continue;
        }
        const double dt = tween->ignoreTimeScale ? unscaledTime - tween->lastUnscaled : scaledTime - tween->lastScaled;
        // Both readings are stored whichever clock is in use, so a later switch of clock starts
        // from this update and not from an old reading.
        tween->lastScaled = scaledTime;
        tween->lastUnscaled = unscaledTime;
        tween->Advance(std::max(0.0, dt));
    }
    --_updating;
    // A nested Update must not erase entries, since that would shift the ones the outer walk has
    // yet to reach.
    if (_updating == 0) {
        Compact();
    }
}

void TweenManager::Compact()
{
    const auto gone = std::remove_if(_tweens.begin(), _tweens.end(), [](const std::shared_ptr<detail::TweenCore>& t) {
        if (!t->active && t->parent == nullptr) {
            // A nested tween skips this release, because its sequence still needs the accessors
            // and callbacks.
            t->ReleasePayload();
            return true;
        }
        return t->parent != nullptr; // now owned by its sequence
    });
    _tweens.erase(gone, _tweens.end());
}

template <class Match, class Action>
std::size_t TweenManager::ForEachMatching(Match match, Action action)
{
    std::size_t count = 0;
    ++_updating;
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        // The copy keeps the tween alive through its action, even if a callback empties the list.
        auto tween = _tweens[i];
        if (tween->active && tween->parent == nullptr && match(*tween)) {
            ++count;
            action(*tween);
        }
    }
    --_updating;
    return count;
}

std::size_t TweenManager::KillTarget(const void* target, bool complete)
{
    if (target == nullptr) {
        return 0;
    }
    return ForEachMatching([target](const detail::TweenCore& t) { return t.target == target; },
                           [complete](detail::TweenCore& t) { t.Kill(complete); });
}

std::size_t TweenManager::KillId(const TweenId& id, bool complete)
{
    // Two unset ids compare equal, so without this check an unset id would match every untagged
    // tween.
    if (!id.IsSet()) {
        return 0;
    }
    return ForEachMatching([&id](const detail::TweenCore& t) { return t.id == id; },
                           [complete](detail::TweenCore& t) { t.Kill(complete); });
}

std::size_t TweenManager::CompleteId(const TweenId& id)
{
    if (!id.IsSet()) {
        return 0;
    }
    return ForEachMatching([&id](const detail::TweenCore& t) { return t.id == id; },
                           [](detail::TweenCore& t) { t.Complete(); });
}

std::size_t TweenManager::CompleteTarget(const void* target)
{
    if (target == nullptr) {
        return 0;
    }
    return ForEachMatching([target](const detail::TweenCore& t) { return t.target == target; },
                           [](detail::TweenCore& t) { t.Complete(); });
}

std::size_t TweenManager::KillAll(bool complete)
{
    return ForEachMatching([](const detail::TweenCore&) { return true; },
                           [complete](detail::TweenCore& t) { t.Kill(complete); });
}

bool TweenManager::IsTweening(const void* target) const
{
    return target != nullptr && std::any_of(_tweens.begin(), _tweens.end(), [target](const auto& t) {
               return t->active && t->parent == nullptr && t->target == target;
           });
}

std::size_t TweenManager::ActiveCount() const
{
    return static_cast<std::size_t>(
        std::count_if(_tweens.begin(), _tweens.end(), [](const auto& t) { return t->active && t->parent == nullptr; }));
}

void TweenManager::Clear()
{
    // The list is emptied before payloads are released, so code run by the destruction of captured
    // objects finds no half-cleared entries.
    auto tweens = std::move(_tweens);
    _tweens.clear();
    for (auto& tween : tweens) {
        tween->ReleasePayload();
        tween->active = false;
    }
}

} // namespace Platform
