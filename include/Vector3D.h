#pragma once

// The game's vector: positions, directions, velocities and offsets. All arithmetic is single precision;
// it reads and writes x, y and z only, and every new vector it builds has w = 1.
class Vector3D {
public:
    float x;
    float y;
    float z;
    float w;

    Vector3D();
    Vector3D(float x, float y, float z);

    Vector3D operator-(const Vector3D& b) const;
    Vector3D operator+(const Vector3D& b) const;
    Vector3D operator*(float s) const;
    void operator+=(const Vector3D& b);
    void operator*=(float s);

    // The vector it is called on plays no part: the frustum's planes call it on their own normal.
    float dot(Vector3D a, Vector3D b) const;
    static Vector3D cross(Vector3D a, Vector3D b);
    float length() const;
    // Callers only normalize vectors of non-zero length.
    void normalize();
    // Writes "vector/x/y/z" to the log (defined with the engine).
    void logPosition() const;
};
