// Every demo model loads through its asset class and holds what the generator wrote into its file.
#include "ModelTestSupport.h"

#include "ModelAssets.h"
#include "Models.h"
#include "Object3D.h"
#include "TempFolder.h"
#include "TgaRead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

using modeltest::demoAssets;
using modeltest::demoModel;

// Linear search of the generator's assets by FBX file name; an unknown name throws runtime_error
// carrying the name, which fails the test.
const assetgen::ModelAsset& generated(const char* fbxFile) {
    for (const assetgen::ModelAsset& asset : assetgen::modelAssets()) {
        if (std::strcmp(asset.fbxFile, fbxFile) == 0) {
            return asset;
        }
    }
    throw std::runtime_error(fbxFile);
}

void expectColour(const float* colour, const assetgen::Vec3& expected) {
    EXPECT_FLOAT_EQ(colour[0], static_cast<float>(expected.x));
    EXPECT_FLOAT_EQ(colour[1], static_cast<float>(expected.y));
    EXPECT_FLOAT_EQ(colour[2], static_cast<float>(expected.z));
    // The generator writes only red, green and blue; alpha must come out as 1.
    EXPECT_EQ(colour[3], 1.0f);
}

// A picture as OpenGL takes it: rows from the bottom up, each left to right, blue, green and red.
struct Texels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bgr;
    // Equal only when both sizes and every byte match.
    bool operator==(const Texels& other) const {
        return width == other.width && height == other.height && bgr == other.bgr;
    }
};

// The file's picture as seen, whatever order the file stores its rows and columns in.
Texels pictureFromTheBottomUp(const char* file) {
    TgaImage image;
    // The image is zeroed before tgaRead fills it.
    std::memset(&image, 0, sizeof(image));
    EXPECT_EQ(tgaRead(&image, file), TGA_OK) << file;
    Texels picture{image.width, image.height, {}};
    // The outer loop runs from row height - 1 to row 0 to emit the rows in Texels' bottom-up
    // order.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            uint8_t b = 0, g = 0, r = 0;
            const uint8_t* pixel =
                tgaPixelAddress(&image, static_cast<uint16_t>(x), static_cast<uint16_t>(y));
            // Unpacks blue, green and red at the image's pixel depth; alpha is not asked for.
            tgaUnpackPixel(pixel, image.pixelDepth, &b, &g, &r, nullptr);
            picture.bgr.insert(picture.bgr.end(), {b, g, r});
        }
    }
    tgaFree(&image);
    return picture;
}

// Level 0 of the GL texture: what the model is drawn with.
Texels uploadedTexture(GLuint texture) {
    Texels texels;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &texels.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &texels.height);
    texels.bgr.resize(static_cast<size_t>(texels.width) * texels.height * 3);
    // Rows of 3 × width bytes need not be multiples of four; with the default alignment of 4,
    // glGetTexImage would pad each row and write past the buffer sized width × height × 3.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGR, GL_UNSIGNED_BYTE, texels.bgr.data());
    return texels;
}

TEST(ModelAssets, EveryDemoModelHoldsItsMeshMaterialTextureAndScale) {
    for (const modeltest::DemoAsset& asset : demoAssets()) {
        SCOPED_TRACE(asset.name);
        FBXModel* model = demoModel(asset.name);
        // The generator rebuilds the model it wrote, so the loaded values are checked against
        // their source.
        const assetgen::Model source = generated(asset.fbxFile).build();
        const assetgen::Mesh& mesh = source.mesh;

        ASSERT_EQ(model->controlPointCount, static_cast<int>(mesh.points.size()));
        ASSERT_EQ(model->polygonCount, static_cast<int>(mesh.triangles.size()));
        // Every polygon is a triangle, so the flattened vertices number three per polygon.
        ASSERT_EQ(model->polygonVertexCount, 3 * model->polygonCount);
        EXPECT_EQ(model->scale, asset.scale);
        EXPECT_EQ(model->animated, asset.animated);
        EXPECT_STREQ(model->textureFile, asset.tgaFile);

        // The flattened corners follow the triangles, in order.
        for (int t = 0; t < model->polygonCount; ++t) {
            ASSERT_EQ(model->polygonSizes[t], 3);
            for (int c = 0; c < 3; ++c) {
                const assetgen::Vec3& point = mesh.points[static_cast<size_t>(mesh.triangles[t].corner[c])];
                // Triangle t, corner c is flattened vertex 3t + c; t = 2, c = 1 reads floats 21 to
                // 23.
                const float* flat = model->flatVertices + 3 * (3 * t + c);
                // The file holds nine significant digits.
                ASSERT_NEAR(flat[0], point.x, 1e-6 * (1 + std::abs(point.x))) << "triangle " << t;
                ASSERT_NEAR(flat[1], point.y, 1e-6 * (1 + std::abs(point.y))) << "triangle " << t;
                ASSERT_NEAR(flat[2], point.z, 1e-6 * (1 + std::abs(point.z))) << "triangle " << t;
            }
        }

        EXPECT_TRUE(model->hasAmbient && model->hasDiffuse && model->hasSpecular && model->hasShininess);
        expectColour(model->ambient, source.material.ambient);
        expectColour(model->diffuse, source.material.diffuse);
        expectColour(model->specular, source.material.specular);
        EXPECT_FLOAT_EQ(model->shininess, static_cast<float>(source.material.shininess));

        ASSERT_TRUE(model->textured);
        ASSERT_NE(model->textureRecord, nullptr);
        EXPECT_TRUE(uploadedTexture(model->textureId) == pictureFromTheBottomUp(asset.tgaFile))
            << "the texture is not the file's picture the right way up";

        // Only animated models bake 31 frames and use take index 0; the others have no frames and
        // take index 1.
        EXPECT_EQ(model->frameCount, asset.animated ? 31 : 0);
        EXPECT_EQ(model->takeIndex, asset.animated ? 0 : 1);
    }
}

using Colour = std::array<float, 4>;

// Reads the front material OpenGL holds now, after a draw has set it.
Colour frontMaterial(GLenum name) {
    Colour value;
    glGetMaterialfv(GL_FRONT, name, value.data());
    return value;
}

// A material colour counts only when its red part is set, the shininess only when it is not 0; what
// does not count leaves the scene object's own material on the model.
TEST(ModelAssets, OnlyTheMaterialValuesThatCountTakeTheObjectsPlace) {
    modeltest::prepare();
    assetgen::Model source = generated("Flag.fbx").build();
    // Ambient and diffuse have red 0 and shininess is 0, so only the specular colour counts.
    source.material = {{0.0, 0.4, 0.4}, {0.0, 0.5, 0.0}, {0.3, 0.2, 0.1}, 0.0};
    writeFile("redless.fbx", assetgen::fbxText(source));
    std::unique_ptr<FBXModel> model(new GenericModel("redless.fbx", "Flag.tga", 1.0f));
    // The model still stores the redless diffuse; only drawing passes it over.
    expectColour(model->diffuse, source.material.diffuse);

    Object3D object;
    object.setAmbient(0.1f, 0.2f, 0.3f, 1.0f);
    object.setDiffuse(0.4f, 0.5f, 0.6f, 1.0f);
    object.setSpecular(0.7f, 0.8f, 0.9f, 1.0f);
    object.setShininess(33.0f);
    object.setModel(model.get());
    model->setRenderMode(RENDER_IMMEDIATE);
    // The push and pop keep the draw's transforms off the matrix stack for later tests.
    glPushMatrix();
    object.draw();
    glPopMatrix();
    EXPECT_EQ(frontMaterial(GL_AMBIENT), (Colour{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_EQ(frontMaterial(GL_DIFFUSE), (Colour{0.4f, 0.5f, 0.6f, 1.0f}));
    // Only the specular colour, with its red of 0.3, replaces the object's; ambient, diffuse and
    // shininess stay the object's.
    EXPECT_EQ(frontMaterial(GL_SPECULAR), (Colour{0.3f, 0.2f, 0.1f, 1.0f}));
    EXPECT_EQ(frontMaterial(GL_SHININESS)[0], 33.0f);
}

// The characters' take is one run cycle that starts and ends in the bind pose and moves in between.
TEST(ModelAssets, AnimatedModelsBakeThirtyOneFramesOfTheirRunCycle) {
    for (const modeltest::DemoAsset& asset : demoAssets()) {
        if (!asset.animated) {
            continue;
        }
        SCOPED_TRACE(asset.name);
        FBXModel* model = demoModel(asset.name);
        ASSERT_EQ(model->frameCount, 31);
        EXPECT_EQ(model->animTime, 0.0f);
        EXPECT_EQ(model->takeStart.Get(), 0);
        EXPECT_EQ(model->takeStop.Get(), KTime::kTicksPerSecond);
        const int floats = 3 * model->polygonVertexCount;
        float largestMove = 0.0f;
        for (int k = 0; k < floats; ++k) {
            // Frame 0 is the bind pose and frame 30 returns to it, each within 1e-3.
            ASSERT_NEAR(model->frames[0][k], model->flatVertices[k], 1e-3) << "entry " << k;
            ASSERT_NEAR(model->frames[30][k], model->frames[0][k], 1e-3) << "entry " << k;
            for (int f = 1; f < 30; ++f) {
                largestMove = std::max(largestMove, std::abs(model->frames[f][k] - model->frames[0][k]));
            }
        }
        // At least one coordinate of some frame between them moves more than one unit away from
        // the bind pose.
        EXPECT_GT(largestMove, 1.0f);
    }
}

} // namespace
