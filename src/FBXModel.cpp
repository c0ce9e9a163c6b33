#include "FBXModel.h"

#include "Engine.h"
#include "InputManager.h"
#include "Logfile.h"
#include "TgaConvert.h"
#include "TgaRead.h"

#include <GL/glu.h>

#include <algorithm>
#include <cstring>

TextureRecord::TextureRecord() : width(0), height(0), pixels(nullptr), texture(nullptr) {}

namespace {

void deleteTextureRecord(TextureRecord* record) {
    if (record != nullptr) {
        delete[] record->pixels;
        delete record;
    }
}

template <typename T>
void deletePerPolygon(T** tables, int count) {
    if (tables == nullptr) {
        return;
    }
    for (int p = 0; p < count; ++p) {
        delete[] tables[p];
    }
    delete[] tables;
}

bool inRange(int index, int count) {
    return index >= 0 && index < count;
}

// Visits every polygon vertex in polygon order with its running number over the whole mesh.
template <typename Visit>
void forEachCorner(int polygonCount, const int* polygonSizes, Visit visit) {
    int i = 0;
    for (int p = 0; p < polygonCount; ++p) {
        for (int v = 0; v < polygonSizes[p]; ++v, ++i) {
            visit(i, p, v);
        }
    }
}

} // namespace

FBXModel::FBXModel()
    : manager(nullptr), importer(nullptr), controlPoints(nullptr), normals(nullptr), uvs(nullptr),
      textureRecord(nullptr), textureFile(nullptr), displayList{0, 0, 0}, textureId(0), controlPointCount(0),
      polygonVertexCount(0), polygonCount(0), vbos(nullptr), scale(1.0f), flatVertices(nullptr),
      flatNormals(nullptr), flatTexCoords(nullptr), polygonSizes(nullptr), polygonVertices(nullptr),
      polygonUVIndices(nullptr), mesh(nullptr), scene(nullptr), frameCount(0), animTime(0.0f),
      frames(nullptr), ambient{0, 0, 0, 1}, diffuse{0, 0, 0, 1}, specular{0, 0, 0, 1}, shininess(0.0f),
      hasAmbient(false), hasDiffuse(false), hasSpecular(false), hasShininess(false), vboSupported(false),
      animated(false), renderMode(0), textureFilter(0), linearFilter(0), useDisplayList(false),
      meshNode(nullptr), frame(0), textured(true), listBuilt{false, false, false}, vbosBuilt(false),
      takeIndex(1), uvCount(0), badIndicesLogged(false) {
    InputManager* input = InputManager::getInstance();
    renderMode = input->renderMode;
    textureFilter = input->textureFilter;
    linearFilter = input->linearFilter;
    manager = KFbxSdkManager::CreateKFbxSdkManager();
    if (manager == nullptr) {
        Logfile::getInstance()->write("Unable to create FBX-SDK Manager");
    }
    importer = KFbxImporter::Create(manager, "");
}

// The game keeps its models for the whole run; releasing the arrays here serves tools and tests that
// load models of their own. GL objects stay with the context that made them.
FBXModel::~FBXModel() {
    delete[] controlPoints;
    delete[] normals;
    delete[] uvs;
    deleteTextureRecord(textureRecord);
    delete[] vbos;
    delete[] flatVertices;
    delete[] flatNormals;
    delete[] flatTexCoords;
    delete[] polygonSizes;
    deletePerPolygon(polygonVertices, polygonCount);
    deletePerPolygon(polygonUVIndices, polygonCount);
    deletePerPolygon(frames, frameCount);
    if (manager != nullptr) {
        manager->Destroy();
    }
}

void FBXModel::load(const char* file) {
    fileName = file != nullptr ? file : "";
    scene = KFbxScene::Create(manager, "");
    auto logNotImported = [&] {
        Logfile::getInstance()->write("Model '", fileName.c_str(), "' could not be imported");
    };
    if (importer == nullptr || !importer->Initialize(file)) {
        logNotImported();
        return;
    }
    // A file that opens but does not import leaves the model empty, and says so.
    if (importer->Import(scene)) {
        KFbxNode* root = scene->GetRootNode();
        int childCount = root->GetChildCount(false);
        for (int i = 0; i < childCount; ++i) {
            readMesh(root->GetChild(i));
        }
    } else {
        logNotImported();
    }
    dropMissingTexture();
    flatten();
    uploadTexture();
    glFlush();
    initBuffersAndAnimation();
}

// Every mesh child of the root is read in turn, so the last one is the model's mesh; materials and
// their flags of all of them stay merged.
void FBXModel::readMesh(KFbxNode* node) {
    KFbxNodeAttribute* attribute = node->GetNodeAttribute();
    if (attribute == nullptr || attribute->GetAttributeType() != KFbxNodeAttribute::eMESH) {
        return;
    }
    deletePerPolygon(polygonVertices, polygonCount);
    deletePerPolygon(polygonUVIndices, polygonCount);
    delete[] polygonSizes;
    delete[] controlPoints;
    delete[] normals;

    mesh = node->GetMesh();
    meshNode = node;
    controlPointCount = mesh->GetControlPointsCount();
    polygonCount = mesh->GetPolygonCount();
    controlPoints = new KFbxVector4[controlPointCount];
    normals = new KFbxVector4[controlPointCount];
    buildPolygonTables(mesh);
    loadMaterialsAndTextures(mesh);
    scene->FillTakeNameArray(takeNames);

    std::copy(mesh->GetControlPoints(), mesh->GetControlPoints() + controlPointCount, controlPoints);
    const KFbxVector4* meshNormals = mesh->GetNormals();
    if (meshNormals != nullptr) {
        std::copy(meshNormals, meshNormals + controlPointCount, normals);
    }
}

void FBXModel::buildPolygonTables(KFbxMesh* fbxMesh) {
    polygonSizes = new int[polygonCount];
    polygonVertices = new int*[polygonCount];
    polygonUVIndices = new int*[polygonCount];
    polygonVertexCount = 0;
    for (int p = 0; p < polygonCount; ++p) {
        polygonSizes[p] = std::max(0, fbxMesh->GetPolygonSize(p));
        polygonVertices[p] = new int[polygonSizes[p]];
        polygonUVIndices[p] = new int[polygonSizes[p]];
        for (int v = 0; v < polygonSizes[p]; ++v) {
            polygonVertices[p][v] = fbxMesh->GetPolygonVertex(p, v);
            polygonUVIndices[p][v] = fbxMesh->GetTextureUVIndex(p, v, KFbxLayerElement::eDIFFUSE_TEXTURES);
            ++polygonVertexCount;
        }
    }
}

void FBXModel::loadMaterialsAndTextures(KFbxMesh* fbxMesh) {
    int layerCount = fbxMesh->GetLayerCount();
    for (int l = 0; l < layerCount; ++l) {
        KFbxLayer* layer = fbxMesh->GetLayer(l);
        readMaterials(layer);
        if (!textured) {
            return;
        }
        KFbxLayerElementTexture* element = layer->GetTextures(KFbxLayerElement::eDIFFUSE_TEXTURES);
        if (element == nullptr) {
            continue;
        }
        if (element->GetDirectArray().GetCount() == 0) {
            textured = false;
            continue;
        }
        readTextures(element, fbxMesh);
    }
}

// Only Phong materials give colours; a colour counts once its red part is set, and a later material
// overwrites the values but never clears a flag.
void FBXModel::readMaterials(KFbxLayer* layer) {
    KFbxLayerElementMaterial* element = layer->GetMaterials();
    if (element == nullptr) {
        return;
    }
    auto takeColour = [](const fbxDouble3& source, float* colour, bool& flag) {
        for (int c = 0; c < 3; ++c) {
            colour[c] = static_cast<float>(source[c]);
        }
        colour[3] = 1.0f;
        flag = flag || colour[0] != 0.0f;
    };
    int count = element->GetDirectArray().GetCount();
    for (int m = 0; m < count; ++m) {
        KFbxSurfaceMaterial* material = element->GetDirectArray().GetAt(m);
        if (material == nullptr || !material->GetClassId().Is(KFbxSurfacePhong::ClassId)) {
            continue;
        }
        KFbxSurfacePhong* phong = static_cast<KFbxSurfacePhong*>(material);
        takeColour(phong->GetAmbientColor().Get(), ambient, hasAmbient);
        takeColour(phong->GetDiffuseColor().Get(), diffuse, hasDiffuse);
        takeColour(phong->GetSpecularColor().Get(), specular, hasSpecular);
        shininess = static_cast<float>(phong->GetShininess().Get());
        hasShininess = hasShininess || shininess != 0.0f;
    }
}

void FBXModel::readTextures(KFbxLayerElementTexture* element, KFbxMesh* fbxMesh) {
    int count = element->GetDirectArray().GetCount();
    for (int t = 0; t < count; ++t) {
        uvCount = std::max(0, fbxMesh->GetTextureUVCount(KFbxLayerElement::eDIFFUSE_TEXTURES));
        const KFbxVector2* meshUVs = fbxMesh->GetTextureUV(KFbxLayerElement::eDIFFUSE_TEXTURES);
        delete[] uvs;
        uvs = new KFbxVector2[uvCount];
        if (meshUVs != nullptr) {
            std::copy(meshUVs, meshUVs + uvCount, uvs);
        }
        KFbxTexture* texture = element->GetDirectArray().GetAt(t);
        if (texture != nullptr) {
            readTexture(texture);
        }
    }
}

// The model always reads its own texture file, whatever image the FBX file names.
bool FBXModel::readTexture(KFbxTexture* texture) {
    texture->SetFileName(textureFile);
    const char* file = texture->GetFileName();
    TgaImage image;
    std::memset(&image, 0, sizeof(image));
    if (tgaRead(&image, file) != TGA_OK) {
        tgaFree(&image);
        return refuseTexture(file);
    }
    if (tgaIsRightToLeft(&image)) {
        tgaFlipHorizontal(&image);
    }
    if (tgaIsTopToBottom(&image)) {
        tgaFlipVertical(&image);
    }
    // The upload takes three bytes a pixel; anything else would be read past its end.
    if (tgaConvertDepth(&image, 24) != TGA_OK || image.pixelDepth != 24 || image.imageData == nullptr) {
        tgaFree(&image);
        return refuseTexture(file);
    }
    TextureRecord* record = new TextureRecord();
    record->width = image.width;
    record->height = image.height;
    record->texture = texture;
    size_t size = static_cast<size_t>(image.width) * image.height * 3;
    record->pixels = new unsigned char[size];
    std::memcpy(record->pixels, image.imageData, size);
    tgaFree(&image);
    deleteTextureRecord(textureRecord);
    textureRecord = record;
    return true;
}

bool FBXModel::refuseTexture(const char* file) {
    Logfile::getInstance()->write("Unable to load the Texture '", file, "'");
    return false;
}

// Polygons are written as they come, so the asset meshes must be triangulated beforehand.
void FBXModel::flatten() {
    delete[] flatVertices;
    delete[] flatNormals;
    delete[] flatTexCoords;
    flatVertices = new float[3 * polygonVertexCount]();
    flatNormals = new float[3 * polygonVertexCount]();
    flatTexCoords = new float[2 * polygonVertexCount]();
    flattenPoints(controlPoints, flatVertices);
    flattenPoints(normals, flatNormals);
    if (!textured) {
        return;
    }
    forEachCorner(polygonCount, polygonSizes, [&](int i, int p, int v) {
        int uv = polygonUVIndices[p][v];
        if (!inRange(uv, uvCount)) {
            logBadIndices();
            return;
        }
        flatTexCoords[2 * i] = static_cast<float>(uvs[uv][0]);
        flatTexCoords[2 * i + 1] = static_cast<float>(uvs[uv][1]);
    });
}

// One x, y, z per polygon vertex, in polygon order; a vertex naming no control point stays at zero.
void FBXModel::flattenPoints(const KFbxVector4* points, float* out) {
    forEachCorner(polygonCount, polygonSizes, [&](int i, int p, int v) {
        int c = polygonVertices[p][v];
        if (!inRange(c, controlPointCount)) {
            logBadIndices();
            return;
        }
        for (int k = 0; k < 3; ++k) {
            out[3 * i + k] = static_cast<float>(points[c][k]);
        }
    });
}

void FBXModel::logBadIndices() {
    if (!badIndicesLogged) {
        Logfile::getInstance()->write("Model '", fileName.c_str(),
                                      "' has indices out of range; they are skipped");
        badIndicesLogged = true;
    }
}

// A mesh left without an image is drawn untextured. A texture file that could not be read has said so;
// a mesh with no texture element read no file, and there is nothing to report.
void FBXModel::dropMissingTexture() {
    if (textureRecord == nullptr) {
        textured = false;
    }
}

void FBXModel::uploadTexture() {
    if (!textured) {
        return;
    }
    glGenTextures(1, &textureId);
    glBindTexture(GL_TEXTURE_2D, textureId);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Rows of three-byte pixels are packed tightly; the default four-byte alignment would read past
    // the end of an image whose width is not a multiple of four.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, textureRecord->width, textureRecord->height, GL_BGR_EXT,
                      GL_UNSIGNED_BYTE, textureRecord->pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    setTextureFilter();
}

void FBXModel::setTextureFilter() {
    glBindTexture(GL_TEXTURE_2D, textureId);
    GLint nearestOrLinear = linearFilter == 0 ? GL_NEAREST : GL_LINEAR;
    if (linearFilter == 0 || linearFilter == 1) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearestOrLinear);
    }
    switch (textureFilter) {
    case 0:
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearestOrLinear);
        break;
    case 1:
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
        break;
    case 2:
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        break;
    default:
        break;
    }
}

bool FBXModel::isExtensionSupported(const char* name) {
    return Engine::getInstance()->isExtensionSupported(name);
}
