/*
 * Keeps the FBX fixture folder from HERDER_FBX_FIXTURES, built once, and reports whether it exists
 * as a directory.
 */
#include "Fixtures.h"

const std::filesystem::path& fbxFixtureFolder() {
    static const std::filesystem::path folder = HERDER_FBX_FIXTURES;
    return folder;
}

bool haveFbxFixtures() {
    return std::filesystem::is_directory(fbxFixtureFolder());
}
