// Every demo model loads through its asset class and holds what the generator wrote into its file.
#include "ModelTestSupport.h"

#include "Models.h"
#include "TgaRead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using modeltest::demoAssets;
using modeltest::demoModel;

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
    EXPECT_EQ(colour[3], 1.0f);
}

TEST(ModelAssets, EveryDemoModelHoldsItsMeshMaterialTextureAndScale) {
    for (const modeltest::DemoAsset& asset : demoAssets()) {
        SCOPED_TRACE(asset.name);
        FBXModel* model = demoModel(asset.name);
        const assetgen::Model source = generated(asset.fbxFile).build();
        const assetgen::Mesh& mesh = source.mesh;

        ASSERT_EQ(model->controlPointCount, static_cast<int>(mesh.points.size()));
        ASSERT_EQ(model->polygonCount, static_cast<int>(mesh.triangles.size()));
        ASSERT_EQ(model->polygonVertexCount, 3 * model->polygonCount);
        EXPECT_EQ(model->scale, asset.scale);
        EXPECT_EQ(model->animated, asset.animated);
        EXPECT_STREQ(model->textureFile, asset.tgaFile);

        // The flattened corners follow the triangles, in order.
        for (int t = 0; t < model->polygonCount; ++t) {
            ASSERT_EQ(model->polygonSizes[t], 3);
            for (int c = 0; c < 3; ++c) {
                const assetgen::Vec3& point = mesh.points[static_cast<size_t>(mesh.triangles[t].corner[c])];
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

        TgaImage image;
        std::memset(&image, 0, sizeof(image));
        ASSERT_EQ(tgaRead(&image, asset.tgaFile), 0);
        ASSERT_TRUE(model->textured);
        ASSERT_NE(model->textureRecord, nullptr);
        EXPECT_EQ(model->textureRecord->width, image.width);
        EXPECT_EQ(model->textureRecord->height, image.height);
        tgaFree(&image);
        GLint uploadedWidth = 0;
        glBindTexture(GL_TEXTURE_2D, model->textureId);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &uploadedWidth);
        EXPECT_EQ(uploadedWidth, model->textureRecord->width);

        EXPECT_EQ(model->frameCount, asset.animated ? 31 : 0);
        EXPECT_EQ(model->takeIndex, asset.animated ? 0 : 1);
    }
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
            ASSERT_NEAR(model->frames[0][k], model->flatVertices[k], 1e-3) << "entry " << k;
            ASSERT_NEAR(model->frames[30][k], model->frames[0][k], 1e-3) << "entry " << k;
            for (int f = 1; f < 30; ++f) {
                largestMove = std::max(largestMove, std::abs(model->frames[f][k] - model->frames[0][k]));
            }
        }
        EXPECT_GT(largestMove, 1.0f);
    }
}

} // namespace
