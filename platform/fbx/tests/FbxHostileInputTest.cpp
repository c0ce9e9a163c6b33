// Damaged and hostile files: each must be refused with a reason, never crash, over-read or over-allocate.
#include "FbxDocument.h"
#include "FbxTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fbxdoc {
namespace {

using testfbx::arrayWithHeader;
using testfbx::binaryFbx;
using testfbx::BinaryNode;
using testfbx::bytesOf;

std::vector<uint8_t> bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Byte offsets in a file of narrow (pre-7500) records whose first top-level record is named "P".
constexpr size_t kFirstEndOffset = testfbx::kBinaryHeaderSize;
constexpr size_t kFirstPropertyCount = kFirstEndOffset + 4;
constexpr size_t kFirstPropertyListLength = kFirstEndOffset + 8;
constexpr size_t kFirstProperties = kFirstEndOffset + 13 + 1;

uint32_t load32(const std::vector<uint8_t>& file, size_t offset) {
    uint32_t value;
    std::memcpy(&value, file.data() + offset, 4);
    return value;
}

std::vector<uint8_t> patched(std::vector<uint8_t> file, size_t offset, uint32_t value) {
    std::memcpy(file.data() + offset, &value, 4);
    return file;
}

std::vector<uint8_t> oneRecord(const std::string& property) {
    return binaryFbx(7400, {BinaryNode{"P", {property}, {}}});
}

const std::vector<uint8_t> kValid = oneRecord(testfbx::scalar<int32_t>('I', 5));
const std::vector<uint8_t> kParentAndChild =
    binaryFbx(7400, {BinaryNode{"P", {}, {BinaryNode{"C", {testfbx::scalar<int32_t>('I', 5)}, {}}}}});
const std::string kTwoDoubles = testfbx::plainBytes<double>({1, 2});

BinaryNode nested(int depth) {
    BinaryNode node{"N", {}, {}};
    for (int i = 1; i < depth; ++i) {
        node = BinaryNode{"N", {}, {node}};
    }
    return node;
}

std::string asciiNested(int depth) {
    std::string text = "FBXHeaderExtension: {\n FBXVersion: 6100\n}\n";
    for (int i = 0; i < depth; ++i) {
        text += "N: {\n";
    }
    return text + std::string(depth, '}');
}

std::string ascii(const std::string& body) {
    return "FBXHeaderExtension: {\n FBXVersion: 7500\n}\n" + body;
}

struct HostileCase {
    const char* what;
    std::vector<uint8_t> file;
};

std::vector<HostileCase> hostileCases() {
    const uint32_t parentEnd = load32(kParentAndChild, kFirstEndOffset);
    return {
        {"empty file", {}},
        {"truncated binary header", std::vector<uint8_t>(kValid.begin(), kValid.begin() + 25)},
        {"binary version 5800", binaryFbx(5800, {BinaryNode{"P", {}, {}}})},
        {"binary version 7800", binaryFbx(7800, {BinaryNode{"P", {}, {}}})},
        {"end offset past the file", patched(kValid, kFirstEndOffset, uint32_t(kValid.size() + 100))},
        {"end offset before the property list ends", patched(kValid, kFirstEndOffset, kFirstProperties)},
        {"child ends past its parent", patched(kParentAndChild, kFirstProperties, parentEnd + 4)},
        {"property count above the list length", patched(kValid, kFirstPropertyCount, 9)},
        {"property list length too short", patched(kValid, kFirstPropertyListLength, 4)},
        {"property list length too long", patched(kValid, kFirstPropertyListLength, 6)},
        {"top level without its null record", std::vector<uint8_t>(kValid.begin(), kValid.end() - 16 - 13)},
        {"unknown property type", oneRecord("Z1234")},
        {"truncated scalar", oneRecord("D1234")},
        {"string longer than its record", oneRecord("S" + bytesOf(uint32_t(1000)) + "abc")},
        {"unknown array encoding", oneRecord(arrayWithHeader('d', 1, 2, bytesOf(1.0)))},
        {"plain array shorter than its count", oneRecord(arrayWithHeader('d', 3, 0, kTwoDoubles))},
        {"plain array longer than its count", oneRecord(arrayWithHeader('d', 1, 0, kTwoDoubles))},
        {"zlib array inflates short", oneRecord(arrayWithHeader('d', 3, 1, testfbx::compress(kTwoDoubles)))},
        {"zlib array inflates long", oneRecord(arrayWithHeader('d', 1, 1, testfbx::compress(kTwoDoubles)))},
        {"damaged zlib stream", oneRecord(arrayWithHeader('i', 2, 1, "not zlib"))},
        {"array count above the limit",
         oneRecord(arrayWithHeader('b', uint32_t(kMaxArrayElements + 1), 1, testfbx::compress("\1")))},
        {"zlib array declaring more than deflate can hold",
         oneRecord(arrayWithHeader('d', uint32_t(1) << 27, 1, testfbx::compress(kTwoDoubles)))},
        {"binary nesting one deeper than the limit", binaryFbx(7500, {nested(kMaxNestingDepth + 1)})},
        {"ASCII nesting one deeper than the limit", bytes(asciiNested(kMaxNestingDepth + 1))},
        {"ASCII nesting far deeper than the limit", bytes(asciiNested(100000))},
        {"ASCII version 5800", bytes("FBXHeaderExtension: {\n FBXVersion: 5800\n}\n")},
        {"ASCII version 7800", bytes("FBXHeaderExtension: {\n FBXVersion: 7800\n}\n")},
        {"ASCII version 6000", bytes("FBXHeaderExtension: {\n FBXVersion: 6000\n}\n")},
        {"ASCII version as text", bytes("FBXHeaderExtension: {\n FBXVersion: \"6100\"\n}\n")},
        {"ASCII without FBXVersion", bytes("FBXHeaderExtension: {\n}\nObjects: {\n}\n")},
        {"ASCII without header extension", bytes("Objects: {\n FBXVersion: 6100\n}\n")},
        {"unterminated string", bytes(ascii("A: \"abc\n"))},
        {"unterminated brace", bytes(ascii("A: {\n B: 1\n"))},
        {"'}' without '{'", bytes(ascii("}\n"))},
        {"name without ':'", bytes(ascii("A 1\n"))},
        {"value missing after ','", bytes(ascii("A: 1,"))},
        {"value list running into a record", bytes(ascii("A: 1,\nB: 2\n"))},
        {"NUL byte as a value", bytes(ascii(std::string("A: \0\n", 5)))},
        {"number with two points", bytes(ascii("A: 1.2.3\n"))},
        {"number without exponent digits", bytes(ascii("A: 1e\n"))},
        {"number with two signs", bytes(ascii("A: +-1\n"))},
        {"number with letters", bytes(ascii("A: 12abc\n"))},
        {"integer out of range", bytes(ascii("A: 99999999999999999999\n"))},
        {"double out of range", bytes(ascii("A: 1e999\n"))},
        {"array with more values than declared", bytes(ascii("A: *1 {\n a: 1,2\n}\n"))},
        {"array with fewer values than declared", bytes(ascii("A: *3 {\n a: 1,2\n}\n"))},
        {"array length above the limit", bytes(ascii("A: *999999999999 {\n a: 1\n}\n"))},
        {"array without its length", bytes(ascii("A: * {\n a: 1\n}\n"))},
        {"array without 'a:'", bytes(ascii("A: *1 {\n b: 1\n}\n"))},
        {"array with text", bytes(ascii("A: *1 {\n a: \"1\"\n}\n"))},
        {"unterminated array", bytes(ascii("A: *2 {\n a: 1,2\n"))},
    };
}

TEST(FbxHostileInput, EveryDamagedFileIsRefusedWithAReason) {
    for (const HostileCase& hostile : hostileCases()) {
        Document document;
        std::string error;
        EXPECT_FALSE(parseDocument(hostile.file, document, &error)) << hostile.what;
        EXPECT_FALSE(error.empty()) << hostile.what;
    }
}

TEST(FbxHostileInput, TheUndamagedBaseFilesParse) {
    // Guards the table above: each case must fail because of its one broken field.
    for (const std::vector<uint8_t>& file : {kValid, kParentAndChild}) {
        Document document;
        std::string error;
        EXPECT_TRUE(parseDocument(file, document, &error)) << error;
    }
}

TEST(FbxHostileInput, ARefusedFileLeavesTheDocumentAlone) {
    Document document;
    std::string error;
    ASSERT_TRUE(parseDocument(kValid, document, &error)) << error;
    EXPECT_FALSE(parseDocument(patched(kValid, kFirstEndOffset, 0xffffffff), document, nullptr));
    EXPECT_EQ(document.version, 7400u);
    EXPECT_NE(document.root.child("P"), nullptr);
}

// --- Real files, truncated and with flipped bytes ---

const std::filesystem::path kFixtures = HERDER_FBX_FIXTURES;

class DamagedFixture : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!std::filesystem::is_directory(kFixtures)) {
            GTEST_SKIP() << "no fixture folder " << kFixtures;
        }
        std::ifstream file(kFixtures / GetParam(), std::ios::binary);
        original_.assign(std::istreambuf_iterator<char>(file), {});
        ASSERT_FALSE(original_.empty());
    }

    static void parseSomehow(const std::vector<uint8_t>& file) {
        Document document;
        std::string error;
        if (!parseDocument(file, document, &error)) {
            EXPECT_FALSE(error.empty());
        }
    }

    std::vector<uint8_t> original_;
};

TEST_P(DamagedFixture, TruncatedAtAnyLengthParsesOrIsRefused) {
    std::vector<size_t> lengths;
    for (size_t length = 0; length < 300 && length < original_.size(); ++length) {
        lengths.push_back(length);
    }
    for (size_t step = 1; step <= 400; ++step) {
        lengths.push_back(original_.size() * step / 401);
    }
    for (size_t length : lengths) {
        parseSomehow(std::vector<uint8_t>(original_.begin(), original_.begin() + length));
    }
}

TEST_P(DamagedFixture, FlippedBytesParseOrAreRefused) {
    uint32_t random = 12345;
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<uint8_t> file = original_;
        for (int flip = 0; flip < 1 + trial % 3; ++flip) {
            random = random * 1664525u + 1013904223u;
            file[(random >> 8) % file.size()] ^= uint8_t(1 + (random & 0x7f));
        }
        parseSomehow(file);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllFixtures, DamagedFixture,
    ::testing::Values("blender_279_sausage_7400_binary.fbx", "max2009_cube_texture_6100_ascii.fbx",
                      "max2009_cube_texture_6100_binary.fbx", "max_transformed_skin_6100_ascii.fbx",
                      "max_transformed_skin_7500_binary.fbx", "maya_anim_interpolation_6100_ascii.fbx",
                      "maya_cube_6100_ascii.fbx", "maya_cube_6100_binary.fbx", "maya_cube_7400_binary.fbx",
                      "maya_cube_7500_ascii.fbx", "maya_cube_7500_binary.fbx",
                      "maya_game_sausage_6100_ascii_wiggle.fbx"));

} // namespace
} // namespace fbxdoc
