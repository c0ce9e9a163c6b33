/*
 * A three-component vector with a fourth component w that both constructors set to 1. Arithmetic
 * and length use only x, y and z, and results are built through the constructor, so w stays 1.
 */
#include "Vector3D.h"

#include <cmath>

Vector3D::Vector3D() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}

Vector3D::Vector3D(float x, float y, float z) : x(x), y(y), z(z), w(1.0f) {}

Vector3D Vector3D::operator-(const Vector3D& b) const {
    return Vector3D(x - b.x, y - b.y, z - b.z);
}

Vector3D Vector3D::operator+(const Vector3D& b) const {
    return Vector3D(x + b.x, y + b.y, z + b.z);
}

Vector3D Vector3D::operator*(float s) const {
    return Vector3D(x * s, y * s, z * s);
}

void Vector3D::operator+=(const Vector3D& b) {
    x += b.x;
    y += b.y;
    z += b.z;
}

void Vector3D::operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
}

float Vector3D::dot(Vector3D a, Vector3D b) const {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// For example, cross((1,0,0), (0,1,0)) gives (0,0,1).
Vector3D Vector3D::cross(Vector3D a, Vector3D b) {
    return Vector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float Vector3D::length() const {
    return std::sqrt(x * x + y * y + z * z);
}

void Vector3D::normalize() {
    const float l = length();
    x /= l;
    y /= l;
    z /= l;
}
