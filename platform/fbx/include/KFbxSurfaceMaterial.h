// Materials: Lambert (ambient and diffuse colours) and Phong (adding specular colour and shininess),
// told apart through their class ids. Property values are read with Get().
#pragma once

#include <string>

namespace fbxscene {
class SceneBuilder;
}

// Three doubles, zero until set; operator[] checks no bounds, so only indices 0 to 2 are valid.
struct fbxDouble3 {
    double data[3] = {0.0, 0.0, 0.0};
    double& operator[](int i) { return data[i]; }
    const double& operator[](int i) const { return data[i]; }
};
typedef double fbxDouble1;

template <typename T>
class KFbxTypedProperty {
public:
    KFbxTypedProperty() = default;
    explicit KFbxTypedProperty(const T& value) : value(value) {}
    // Gives the value copied in when the property was made; a default-made property holds a
    // value-initialised T, zeros for fbxDouble3.
    T Get() const { return value; }

private:
    T value{};
};
typedef KFbxTypedProperty<fbxDouble3> KFbxPropertyDouble3;
typedef KFbxTypedProperty<fbxDouble1> KFbxPropertyDouble1;

class kFbxClassId {
public:
    // The constexpr constructor lets each static ClassId be set up as a constant that links to its
    // parent's id.
    explicit constexpr kFbxClassId(const kFbxClassId* parent) : parent(parent) {}
    // True when this class is the other one or derives from it.
    bool Is(const kFbxClassId& other) const;

private:
    const kFbxClassId* parent;
};

class KFbxSurfaceMaterial {
public:
    static const kFbxClassId ClassId;
    // Virtual, and overridden by each subclass with its own ClassId, so callers can test a
    // material's real class through a base pointer.
    virtual const kFbxClassId& GetClassId() const { return ClassId; }
    const char* GetName() const { return name.c_str(); }

    virtual ~KFbxSurfaceMaterial() = default;
    KFbxSurfaceMaterial(const KFbxSurfaceMaterial&) = delete;
    KFbxSurfaceMaterial& operator=(const KFbxSurfaceMaterial&) = delete;

protected:
    KFbxSurfaceMaterial() = default;

private:
    friend class fbxscene::SceneBuilder;
    std::string name;
};

class KFbxSurfaceLambert : public KFbxSurfaceMaterial {
public:
    static const kFbxClassId ClassId;
    const kFbxClassId& GetClassId() const override { return ClassId; }
    // Each call wraps a fresh copy of the colour; changing the returned property cannot touch the
    // material.
    KFbxPropertyDouble3 GetAmbientColor() const { return KFbxPropertyDouble3(ambient); }
    KFbxPropertyDouble3 GetDiffuseColor() const { return KFbxPropertyDouble3(diffuse); }

protected:
    KFbxSurfaceLambert() = default;

private:
    friend class fbxscene::SceneBuilder;
    fbxDouble3 ambient;
    fbxDouble3 diffuse;
};

class KFbxSurfacePhong : public KFbxSurfaceLambert {
public:
    static const kFbxClassId ClassId;
    const kFbxClassId& GetClassId() const override { return ClassId; }
    KFbxPropertyDouble3 GetSpecularColor() const { return KFbxPropertyDouble3(specular); }
    KFbxPropertyDouble1 GetShininess() const { return KFbxPropertyDouble1(shininess); }

private:
    friend class fbxscene::SceneBuilder;
    // Private, so apart from the friend SceneBuilder nothing can create a Phong.
    KFbxSurfacePhong() = default;
    fbxDouble3 specular;
    // Like the colours, zero until SceneBuilder fills it in.
    fbxDouble1 shininess = 0.0;
};
