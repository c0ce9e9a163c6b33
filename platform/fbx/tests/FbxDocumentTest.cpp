// The record tree: what the parsers make of real exporters' files and of small hand-written ones.
#include "FbxDocument.h"
#include "FbxTestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace fbxdoc {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Type = Property::Type;

using testfbx::readFixture;

// Tests that read the real exporter fixtures start with this, so a missing fixture folder marks
// them skipped instead of failed, and the message names the folder that was looked for.
#define SKIP_WITHOUT_FIXTURES()                                                                              \
    if (!haveFbxFixtures()) {                                                                                \
        GTEST_SKIP() << "no fixture folder " << fbxFixtureFolder();                                          \
    }

// A refusal is recorded as a non-fatal failure carrying the parser's own reason, and the document
// is still returned, so the caller's checks run and report too.
Document parseOrFail(const std::vector<uint8_t>& bytes) {
    Document document;
    std::string error;
    EXPECT_TRUE(parseDocument(bytes, document, &error)) << error;
    return document;
}

Document parseFixture(const std::string& name) {
    return parseOrFail(readFixture(name));
}

Document parseText(const std::string& text) {
    return parseOrFail(std::vector<uint8_t>(text.begin(), text.end()));
}

// A path of child names from the root; fails the test (and returns an empty record) when absent.
const Record& at(const Record& from, std::initializer_list<const char*> path) {
    // Returned by reference after a failed lookup, so it must outlive the call; the static keeps
    // it alive and empty for every caller.
    static const Record kMissing;
    const Record* record = &from;
    for (const char* name : path) {
        // The path is walked one name at a time from the given record; the first name with no
        // matching child ends the walk.
        record = record->child(name);
        if (!record) {
            ADD_FAILURE() << "no record " << name;
            return kMissing;
        }
    }
    return *record;
}

// Every listed fixture must pass the recogniser, parse, and report exactly the version number and
// text/binary flag the table gives; an Objects record is required as a sign the body was read.
TEST(FbxFixtures, EveryFileIsRecognisedAndParsesWithItsVersionAndEncoding) {
    SKIP_WITHOUT_FIXTURES();
    for (const testfbx::FixtureInfo& fixture : testfbx::kAllFixtures) {
        SCOPED_TRACE(fixture.file);
        const std::vector<uint8_t> bytes = readFixture(fixture.file);
        EXPECT_TRUE(looksLikeFbx(bytes));
        const Document document = parseOrFail(bytes);
        EXPECT_EQ(document.version, fixture.version);
        EXPECT_EQ(document.binary, fixture.binary);
        EXPECT_NE(document.root.child("Objects"), nullptr);
    }
}

// The mesh record: 6.x keeps the geometry in the Model, 7.x in its own Geometry object.
const Record& cubeMesh(const Document& document) {
    // A version below 7000 picks the Model record, so 6100 uses "Model" while 7400 and 7500 use
    // "Geometry".
    return at(document.root, {"Objects", document.version < 7000 ? "Model" : "Geometry"});
}

TEST(FbxFixtures, MayaCubeGivesTheSameGeometryInAllFiveEncodings) {
    SKIP_WITHOUT_FIXTURES();
    // Twenty-four numbers: eight corners of a unit cube centred on the origin, three coordinates
    // each.
    const std::vector<double> corners = {-0.5, -0.5, 0.5,  0.5,  -0.5, 0.5, -0.5, 0.5,
                                         0.5,  0.5,  0.5,  0.5,  -0.5, 0.5, -0.5, 0.5,
                                         0.5,  -0.5, -0.5, -0.5, -0.5, 0.5, -0.5, -0.5};
    // Six polygons of four indices; each fourth entry (-3, -5, -7, -1, -4, -5) is negative and
    // closes its polygon.
    const std::vector<int64_t> polygons = {0, 1, 3, -3, 2, 3, 5, -5, 4, 5, 7, -7,
                                           6, 7, 1, -1, 1, 7, 5, -4, 6, 0, 2, -5};
    for (const char* file :
         {"maya_cube_6100_ascii.fbx", "maya_cube_6100_binary.fbx", "maya_cube_7400_binary.fbx",
          "maya_cube_7500_ascii.fbx", "maya_cube_7500_binary.fbx"}) {
        SCOPED_TRACE(file);
        const Document document = parseFixture(file);
        const Record& mesh = cubeMesh(document);
        // Exact equality is used here, so every encoding must give bit-identical doubles for these
        // values.
        EXPECT_EQ(at(mesh, {"Vertices"}).numbers(), corners);
        EXPECT_EQ(at(mesh, {"PolygonVertexIndex"}).integers(), polygons);
    }
}

// `rfind` from position 0 is a prefix test, so any child whose name begins with "Layer" counts,
// alongside the three exact names.
bool isGeometryRecord(const Record& record) {
    return record.name == "Vertices" || record.name == "PolygonVertexIndex" || record.name == "Edges" ||
           record.name.rfind("Layer", 0) == 0;
}

// The ASCII file prints doubles with 15 significant digits.
void expectSameNumbers(const std::vector<double>& actual, const std::vector<double>& expected) {
    // A size mismatch returns from this helper only; the surrounding tree comparison goes on with
    // the next record.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        // The tolerance is relative above magnitude 1 and absolute below it. For an expected 1000
        // it is 1e-9; for 0.25 it is 1e-12.
        EXPECT_NEAR(actual[i], expected[i], 1e-12 * std::max(1.0, std::fabs(expected[i]))) << "number " << i;
    }
}

void expectSameTree(const Record& actual, const Record& expected) {
    // Nested traces name each record on the way down, so a mismatch reports its full path.
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(actual.name, expected.name);
    expectSameNumbers(actual.numbers(), expected.numbers());
    // Text is compared at every expected index. For numeric properties textAt gives empty text on
    // both sides, so only strings can differ here.
    for (size_t i = 0; i < expected.properties.size(); ++i) {
        EXPECT_EQ(actual.textAt(i), expected.textAt(i));
    }
    // Asserting the count first keeps the recursion from indexing past the end of the actual
    // children.
    ASSERT_EQ(actual.children.size(), expected.children.size());
    for (size_t i = 0; i < expected.children.size(); ++i) {
        expectSameTree(actual.children[i], expected.children[i]);
    }
}

// The pointers point into `mesh.children`, so they are only usable while the parsed document
// lives.
std::vector<const Record*> geometryRecords(const Record& mesh) {
    std::vector<const Record*> records;
    for (const Record& record : mesh.children) {
        if (isGeometryRecord(record)) {
            records.push_back(&record);
        }
    }
    return records;
}

TEST(FbxFixtures, Max2009CubeGivesTheSameGeometryTreeInAsciiAndBinary) {
    SKIP_WITHOUT_FIXTURES();
    const Document ascii = parseFixture("max2009_cube_texture_6100_ascii.fbx");
    const Document binary = parseFixture("max2009_cube_texture_6100_binary.fbx");
    // Both documents are locals that outlive these pointer lists for the whole test.
    const std::vector<const Record*> fromAscii = geometryRecords(cubeMesh(ascii));
    const std::vector<const Record*> fromBinary = geometryRecords(cubeMesh(binary));
    ASSERT_EQ(fromAscii.size(), fromBinary.size());
    // A floor on the count keeps the comparison from passing vacuously on an empty or wrongly
    // chosen mesh.
    EXPECT_GE(fromAscii.size(), 5u);
    for (size_t i = 0; i < fromAscii.size(); ++i) {
        // The ASCII tree is the expected side, so tolerances are scaled from its printed values.
        expectSameTree(*fromBinary[i], *fromAscii[i]);
    }
}

// --- ASCII spellings ---

const char kHeader61[] = "FBXHeaderExtension:  {\n\tFBXVersion: 6100\n}\n";
const char kHeader75[] = "FBXHeaderExtension:  {\n\tFBXVersion: 7500\n}\n";

TEST(FbxAscii, TypesEachValueByItsSpelling) {
    // Trace: the quoted comma does not split, giving 10 values. 42, -7 and +3 are integers. 1.5,
    // -2e3, 4E-1 and .5 are doubles. The bare T is text, and "" is empty text.
    const Document document = parseText(
        std::string(kHeader61) + "V: \"text, with comma\", 42, -7, +3, 1.5, -2e3, 4E-1, .5, T, \"\"\n");
    const Record& values = at(document.root, {"V"});
    ASSERT_EQ(values.properties.size(), 10u);
    EXPECT_EQ(values.textAt(0), "text, with comma");
    const std::vector<Type> types = {Type::String, Type::Int64,  Type::Int64,  Type::Int64,  Type::Double,
                                     Type::Double, Type::Double, Type::Double, Type::String, Type::String};
    for (size_t i = 0; i < types.size(); ++i) {
        EXPECT_EQ(values.properties[i].type, types[i]) << "value " << i;
    }
    // integers() skips the two strings and the letter and truncates doubles toward zero: 1.5 gives
    // 1, 0.4 and 0.5 give 0.
    EXPECT_THAT(values.integers(), ElementsAre(42, -7, 3, 1, -2000, 0, 0));
    EXPECT_THAT(values.numbers(), ElementsAre(42, -7, 3, 1.5, -2000, 0.4, 0.5));
    EXPECT_EQ(values.textAt(8), "T");
    // Index 1 holds the integer 42, and textAt gives empty text for a non-string property.
    EXPECT_EQ(values.textAt(1), "");
}

TEST(FbxAscii, Version6ArraysContinueOverLinesJoinedByCommas) {
    // The input mixes CRLF line ends, a comment before the header, and a comment after '{'. The
    // Vertices list goes on past a trailing comma and before a leading comma on later lines.
    const Document document = parseText(std::string("; comment line\r\n") + kHeader61 +
                                        "Objects:  {\r\n"
                                        "\tModel: \"Model::a\", \"Mesh\" {  ; trailing comment\r\n"
                                        "\t\tVertices: 1,2,3,\r\n"
                                        "\t\t4.5,5\r\n"
                                        "        ,6,U,s\r\n"
                                        "\t\tEmpty: \r\n"
                                        "\t\tBraced:  {\r\n\t\t}\r\n"
                                        "\t}\r\n"
                                        "}\r\n");
    const Record& model = at(document.root, {"Objects", "Model"});
    EXPECT_EQ(model.textAt(0), "Model::a");
    EXPECT_EQ(model.textAt(1), "Mesh");
    // Comment lines produce no records, so Model holds exactly Vertices, Empty and Braced.
    ASSERT_EQ(model.children.size(), 3u);
    // Vertices holds 1, 2, 3, 4.5, 5, 6, U, s as eight scalars; the two letters are skipped by
    // numbers().
    EXPECT_THAT(at(model, {"Vertices"}).numbers(), ElementsAre(1, 2, 3, 4.5, 5, 6));
    EXPECT_EQ(at(model, {"Vertices"}).textAt(7), "s");
    EXPECT_TRUE(at(model, {"Empty"}).properties.empty());
    EXPECT_TRUE(at(model, {"Braced"}).children.empty());
}

TEST(FbxAscii, LongVersion6ListsOfNumbersBecomeOneArrayProperty) {
    // 16 values and more, all numbers: one array; a letter among them or a shorter list: one value each.
    const std::string sixteenInts = "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,-15";
    // Ints has 16 integers and becomes one integer array. Reals goes on to a 17th value, 2.5, and
    // a single double makes the whole array double. Keys adds U, s, so 18 scalars. Short has 15.
    const Document document = parseText(std::string(kHeader61) + "Ints: " + sixteenInts + "\n" +
                                        "Reals: " + sixteenInts + ",\n 2.5\n" + "Keys: " + sixteenInts +
                                        ",U,s\n" + "Short: 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14\n");
    const Record& ints = at(document.root, {"Ints"});
    ASSERT_EQ(ints.properties.size(), 1u);
    EXPECT_EQ(ints.properties[0].type, Type::Int64Array);
    EXPECT_EQ(ints.integers().back(), -15);
    const Record& reals = at(document.root, {"Reals"});
    ASSERT_EQ(reals.properties.size(), 1u);
    EXPECT_EQ(reals.properties[0].type, Type::DoubleArray);
    EXPECT_EQ(reals.numbers().size(), 17u);
    EXPECT_EQ(reals.numbers().back(), 2.5);
    const Record& keys = at(document.root, {"Keys"});
    ASSERT_EQ(keys.properties.size(), 18u);
    EXPECT_EQ(keys.textAt(17), "s");
    // Keys stays a list of 18 scalars; its 16 integers are still gathered by integers() with the
    // two letters left out.
    EXPECT_EQ(keys.integers().size(), 16u);
    EXPECT_EQ(at(document.root, {"Short"}).properties.size(), 15u);
}

TEST(FbxAscii, Version7ArraysBecomeOneArrayProperty) {
    // Version 7 arrays declare their length after '*' and list values after "a:", possibly over
    // several lines. A "*0" array with an empty "a:" is accepted.
    const Document document = parseText(std::string(kHeader75) + "Ints: *4 {\n\ta: 1,-2,\n3,4\n}\n"
                                                                 "Reals: *3 {\n\ta: 1,2.5,3\n} \n"
                                                                 "None: *0 {\n\ta: \n}\n");
    EXPECT_EQ(document.version, 7500u);
    const Record& ints = at(document.root, {"Ints"});
    ASSERT_EQ(ints.properties.size(), 1u);
    EXPECT_EQ(ints.properties[0].type, Type::Int64Array);
    EXPECT_THAT(ints.properties[0].integers, ElementsAre(1, -2, 3, 4));
    const Record& reals = at(document.root, {"Reals"});
    ASSERT_EQ(reals.properties.size(), 1u);
    EXPECT_EQ(reals.properties[0].type, Type::DoubleArray);
    EXPECT_THAT(reals.properties[0].reals, ElementsAre(1, 2.5, 3));
    EXPECT_TRUE(at(document.root, {"None"}).numbers().empty());
}

// What exporters write beyond the plain grammar: '-' in names, lists opened by a comma with nothing
// before it (base64 media on the next line), and lists that start on the line after their name.
TEST(FbxAscii, ExportersLooserSpellingsParse) {
    // Trace: '-' is allowed inside a name, and braces may open and close on one line. A leading
    // comma adds no value, so Creator has one property and Content takes the string on the next
    // line. Key's values begin a line below. Empty must not swallow the following Next record.
    const Document document = parseText(std::string(kHeader61) + "Model: \"Model::a\", \"Null\" {\n"
                                                                 "\tPre-Extrapolation:  { Type: C }\n"
                                                                 "\tCreator: , \"x\"\n"
                                                                 "\tContent: ,\n"
                                                                 "\t\"iVBORw0KGgo=\"\n"
                                                                 "\tKey: \n"
                                                                 "\t\t0,1.5,L,\n"
                                                                 "\t\t7,2,L\n"
                                                                 "\tEmpty: \n"
                                                                 "\tNext: 1\n"
                                                                 "}\n");
    const Record& model = at(document.root, {"Model"});
    // Six children: Pre-Extrapolation, Creator, Content, Key, Empty and Next.
    ASSERT_EQ(model.children.size(), 6u);
    EXPECT_EQ(at(model, {"Pre-Extrapolation", "Type"}).textAt(0), "C");
    EXPECT_EQ(at(model, {"Creator"}).properties.size(), 1u);
    EXPECT_EQ(at(model, {"Creator"}).textAt(0), "x");
    EXPECT_EQ(at(model, {"Content"}).textAt(0), "iVBORw0KGgo=");
    // Key reads 0, 1.5, L, 7, 2, L; the letters are kept as text at indices 2 and 5.
    EXPECT_THAT(at(model, {"Key"}).numbers(), ElementsAre(0, 1.5, 7, 2));
    EXPECT_EQ(at(model, {"Key"}).textAt(5), "L");
    EXPECT_TRUE(at(model, {"Empty"}).properties.empty());
    EXPECT_THAT(at(model, {"Next"}).integers(), ElementsAre(1));
}

TEST(FbxAscii, RecognisesOnlyFilesThatBeginWithTheHeaderExtension) {
    const auto bytes = [](const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); };
    // A comment line and a blank line may come before the header extension.
    EXPECT_TRUE(looksLikeFbx(bytes(std::string("; FBX 6.1.0 project file\n\n") + kHeader61)));
    EXPECT_FALSE(looksLikeFbx(bytes("Objects: {\n}\n")));
    // The record name must match in full, not just as a prefix.
    EXPECT_FALSE(looksLikeFbx(bytes("FBXHeaderExtensionX: {\n}\n")));
    EXPECT_FALSE(looksLikeFbx(bytes("")));
    // A prefix of the binary signature alone is not recognised.
    EXPECT_FALSE(looksLikeFbx(bytes("Kaydara FBX Binary")));
}

TEST(FbxAscii, NestingUpToTheLimitParses) {
    std::string text = kHeader61;
    // Opens kMaxNestingDepth records, one per line, then closes them all with a single run of
    // braces and no final newline.
    for (int depth = 1; depth <= kMaxNestingDepth; ++depth) {
        text += "N: {\n";
    }
    text += std::string(kMaxNestingDepth, '}');
    const Document document = parseText(text);
    const Record* record = &document.root;
    int depth = 0;
    // The root itself is not counted, so the limit counts records below the root.
    while ((record = record->child("N")) != nullptr) {
        ++depth;
    }
    EXPECT_EQ(depth, kMaxNestingDepth);
}

// --- Binary records ---

using testfbx::binaryFbx;
using testfbx::BinaryNode;

TEST(FbxBinary, ReadsEveryPropertyTypeWithNarrowAndWideRecordHeaders) {
    // 6100 and 7400 use the narrow record header; 7500 and 7700 use the wide one.
    for (uint32_t version : {6100u, 7400u, 7500u, 7700u}) {
        SCOPED_TRACE(version);
        // The scalars cover every type code. The three 'C' bytes are 'Y', 'T' and 1. An int16,
        // int32 and int64 follow, then a float and a double, a string with an embedded NUL, and
        // raw bytes. Plain and zlib arrays sit one level down.
        const std::vector<uint8_t> bytes = binaryFbx(
            version,
            {BinaryNode{"Scalars",
                        {testfbx::scalar<uint8_t>('C', 'Y'), testfbx::scalar<uint8_t>('C', 'T'),
                         testfbx::scalar<uint8_t>('C', 1), testfbx::scalar<int16_t>('Y', -2),
                         testfbx::scalar<int32_t>('I', -300000),
                         testfbx::scalar<int64_t>('L', int64_t(1) << 40), testfbx::scalar<float>('F', 0.25f),
                         testfbx::scalar<double>('D', -1.5), testfbx::text('S', std::string("a\0b", 3)),
                         testfbx::text('R', "raw")},
                        {}},
             BinaryNode{"Parent",
                        {},
                        {BinaryNode{"Plain",
                                    {testfbx::array<uint8_t>('b', {0, 1, 'T', 'Y'}, false),
                                     testfbx::array<int32_t>('i', {-1, 2}, false),
                                     testfbx::array<int64_t>('l', {int64_t(1) << 50}, false),
                                     testfbx::array<float>('f', {0.5f}, false),
                                     testfbx::array<double>('d', {1.25, -3}, false)},
                                    {}},
                         BinaryNode{"Zlib",
                                    {testfbx::array<uint8_t>('b', {1, 0, 1}, true),
                                     testfbx::array<int32_t>('i', {7, -8, 9}, true),
                                     testfbx::array<int64_t>('l', {}, true),
                                     testfbx::array<double>('d', std::vector<double>(1000, 2.0), true)},
                                    {}}}}});
        const Document document = parseOrFail(bytes);
        EXPECT_EQ(document.version, version);
        EXPECT_TRUE(document.binary);

        const Record& scalars = at(document.root, {"Scalars"});
        ASSERT_EQ(scalars.properties.size(), 10u);
        // Each integer width widens to Int64 and the float widens to Double; 'S' and 'R' stay
        // distinct types.
        const std::vector<Type> types = {Type::Bool,  Type::Bool,   Type::Bool,   Type::Int64,  Type::Int64,
                                         Type::Int64, Type::Double, Type::Double, Type::String, Type::Raw};
        for (size_t i = 0; i < types.size(); ++i) {
            EXPECT_EQ(scalars.properties[i].type, types[i]) << "property " << i;
        }
        // Trace: 'Y' and 1 read as 1, 'T' as 0. The three integers pass through. 0.25 truncates to
        // 0 and -1.5 to -1. The string and raw property are left out, giving eight values.
        EXPECT_THAT(scalars.integers(), ElementsAre(1, 0, 1, -2, -300000, int64_t(1) << 40, 0, -1));
        // A 'C' keeps the byte it was written as: 6.x key lists store their letters so.
        EXPECT_EQ(scalars.properties[0].text, "Y");
        EXPECT_EQ(scalars.properties[1].text, "T");
        EXPECT_EQ(scalars.properties[6].real, 0.25);
        // The embedded NUL survives, so the string is stored with its length, not cut at the first
        // zero byte.
        EXPECT_EQ(scalars.textAt(8), std::string("a\0b", 3));
        EXPECT_EQ(scalars.properties[9].text, "raw");

        const Record& plain = at(document.root, {"Parent", "Plain"});
        ASSERT_EQ(plain.properties.size(), 5u);
        EXPECT_EQ(plain.properties[0].type, Type::BoolArray);
        // The byte array reads like the 'C' scalars: 0 and 'T' give 0, 1 and 'Y' give 1.
        EXPECT_THAT(plain.properties[0].integers, ElementsAre(0, 1, 0, 1));
        EXPECT_THAT(plain.properties[1].integers, ElementsAre(-1, 2));
        EXPECT_THAT(plain.properties[2].integers, ElementsAre(int64_t(1) << 50));
        EXPECT_THAT(plain.properties[3].reals, ElementsAre(0.5));
        EXPECT_THAT(plain.properties[4].reals, ElementsAre(1.25, -3));

        const Record& zlib = at(document.root, {"Parent", "Zlib"});
        ASSERT_EQ(zlib.properties.size(), 4u);
        EXPECT_THAT(zlib.properties[0].integers, ElementsAre(1, 0, 1));
        EXPECT_THAT(zlib.properties[1].integers, ElementsAre(7, -8, 9));
        EXPECT_EQ(zlib.properties[2].type, Type::Int64Array);
        // An empty compressed array still gets its array type rather than being dropped or left
        // untyped.
        EXPECT_TRUE(zlib.properties[2].integers.empty());
        EXPECT_THAT(zlib.properties[3].reals, ElementsAreArray(std::vector<double>(1000, 2.0)));
    }
}

TEST(FbxBinary, NestingUpToTheLimitParses) {
    // The loop wraps the node kMaxNestingDepth - 1 more times, giving exactly kMaxNestingDepth
    // levels.
    BinaryNode deepest{"N", {}, {}};
    for (int depth = 1; depth < kMaxNestingDepth; ++depth) {
        deepest = BinaryNode{"N", {}, {deepest}};
    }
    const Document document = parseOrFail(binaryFbx(7500, {deepest}));
    int depth = 0;
    for (const Record* record = &document.root; (record = record->child("N")) != nullptr;) {
        ++depth;
    }
    EXPECT_EQ(depth, kMaxNestingDepth);
}

// --- Record helpers ---

TEST(FbxRecord, FlattensScalarListsAndArraysAlikeAndSaturatesIntegers) {
    Record record;
    // Property 1 keeps its default type but still adds 3 to both lists, so the helpers read the
    // default type as an integer.
    record.properties.resize(5);
    record.properties[0].type = Type::String;
    record.properties[0].text = "skipped";
    record.properties[1].integer = 3;
    record.properties[2].type = Type::DoubleArray;
    record.properties[2].reals = {1.5, 1e300, -1e300, std::nan("")};
    record.properties[3].type = Type::Int64Array;
    record.properties[3].integers = {-4, 5};
    record.properties[4].type = Type::Double;
    record.properties[4].real = -2.75;
    // numbers() keeps string-free values in order, arrays spread in place, and NaN passes through
    // unchanged.
    EXPECT_THAT(record.numbers(), ElementsAre(3, 1.5, 1e300, -1e300, ::testing::IsNan(), -4, 5, -2.75));
    // integers() truncates toward zero (1.5 gives 1, -2.75 gives -2). Out-of-range doubles
    // saturate at INT64_MAX and INT64_MIN, and NaN becomes 0.
    EXPECT_THAT(record.integers(), ElementsAre(3, 1, INT64_MAX, INT64_MIN, 0, -4, 5, -2));
    EXPECT_EQ(record.textAt(0), "skipped");
    EXPECT_EQ(record.textAt(1), "");
    // An index past the end gives empty text rather than failing.
    EXPECT_EQ(record.textAt(99), "");
}

} // namespace
} // namespace fbxdoc
