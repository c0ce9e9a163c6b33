#pragma once

// Start-up touches tens of megabytes of fresh memory (model files, meshes, textures, the driver's own
// buffers), and on a virtual machine every first touch of a 4 KB page is a costly fault: most of the
// start-up went there. Called first thing in main, this grows the heap once by a reserve that the
// system may back with huge pages, and keeps freed memory in the heap for the next load to reuse.
// True when the reserve was made; false where the heap is not the C library's (a sanitizer's
// allocator owns it) or could not grow, and start-up then goes on as before.
bool reserveLoadingHeap();
