// Damaged and hostile files: each must be refused with a reason, never crash, over-read or over-allocate.
#include "FbxDocument.h"
#include "FbxTestFiles.h"

#include <gtest/gtest.h>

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
// Narrow header layout: end offset, property count and property list length, four bytes each, then
// a one-byte name length and the one-byte name "P".
constexpr size_t kFirstPropertyCount = kFirstEndOffset + 4;
constexpr size_t kFirstPropertyListLength = kFirstEndOffset + 8;
// 13 header bytes plus the 1-byte name: properties start 14 bytes after the first record begins.
constexpr size_t kFirstProperties = kFirstEndOffset + 13 + 1;

// Reads four bytes in host byte order, matching how `patched` writes them back.
uint32_t load32(const std::vector<uint8_t>& file, size_t offset) {
    uint32_t value;
    std::memcpy(&value, file.data() + offset, 4);
    return value;
}

// Taken by value, so each case changes its own copy and the shared base files stay intact.
std::vector<uint8_t> patched(std::vector<uint8_t> file, size_t offset, uint32_t value) {
    std::memcpy(file.data() + offset, &value, 4);
    return file;
}

// The property is given as raw bytes, a type code then its payload; "D1234", for example, gives a
// double only four bytes long.
std::vector<uint8_t> oneRecord(const std::string& property) {
    return binaryFbx(7400, {BinaryNode{"P", {property}, {}}});
}

// An 'I' scalar is one type byte plus four value bytes, five in all.
const std::vector<uint8_t> kValid = oneRecord(testfbx::scalar<int32_t>('I', 5));
// "P" holds a 5-byte property and then the child "C", whose header starts at kChildHeader.
const std::vector<uint8_t> kParentAndChild =
    binaryFbx(7400, {BinaryNode{"P",
                                {testfbx::scalar<int32_t>('I', 7)},
                                {BinaryNode{"C", {testfbx::scalar<int32_t>('I', 5)}, {}}}}});
// The child's header follows the parent's single five-byte 'I' property.
constexpr size_t kChildHeader = kFirstProperties + 5;
// Sixteen bytes: two doubles with no array header.
const std::string kTwoDoubles = testfbx::plainBytes<double>({1, 2});

// `nested(1)` is a lone node; each further step adds one level, so the result has exactly `depth`
// levels.
BinaryNode nested(int depth) {
    BinaryNode node{"N", {}, {}};
    for (int i = 1; i < depth; ++i) {
        node = BinaryNode{"N", {}, {node}};
    }
    return node;
}

// All closing braces come in one run at the end. At 100000 levels this tests that deep input is
// refused, not recursed into.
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
    const char* reason; // part of the reason the parser must give: the case fails where it should
};

std::vector<HostileCase> hostileCases() {
    // Read from the file so the child's end can be set just four bytes past its parent's end.
    const uint32_t parentEnd = load32(kParentAndChild, kFirstEndOffset);
    // Each case breaks one thing in an otherwise valid input. The 25-byte cut ends inside the
    // binary header. The 2^27-element zlib case declares a gigabyte of doubles from a tiny stream.
    // The array-limit case also uses a one-byte stream, so sizes must be refused from the declared
    // count alone.
    return {
        {"empty file", {}, "no FBXVersion"},
        {"truncated binary header", std::vector<uint8_t>(kValid.begin(), kValid.begin() + 25),
         "binary FBX header"},
        {"binary version 5800", binaryFbx(5800, {BinaryNode{"P", {}, {}}}), "version 5800"},
        {"binary version 7800", binaryFbx(7800, {BinaryNode{"P", {}, {}}}), "version 7800"},
        {"end offset past the file", patched(kValid, kFirstEndOffset, uint32_t(kValid.size() + 100)),
         "end outside its parent"},
        {"end offset before the property list ends", patched(kValid, kFirstEndOffset, kFirstProperties),
         "property list past its record"},
        {"child ends past its parent", patched(kParentAndChild, kChildHeader, parentEnd + 4),
         "end outside its parent"},
        {"property count above the list length", patched(kValid, kFirstPropertyCount, 9),
         "property list past its record"},
        {"property list length too short", patched(kValid, kFirstPropertyListLength, 4), "truncated value"},
        {"property list length too long", patched(kParentAndChild, kFirstPropertyListLength, 6),
         "does not match its properties"},
        {"top level without its null record", std::vector<uint8_t>(kValid.begin(), kValid.end() - 16 - 13),
         "truncated record header"},
        {"unknown property type", oneRecord("Z1234"), "unknown property type"},
        {"truncated scalar", oneRecord("D1234"), "truncated value"},
        {"string longer than its record", oneRecord("S" + bytesOf(uint32_t(1000)) + "abc"), "text past"},
        {"unknown array encoding", oneRecord(arrayWithHeader('d', 1, 2, bytesOf(1.0))),
         "unknown array encoding"},
        {"plain array shorter than its count", oneRecord(arrayWithHeader('d', 3, 0, kTwoDoubles)),
         "does not match its element count"},
        {"plain array longer than its count", oneRecord(arrayWithHeader('d', 1, 0, kTwoDoubles)),
         "does not match its element count"},
        {"zlib array inflates short", oneRecord(arrayWithHeader('d', 3, 1, testfbx::compress(kTwoDoubles))),
         "does not match its element count"},
        {"zlib array inflates long", oneRecord(arrayWithHeader('d', 1, 1, testfbx::compress(kTwoDoubles))),
         "does not match its element count"},
        {"damaged zlib stream", oneRecord(arrayWithHeader('i', 2, 1, "not zlib")), "damaged"},
        {"array stored past its record",
         oneRecord("d" + bytesOf(uint32_t(1)) + bytesOf(uint32_t(0)) + bytesOf(uint32_t(8)) + "1234"),
         "array past its record"},
        {"array count above the limit",
         oneRecord(arrayWithHeader('b', uint32_t(kMaxArrayElements + 1), 1, testfbx::compress("\1"))),
         "array too long"},
        {"zlib array declaring more than deflate can hold",
         oneRecord(arrayWithHeader('d', uint32_t(1) << 27, 1, testfbx::compress(kTwoDoubles))),
         "more data than it can hold"},
        {"binary nesting one deeper than the limit", binaryFbx(7500, {nested(kMaxNestingDepth + 1)}),
         "nested too deep"},
        {"ASCII nesting one deeper than the limit", bytes(asciiNested(kMaxNestingDepth + 1)),
         "nested too deep"},
        {"ASCII nesting far deeper than the limit", bytes(asciiNested(100000)), "nested too deep"},
        {"ASCII version 5800", bytes("FBXHeaderExtension: {\n FBXVersion: 5800\n}\n"), "version 5800"},
        {"ASCII version 7800", bytes("FBXHeaderExtension: {\n FBXVersion: 7800\n}\n"), "version 7800"},
        {"ASCII version 6000", bytes("FBXHeaderExtension: {\n FBXVersion: 6000\n}\n"), "version 6000"},
        {"ASCII version as text", bytes("FBXHeaderExtension: {\n FBXVersion: \"6100\"\n}\n"),
         "no FBXVersion"},
        {"ASCII without FBXVersion", bytes("FBXHeaderExtension: {\n}\nObjects: {\n}\n"), "no FBXVersion"},
        {"ASCII without header extension", bytes("Objects: {\n FBXVersion: 6100\n}\n"), "no FBXVersion"},
        {"unterminated string", bytes(ascii("A: \"abc\n")), "unterminated string"},
        {"unterminated brace", bytes(ascii("A: {\n B: 1\n")), "unterminated '{'"},
        {"'}' without '{'", bytes(ascii("}\n")), "without its '{'"},
        {"name without ':'", bytes(ascii("A 1\n")), "record name"},
        {"value missing after ','", bytes(ascii("A: 1,")), "missing value"},
        {"value list running into a record", bytes(ascii("A: 1,\nB: 2\n")), "record name"},
        {"NUL byte as a value", bytes(ascii(std::string("A: \0\n", 5))), "unexpected character"},
        {"number with two points", bytes(ascii("A: 1.2.3\n")), "malformed number"},
        {"number without exponent digits", bytes(ascii("A: 1e\n")), "malformed number"},
        {"number with two signs", bytes(ascii("A: +-1\n")), "malformed number"},
        {"number with letters", bytes(ascii("A: 12abc\n")), "malformed number"},
        {"integer out of range", bytes(ascii("A: 99999999999999999999\n")), "malformed number"},
        {"double out of range", bytes(ascii("A: 1e999\n")), "malformed number"},
        {"array with more values than declared", bytes(ascii("A: *1 {\n a: 1,2\n}\n")),
         "longer than its length"},
        {"array with fewer values than declared", bytes(ascii("A: *3 {\n a: 1,2\n}\n")),
         "shorter than its length"},
        {"array length above the limit", bytes(ascii("A: *999999999999 {\n a: 1\n}\n")), "bad array length"},
        {"array without its length", bytes(ascii("A: * {\n a: 1\n}\n")), "bad array length"},
        {"array without 'a:'", bytes(ascii("A: *1 {\n b: 1\n}\n")), "expected 'a:'"},
        {"array with text", bytes(ascii("A: *1 {\n a: \"1\"\n}\n")), "malformed number"},
        {"array with a trailing comma", bytes(ascii("A: *3 {\n a: 1,2,\n}\n")), "malformed number"},
        {"array values without commas", bytes(ascii("A: *2 {\n a: 1 2\n}\n")), "expected ',' or '}'"},
        {"unterminated array", bytes(ascii("A: *2 {\n a: 1,2\n")), "expected ',' or '}'"},
    };
}

TEST(FbxHostileInput, EveryDamagedFileIsRefusedForItsReason) {
    // A case passes only if parsing fails and the error contains the expected phrase, so a refusal
    // for some other reason still fails the test.
    for (const HostileCase& hostile : hostileCases()) {
        Document document;
        std::string error;
        EXPECT_FALSE(parseDocument(hostile.file, document, &error)) << hostile.what;
        EXPECT_NE(error.find(hostile.reason), std::string::npos) << hostile.what << ": " << error;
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
    // The null error pointer must also be accepted. After the refusal, the version and records
    // from the earlier good parse must still be there.
    EXPECT_FALSE(parseDocument(patched(kValid, kFirstEndOffset, 0xffffffff), document, nullptr));
    EXPECT_EQ(document.version, 7400u);
    EXPECT_NE(document.root.child("P"), nullptr);
}

// --- Real files, truncated and with flipped bytes ---

class DamagedFixture : public ::testing::TestWithParam<testfbx::FixtureInfo> {
protected:
    void SetUp() override {
        // Skipping in SetUp skips the test body as well, so the cases run only against fixtures
        // that exist.
        if (!haveFbxFixtures()) {
            GTEST_SKIP() << "no fixture folder " << fbxFixtureFolder();
        }
        original = testfbx::readFixture(GetParam().file);
        ASSERT_FALSE(original.empty());
    }

    // Either outcome is accepted; a refusal must just carry a non-empty reason. A crash would end
    // the run.
    static void parseSomehow(const std::vector<uint8_t>& file) {
        Document document;
        std::string error;
        if (!parseDocument(file, document, &error)) {
            EXPECT_FALSE(error.empty());
        }
    }

    std::vector<uint8_t> original;
};

TEST_P(DamagedFixture, TruncatedAtAnyLengthParsesOrIsRefused) {
    std::vector<size_t> lengths;
    // Every length under 300 covers the headers byte by byte. Then come 400 evenly spaced cuts,
    // never the full file; a 4010-byte file gives 10, 20, …, 4000.
    for (size_t length = 0; length < 300 && length < original.size(); ++length) {
        lengths.push_back(length);
    }
    for (size_t step = 1; step <= 400; ++step) {
        lengths.push_back(original.size() * step / 401);
    }
    for (size_t length : lengths) {
        parseSomehow(std::vector<uint8_t>(original.begin(), original.begin() + length));
    }
}

TEST_P(DamagedFixture, FlippedBytesParseOrAreRefused) {
    // A fixed seed makes every run flip the same bytes, so a failure can be reproduced.
    uint32_t random = 12345;
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<uint8_t> file = original;
        // Trials cycle through one, two and three flipped bytes.
        for (int flip = 0; flip < 1 + trial % 3; ++flip) {
            random = random * 1664525u + 1013904223u;
            // The position comes from the higher state bits. The mask is 1 to 128, never 0, so
            // each flip changes its byte.
            file[(random >> 8) % file.size()] ^= uint8_t(1 + (random & 0x7f));
        }
        parseSomehow(file);
    }
}

// Each instance is named after its fixture file up to the first dot, such as
// "maya_cube_7500_binary".
INSTANTIATE_TEST_SUITE_P(AllFixtures, DamagedFixture, ::testing::ValuesIn(testfbx::kAllFixtures),
                         [](const ::testing::TestParamInfo<testfbx::FixtureInfo>& info) {
                             const std::string file = info.param.file;
                             return file.substr(0, file.find('.'));
                         });

} // namespace
} // namespace fbxdoc
