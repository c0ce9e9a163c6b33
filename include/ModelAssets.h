#pragma once

#include "FBXModel.h"

// The game's assets: each names its FBX file and TGA texture, loads them and sets its drawing scale.

class FlagModel : public FBXModel {
public:
    FlagModel();
};

class RocketModel : public FBXModel {
public:
    RocketModel();
};

class SheepModel : public FBXModel {
public:
    SheepModel();
};

class PlayerModel : public FBXModel {
public:
    PlayerModel();
};

class SkyModel : public FBXModel {
public:
    SkyModel();
};

class CheckerSphereModel : public FBXModel {
public:
    CheckerSphereModel();
};

class TerrainModel : public FBXModel {
public:
    TerrainModel();
};

class WolfModel : public FBXModel {
public:
    WolfModel();
};

// A static model whose files and scale its creator names.
class GenericModel : public FBXModel {
public:
    GenericModel();
    GenericModel(const char* fbxFile, const char* tgaFile, float modelScale);
};
