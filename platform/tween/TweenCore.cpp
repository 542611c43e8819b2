/*
 * Runs the life of a tween and the timeline of a sequence. Advance adds time, starts the tween
 * once its delay is over, moves it with GotoPosition and ends it through Finish and Terminate. A
 * sequence turns its own position into an eased timeline time, and Segment moves the entries
 * between the previous time and the new one. A child has `parent` set, so its own Advance,
 * Complete and Kill return early and the sequence drives it directly. User callbacks may end the
 * tween, so `active` is tested again after them.
 */
#include "platform/tween/TweenCore.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/EngineLog.h"

namespace Platform::detail {

namespace {

// One-shot callbacks are moved out before running, so a callback may kill or drop its own tween.
// Clock readings are sums of frame steps; a microsecond of slack keeps a tween that is due at
// exactly this frame from slipping to the next one.
constexpr double TimeSlack = 1e-6;

void RunOnce(std::function<void()>& callback)
{
    if (callback) {
        auto local = std::move(callback);
        // Emptied before the call, so a callback that re-enters the core is not run a second time.
        callback = nullptr;
        local();
    }
}

} // namespace

void TweenCore::Startup()
{
    if (started) {
        return;
    }
    // Set first, so that a Complete called from onStart does not start the tween again.
    started = true;
    CaptureStart();
    RunOnce(onStart);
}

void TweenCore::Rewind()
{
    if (started) {
        GotoPosition(0.0);
    }
}

void TweenCore::Advance(double dt)
{
    if (!active || parent != nullptr) {
        return;
    }
    // Tested before the pause, so a paused tween also ends when its object is gone.
    if (!TargetsAlive()) {
        Terminate(false);
        return;
    }
    if (paused) {
        return;
    }
    elapsed += dt;
    if (elapsed + TimeSlack < delay) {
        return;
    }
    Startup();
    if (!active) {
        return;
    }
    // `elapsed` includes the delay: with a delay of 0.5, a clock at 0.6 gives position 0.1, so the
    // part of a frame past the delay is not lost.
    double position = std::max(0.0, elapsed - delay);
    const bool finished = !IsInfinite() && position + TimeSlack >= FullDuration();
    if (finished) {
        // Lands exactly on the end however far the last frame overshot.
        position = FullDuration();
    }
    GotoPosition(position);
    if (!active) {
        return;
    }
    if (onUpdate) {
        auto update = std::move(onUpdate);
        update();
        // Put back only if the callback neither ended the tween nor set a new update callback.
        if (active && !onUpdate) {
            onUpdate = std::move(update);
        }
    }
    if (finished) {
        Finish();
    }
}

void TweenCore::Complete()
{
    if (!active || parent != nullptr || completing) {
        return;
    }
    if (!TargetsAlive()) {
        Terminate(false);
        return;
    }
    Startup();
    if (!active) {
        return;
    }
    double end = FullDuration();
    if (IsInfinite()) {
        // An endless tween ends with the loop it is in.
        const double position = std::max(0.0, elapsed - delay);
        // With duration 2 and position 5, floor(2.5) + 1 = 3 loops, so the end is 6.
        end = duration > 0.0f ? (std::floor(position / duration) + 1.0) * duration : 0.0;
    }
    elapsed = delay + end;
    GotoPosition(end);
    if (active) {
        Finish();
    }
}

void TweenCore::Kill(bool complete)
{
    if (!active || parent != nullptr) {
        return;
    }
    if (complete) {
        Complete();
    }
    // Does nothing after a Complete that ended the tween, since `active` is already false.
    Terminate(false);
}

void TweenCore::Finish()
{
    if (completing || !active) {
        return;
    }
    // Both flags are set before onComplete: a Complete call inside it returns at once, and
    // IsComplete is already true there.
    completing = true;
    completed = true;
    RunOnce(onComplete);
    Terminate(true);
}

void TweenCore::Terminate(bool completedNormally)
{
    if (!active) {
        return;
    }
    // Cleared first, so a Kill from onKill does nothing. onKill runs after a normal completion as
    // well, and waiting tasks get their result last.
    active = false;
    onUpdate = nullptr;
    onStart = nullptr;
    onComplete = nullptr;
    RunOnce(onKill);
    if (done) {
        done->TrySetResult(completedNormally);
    }
}

// Drops the closures without calling them. A callback that captured a handle to its own tween
// would otherwise keep the core alive in a cycle.
void TweenCore::ReleasePayload()
{
    onStart = nullptr;
    onUpdate = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
    targetAlive = nullptr;
}

bool SequenceCore::CanEdit() const
{
    // A started sequence may be in the middle of Segment, which walks the entries by index, so the
    // list must stay fixed from then on.
    if (started || !active) {
        EngineLog::LogWarning("A sequence cannot be changed once it has started or was killed");
        return false;
    }
    return true;
}

bool SequenceCore::Adopt(const std::shared_ptr<TweenCore>& tween)
{
    if (!CanEdit()) {
        return false;
    }
    // The parent is set once and not replaced, so a tween cannot be driven by two sequences.
    if (!tween || tween.get() == this || tween->started || !tween->active || tween->parent != nullptr) {
        EngineLog::LogWarning("Only a new, unstarted tween can be added to a sequence");
        return false;
    }
    tween->parent = this;
    return true;
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween)
{
    if (!Adopt(tween)) {
        return false;
    }
    Entry entry;
    // The child's delay becomes part of its start, because the Advance that would apply it does
    // nothing for a child. Appending a tween with delay 0.5 and length 2 at time 1 gives start 1.5
    // and a timeline of 3.5.
    entry.start = at + tween->delay;
    entry.length = tween->FullDuration();
    entry.tween = tween;
    _entries.push_back(std::move(entry));
    // Kept without the delay, so a joined tween counts its own delay from the same point.
    _lastInsertAt = at;
    duration = static_cast<float>(std::max<double>(duration, at + tween->delay + tween->FullDuration()));
    return true;
}

bool SequenceCore::Append(const std::shared_ptr<TweenCore>& tween)
{
    return Insert(duration, tween);
}

bool SequenceCore::Join(const std::shared_ptr<TweenCore>& tween)
{
    const double at = _lastInsertAt;
    return Insert(at, tween);
}

bool SequenceCore::AppendInterval(double seconds)
{
    if (!CanEdit()) {
        return false;
    }
    // Only the duration grows; a Join after the interval still lines up with the last thing added.
    duration += static_cast<float>(std::max(0.0, seconds));
    return true;
}

bool SequenceCore::PrependInterval(double seconds)
{
    if (!CanEdit()) {
        return false;
    }
    seconds = std::max(0.0, seconds);
    for (Entry& entry : _entries) {
        entry.start += seconds;
    }
    _lastInsertAt += seconds;
    duration += static_cast<float>(seconds);
    return true;
}

bool SequenceCore::InsertCallback(double at, std::function<void()> callback)
{
    if (!CanEdit()) {
        return false;
    }
    Entry entry;
    entry.start = std::max(0.0, at);
    entry.callback = std::move(callback);
    _lastInsertAt = entry.start;
    _entries.push_back(std::move(entry));
    duration = static_cast<float>(std::max<double>(duration, at));
    return true;
}

bool SequenceCore::AppendCallback(std::function<void()> callback)
{
    return InsertCallback(duration, std::move(callback));
}

double SequenceCore::SequenceTime(long loop, double local) const
{
    float t = static_cast<float>(local / duration);
    // Odd yoyo loops are mirrored before easing: with duration 2 and a linear ease, local time 0.5
    // becomes 0.75 of the way, or 1.5. The division above needs a positive duration, which
    // GotoPosition checks.
    if (loopType == LoopType::Yoyo && loop % 2 == 1) {
        t = 1.0f - t;
    }
    return static_cast<double>(duration) * EaseAt(t);
}

void SequenceCore::GotoPosition(double position)
{
    if (duration <= 0.0f) {
        // A timeline without length plays in one step; a second call goes from 0 to 0 and crosses
        // no callback again.
        Segment(_previous, 0.0);
        _previous = 0.0;
        return;
    }
    long loop = static_cast<long>(position / duration);
    double local = position - static_cast<double>(loop) * duration;
    const long lastLoop = IsInfinite() ? std::numeric_limits<long>::max() : loops - 1;
    // The exact end belongs to the last loop: duration 2, three loops and position 6 give loop 3,
    // local 0, which becomes loop 2, local 2.
    if (loop > lastLoop) {
        loop = lastLoop;
        local = duration;
    }
    if (loop < _loop) {
        // Only a yoyo parent moves a nested sequence backwards across its loops.
        _loop = loop;
        _previous = SequenceTime(loop, duration);
    }
    // Plays the loops passed in a long frame to their ends one by one, so their callbacks are not
    // skipped.
    while (_loop < loop) {
        const double loopEnd = SequenceTime(_loop, duration);
        Segment(_previous, loopEnd);
        _previous = loopEnd;
        if (!active) {
            return;
        }
        ++_loop;
        if (loopType == LoopType::Restart) {
            RewindChildren();
            // Starting from before zero lets a callback at time 0 fire again in the new loop.
            _previous = BeforeStart;
        }
    }
    const double target = SequenceTime(loop, local);
    Segment(_previous, target);
    _previous = target;
}

void SequenceCore::Segment(double from, double to)
{
    const bool forward = to >= from;
    const std::size_t count = _entries.size();
    for (std::size_t step = 0; step < count && active; ++step) {
        // Backward steps visit the entries in reverse, so where two tweens move one property the
        // earlier entry writes last.
        Entry& entry = _entries[forward ? step : count - 1 - step];
        if (entry.callback) {
            // The starting time is left out and the reached time included: a callback at 0.5 fires
            // in the step 0.4 to 0.5 and not again in 0.5 to 0.6.
            const bool crossed =
                forward ? (from < entry.start && entry.start <= to) : (to <= entry.start && entry.start < from);
            if (crossed) {
                auto callback = entry.callback; // copied: a loop may call it again
                callback();
            }
            continue;
        }
        TweenCore& tween = *entry.tween;
        if (!tween.active) {
            continue;
        }
        const double end = entry.start + entry.length;
        if (forward) {
            // A finished child is not applied again, so it cannot overwrite a later entry that
            // moves the same property.
            if (to < entry.start || (entry.finished && from >= end)) {
                continue;
            }
            // Started only when the timeline reaches it, so its start value includes what earlier
            // entries have written.
            tween.Startup();
            tween.GotoPosition(std::min(to - entry.start, entry.length));
            if (to >= end && !entry.finished) {
                entry.finished = true;
                if (tween.onComplete) {
                    auto callback = tween.onComplete; // copied: every loop of the sequence ends it again
                    callback();
                }
            }
        } else {
            if (!tween.started || from <= entry.start || (from >= end && to >= end)) {
                continue;
            }
            tween.GotoPosition(std::clamp(to - entry.start, 0.0, entry.length));
            if (to < end) {
                // Moving back inside the child lets the next forward pass finish it and call its
                // onComplete again.
                entry.finished = false;
            }
        }
    }
}

void SequenceCore::RewindChildren()
{
    // Last to first, so a property shared by several children ends at the start value of the
    // earliest.
    for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
        if (it->tween) {
            it->tween->Rewind();
        }
        it->finished = false;
    }
}

void SequenceCore::Rewind()
{
    // Resets a nested sequence without passing through Segment, so rewinding fires no timeline
    // callbacks.
    RewindChildren();
    _loop = 0;
    _previous = BeforeStart;
}

void SequenceCore::Terminate(bool completedNormally)
{
    if (!active) {
        return;
    }
    // Children end first, so their onKill callbacks run before the sequence's own. Terminate is
    // called directly because Kill ignores a tween with a parent.
    for (Entry& entry : _entries) {
        if (entry.tween) {
            entry.tween->Terminate(false);
        }
    }
    TweenCore::Terminate(completedNormally);
}

void SequenceCore::ReleasePayload()
{
    TweenCore::ReleasePayload();
    // Entry callbacks and the children's closures can hold handles too, so the release goes down
    // through nested sequences.
    for (Entry& entry : _entries) {
        if (entry.tween) {
            entry.tween->ReleasePayload();
        }
        entry.callback = nullptr;
    }
}

} // namespace Platform::detail
