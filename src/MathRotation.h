#pragma once

// Angle handling shared by the maths library's vectors and matrices (not part of its interface).

#include "MathVector.h"

namespace mathRotation {

double degreesToRadians(double degrees);

// The sine and cosine of an angle in degrees, each stored as a float.
void sineCosine(double degrees, float& s, float& c);

// The three rows of the counter-clockwise rotation about the axis (normalized first; a zero or unit
// axis is used as it is).
void axisRotationRows(double degrees, const Vec3& axis, Vec3 rows[3]);

} // namespace mathRotation
