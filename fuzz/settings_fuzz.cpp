// Each input becomes "settings.ini" in the working directory and is read with the game's four lookups,
// in the game's order, on a fresh reader.
#include "Settings.h"

#include <cstddef>
#include <cstdint>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out("settings.ini", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The game never deletes its reader; here it goes each run, so that the leak check stays meaningful.
    Settings settings(0);
    settings.getValue("G_GAMEMODESTRING");
    settings.getInt("I_MOUSE_SENSPITCH");
    settings.getInt("I_MOUSE_SENSYAW");
    settings.getInt("GAME_SPEED");
    return 0;
}
