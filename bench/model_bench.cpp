// Model load, bake and draw times on the demo assets. Needs a display: run it under
// scripts/headless-x.sh. Loading happens in a temporary copy of the asset folder, so that the log
// written there stays out of the build.
#include "Engine.h"
#include "GlWindow.h"
#include "InputManager.h"
#include "ModelAssets.h"
#include "TempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Asset {
    const char* name;
    std::function<FBXModel*()> create;
};

const std::vector<Asset>& assets() {
    static const std::vector<Asset> list = {
        {"CheckerSphere", [] { return new CheckerSphereModel(); }},
        {"Player", [] { return new PlayerModel(); }},
        {"Sheep", [] { return new SheepModel(); }},
        {"Flag", [] { return new FlagModel(); }},
        {"Rocket", [] { return new RocketModel(); }},
        {"Terrain", [] { return new GenericModel("Level01Boden3.fbx", "Terrain2.tga", 0.015f); }},
        {"Sky", [] { return new SkyModel(); }},
        {"Canyon", [] { return new GenericModel("Level01Version6.fbx", "orange.tga", 0.015f); }},
        {"PowerPlant", [] { return new GenericModel("Oeltank.fbx", "Oeltank.tga", 0.02f); }},
        {"Wolf", [] { return new WolfModel(); }},
    };
    return list;
}

// The model's GL objects go with it, so that repeated loads do not pile up textures and buffers.
void release(FBXModel* model) {
    for (int mode = RENDER_IMMEDIATE; mode <= RENDER_VBO; ++mode) {
        model->deleteDisplayList(mode);
    }
    model->deleteVbos();
    glDeleteTextures(1, &model->textureId);
    delete model;
}

// Import, tables, flattening, texture upload and, for the characters, the bake.
void loadAsset(benchmark::State& state, const Asset* asset) {
    for (auto _ : state) {
        FBXModel* model = asset->create();
        benchmark::DoNotOptimize(model->flatVertices);
        release(model);
    }
}

void loadAll(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<FBXModel*> models;
        for (const Asset& asset : assets()) {
            models.push_back(asset.create());
        }
        for (FBXModel* model : models) {
            release(model);
        }
    }
}

// The 31 skinning evaluations of the bake, on a loaded model with its take current.
void bake(benchmark::State& state, const Asset* asset) {
    std::unique_ptr<FBXModel> model(asset->create());
    const KTime interval = (model->takeStop - model->takeStart) / KTime(30);
    model->scene->SetCurrentTake(model->takeNames.GetAt(1)->Buffer());
    for (auto _ : state) {
        for (int i = 0; i < 31; ++i) {
            delete[] model->computeSkinnedVertices(KTime(i) * interval);
        }
    }
}

// An orthographic view that holds the whole model, so that every triangle is rasterised.
void frameModel(const FBXModel& model) {
    float extent = 1e-6f;
    for (int k = 0; k < 3 * model.polygonVertexCount; ++k) {
        extent = std::max(extent, std::abs(model.flatVertices[k]) * model.scale);
    }
    glViewport(0, 0, GlWindow::kWidth, GlWindow::kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-extent, extent, -extent, extent, -extent, extent);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(30.0f, 1.0f, 0.0f, 0.0f);
}

// One draw per iteration, finished by the driver.
void draw(benchmark::State& state, const Asset* asset) {
    static FBXModel* models[2] = {nullptr, nullptr};
    FBXModel*& model = models[asset->name == std::string("Terrain") ? 0 : 1];
    if (model == nullptr) {
        model = asset->create();
    }
    InputManager::getInstance()->displayLists = state.range(1) != 0;
    model->setRenderMode(static_cast<int>(state.range(0)));
    frameModel(*model);
    glEnable(GL_DEPTH_TEST);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glPushMatrix();
        model->draw();
        glPopMatrix();
        glFinish();
        model->advanceAnimation(0.02f);
    }
}

void copyAssetsInto(const fs::path& folder) {
    for (const fs::directory_entry& entry : fs::directory_iterator(HERDER_ASSET_DIR)) {
        fs::copy_file(entry.path(), folder / entry.path().filename());
    }
}

} // namespace

int main(int argc, char** argv) {
    TempWorkingFolder folder;
    copyAssetsInto(folder.path());
    GlWindow::open();
    Engine::getInstance();
    for (const Asset& asset : assets()) {
        benchmark::RegisterBenchmark((std::string("Load/") + asset.name).c_str(), loadAsset, &asset)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("LoadAllTen", loadAll)->Unit(benchmark::kMillisecond);
    for (const Asset& asset : assets()) {
        if (std::string(asset.name) == "Player" || std::string(asset.name) == "Sheep" ||
            std::string(asset.name) == "Wolf") {
            benchmark::RegisterBenchmark((std::string("Bake/") + asset.name).c_str(), bake, &asset)
                ->Unit(benchmark::kMillisecond);
        }
        if (std::string(asset.name) == "Terrain" || std::string(asset.name) == "Wolf") {
            benchmark::RegisterBenchmark((std::string("Draw/") + asset.name).c_str(), draw, &asset)
                ->ArgsProduct({{RENDER_IMMEDIATE, RENDER_VERTEX_ARRAYS, RENDER_VBO}, {0, 1}})
                ->ArgNames({"mode", "lists"})
                ->Unit(benchmark::kMicrosecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
