// Bad files and inconsistent tables: a log line, a model that draws what it safely can, and no read
// outside an array (these tests run under the sanitizer build too).
#include "ModelTestSupport.h"
#include "SkinFixture.h"
#include "TempFolder.h"

#include "ModelAssets.h"
#include "TgaConvert.h"
#include "TgaRead.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

using modeltest::drawPicture;
using modeltest::LogWatch;

class ModelHostileInput : public ::testing::Test {
protected:
    // The same once-per-suite prepare as in the drawing tests; the copied assets such as Flag.fbx
    // are read by relative path.
    static void SetUpTestSuite() { modeltest::prepare(); }
};

// Reads the whole file as bytes; a missing file yields an empty string.
std::string fileText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// All four counts must be zero and each mode must draw black. advanceAnimation and drawFirstFrame
// carry no expectations: they only have to run on the empty model.
void expectEmptyAndDrawsNothing(FBXModel& model) {
    EXPECT_EQ(model.controlPointCount, 0);
    EXPECT_EQ(model.polygonCount, 0);
    EXPECT_EQ(model.polygonVertexCount, 0);
    EXPECT_EQ(model.frameCount, 0);
    for (int mode = RENDER_IMMEDIATE; mode <= RENDER_VBO; ++mode) {
        model.setRenderMode(mode);
        EXPECT_EQ(drawPicture(model).litPixels(), 0) << "mode " << mode;
    }
    model.advanceAnimation(0.05f);
    model.drawFirstFrame();
}

TEST_F(ModelHostileInput, AFileTheReaderRefusesLeavesAnEmptyModel) {
    const std::string flag = fileText("Flag.fbx");
    // 26 is the length of the searched text, so only that field is rewritten. It now names corner
    // 7, while the triangle has 3 control points.
    std::string outside = modeltest::skinnedTriangleFbx({"Normalize", {{"A", {0}, {1.0}}}, {}});
    outside.replace(outside.find("PolygonVertexIndex: 0,1,-3"), 26, "PolygonVertexIndex: 0,7,-3");
    // Cluster A names control point 9 on the same three-point triangle.
    std::string badCluster = modeltest::skinnedTriangleFbx({"Normalize", {{"A", {0, 9}, {1.0, 1.0}}}, {}});
    struct Case {
        const char* file;
        std::string text;
        bool animated;
    };
    const Case cases[] = {
        {"truncated.fbx", flag.substr(0, flag.size() / 2), false},
        {"truncated.fbx", flag.substr(0, flag.size() / 2), true},
        {"outside.fbx", outside, false},
        {"badcluster.fbx", badCluster, true},
        {"missing.fbx", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (!c.text.empty()) {
            writeFile(c.file, c.text);
        }
        LogWatch log;
        // A bare FBXModel is used so that textureFile and animated are set before load runs. Each
        // case must log exactly one import line.
        std::unique_ptr<FBXModel> model(new FBXModel());
        model->textureFile = "Flag.tga";
        model->animated = c.animated;
        model->load(c.file);
        EXPECT_EQ(log.count(std::string("Model '") + c.file + "' could not be imported"), 1) << log.added();
        expectEmptyAndDrawsNothing(*model);
    }
}

// What the reader never hands out is still kept from the arrays: a corner naming no control point
// stays at the origin, one naming no UV takes (0, 0), and the file is named once in the log.
TEST_F(ModelHostileInput, CornersOutsideTheTablesAreSkipped) {
    // With three corners per polygon, corner (p, c) flattens to index 3p + c: (0,1) → 1, (1,0) → 3
    // and (2,2) → 8. These are the slots checked below. The three bad indices are set after the
    // load, and flatten is run again; together they must produce only one log line.
    LogWatch log;
    std::unique_ptr<FBXModel> model(new GenericModel("Flag.fbx", "Flag.tga", 1.0f));
    ASSERT_GT(model->polygonCount, 2);
    model->polygonVertices[0][1] = model->controlPointCount;
    model->polygonVertices[1][0] = -1;
    model->polygonUVIndices[2][2] = model->uvCount + 5;
    model->flatten();
    EXPECT_EQ(log.count("Model 'Flag.fbx' has indices out of range; they are skipped"), 1) << log.added();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(model->flatVertices[3 * 1 + k], 0.0f);
        EXPECT_EQ(model->flatNormals[3 * 3 + k], 0.0f);
    }
    EXPECT_EQ(model->flatTexCoords[2 * 8], 0.0f);
    EXPECT_EQ(model->flatTexCoords[2 * 8 + 1], 0.0f);
    model->setRenderMode(RENDER_IMMEDIATE);
    EXPECT_GT(drawPicture(*model).litPixels(), 100);
}

TEST_F(ModelHostileInput, ClusterInfluencesOutsideTheControlPointsAreSkipped) {
    // Cluster A starts with the valid points 0 and 2. Its second index is then rewritten in the
    // loaded skin to 3, one past the last of the three control points.
    writeFile("skin.fbx", modeltest::skinnedTriangleFbx({"Normalize", {{"A", {0, 2}, {1.0, 1.0}}}, {}}));
    std::unique_ptr<FBXModel> model(new GenericModel("skin.fbx", "Flag.tga", 1.0f));
    KFbxSkin* skin = static_cast<KFbxSkin*>(model->mesh->GetDeformer(0, KFbxDeformer::eSKIN));
    ASSERT_NE(skin, nullptr);
    int* indices = skin->GetCluster(0)->GetControlPointIndices();
    indices[1] = 3;
    LogWatch log;
    std::unique_ptr<float[]> skinned(model->computeSkinnedVertices(KTime(0)));
    EXPECT_EQ(log.count("Model 'skin.fbx' has indices out of range; they are skipped"), 1) << log.added();
    // Point 0 keeps its expected x of 10. Point 2 stays at its rest position (0, 1), because its
    // only influence was dropped.
    EXPECT_FLOAT_EQ(skinned[0], 10.0f);
    EXPECT_FLOAT_EQ(skinned[6], 0.0f);
    EXPECT_FLOAT_EQ(skinned[7], 1.0f);
    // A negative index must be skipped as well; again[7] keeps the rest y of 1.
    indices[1] = -4;
    std::unique_ptr<float[]> again(model->computeSkinnedVertices(KTime(0)));
    EXPECT_FLOAT_EQ(again[7], 1.0f);
}

// The image has an 18-byte header, 6 palette bytes and 4 pixel bytes, and every pixel byte is the
// given index. The tests use 5 to make conversion fail and 1 to make it load.
std::string colourMappedTga(unsigned char index) {
    const unsigned char header[18] = {0, 1, 1, 0, 0, 2, 0, 24, 0, 0, 0, 0, 2, 0, 2, 0, 8, 0};
    std::string bytes(reinterpret_cast<const char*>(header), sizeof(header));
    bytes += std::string("\x10\x20\x30\x40\x50\x60", 6);
    bytes += std::string(4, static_cast<char>(index));
    return bytes;
}

TEST_F(ModelHostileInput, ATextureThatCannotBeReadOrConvertedLeavesTheModelUntextured) {
    writeFile("garbage.tga", "not an image at all");
    writeFile("badmap.tga", colourMappedTga(5));
    // The colour-mapped image reads, and only its conversion to true colour fails.
    TgaImage image;
    // Zeroed before tgaRead and released with tgaFree, so that tgaRead starts from an empty
    // record.
    std::memset(&image, 0, sizeof(image));
    ASSERT_EQ(tgaRead(&image, "badmap.tga"), TGA_OK);
    EXPECT_NE(tgaConvertDepth(&image, 24), TGA_OK);
    tgaFree(&image);
    // Three failures: content that is not an image, a map whose conversion fails, and a file that
    // does not exist. Each must log once, leave the model untextured with no record, and still
    // draw its geometry.
    for (const char* texture : {"garbage.tga", "badmap.tga", "absent.tga"}) {
        SCOPED_TRACE(texture);
        LogWatch log;
        std::unique_ptr<FBXModel> model(new GenericModel("Flag.fbx", texture, 1.0f));
        EXPECT_EQ(log.count(std::string("Unable to load the Texture '") + texture + "'"), 1) << log.added();
        EXPECT_FALSE(model->textured);
        EXPECT_EQ(model->textureRecord, nullptr);
        EXPECT_GT(model->polygonCount, 0);
        model->setRenderMode(RENDER_VBO);
        EXPECT_GT(drawPicture(*model).litPixels(), 100);
    }
    // The same colour-mapped image with valid indices loads.
    writeFile("goodmap.tga", colourMappedTga(1));
    std::unique_ptr<FBXModel> model(new GenericModel("Flag.fbx", "goodmap.tga", 1.0f));
    ASSERT_NE(model->textureRecord, nullptr);
    EXPECT_EQ(model->textureRecord->width, 2);
    EXPECT_EQ(model->textureRecord->pixels[0], 0x40);
}

// The texture line is for a file that was read and failed. A mesh with no texture element reads no
// file: with the same missing name, it is drawn untextured and the log names no texture.
TEST_F(ModelHostileInput, OnlyATextureFileThatWasReadAndFailedIsLogged) {
    // plain.fbx is the bare triangle with no clusters and no takes. It must log no texture line,
    // while Flag.fbx must log one. Both load their polygons untextured.
    writeFile("plain.fbx", modeltest::skinnedTriangleFbx({"Normalize", {}, {}}));
    struct Case {
        const char* fbxFile;
        int lines;
    };
    for (const Case& c : {Case{"plain.fbx", 0}, Case{"Flag.fbx", 1}}) {
        SCOPED_TRACE(c.fbxFile);
        LogWatch log;
        std::unique_ptr<FBXModel> model(new GenericModel(c.fbxFile, "absent.tga", 1.0f));
        EXPECT_EQ(log.count("Unable to load the Texture 'absent.tga'"), c.lines) << log.added();
        EXPECT_GT(model->polygonCount, 0);
        EXPECT_FALSE(model->textured);
        EXPECT_EQ(model->textureId, 0u);
    }
}

} // namespace
