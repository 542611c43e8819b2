/*
 * Holds a point in time as one 64-bit tick count plus a kind label. The time of day comes straight
 * from the ticks by division and remainder, while year, month and day need the calendar walk in
 * Split. Adding or subtracting a span keeps the kind of the left operand, and the difference of
 * two values is a TimeSpan without a kind. A default-constructed value is tick 0, the first
 * representable midnight, with an unspecified kind.
 */
#pragma once

#include <compare>
#include <cstdint>

#include "src/core/util/TimeSpan.h"

namespace Orvane {

// Only a label here: no member of DateTime shifts the ticks because of it.
enum class DateTimeKind { Unspecified, Utc, Local };

// A calendar date and time as 100-nanosecond ticks since 0001-01-01 00:00, with a kind.
// Arithmetic and comparison use the ticks only; the kind is carried along unchanged.
class DateTime {
public:
    static constexpr std::int64_t MinTicks = 0;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;
    // Stores the ticks as given, so the caller keeps them between MinTicks and MaxTicks.
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : _ticks(ticks), _kind(kind)
    {
    }
    // Components must form a valid date in years 1..9999; IsValidDate checks them first.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static bool IsValidDate(int year, int month, int day);
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
    static constexpr DateTime MinValue() { return DateTime(MinTicks); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }

    constexpr std::int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }

    int Year() const;
    int Month() const;
    int Day() const;
    // Works because tick 0 is a midnight: whole hours since then, modulo 24, give the hour of the
    // day. The getters below use the same pattern with their own unit.
    constexpr int Hour() const { return static_cast<int>(_ticks / TimeSpan::TicksPerHour % 24); }
    constexpr int Minute() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMinute % 60); }
    constexpr int Second() const { return static_cast<int>(_ticks / TimeSpan::TicksPerSecond % 60); }
    constexpr int Millisecond() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMillisecond % 1000); }
    // Midnight of the same day, same kind.
    constexpr DateTime Date() const { return DateTime(_ticks - _ticks % TimeSpan::TicksPerDay, _kind); }

    constexpr TimeSpan operator-(DateTime other) const { return TimeSpan(_ticks - other._ticks); }
    // The sum is not clamped; a caller that may leave the representable range has to check
    // beforehand.
    constexpr DateTime operator+(TimeSpan span) const { return DateTime(_ticks + span.Ticks(), _kind); }
    constexpr DateTime operator-(TimeSpan span) const { return DateTime(_ticks - span.Ticks(), _kind); }
    // Two values with equal ticks but different kinds are equal, and the ordering below agrees
    // with that.
    constexpr bool operator==(const DateTime& other) const { return _ticks == other._ticks; }
    constexpr auto operator<=>(const DateTime& other) const { return _ticks <=> other._ticks; }

private:
    void Split(int& year, int& month, int& day) const;

    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

} // namespace Orvane
