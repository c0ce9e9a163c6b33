// Feeds arbitrary bytes to the FBX parsers and walks whatever tree they accept.
#include "FbxDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Returns a count built from everything it reads, so no read can be dropped: the sizes of the
// number and integer lists, the length of the first text, one per property whose int or double
// reading is nonzero, then the same for each child, recursing as deep as the parsed tree goes.
size_t walk(const fbxdoc::Record& record) {
    size_t seen = record.numbers().size() + record.integers().size() + record.textAt(0).size();
    for (const fbxdoc::Property& property : record.properties) {
        seen += static_cast<size_t>(property.asInt() != 0) + static_cast<size_t>(property.asDouble() != 0);
    }
    for (const fbxdoc::Record& child : record.children) {
        seen += walk(child);
    }
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    // The result is ignored; the check runs only so that it sees every input too.
    fbxdoc::looksLikeFbx(bytes);
    fbxdoc::Document document;
    std::string error;
    if (fbxdoc::parseDocument(bytes, document, &error)) {
        // Volatile keeps the walk from being optimised away.
        volatile size_t seen = walk(document.root);
        (void)seen;
    }
    return 0;
}
