/*
 * Gives a two-float value its arithmetic, starting at zero and passed by value; everything but the
 * length functions, which need std::sqrt, is constexpr.
 */
#pragma once

#include <cmath>

namespace Platform {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) { }

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }

    // Index 0 selects x and every other value selects y, with no range check, so callers should
    // pass 0 or 1.
    constexpr float& operator[](int axis) { return axis == 0 ? x : y; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : y; }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    constexpr Vector2& operator+=(Vector2 b)
    {
        x += b.x;
        y += b.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 b)
    {
        x -= b.x;
        y -= b.y;
        return *this;
    }
    // Compares exactly, without a tolerance: computed values that differ by rounding are unequal,
    // and NaN differs from itself.
    friend constexpr bool operator==(Vector2 a, Vector2 b) = default;

    // Component-wise product, as anchors and pivots scale sizes per axis.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // The factor is not clamped: from 2 to 6, t = 0.5 gives 4 and t = 1.5 runs on to 8.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t)
    {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
};

} // namespace Platform
