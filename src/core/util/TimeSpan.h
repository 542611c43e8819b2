/*
 * Holds a duration as one 64-bit tick count, from which the parts and totals are computed on
 * demand. Constructors and factories multiply their units into ticks, and arithmetic and
 * comparison then work on ticks alone. Since no parts are stored, spans of equal length are equal
 * however they were built.
 */
#pragma once

#include <compare>
#include <cstdint>

namespace Orvane {

// A signed duration in 100-nanosecond ticks.
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

    constexpr TimeSpan() = default;
    // Explicit, so that a bare number can't silently turn into a span.
    constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) { }
    constexpr TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds) { }
    // The constants are 64-bit, so each product is too. Parts may exceed their usual range or be
    // negative: 25 hours becomes one day and one hour.
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : _ticks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond +
                 milliseconds * TicksPerMillisecond)
    {
    }

    static constexpr TimeSpan Zero() { return TimeSpan(); }
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    static constexpr TimeSpan FromMilliseconds(std::int64_t ms) { return TimeSpan(ms * TicksPerMillisecond); }
    static constexpr TimeSpan FromSeconds(std::int64_t s) { return TimeSpan(s * TicksPerSecond); }
    static constexpr TimeSpan FromMinutes(std::int64_t m) { return TimeSpan(m * TicksPerMinute); }
    static constexpr TimeSpan FromHours(std::int64_t h) { return TimeSpan(h * TicksPerHour); }
    static constexpr TimeSpan FromDays(std::int64_t d) { return TimeSpan(d * TicksPerDay); }

    constexpr std::int64_t Ticks() const { return _ticks; }
    // Whole components carry the sign of the span.
    constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    // Division and remainder both truncate towards zero: minus 90 minutes gives -1 hour and -30
    // minutes.
    constexpr int Hours() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }

    // The totals express the whole span in one unit, with fraction: 90 minutes are 1.5 total
    // hours, while Hours() gives 1.
    constexpr double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }

    // The result must fit into 64 bits, which the negated smallest tick count does not.
    constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }
    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(_ticks + other._ticks); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(_ticks - other._ticks); }
    // Defaulting this also provides ==, and both compare the tick count.
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t _ticks = 0;
};

} // namespace Orvane
