/*
 * Extends the same value arithmetic to three floats and converts to and from the two-float type,
 * so planar code and transforms can share values.
 */
#pragma once

#include "platform/scene/Vector2.h"

#include <cmath>

namespace Platform {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) { }
    // Lets a two-float vector stand wherever this type is expected, at z = 0; going back through
    // XY drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) { } // NOLINT: implicit like the engine's

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }

    constexpr Vector2 XY() const { return {x, y}; }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr bool operator==(Vector3 a, Vector3 b) = default;

    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Not clamped, so t outside 0 to 1 extrapolates on all three axes.
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t)
    {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Depth counts too: (2, 3, 6) has length 7, and two points equal in x and y can still be
    // apart.
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
};

} // namespace Platform
