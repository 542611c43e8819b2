/*
 * Defines a byte colour for pixel buffers and a float colour for arithmetic, with conversions
 * between them. Float operations work on each channel, alpha included, and do not clamp, so values
 * may leave 0 to 1 until ToColor32 brings them back into range.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Platform {

// 8-bit RGBA, the layout of every texture buffer.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

// Linear RGBA in floats, as graphics and tweens use it.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    // Three arguments give an opaque colour, while the default constructor gives a fully
    // transparent one.
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) { }

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t)
    {
        // A t outside 0 to 1 extrapolates: from 0 to 1 with t = 1.5 gives 1.5.
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    static constexpr Color Lerp(const Color& from, const Color& to, float t)
    {
        return LerpUnclamped(from, to, std::clamp(t, 0.0f, 1.0f));
    }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    static Color FromColor32(Color32 c)
    {
        return {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f, static_cast<float>(c.b) / 255.0f,
                static_cast<float>(c.a) / 255.0f};
    }
    Color32 ToColor32() const
    {
        // Clamping comes first so the result fits a byte; rounding then turns 0.5, or 127.5, into
        // 128.
        auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        return {byte(r), byte(g), byte(b), byte(a)};
    }

    friend constexpr Color operator*(const Color& x, const Color& y)
    {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Color operator*(const Color& x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend constexpr Color operator+(const Color& x, const Color& y)
    {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }

    // Colours compare equal when they are visually the same, not bit for bit.
    friend constexpr bool operator==(const Color& x, const Color& y)
    {
        // The limit is on the squared distance, about 0.00001 across all four channels. One byte
        // step, 1/255, is far larger, so neighbouring byte colours stay different. Such equality
        // is not transitive and does not suit hashing.
        const float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
        return dr * dr + dg * dg + db * db + da * da < 9.9999994e-11f;
    }
};

} // namespace Platform
