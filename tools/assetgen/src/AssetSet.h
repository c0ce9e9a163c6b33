// The whole demo asset set: the ten models and their ten textures, written into one directory.
#pragma once

#include <string>

namespace assetgen {

// Writes every file into the directory (which must exist). Returns an empty string on success,
// else a message that names the file that failed.
std::string writeAssetSet(const std::string& directory);

} // namespace assetgen
