/*
 * Gives the engine plain value types whose operators return new values, with the short
 * calculations inline and the longer ones in Math.cpp. Vector2 and Vector3 convert into each other
 * without a cast, so 2D and 3D code mix freely. Quaternion turns Vector3 values and is built from
 * angles in degrees; the trigonometry inside works in radians through the two conversion factors.
 * Mathf supplies the clamping and wrapping that the quaternion and colour code relies on.
 */
#pragma once
// Vectors, quaternions, colours and the small numeric helpers the engine and the game share.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    // Exact comparison by component, with no tolerance: results of separate calculations may
    // differ in the last bit. Mathf::Approximately compares single floats loosely.
    constexpr bool operator==(const Vector2&) const = default;
    // Needs no square root, so it is the cheaper choice for comparing distances, as long as the
    // limit is squared too.
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Gives the zero vector, not a unit one, when the length is 1e-5 or less.
    Vector2 normalized() const;
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    // `t` is not clamped, unlike in Mathf::Lerp and Color::Lerp: from (0, 0) to (2, 0), a `t` of
    // 1.5 gives (3, 0).
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    // `z_` may be left out, so a braced pair such as {1, 2} makes a point at z 0.
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit on purpose of use in mixed expressions, as is the conversion below. Going to
    // Vector2 and back loses z: (1, 2, 3) returns as (1, 2, 0).
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr operator Vector2() const { return {x, y}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector3&) const = default;
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const;
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: swapping `a` and `b` flips the sign. x cross y gives z.
    static Vector3 Cross(Vector3 a, Vector3 b);
    // Multiplies component by component; for the scalar product use Dot.
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
};

// Rotation as a unit quaternion. Euler angles are in degrees and follow the usual game-engine
// order: about z first, then x, then y.
struct Quaternion {
    // The defaults make a rotation that turns nothing. All four zero would not be a rotation.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float deg, Vector3 axis);
    // Negating the vector part undoes the turn only at unit length; normalize first if the
    // quaternion may have drifted.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    // Clamps `t` to 0..1 and takes the shorter way round.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static float Angle(Quaternion a, Quaternion b);
    // For unit quaternions this is, up to sign, the cosine of half the angle between them, which
    // Slerp and Angle build on.
    static float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // a * b turns by `b` first and then by `a`, so the factors cannot be swapped.
    Quaternion operator*(Quaternion o) const;
    // Turns `v` without changing its length, provided this quaternion has unit length.
    Vector3 operator*(Vector3 v) const;
    // Has a tolerance, unlike the vectors: unit quaternions pass when their components nearly
    // match, up to about 0.16 degrees apart. Because of it, a == b and b == c do not ensure a ==
    // c.
    bool operator==(const Quaternion& o) const { return Dot(*this, o) > 1.0f - 1e-6f; }
    // Repeated products drift from unit length through rounding, and this restores it. A length
    // below 1e-9 gives the identity.
    Quaternion normalized() const;
    // Each angle is in [0, 360). They describe the same rotation but need not be the numbers once
    // given to Euler.
    Vector3 eulerAngles() const;
    // Angle about z in degrees, the rotation a 2D body sees.
    float zAngle() const;
};

struct Color {
    // Channels run from 0 to 1 and the default is opaque white. Nothing here clamps them, so
    // values above 1 are kept.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static Color Lerp(Color x, Color y, float t);
    // "#RRGGBB" or "#RRGGBBAA" (the leading # optional); false on anything else.
    static bool TryParseHtml(const std::string& text, Color& out);
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

namespace Mathf {
inline float Clamp(float v, float lo, float hi) {
    // `lo` must not be above `hi`; std::clamp is undefined otherwise.
    return std::clamp(v, lo, hi);
}
inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// A 0..1 value as 0..255, rounded; NaN and anything below 0 read as 0.
inline uint8_t UnitToByte(float v) {
    // Written as !(v > 0) because every comparison with NaN is false: v <= 0 would let NaN through
    // to the cast, which is undefined for it.
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    // Adding 0.5 before the cast cuts off the fraction makes it round: 0.5 gives 127.5 + 0.5 =
    // 128.
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger value but never falls below 8e-6: around 100 it is 1e-4,
    // and for sizes up to 8 the fixed floor applies.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}
// Wraps an angle in degrees into (-180, 180].
float DeltaAngle(float current, float target);
// Wraps `t` into 0..`length`, for negative `t` as well.
float Repeat(float t, float length);
float PingPong(float t, float length);
} // namespace Mathf

} // namespace engine
