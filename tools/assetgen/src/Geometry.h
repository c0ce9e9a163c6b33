// Small vector maths for building the assets; doubles, as the FBX file stores them.
#pragma once

#include <cmath>

namespace assetgen {

constexpr double kPi = 3.141592653589793;

struct Vec2 {
    double u = 0, v = 0;
};

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline Vec3 operator*(double s, Vec3 a) {
    return a * s;
}
inline double dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(Vec3 a) {
    return std::sqrt(dot(a, a));
}
inline Vec3 normalized(Vec3 a) {
    const double l = length(a);
    return l > 0 ? a * (1.0 / l) : Vec3{0, 1, 0};
}
inline double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}
inline double clamp01(double t) {
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}
// 0 at edge0, 1 at edge1, smooth in between; edge0 may be above edge1.
inline double smoothstep(double edge0, double edge1, double x) {
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}
inline double degrees(double radians) {
    return radians * 180.0 / kPi;
}
inline double radians(double degrees) {
    return degrees * kPi / 180.0;
}

} // namespace assetgen
