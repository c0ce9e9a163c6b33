// Materials: Lambert (ambient and diffuse colours) and Phong (adding specular colour and shininess),
// told apart through their class ids. Property values are read with Get().
#pragma once

#include <string>

namespace fbxscene {
class SceneBuilder;
}

struct fbxDouble3 {
    double mData[3] = {0.0, 0.0, 0.0};
    double& operator[](int i) { return mData[i]; }
    const double& operator[](int i) const { return mData[i]; }
};
typedef double fbxDouble1;

template <typename T>
class KFbxTypedProperty {
public:
    KFbxTypedProperty() = default;
    explicit KFbxTypedProperty(const T& value) : mValue(value) {}
    T Get() const { return mValue; }

private:
    T mValue{};
};
typedef KFbxTypedProperty<fbxDouble3> KFbxPropertyDouble3;
typedef KFbxTypedProperty<fbxDouble1> KFbxPropertyDouble1;

class kFbxClassId {
public:
    explicit constexpr kFbxClassId(const kFbxClassId* parent) : mParent(parent) {}
    // True when this class is the other one or derives from it.
    bool Is(const kFbxClassId& other) const;

private:
    const kFbxClassId* mParent;
};

class KFbxSurfaceMaterial {
public:
    static const kFbxClassId ClassId;
    virtual const kFbxClassId& GetClassId() const { return ClassId; }
    const char* GetName() const { return mName.c_str(); }

    virtual ~KFbxSurfaceMaterial() = default;
    KFbxSurfaceMaterial(const KFbxSurfaceMaterial&) = delete;
    KFbxSurfaceMaterial& operator=(const KFbxSurfaceMaterial&) = delete;

protected:
    KFbxSurfaceMaterial() = default;

private:
    friend class fbxscene::SceneBuilder;
    std::string mName;
};

class KFbxSurfaceLambert : public KFbxSurfaceMaterial {
public:
    static const kFbxClassId ClassId;
    const kFbxClassId& GetClassId() const override { return ClassId; }
    KFbxPropertyDouble3 GetAmbientColor() const { return KFbxPropertyDouble3(mAmbient); }
    KFbxPropertyDouble3 GetDiffuseColor() const { return KFbxPropertyDouble3(mDiffuse); }

protected:
    KFbxSurfaceLambert() = default;

private:
    friend class fbxscene::SceneBuilder;
    fbxDouble3 mAmbient;
    fbxDouble3 mDiffuse;
};

class KFbxSurfacePhong : public KFbxSurfaceLambert {
public:
    static const kFbxClassId ClassId;
    const kFbxClassId& GetClassId() const override { return ClassId; }
    KFbxPropertyDouble3 GetSpecularColor() const { return KFbxPropertyDouble3(mSpecular); }
    KFbxPropertyDouble1 GetShininess() const { return KFbxPropertyDouble1(mShininess); }

private:
    friend class fbxscene::SceneBuilder;
    KFbxSurfacePhong() = default;
    fbxDouble3 mSpecular;
    fbxDouble1 mShininess = 0.0;
};
