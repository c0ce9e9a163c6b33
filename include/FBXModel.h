#pragma once

#include "fbxsdk.h"

#include <GL/gl.h>

#include <string>

// How a model hands its triangles to OpenGL.
enum RenderMode {
    RENDER_IMMEDIATE = 0,
    RENDER_VERTEX_ARRAYS = 1,
    RENDER_VBO = 2,
};

// One texture image: blue, green, red bytes, rows from the bottom up.
class TextureRecord {
public:
    int width;
    int height;
    unsigned char* pixels;
    KFbxTexture* texture;

    TextureRecord();
};

// One mesh asset loaded from an FBX file, shared by every scene object that shows it: flattened
// triangle arrays, material colours, one texture and, for animated models, baked skinned frames.
class FBXModel {
public:
    KFbxSdkManager* manager;
    KFbxImporter* importer;
    KFbxVector4* controlPoints;
    KFbxVector4* normals;
    KFbxVector2* uvs;
    TextureRecord* textureRecord;
    const char* textureFile;
    GLuint displayList[3];
    GLuint textureId;
    int controlPointCount;
    int polygonVertexCount;
    int polygonCount;
    GLuint* vbos;
    float scale;
    float* flatVertices;
    float* flatNormals;
    float* flatTexCoords;
    int* polygonSizes;
    int** polygonVertices;
    int** polygonUVIndices;
    KFbxMesh* mesh;
    KFbxScene* scene;
    KTime takeStop;
    KTime takeStart;
    int frameCount;
    float animTime;
    float** frames;
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float shininess;
    bool hasAmbient;
    bool hasDiffuse;
    bool hasSpecular;
    bool hasShininess;
    bool vboSupported;
    bool animated;
    int renderMode;
    int textureFilter;
    int linearFilter;
    bool useDisplayList;
    KArrayTemplate<KString*> takeNames;
    KFbxNode* meshNode;
    int frame;
    bool textured;
    bool listBuilt[3];
    bool vbosBuilt;
    int takeIndex;
    // The FBX file given to load, for the log lines that name it.
    std::string fileName;
    // Number of entries of uvs.
    int uvCount;

    FBXModel();
    ~FBXModel();

    // Loading.
    void load(const char* fileName);
    void buildPolygonTables(KFbxMesh* fbxMesh);
    void loadMaterialsAndTextures(KFbxMesh* fbxMesh);
    void flatten();
    void setTextureFilter();
    bool isExtensionSupported(const char* name);
    void initBuffersAndAnimation();

    // Skinned animation.
    float* computeSkinnedVertices(KTime time);
    KFbxXMatrix getGeometry(KFbxNode* node);
    static void matrixScale(KFbxXMatrix& matrix, double w);
    static void matrixAddToDiagonal(KFbxXMatrix& matrix, double v);
    static void matrixAdd(KFbxXMatrix& a, const KFbxXMatrix& b);
    void advanceAnimation(float dt);
    void drawFirstFrame();
    void setTakeIndex(int index);

    // Drawing.
    void setRenderMode(int mode);
    void draw();
    void drawImmediate();
    void drawVertexArrays();
    void drawVbo();
    void drawImmediateInterpolated(int frame, int next, float weight);
    void drawVboInterpolated(int frame, int next, float weight);
    void buildDisplayList(int mode);
    void deleteDisplayList(int mode);
    void createVbos();
    void deleteVbos();
    void uploadVertices();

protected:
    // What every asset's constructor does: name the texture, mark the model animated, load the file,
    // then set the drawing scale (loading runs at scale 1).
    void loadAsset(const char* fbxFile, const char* tgaFile, float assetScale, bool isAnimated);

private:
    // Loading steps.
    void readMesh(KFbxNode* node);
    void readMaterials(KFbxLayer* layer);
    void readTextures(KFbxLayerElementTexture* element, KFbxMesh* fbxMesh);
    bool readTexture(KFbxTexture* texture);
    bool refuseTexture(const char* file);
    void dropMissingTexture();
    void uploadTexture();
    void flattenPoints(const KFbxVector4* points, float* out);
    void logBadIndices();

    // Animation steps.
    void fetchBufferEntryPoints();
    bool hasSkinnedTake();
    void bakeAnimation();
    void bakeBindPose();
    // What one cluster's link does to the points it binds between the bind pose and the pose at the time.
    KFbxXMatrix clusterTransform(KFbxCluster& cluster, KTime time, const KFbxXMatrix& meshGlobal,
                                 bool additive);
    void blendFrames(int from, int to, float weight, float* out);

    // Drawing steps.
    void beginDraw(bool clientArrays);
    void endDraw(bool clientArrays);
    void enableClientArrays();
    void disableClientArrays();
    void drawArrays(int mode);
    void setArrayPointers(int mode);
    void setClientPointers();
    void setBufferPointers();

    // A file that needs its out-of-range indices skipped says so once.
    bool badIndicesLogged;
};
