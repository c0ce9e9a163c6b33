// The test files: the real exporters' files in the shared fixture folder, and small binary FBX files
// written field by field, so that tests can build valid files and then break exactly one field of them.
#pragma once

#include "Fixtures.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace testfbx {

inline std::vector<uint8_t> readFixture(const std::string& name) {
    std::ifstream file(fbxFixtureFolder() / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

struct FixtureInfo {
    const char* file;
    uint32_t version;
    bool binary;
};

// Names a fixture in test listings.
inline void PrintTo(const FixtureInfo& fixture, std::ostream* out) {
    *out << fixture.file;
}

inline const FixtureInfo kAllFixtures[] = {
    {"blender_279_sausage_7400_binary.fbx", 7400, true},
    {"max2009_cube_texture_6100_ascii.fbx", 6100, false},
    {"max2009_cube_texture_6100_binary.fbx", 6100, true},
    {"max_transformed_skin_6100_ascii.fbx", 6100, false},
    {"max_transformed_skin_7500_binary.fbx", 7500, true},
    {"maya_anim_interpolation_6100_ascii.fbx", 6100, false},
    {"maya_cube_6100_ascii.fbx", 6100, false},
    {"maya_cube_6100_binary.fbx", 6100, true},
    {"maya_cube_7400_binary.fbx", 7400, true},
    {"maya_cube_7500_ascii.fbx", 7500, false},
    {"maya_cube_7500_binary.fbx", 7500, true},
    {"maya_game_sausage_6100_ascii_wiggle.fbx", 6100, false},
};

struct BinaryNode {
    std::string name;
    std::vector<std::string> properties; // each already encoded: type code and payload
    std::vector<BinaryNode> children;
};

template <class T>
std::string bytesOf(T value) {
    std::string out(sizeof(T), '\0');
    std::memcpy(out.data(), &value, sizeof(T));
    return out;
}

template <class T>
std::string scalar(char code, T value) {
    return std::string(1, code) + bytesOf(value);
}

inline std::string text(char code, const std::string& value) {
    return std::string(1, code) + bytesOf(uint32_t(value.size())) + value;
}

inline std::string compress(const std::string& plain) {
    uLongf length = compressBound(plain.size());
    std::string out(length, '\0');
    ::compress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(plain.data()),
               plain.size());
    out.resize(length);
    return out;
}

// An array property with its header fields given as they are, for files that lie about them.
inline std::string arrayWithHeader(char code, uint32_t count, uint32_t encoding, const std::string& stored) {
    return std::string(1, code) + bytesOf(count) + bytesOf(encoding) + bytesOf(uint32_t(stored.size())) +
           stored;
}

template <class T>
std::string plainBytes(const std::vector<T>& values) {
    std::string plain;
    for (T value : values) {
        plain += bytesOf(value);
    }
    return plain;
}

template <class T>
std::string array(char code, const std::vector<T>& values, bool zlib) {
    const std::string plain = plainBytes(values);
    return arrayWithHeader(code, uint32_t(values.size()), zlib ? 1 : 0, zlib ? compress(plain) : plain);
}

inline void appendUint(std::string& out, uint64_t value, bool wide) {
    out += wide ? bytesOf(value) : bytesOf(uint32_t(value));
}

inline size_t nullRecordSize(bool wide) {
    return wide ? 25 : 13;
}

// Appends the node at the end of `out`, whose size is the node's offset in the file.
inline void appendNode(std::string& out, const BinaryNode& node, bool wide) {
    const size_t start = out.size();
    std::string properties;
    for (const std::string& property : node.properties) {
        properties += property;
    }
    appendUint(out, 0, wide); // the end offset, known once the children are written
    appendUint(out, node.properties.size(), wide);
    appendUint(out, properties.size(), wide);
    out += char(node.name.size());
    out += node.name;
    out += properties;
    for (const BinaryNode& child : node.children) {
        appendNode(out, child, wide);
    }
    if (!node.children.empty()) {
        out.append(nullRecordSize(wide), '\0');
    }
    const std::string end = wide ? bytesOf(uint64_t(out.size())) : bytesOf(uint32_t(out.size()));
    out.replace(start, end.size(), end);
}

constexpr size_t kBinaryHeaderSize = 27;

inline std::string binaryHeader(uint32_t version) {
    return std::string("Kaydara FBX Binary  \0\x1a\0", 23) + bytesOf(version);
}

inline std::vector<uint8_t> binaryFbx(uint32_t version, const std::vector<BinaryNode>& topLevel) {
    const bool wide = version >= 7500;
    std::string out = binaryHeader(version);
    for (const BinaryNode& node : topLevel) {
        appendNode(out, node, wide);
    }
    out.append(nullRecordSize(wide), '\0');
    out += std::string(16, '\xfa'); // a footer, which the reader ignores
    return std::vector<uint8_t>(out.begin(), out.end());
}

} // namespace testfbx
