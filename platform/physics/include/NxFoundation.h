// Basic types of the physics SDK: scalars, vectors, matrices and the allocator interface.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

typedef std::uint8_t NxU8;
typedef std::uint16_t NxU16;
typedef std::uint32_t NxU32;
typedef std::int32_t NxI32;
typedef float NxF32;
typedef double NxF64;
typedef float NxReal;

// Axis names; the SDK uses them for "up" and for height-field directions.
enum NxHeightFieldAxis { NX_X = 0, NX_Y = 1, NX_Z = 2, NX_NOT_HEIGHTFIELD = 0xff };

class NxVec3 {
public:
    NxReal x, y, z;

    NxVec3() : x(0), y(0), z(0) {}
    NxVec3(NxReal ax, NxReal ay, NxReal az) : x(ax), y(ay), z(az) {}

    void set(NxReal ax, NxReal ay, NxReal az) {
        x = ax;
        y = ay;
        z = az;
    }
    void zero() { set(0, 0, 0); }
    NxReal operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
    NxReal& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }

    NxVec3 operator+(const NxVec3& v) const { return NxVec3(x + v.x, y + v.y, z + v.z); }
    NxVec3 operator-(const NxVec3& v) const { return NxVec3(x - v.x, y - v.y, z - v.z); }
    NxVec3 operator-() const { return NxVec3(-x, -y, -z); }
    NxVec3 operator*(NxReal f) const { return NxVec3(x * f, y * f, z * f); }
    NxVec3& operator+=(const NxVec3& v) { return *this = *this + v; }
    NxVec3& operator-=(const NxVec3& v) { return *this = *this - v; }
    NxVec3& operator*=(NxReal f) { return *this = *this * f; }
    bool operator==(const NxVec3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const NxVec3& v) const { return !(*this == v); }

    NxReal dot(const NxVec3& v) const { return x * v.x + y * v.y + z * v.z; }
    NxVec3 cross(const NxVec3& v) const {
        return NxVec3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }
    NxReal magnitudeSquared() const { return dot(*this); }
    NxReal magnitude() const { return std::sqrt(magnitudeSquared()); }
    // Returns the former length; a zero vector stays zero.
    NxReal normalize() {
        const NxReal m = magnitude();
        if (m > 0)
            *this *= 1 / m;
        return m;
    }
};

inline NxVec3 operator*(NxReal f, const NxVec3& v) {
    return v * f;
}

// Double-precision position of a character controller.
struct NxExtendedVec3 {
    NxF64 x, y, z;

    NxExtendedVec3() : x(0), y(0), z(0) {}
    NxExtendedVec3(NxF64 ax, NxF64 ay, NxF64 az) : x(ax), y(ay), z(az) {}
    void set(NxF64 ax, NxF64 ay, NxF64 az) {
        x = ax;
        y = ay;
        z = az;
    }
};

// 3x3 rotation, stored by rows; starts as the identity.
class NxMat33 {
public:
    NxMat33() { id(); }
    NxMat33(const NxVec3& row0, const NxVec3& row1, const NxVec3& row2) : rows{row0, row1, row2} {}

    void id() {
        rows[0].set(1, 0, 0);
        rows[1].set(0, 1, 0);
        rows[2].set(0, 0, 1);
    }
    void setRow(int i, const NxVec3& v) { rows[i] = v; }
    const NxVec3& getRow(int i) const { return rows[i]; }
    NxVec3 getColumn(int j) const { return NxVec3(rows[0][j], rows[1][j], rows[2][j]); }
    NxVec3 operator*(const NxVec3& v) const { return NxVec3(rows[0].dot(v), rows[1].dot(v), rows[2].dot(v)); }

private:
    NxVec3 rows[3];
};

// Rigid transform: rotation M, then translation t.
class NxMat34 {
public:
    NxMat33 M;
    NxVec3 t;

    NxMat34() = default;
    NxMat34(const NxMat33& rot, const NxVec3& trans) : M(rot), t(trans) {}

    void id() {
        M.id();
        t.zero();
    }
    NxVec3 operator*(const NxVec3& v) const { return M * v + t; }

    // The 16 floats of the 4x4 matrix in OpenGL's column-major order.
    void getColumnMajor44(NxF32* d) const {
        for (int col = 0; col < 3; ++col) {
            const NxVec3 c = M.getColumn(col);
            d[col * 4 + 0] = c.x;
            d[col * 4 + 1] = c.y;
            d[col * 4 + 2] = c.z;
            d[col * 4 + 3] = 0;
        }
        d[12] = t.x;
        d[13] = t.y;
        d[14] = t.z;
        d[15] = 1;
    }
};

enum NxMemoryType { NX_MEMORY_PERSISTENT = 0 };

class NxUserAllocator {
public:
    virtual ~NxUserAllocator() {}
    virtual void* malloc(std::size_t size, NxMemoryType type = NX_MEMORY_PERSISTENT) = 0;
    // The memory type as a plain number, as in malloc(size, 0); there is only the one kind of memory.
    void* malloc(std::size_t size, int) { return malloc(size, NX_MEMORY_PERSISTENT); }
    virtual void free(void* memory) = 0;
};

// The C library's heap behind the allocator interface.
class NxUserAllocatorDefault : public NxUserAllocator {
public:
    using NxUserAllocator::malloc;
    void* malloc(std::size_t size, NxMemoryType type = NX_MEMORY_PERSISTENT) override;
    void free(void* memory) override;
};

// The allocator the SDK uses; the game's memory streams take their blocks from it.
NxUserAllocator* NxGetPhysicsSDKAllocator();

class NxUserOutputStream;
