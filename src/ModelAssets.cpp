/*
 * Each model class loads one fixed FBX mesh and TGA texture at a fixed drawing scale through
 * loadAsset. GenericModel takes those three from its caller and is never animated.
 */
#include "ModelAssets.h"

void FBXModel::loadAsset(const char* fbxFile, const char* tgaFile, float assetScale, bool isAnimated) {
    textureFile = tgaFile;
    animated = isAnimated;
    // The texture name and animation flag are stored before the mesh is loaded; the scale is
    // stored only after load returns.
    load(fbxFile);
    scale = assetScale;
}

FlagModel::FlagModel() {
    loadAsset("Flag.fbx", "Flag.tga", 0.005f, false);
}

RocketModel::RocketModel() {
    loadAsset("Rocket.fbx", "Rocket.tga", 0.015f, false);
}

SheepModel::SheepModel() {
    loadAsset("AniSheepRun2.fbx", "AniSheepRun2.tga", 0.01f, true);
}

PlayerModel::PlayerModel() {
    loadAsset("AniTarvelinRun5.fbx", "Tarvelin.tga", 0.01f, true);
}

SkyModel::SkyModel() {
    loadAsset("Sky.fbx", "Skyred.tga", 0.2f, false);
}

CheckerSphereModel::CheckerSphereModel() {
    loadAsset("Schachbrettkugel100.fbx", "checkerboard.tga", 0.01f, false);
}

TerrainModel::TerrainModel() {
    loadAsset("TerrainOptimiert5.fbx", "Canyon1.tga", 0.01f, false);
}

WolfModel::WolfModel() {
    loadAsset("AniWolfRun4.fbx", "Wolf2.tga", 0.016f, true);
}

// Loads nothing until loadAsset is called.
GenericModel::GenericModel() {}

GenericModel::GenericModel(const char* fbxFile, const char* tgaFile, float modelScale) {
    loadAsset(fbxFile, tgaFile, modelScale, false);
}
