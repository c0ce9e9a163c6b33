// The FBX reader as the game calls it.
#pragma once

#include "KFbxContainers.h"
#include "KFbxDeformer.h"
#include "KFbxImporter.h"
#include "KFbxLayer.h"
#include "KFbxMath.h"
#include "KFbxMesh.h"
#include "KFbxNode.h"
#include "KFbxNodeAttribute.h"
#include "KFbxScene.h"
#include "KFbxSdkManager.h"
#include "KFbxSurfaceMaterial.h"
#include "KFbxTexture.h"
#include "KTime.h"
