#pragma once

// Draws glutSolidSphere(radius, slices, slices) with its exact vertices, normals and strips, from arrays
// built on the first call for that radius and tessellation and kept for the rest of the run. Meant for
// spheres drawn every frame at a few fixed sizes, where glutSolidSphere's per-call set-up and its
// whole-array copy per strip cost more than the drawing itself.
void drawSolidSphere(float radius, int slices);
