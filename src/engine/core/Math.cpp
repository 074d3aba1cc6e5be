/*
 * Holds the longer vector, rotation, colour and angle calculations. Euler angles become
 * quaternions through AngleAxis and the quaternion product, and eulerAngles goes back by way of
 * rotation matrix entries. The rotation code expects unit quaternions, while angles go in and come
 * out in degrees. Lengths near zero, poles and rounding past 1 each have their own branch or
 * clamp, which keeps NaN out of the results for ordinary input.
 */
#include "engine/core/Math.h"

#include <bit>
#include <cstdio>

namespace engine {

Vector2 Vector2::normalized() const {
    float m = magnitude();
    // Vectors no longer than 1e-5 become zero, which also avoids dividing by 0.
    return m > 1e-5f ? *this / m : Vector2{};
}

Vector3 Vector3::normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : Vector3{};
}

Vector3 Vector3::Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.normalized();
    // A quaternion holds half the angle: 90 degrees about z gives (0, 0, 0.7071, 0.7071).
    float h = deg * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // A turn of +0 about an axis is (+0, +0, +0, 1) bit for bit, as AngleAxis would make it; most
    // rotations turn about one axis only.
    const auto about = [](float deg, Vector3 axis) {
        // Compares bits because -0 == 0 is true, yet AngleAxis gives -0 components for -0 and
        // would not match identity().
        return std::bit_cast<uint32_t>(deg) == 0 ? identity() : AngleAxis(deg, axis);
    };
    Quaternion qx = about(xDeg, {1, 0, 0});
    Quaternion qy = about(yDeg, {0, 1, 0});
    Quaternion qz = about(zDeg, {0, 0, 1});
    // The rightmost factor turns a vector first: z, then x, then y. Changing this order breaks
    // eulerAngles and zAngle, which undo exactly this product.
    return qy * qx * qz;
}

Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(u x v) + 2u x (u x v)
    Vector3 u{x, y, z};
    // For 90 degrees about z and v = (1, 0, 0), t is (0, 1.4142, 0); t * w adds (0, 1, 0) and u x
    // t adds (-1, 0, 0), giving (0, 1, 0).
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::normalized() const {
    const float squared = x * x + y * y + z * z + w * w;
    // Already of length 1 exactly: dividing by sqrt(1) would give back the same bits.
    if (squared == 1) return *this;
    float m = std::sqrt(squared);
    if (m < 1e-9f) return identity();
    return {x / m, y / m, z / m, w / m};
}

namespace {
// Degrees into [0, 360), with a hair under 360 read as 0.
float WrapDegrees(float deg) {
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 below. A tiny negative can round
    // up to 360 itself when 360 is added, which the last test turns into 0.
    deg = std::fmod(deg, 360.0f);
    if (deg < 0) deg += 360.0f;
    if (deg >= 360.0f - 1e-4f) deg = 0;
    return deg;
}
} // namespace

// eulerAngles().z bit for bit, without the other two angles (bodies ask for this one alone).
float Quaternion::zAngle() const {
    // These formulas, the clamp and the threshold must stay the same as in eulerAngles, or the two
    // z angles drift apart.
    const float m10 = 2 * (x * y + z * w);
    const float m11 = 1 - 2 * (x * x + z * z);
    const float m12 = 2 * (y * z - x * w);
    const float s = std::clamp(-m12, -1.0f, 1.0f);
    const float ez = std::fabs(s) < 0.99999f ? std::atan2(m10, m11) : 0;
    return WrapDegrees(ez * kRad2Deg);
}

Vector3 Quaternion::eulerAngles() const {
    // Rotation matrix entries of R = Ry * Rx * Rz.
    float m00 = 1 - 2 * (y * y + z * z);
    float m02 = 2 * (x * z + y * w);
    float m10 = 2 * (x * y + z * w);
    float m11 = 1 - 2 * (x * x + z * z);
    float m12 = 2 * (y * z - x * w);
    float m20 = 2 * (x * z - y * w);
    float m22 = 1 - 2 * (x * x + y * y);
    float ex, ey, ez;
    // -m12 is the sine of the x angle. Rounding can push it just past 1, where asin would give
    // NaN.
    float s = std::clamp(-m12, -1.0f, 1.0f);
    // asin gives x within -90 to 90, so other turns come back as an equal set of angles:
    // Euler(100, 0, 0) reads as about (80, 180, 180).
    if (std::fabs(s) < 0.99999f) {
        ex = std::asin(s);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Within about 0.26 degrees of straight up or down, y and z turn about the same line and
        // cannot be told apart. z is set to 0 and y takes the whole turn.
        ex = s > 0 ? kPi / 2 : -kPi / 2;
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    return {WrapDegrees(ex * kRad2Deg), WrapDegrees(ey * kRad2Deg), WrapDegrees(ez * kRad2Deg)};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping b makes the path take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(th) is close to 0 and the divisions below lose precision, so
    // a straight blend is normalized instead.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .normalized();
    }
    float th = std::acos(d);
    float sa = std::sin((1 - t) * th) / std::sin(th);
    float sb = std::sin(t * th) / std::sin(th);
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value makes q and -q count as the same rotation, so the result lies in 0 to
    // 180. The min keeps acos within its domain.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Color Color::Lerp(Color x, Color y, float t) {
    t = Mathf::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

bool Color::TryParseHtml(const std::string& text, Color& out) {
    std::string s = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if (s.size() != 6 && s.size() != 8) return false;
    // Alpha starts at 255, so six digits give an opaque colour: "#FF8000" is (1, 0.502, 0, 1).
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < s.size() / 2; ++i) {
        unsigned byte = 0;
        for (size_t k = 0; k < 2; ++k) {
            char c = s[i * 2 + k];
            unsigned d;
            if (c >= '0' && c <= '9')
                d = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                d = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                d = static_cast<unsigned>(c - 'A' + 10);
            else
                return false;
            byte = byte * 16 + d;
        }
        v[i] = byte;
    }
    // Written only once every digit has been read, so a failed parse leaves `out` as it was.
    out = {static_cast<float>(v[0]) / 255.0f, static_cast<float>(v[1]) / 255.0f,
           static_cast<float>(v[2]) / 255.0f, static_cast<float>(v[3]) / 255.0f};
    return true;
}

namespace Mathf {
float Repeat(float t, float length) {
    // floor rather than fmod brings negatives into range: Repeat(-30, 360) is 330. The clamp
    // catches rounding just outside the range. `length` must be above 0.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // Rises to `length` and falls back over a period of twice that: PingPong(5, 3) is 3 - |5 - 3|
    // = 1.
    return length - std::fabs(t - length);
}
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // Takes the shorter way round: from 10 to 350 the difference 340 becomes -20, while exactly
    // 180 stays 180.
    if (d > 180.0f) d -= 360.0f;
    return d;
}
} // namespace Mathf

} // namespace engine
