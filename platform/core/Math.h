/*
 * Small value types for 2D layout and drawing: vectors, colours, rectangles and affine maps, all
 * passed and returned by value. Affine2D ties them together: Compose builds a map from position,
 * rotation and scale, the product chains maps, and Apply or Inverse carries points into and out of
 * the mapped space.
 */
#pragma once

#include <cmath>

namespace ws {

struct Vec2 {
    float x = 0;
    float y = 0;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    // Component by component, as for scaling each axis by its own factor; this is not a dot
    // product.
    friend Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    Vec2 XY() const { return {x, y}; }
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
};

// t is not clamped: from 10 to 20, a t of 1.5 gives 25.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// Each axis has its own t.
inline Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) {
    return {Lerp(a.x, b.x, t.x), Lerp(a.y, b.y, t.y)};
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

// Colour with channels 0..1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    // Channels are not clamped, so inputs outside 0 to 255 give values outside 0 to 1.
    static Color Rgb255(int r, int g, int b, int a = 255) {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
    }
    friend bool operator==(Color, Color) = default;
};

// Axis-aligned rectangle; (x, y) is the bottom-left corner, y up.
struct Rect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + w, y + h}; }
    Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // All four edges count as inside, so a point on the border shared by two rectangles is in
    // both. A negative width or height contains nothing.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    friend bool operator==(Rect, Rect) = default;
};

// 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty). Rotation is about the
// screen normal, so every transform of a screen object fits this form.
struct Affine2D {
    // The defaults are the identity. (a, b) is where the x axis goes and (c, d) where the y axis
    // goes.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2D Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    // Translate * Rotate(degrees, counter-clockwise) * Scale.
    static Affine2D Compose(Vec2 translation, float degrees, Vec2 scale) {
        const float radians = degrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(radians);
        const float sn = std::sin(radians);
        // With 90 degrees and scale (2, 3), a and d are about 0, b is 2 and c is -3, so the point
        // (1, 0) lands 2 above the translation.
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
    }

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out the translation, for offsets and directions rather than positions.
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    // The right-hand map acts first. Translation by (10, 0) times a scale of 2 sends (1, 0) to
    // (12, 0); the other order gives (22, 0).
    friend Affine2D operator*(const Affine2D& m, const Affine2D& n) {
        return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,          m.a * n.c + m.c * n.d,
                m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
    }

    // The inverse, or the identity for a degenerate (zero-scale) map.
    Affine2D Inverse() const {
        const float det = a * d - b * c;
        if (det == 0)
            return {};
        const float inv = 1.0f / det;
        Affine2D r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
        // Uses the already inverted a to d to undo the translation: scale 2 with tx 10 inverts to
        // scale 0.5 with tx -5, which takes 14 back to 2.
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }

    // Rotation of the map in degrees (counter-clockwise).
    float RotationDegrees() const { return std::atan2(b, a) * 180.0f / 3.14159265358979f; }
    // Lengths of the mapped axes, so never negative: a mirrored scale loses its sign here.
    Vec2 ScaleFactors() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }
};

} // namespace ws
