// Preloaded into the game by the end-to-end tests of the sanitizer build, and only there.
//
// GLUT closes the display when the game exits, and the GL driver is unloaded with it before
// LeakSanitizer's check at exit: the driver's own leftovers would then be reported without a library
// name, and the suppressions in tests/lsan-gl.supp could not tell them from ours. A dlclose that
// unloads nothing keeps every library the game loaded, and so its name, to the end of the process. It
// changes no allocation, so every leak of the game's own is still reported. The in-process gl tests get
// the same from their window (tests/game/support/GlWindow.cpp); the game itself must not carry that.
extern "C" int dlclose(void*) {
    return 0;
}
