#pragma once

// The game's Matrix4x4 and the maths library's Mat4 both keep sixteen floats in OpenGL's column-major
// order; what writes such entries whole is written once, here.

inline void writeIdentity(float* entries) {
    for (int k = 0; k < 16; ++k) {
        entries[k] = (k % 5 == 0) ? 1.0f : 0.0f;
    }
}

// The identity turned in the plane of axes i and j, i towards j, given the angle's sine and cosine; any
// earlier content, a translation included, is dropped.
inline void writePlaneRotation(float* entries, int i, int j, float s, float c) {
    writeIdentity(entries);
    entries[i * 4 + i] = c;
    entries[i * 4 + j] = s;
    entries[j * 4 + i] = -s;
    entries[j * 4 + j] = c;
}
