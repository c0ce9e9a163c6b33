// The shared fixture files that real exporters wrote; tests skip the cases that need them when the
// folder is not there.
#pragma once

#include <filesystem>

const std::filesystem::path& fbxFixtureFolder();
bool haveFbxFixtures();
