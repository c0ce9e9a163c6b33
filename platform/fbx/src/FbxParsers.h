// The two encodings' parsers behind parseDocument. Each fills a fresh Document and explains a refusal
// in one line; neither throws anything but std::bad_alloc and its kin, which parseDocument catches.
#pragma once

#include "FbxDocument.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fbxdoc::detail {

bool hasBinaryMagic(const std::vector<uint8_t>& bytes);
bool parseBinary(const std::vector<uint8_t>& bytes, Document& out, std::string& error);

bool startsWithHeaderExtension(const std::vector<uint8_t>& bytes);
bool parseAscii(const std::vector<uint8_t>& bytes, Document& out, std::string& error);

} // namespace fbxdoc::detail
