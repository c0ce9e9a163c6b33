// Takes on small hand-made files: their names and spans, the current take's curves in the global
// transforms, and the 6.x and 7.x key encodings.
#include "FbxSceneTestSupport.h"
#include "FbxTestFiles.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using scenetest::connect;
using scenetest::curveTake;
using scenetest::expectVector;
using scenetest::fbx6;
using scenetest::fbx7;
using scenetest::model;
using scenetest::Reader;
using scenetest::swingingThing;

// Builds a file where Parent sits at (0,10,0) turned 90 degrees about z. In take Move, Child's x
// translation is keyed linearly from 0 at time 0 to 4 at 46186158000, the one-second spacing that
// kVersion6Keys also uses. Take Still has only a local span, and a second, empty Move block
// follows it.
std::string takesFile(const std::string& childBody) {
    const std::string channel =
        "\t\t\t\tChannel: \"T\" {\n\t\t\t\t\tChannel: \"X\" {\n\t\t\t\t\t\tDefault: 1\n"
        "\t\t\t\t\t\tKey: 0,0,L,46186158000,4,L\n\t\t\t\t\t}\n\t\t\t\t}\n";
    return fbx6(
        model("Parent", "Null",
              "\t\tProperties60:  {\n\t\t\tProperty: \"Lcl Translation\", \"Lcl Translation\", \"A\",0,10,0\n"
              "\t\t\tProperty: \"Lcl Rotation\", \"Lcl Rotation\", \"A\",0,0,90\n\t\t}\n") +
            model("Child", "Null", childBody),
        connect("Model::Parent", "Model::Scene") + connect("Model::Child", "Model::Parent"),
        "\tTake: \"Move\" {\n\t\tLocalTime: 10,46186158000\n\t\tReferenceTime: 0,92372316000\n"
        "\t\tModel: \"Model::Child\" {\n\t\t\tChannel: \"Transform\" {\n" +
            channel +
            "\t\t\t}\n\t\t}\n\t}\n\tTake: \"Still\" {\n\t\tLocalTime: 0,5\n\t}\n\tTake: \"Move\" {\n\t}\n");
}

TEST(FbxSceneTakes, DefaultComesFirstThenTheFileTakesInOrder) {
    Reader reader;
    ASSERT_TRUE(reader.importText(takesFile(""))) << reader.importer().GetLastErrorString();
    KArrayTemplate<KString*> names;
    KString stale("stale");
    names.Add(&stale);
    // The array starts with a "stale" entry, yet ends with three names, so the fill replaces what
    // was there instead of appending. The repeated Move block is listed once.
    reader.scene().FillTakeNameArray(names);
    ASSERT_EQ(names.GetCount(), 3);
    EXPECT_STREQ(names[0]->Buffer(), "Default");
    EXPECT_STREQ(names[1]->Buffer(), "Move");
    EXPECT_STREQ(*names[2], "Still");

    // Move keeps the spans of its first block; the empty second Move block does not overwrite
    // them.
    KFbxTakeInfo* move = reader.scene().GetTakeInfo(*names[1]);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->mLocalTimeSpan.GetStart().Get(), 10);
    EXPECT_EQ(move->mLocalTimeSpan.GetStop().Get(), 46186158000LL);
    EXPECT_EQ(move->mReferenceTimeSpan.GetStop().Get(), 92372316000LL);
    // Still gives no ReferenceTime, so its reference stop reads 0.
    EXPECT_EQ(reader.scene().GetTakeInfo("Still")->mReferenceTimeSpan.GetStop().Get(), 0);
    EXPECT_NE(reader.scene().GetTakeInfo("Default"), nullptr);
    EXPECT_EQ(reader.scene().GetTakeInfo("Walk"), nullptr);
    // Only names present in the list can become current; an unknown name is refused.
    EXPECT_FALSE(reader.scene().SetCurrentTake("Walk"));
    EXPECT_TRUE(reader.scene().SetCurrentTake("Still"));
}

TEST(FbxSceneTakes, GlobalTransformsFollowTheCurrentTakesCurves) {
    Reader reader;
    ASSERT_TRUE(reader.importText(takesFile(
        "\t\tProperties60:  {\n\t\t\tProperty: \"Lcl Translation\", \"Lcl Translation\", \"A\",1,0,3\n"
        "\t\t\tProperty: \"GeometricTranslation\", \"Vector3D\", \"\",5,6,7\n\t\t}\n")))
        << reader.importer().GetLastErrorString();
    KFbxNode* child = reader.node("Child");
    // Half of the 46186158000 ticks between Move's two keys, so x is at its midpoint.
    const KTime half(23093079000LL);
    // Default: the static pose; the parent turns the child's offset (1,0,3) by 90 degrees about z.
    expectVector(child->GetGlobalFromCurrentTake(half).GetT(), 0, 11, 3, 1e-9);
    // The geometric offset is readable from the node, but the global transform above does not
    // include it: the expected y is 11, not a value shifted by (5,6,7).
    expectVector(child->GetGeometricTranslation(KFbxNode::eSOURCE_SET), 5, 6, 7);

    ASSERT_TRUE(reader.scene().SetCurrentTake("Move"));
    // At half time x = 2, so the local (2,0,3) turns to (0,2,3), and adding (0,10,0) gives
    // (0,12,3).
    expectVector(child->GetGlobalFromCurrentTake(half).GetT(), 0, 12, 3, 1e-9);
    // Before the first key the curve holds its first value of 0, giving (0,10,3).
    expectVector(child->GetGlobalFromCurrentTake(KTime(-5)).GetT(), 0, 10, 3, 1e-9);
    // The product is expected to fall past the last key, where the curve holds 4, giving (0,14,3).
    expectVector(child->GetGlobalFromCurrentTake(KTime(1) * KTime(100000000000LL)).GetT(), 0, 14, 3, 1e-9);
    // The local transform is the curve value (2,0,3) before the parent's turn and offset are
    // applied.
    expectVector(child->GetLocalFromCurrentTake(half).GetT(), 2, 0, 3, 1e-9);

    ASSERT_TRUE(reader.scene().SetCurrentTake("Still"));
    // Still has no curves, so the child falls back to its static pose, the same as the Default
    // take.
    expectVector(child->GetGlobalFromCurrentTake(half).GetT(), 0, 11, 3, 1e-9);
}

// Stack times are tick counts: exact beyond the 53 bits of a double; a double too large saturates.
TEST(FbxSceneTakes, Version7StackTimesAreExactTicks) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so an exact read shows the value
    // is parsed as an integer. The largest int64 must survive unchanged, and 1e300 must clamp to
    // that maximum.
    const std::string stack = "\tAnimationStack: 2, \"AnimStack::Long\", \"\" {\n\t\tProperties70:  {\n"
                              "\t\t\tP: \"LocalStart\", \"KTime\", \"Time\", \"\",9007199254740993\n"
                              "\t\t\tP: \"LocalStop\", \"KTime\", \"Time\", \"\",9223372036854775807\n"
                              "\t\t\tP: \"ReferenceStop\", \"KTime\", \"Time\", \"\",1e300\n\t\t}\n\t}\n";
    Reader reader;
    ASSERT_TRUE(reader.importText(fbx7(stack, ""))) << reader.importer().GetLastErrorString();
    const KFbxTakeInfo* take = reader.scene().GetTakeInfo("Long");
    ASSERT_NE(take, nullptr);
    EXPECT_EQ(take->mLocalTimeSpan.GetStart().Get(), 9007199254740993LL);
    EXPECT_EQ(take->mLocalTimeSpan.GetStop().Get(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(take->mReferenceTimeSpan.GetStop().Get(), std::numeric_limits<int64_t>::max());
}

TEST(FbxSceneTakes, Version7CurvesFollowTheirKeyFlagsAndStacks) {
    const int64_t s = KTime::kTicksPerSecond;
    // Attributes: constant, constant-next, linear for two keys, then cubic weighted 0.9999 on both sides.
    const long long weighted = (9999LL << 16) | 9999LL;
    // The reference counts 1,1,2,2 add up to the six keys. Data slot 14 is the third of the fourth
    // attribute's four slots, which is where the packed weights go.
    const std::string curve =
        "\t\tKeyTime: *6 {\n\t\t\ta: 0," + std::to_string(s) + "," + std::to_string(2 * s) + "," +
        std::to_string(3 * s) + "," + std::to_string(4 * s) + "," + std::to_string(5 * s) +
        "\n\t\t}\n\t\tKeyValueFloat: *6 {\n\t\t\ta: 0,10,20,30,40,50\n\t\t}\n"
        "\t\tKeyAttrFlags: *4 {\n\t\t\ta: 2,258,4,50331656\n\t\t}\n"
        "\t\tKeyAttrDataFloat: *16 {\n\t\t\ta: 0,0,0,0,0,0,0,0,0,0,0,0,0,0," +
        std::to_string(weighted) + ",0\n\t\t}\n\t\tKeyAttrRefCount: *4 {\n\t\t\ta: 1,1,2,2\n\t\t}\n";
    // Setting LocalStop to five seconds gives Swing a span that ends at the last key.
    const std::string swing = "\t\tProperties70:  {\n\t\t\tP: \"LocalStop\", \"KTime\", \"Time\", \"\"," +
                              std::to_string(5 * s) + "\n\t\t}\n";
    Reader reader;
    // Idle is a second stack with no layer or curve connected to it, so it lists as a take that
    // animates nothing.
    ASSERT_TRUE(reader.importText(
        swingingThing(curve, swing, "\tAnimationStack: 6, \"AnimStack::Idle\", \"\" {\n\t}\n")))
        << reader.importer().GetLastErrorString();
    KArrayTemplate<KString*> names;
    reader.scene().FillTakeNameArray(names);
    ASSERT_EQ(names.GetCount(), 3);
    EXPECT_STREQ(*names[1], "Swing");
    EXPECT_STREQ(*names[2], "Idle");
    EXPECT_EQ(reader.scene().GetTakeInfo("Swing")->mLocalTimeSpan.GetStop().Get(), 5 * s);

    ASSERT_TRUE(reader.scene().SetCurrentTake("Swing"));
    KFbxNode* thing = reader.node("Thing");
    const auto x = [thing](double seconds) {
        KTime time;
        time.SetSecondDouble(seconds);
        return thing->GetLocalFromCurrentTake(time).GetT()[0];
    };
    // Key 0 is constant, so x stays at 0 until the key at one second.
    EXPECT_EQ(x(0.5), 0);
    // Key 1 is constant-next, so the segment holds the next key's value of 20, not its own 10.
    EXPECT_EQ(x(1.5), 20);
    // Keys 2 and 3 are linear: halfway from 20 to 30 is 25, and halfway from 30 to 40 is 35.
    EXPECT_NEAR(x(2.5), 25, 1e-6);
    EXPECT_NEAR(x(3.5), 35, 1e-6);
    // Flat tangents with weights near 1 ease in far more than the default third.
    EXPECT_LT(x(4.25), 40 + 10 * (3 * 0.0625 - 2 * 0.015625) - 0.5);
    // With weights this close to 1 the time of the Bezier stands still at mid-segment, so the parameter
    // found there is only good to the cube root of double precision.
    EXPECT_NEAR(x(4.5), 45, 1e-3);
    ASSERT_TRUE(reader.scene().SetCurrentTake("Idle"));
    // With Idle current, Thing has no curve and x is the static 0.
    EXPECT_EQ(x(1.5), 0);
}

// Keys every second: constant, linear, cubic with flat slopes, linear; the cubic segment's middle is 35.
constexpr const char* kVersion6Keys = "0,0,C,s,46186158000,10,L,92372316000,20,L,138558474000,30,U,s,0,0,n,"
                                      "184744632000,40,L";

// Each check traces one segment of kVersion6Keys. At 0.5 s the constant key holds 0. At 1.5 s the
// value is halfway from 10 to 20, so 15. At 3.5 s it is the middle of the flat cubic, 35. At 9 s,
// past the last key, it holds 40.
void expectVersion6Keys(KFbxNode& node) {
    const auto x = [&node](double seconds) {
        KTime time;
        time.SetSecondDouble(seconds);
        return node.GetLocalFromCurrentTake(time).GetT()[0];
    };
    EXPECT_EQ(x(0.5), 0);
    EXPECT_NEAR(x(1.5), 15, 1e-9);
    EXPECT_NEAR(x(3.5), 35, 1e-9);
    EXPECT_EQ(x(9), 40);
}

// Binary 6.1 files store a key list's letters as one-byte 'C' properties between its numbers.
TEST(FbxSceneTakes, Version6KeyLettersReadAlikeFromAsciiAndBinary) {
    Reader ascii;
    // curveTake places the key list under Move's Transform/T/X channel for Thing.
    ASSERT_TRUE(ascii.importText(curveTake(kVersion6Keys))) << ascii.importer().GetLastErrorString();
    ASSERT_TRUE(ascii.scene().SetCurrentTake("Move"));
    expectVersion6Keys(*ascii.node("Thing"));

    std::vector<std::string> keys;
    const std::string list = kVersion6Keys;
    // Splits the list on commas, with the last token running to the end of the string. The list
    // must not end with a comma: the empty last token would go to std::stod, which throws on empty
    // input.
    for (size_t start = 0; start <= list.size();) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string token = list.substr(start, comma - start);
        // Letters become one-byte 'C' properties and everything else becomes 'D' doubles, in the
        // same order as the ASCII list.
        if (std::isalpha(static_cast<unsigned char>(token[0]))) {
            keys.push_back(testfbx::scalar<uint8_t>('C', static_cast<uint8_t>(token[0])));
        } else {
            keys.push_back(testfbx::scalar<double>('D', std::stod(token)));
        }
        start = comma + 1;
    }
    using testfbx::BinaryNode;
    const auto channel = [](const std::string& name, std::vector<BinaryNode> children) {
        return BinaryNode{"Channel", {testfbx::text('S', name)}, std::move(children)};
    };
    // A version 6100 binary tree with the same content as the ASCII file: the model, its
    // connection to the scene, and the Move take's Transform > T > X channel holding the Key node.
    const std::vector<uint8_t> bytes = testfbx::binaryFbx(
        6100,
        {BinaryNode{
             "Objects",
             {},
             {BinaryNode{"Model", {testfbx::text('S', "Model::Thing"), testfbx::text('S', "Null")}, {}}}},
         BinaryNode{"Connections",
                    {},
                    {BinaryNode{"Connect",
                                {testfbx::text('S', "OO"), testfbx::text('S', "Model::Thing"),
                                 testfbx::text('S', "Model::Scene")},
                                {}}}},
         BinaryNode{
             "Takes",
             {},
             {BinaryNode{
                 "Take",
                 {testfbx::text('S', "Move")},
                 {BinaryNode{"Model",
                             {testfbx::text('S', "Model::Thing")},
                             {channel("Transform",
                                      {channel("T", {channel("X", {BinaryNode{"Key", keys, {}}})})})}}}}}}});
    Reader binary;
    ASSERT_TRUE(binary.importText(std::string(bytes.begin(), bytes.end())))
        << binary.importer().GetLastErrorString();
    ASSERT_TRUE(binary.scene().SetCurrentTake("Move"));
    // The binary import must give the same four values as the ASCII one.
    expectVersion6Keys(*binary.node("Thing"));
}

// ASCII 7.x key attributes hold the bits of each float slot written as an integer; a file that writes
// them as decimal numbers means the numbers.
TEST(FbxSceneTakes, Version7AsciiKeyAttributesAreFloatBitPatterns) {
    const float rightSlope = -44.27f;
    const float nextLeftSlope = -6.0f;
    // Copies the float's 32 bits into an int32 and prints that integer, which is how ASCII 7.x
    // files spell these slots.
    const auto bits = [](float value) {
        int32_t pattern = 0;
        std::memcpy(&pattern, &value, sizeof(pattern));
        return std::to_string(pattern);
    };
    // Both spellings carry the same right slope and next-left slope, and the last two slots stay 0
    // so the default weights apply.
    const std::string spellings[] = {bits(rightSlope) + "," + bits(nextLeftSlope) + ",0,0", "-44.27,-6,0,0"};
    for (const std::string& data : spellings) {
        SCOPED_TRACE(data);
        // Flag 8 with a reference count of 2 gives one attribute that serves both keys.
        const std::string curve =
            "\t\tKeyTime: *2 {\n\t\t\ta: 0,46186158000\n\t\t}\n"
            "\t\tKeyValueFloat: *2 {\n\t\t\ta: 0,10\n\t\t}\n\t\tKeyAttrFlags: *1 {\n\t\t\ta: 8\n\t\t}\n"
            "\t\tKeyAttrDataFloat: *4 {\n\t\t\ta: " +
            data + "\n\t\t}\n\t\tKeyAttrRefCount: *1 {\n\t\t\ta: 2\n\t\t}\n";
        Reader reader;
        ASSERT_TRUE(reader.importText(swingingThing(curve, ""))) << reader.importer().GetLastErrorString();
        ASSERT_TRUE(reader.scene().SetCurrentTake("Swing"));
        KTime half;
        // With r = -44.27 and l = -6, the expected value is (-44.27 + 40 + 6) / 8 = 0.21625 for
        // either spelling.
        half.SetSecondDouble(0.5);
        // With the default weights of a third the Bezier's time runs evenly, so halfway its value is
        // (0 + 3 (0 + r/3) + 3 (10 - l/3) + 10) / 8.
        EXPECT_NEAR(reader.node("Thing")->GetLocalFromCurrentTake(half).GetT()[0],
                    (rightSlope + 40.0 - nextLeftSlope) / 8.0, 1e-6);
    }
}

} // namespace
