/*
 * Builds the FBX 6.1 ASCII text of one model in a Text buffer that tracks tab depth. fbxText calls
 * the section writers in file order: header, object counts, then the objects (mesh, bones,
 * material, texture, skin and clusters, global settings), then the connections and, for a skinned
 * model, one take. Objects are named by the small name helpers, and the connections and takes
 * refer to them by those same strings. Every open on the buffer must be matched by a close, since
 * all writers share one depth.
 */
#include "FbxWriter.h"

#include <charconv>
#include <string>

namespace assetgen {

namespace {

// Shortest text that reads back as the same float-sized value: nine significant digits, and no
// negative zero, so that the output does not depend on how a value happened to round.
std::string number(double value) {
    // Negative zero compares equal to zero, so both print as plain 0.
    if (value == 0) {
        return "0";
    }
    // As printf's %.9g, without its locale and format parsing: the level meshes write a lot of them.
    char text[32];
    // General format with nine significant digits drops trailing zeros, so 0.5 prints as 0.5 and
    // 1/3 as 0.333333333; 32 characters hold any such value with its exponent.
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 9);
    return std::string(text, written.ptr);
}

// The integer overloads let array() print index lists and tick times without a decimal point.
std::string number(long long value) {
    return std::to_string(value);
}
std::string number(int value) {
    return std::to_string(value);
}

// Components are joined by commas without spaces, so {1, 0.5, -2} gives 1,0.5,-2.
std::string vector3(Vec3 v) {
    return number(v.x) + "," + number(v.y) + "," + number(v.z);
}

// Text with tabs for the nesting depth, as the exporters write it.
class Text {
public:
    void line(const std::string& content) {
        out.append(depth, '\t');
        out += content;
        out += '\n';
    }
    // Writes the header with an opening brace and indents every following line one tab deeper
    // until the matching close().
    void open(const std::string& header) {
        line(header + " {");
        ++depth;
    }
    void close() {
        // The depth drops before the brace is written, so the brace lines up with its header.
        --depth;
        line("}");
    }
    void blank() { out += '\n'; }
    // A long array breaks into lines that start with the separating comma.
    template <typename Values>
    void array(const std::string& name, const Values& values) {
        // lineStart marks where the current output line begins inside content, so the width test
        // measures only that line; the first line also counts the name.
        std::string content = name + ": ";
        std::size_t lineStart = 0;
        bool first = true;
        for (const auto& value : values) {
            if (!first) {
                // Once a line passes 100 characters, the next value starts a new line one tab
                // deeper than the array's own line, led by its comma. With no values, only the
                // name and colon are written.
                if (content.size() - lineStart > 100) {
                    content += '\n';
                    content.append(depth + 1, '\t');
                    lineStart = content.size();
                }
                content += ',';
            }
            content += number(value);
            first = false;
        }
        line(content);
    }
    std::string out;

private:
    std::size_t depth = 0;
};

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string property(const std::string& name, const std::string& type, const std::string& flags,
                     const std::string& value) {
    // The value follows the last comma with no space, so string values are passed in with their
    // own leading space, as the ShadingModel and UVSet properties do.
    return "Property: " + quoted(name) + ", " + quoted(type) + ", " + quoted(flags) + "," + value;
}

void writeHeader(Text& text) {
    text.line("; FBX 6.1.0 project file");
    text.line("; Written by Herder's asset generator");
    text.line("; ----------------------------------------------------");
    text.blank();
    text.open("FBXHeaderExtension: ");
    text.line("FBXHeaderVersion: 1003");
    text.line("FBXVersion: 6100");
    text.line("Creator: \"Herder assetgen\"");
    text.close();
    text.blank();
}

void writeDefinitions(Text& text, const Model& model, int deformers) {
    // One model for the mesh and one per bone.
    const int models = 1 + static_cast<int>(model.skeleton.size());
    text.open("Definitions: ");
    text.line("Version: 100");
    // Total over all types: models, one material, one texture, the deformers and the global
    // settings; with three bones that is 4 + 2 + 4 + 1 = 11.
    text.line("Count: " + number(models + 2 + deformers + 1));
    const std::pair<const char*, int> types[] = {
        {"Model", models}, {"Material", 1}, {"Texture", 1}, {"Deformer", deformers}, {"GlobalSettings", 1}};
    for (const auto& [type, count] : types) {
        // Types with no objects are left out, so a static model lists no Deformer type.
        if (count == 0) {
            continue;
        }
        text.open(std::string("ObjectType: ") + quoted(type));
        text.line("Count: " + number(count));
        text.close();
    }
    text.close();
    text.blank();
}

// The bind pose holds only a translation: rotation stays zero and scale one, for the mesh and for
// every bone.
void writeTransformProperties(Text& text, Vec3 translation) {
    text.open("Properties60: ");
    text.line(property("Lcl Translation", "Lcl Translation", "A+", vector3(translation)));
    text.line(property("Lcl Rotation", "Lcl Rotation", "A+", "0,0,0"));
    text.line(property("Lcl Scaling", "Lcl Scaling", "A+", "1,1,1"));
    text.line(property("Visibility", "Visibility", "A+", "1"));
    text.close();
    text.line("MultiLayer: 0");
    text.line("MultiTake: 1");
}

void writeLayerElement(Text& text, const std::string& type, const std::string& mapping,
                       const std::string& reference) {
    // Opens the element's block and leaves it open; the caller writes its data and then closes it.
    text.open(type + ": 0");
    text.line("Version: 101");
    text.line("Name: \"\"");
    text.line("MappingInformationType: " + quoted(mapping));
    text.line("ReferenceInformationType: " + quoted(reference));
}

void writeGeometry(Text& text, const Mesh& mesh) {
    std::vector<double> coordinates, normals, uvs;
    // Normals and UVs are read per point, so both must hold at least as many entries as there are
    // points.
    for (std::size_t i = 0; i < mesh.points.size(); ++i) {
        coordinates.insert(coordinates.end(), {mesh.points[i].x, mesh.points[i].y, mesh.points[i].z});
        normals.insert(normals.end(), {mesh.normals[i].x, mesh.normals[i].y, mesh.normals[i].z});
        uvs.insert(uvs.end(), {mesh.uvs[i].u, mesh.uvs[i].v});
    }
    std::vector<int> polygonVertices, uvIndices;
    // Each triangle ends its polygon with a negative entry, so even corner 0 is written as -1, and
    // corner 5 as -6.
    for (const Triangle& triangle : mesh.triangles) {
        // The last corner of a polygon is stored as -(index + 1).
        polygonVertices.insert(polygonVertices.end(),
                               {triangle.corner[0], triangle.corner[1], -triangle.corner[2] - 1});
        // UVs are stored per point, so the UV index of each polygon corner is simply its point
        // index.
        uvIndices.insert(uvIndices.end(), {triangle.corner[0], triangle.corner[1], triangle.corner[2]});
    }
    text.array("Vertices", coordinates);
    text.array("PolygonVertexIndex", polygonVertices);
    text.line("GeometryVersion: 124");

    writeLayerElement(text, "LayerElementNormal", "ByVertice", "Direct");
    text.array("Normals", normals);
    text.close();
    writeLayerElement(text, "LayerElementUV", "ByPolygonVertex", "IndexToDirect");
    text.array("UV", uvs);
    text.array("UVIndex", uvIndices);
    text.close();
    // The whole mesh uses material 0 and texture 0, the only ones connected to it.
    writeLayerElement(text, "LayerElementMaterial", "AllSame", "IndexToDirect");
    text.line("Materials: 0");
    text.close();
    writeLayerElement(text, "LayerElementTexture", "AllSame", "IndexToDirect");
    text.line("BlendMode: \"Translucent\"");
    text.line("TextureAlpha: 1");
    text.line("TextureId: 0");
    text.close();

    text.open("Layer: 0");
    text.line("Version: 100");
    for (const char* element :
         {"LayerElementNormal", "LayerElementUV", "LayerElementMaterial", "LayerElementTexture"}) {
        text.open("LayerElement: ");
        text.line(std::string("Type: ") + quoted(element));
        text.line("TypedIndex: 0");
        text.close();
    }
    text.close();
}

// Connections and takes refer to objects only through these prefixed strings, so the same helper
// is used wherever an object is named.
std::string meshName(const Model& model) {
    return "Model::" + model.name;
}
std::string boneName(const Bone& bone) {
    return "Model::" + bone.name;
}
std::string materialName(const Model& model) {
    return "Material::" + model.name;
}
std::string textureName(const Model& model) {
    return "Texture::" + model.name;
}
std::string skinName(const Model& model) {
    return "Deformer::Skin " + model.name;
}
std::string clusterName(const Bone& bone) {
    return "SubDeformer::Cluster " + bone.name;
}

void writeMeshModel(Text& text, const Model& model) {
    text.open("Model: " + quoted(meshName(model)) + ", \"Mesh\"");
    text.line("Version: 232");
    // The mesh stays at the origin with no transform, which writeSkin relies on for each cluster's
    // Transform.
    writeTransformProperties(text, {});
    text.line("Shading: T");
    text.line("Culling: \"CullingOff\"");
    writeGeometry(text, model.mesh);
    text.close();
}

void writeBoneModels(Text& text, const Model& model) {
    for (const Bone& bone : model.skeleton) {
        text.open("Model: " + quoted(boneName(bone)) + ", \"LimbNode\"");
        text.line("Version: 232");
        // Each bone's translation is relative to its parent, since the connections make every bone
        // a child of its parent bone.
        writeTransformProperties(text, bone.translation);
        text.line("Shading: Y");
        text.line("Culling: \"CullingOff\"");
        text.line("TypeFlags: \"Skeleton\"");
        text.close();
    }
}

void writeMaterial(Text& text, const Model& model) {
    const Material& material = model.material;
    text.open("Material: " + quoted(materialName(model)) + ", \"\"");
    text.line("Version: 102");
    text.line("ShadingModel: \"phong\"");
    text.line("MultiLayer: 0");
    text.open("Properties60: ");
    text.line(property("ShadingModel", "KString", "", " \"phong\""));
    text.line(property("AmbientColor", "ColorRGB", "", vector3(material.ambient)));
    text.line(property("DiffuseColor", "ColorRGB", "", vector3(material.diffuse)));
    text.line(property("SpecularColor", "ColorRGB", "", vector3(material.specular)));
    text.line(property("Shininess", "double", "", number(material.shininess)));
    text.line(property("ShininessExponent", "double", "", number(material.shininess)));
    text.line(property("Opacity", "double", "", "1"));
    text.close();
    text.close();
}

void writeTexture(Text& text, const Model& model) {
    text.open("Texture: " + quoted(textureName(model)) + ", \"\"");
    text.line("Type: \"TextureVideoClip\"");
    text.line("Version: 202");
    text.line("TextureName: " + quoted(textureName(model)));
    text.open("Properties60: ");
    text.line(property("UVSet", "KString", "", " \"default\""));
    text.close();
    text.line("FileName: " + quoted(model.textureFile));
    text.line("RelativeFilename: " + quoted(model.textureFile));
    text.line("ModelUVTranslation: 0,0");
    text.line("ModelUVScaling: 1,1");
    text.line("Texture_Alpha_Source: \"None\"");
    text.line("Cropping: 0,0,0,0");
    text.close();
}

// Column-major 4x4 of a pure translation, the translation in entries 12 to 14.
std::vector<double> translationMatrix(Vec3 t) {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, t.x, t.y, t.z, 1};
}

void writeSkin(Text& text, const Model& model) {
    text.open("Deformer: " + quoted(skinName(model)) + ", \"Skin\"");
    text.line("Version: 100");
    text.line("Link_DeformAcuracy: 50");
    text.close();
    for (std::size_t b = 0; b < model.skeleton.size(); ++b) {
        std::vector<int> indexes;
        std::vector<double> weights;
        // mesh.bones holds one bone index per control point. Each point joins the cluster of its
        // bone with weight 1, so a point whose index matches no bone joins no cluster.
        for (std::size_t p = 0; p < model.mesh.bones.size(); ++p) {
            if (model.mesh.bones[p] == static_cast<int>(b)) {
                indexes.push_back(static_cast<int>(p));
                weights.push_back(1.0);
            }
        }
        text.open("Deformer: " + quoted(clusterName(model.skeleton[b])) + ", \"Cluster\"");
        text.line("Version: 100");
        text.line("Mode: \"Normalize\"");
        text.array("Indexes", indexes);
        text.array("Weights", weights);
        // TransformLink is the bone's global bind transform; Transform is the mesh's, relative to the
        // bone's. The mesh sits at the origin, so that is the inverse of the bone's translation.
        const Vec3 origin = boneOrigin(model.skeleton, static_cast<int>(b));
        text.array("Transform", translationMatrix(origin * -1.0));
        text.array("TransformLink", translationMatrix(origin));
        text.close();
    }
}

void writeGlobalSettings(Text& text) {
    text.open("GlobalSettings: ");
    text.line("Version: 1000");
    text.open("Properties60: ");
    text.line(property("UpAxis", "int", "", "1"));
    text.line(property("UpAxisSign", "int", "", "1"));
    text.line(property("FrontAxis", "int", "", "2"));
    text.line(property("FrontAxisSign", "int", "", "1"));
    text.line(property("CoordAxis", "int", "", "0"));
    text.line(property("CoordAxisSign", "int", "", "1"));
    text.line(property("UnitScaleFactor", "double", "", "1"));
    text.close();
    text.close();
}

void writeConnections(Text& text, const Model& model) {
    // Each Connect line names the child first, then its parent.
    auto connect = [&](const std::string& child, const std::string& parent) {
        text.line("Connect: \"OO\", " + quoted(child) + ", " + quoted(parent));
    };
    text.open("Connections: ");
    connect(meshName(model), "Model::Scene");
    connect(materialName(model), meshName(model));
    connect(textureName(model), meshName(model));
    for (const Bone& bone : model.skeleton) {
        // A bone with a negative parent index is a root and hangs from the scene; any other parent
        // index must lie inside the skeleton.
        connect(boneName(bone), bone.parent < 0 ? "Model::Scene" : boneName(model.skeleton[bone.parent]));
    }
    // Only a skinned model gets the skin on the mesh, a cluster per bone under the skin, and each
    // bone linked into its cluster.
    if (!model.skeleton.empty()) {
        connect(skinName(model), meshName(model));
        for (const Bone& bone : model.skeleton) {
            connect(clusterName(bone), skinName(model));
            connect(boneName(bone), clusterName(bone));
        }
    }
    text.close();
    text.blank();
}

// One axis of a channel: the curve's keys when it has one, else the bind value held.
void writeAxis(Text& text, char axisName, double bindValue, const Curve* curve, double seconds) {
    text.open(std::string("Channel: \"") + axisName + "\"");
    text.line("Default: " + number(bindValue));
    text.line("KeyVer: 4005");
    if (!curve) {
        text.line("KeyCount: 1");
        // Without a curve, the axis holds its bind value in a single key at time 0.
        text.line("Key: 0," + number(bindValue) + ",L");
    } else {
        const int count = static_cast<int>(curve->keys.size());
        text.line("KeyCount: " + number(count));
        std::string keys = "Key: ";
        for (int k = 0; k < count; ++k) {
            // Keys are spread evenly from 0 to the take's length. With 1 second and three keys,
            // the times are 0, 23093079000 and 46186158000 ticks. The length is truncated to whole
            // ticks before it is multiplied by k.
            const long long time = static_cast<long long>(seconds * kTicksPerSecond) * k / (count - 1);
            keys += (k ? "," : "") + number(time) + "," + number(curve->keys[k]) + ",L";
        }
        text.line(keys);
    }
    text.line("Color: 1,1,1");
    text.close();
}

void writeTakes(Text& text, const Model& model) {
    const Take& take = model.take;
    // The take runs from tick 0 to its length in ticks, and this span serves as both local and
    // reference time.
    const std::string span = "0," + number(static_cast<long long>(take.seconds * kTicksPerSecond));
    text.open("Takes: ");
    text.line("Current: " + quoted(take.name));
    text.open("Take: " + quoted(take.name));
    text.line("FileName: " + quoted(take.name + ".tak"));
    text.line("LocalTime: " + span);
    text.line("ReferenceTime: " + span);
    for (std::size_t b = 0; b < model.skeleton.size(); ++b) {
        const Bone& bone = model.skeleton[b];
        // The first curve matching this bone, channel and axis is used; any later duplicate is
        // ignored.
        auto curveOf = [&](char channel, int axis) -> const Curve* {
            for (const Curve& curve : take.curves) {
                if (curve.bone == static_cast<int>(b) && curve.channel == channel && curve.axis == axis) {
                    return &curve;
                }
            }
            return nullptr;
        };
        text.open("Model: " + quoted(boneName(bone)));
        text.line("Version: 1.1");
        text.open("Channel: \"Transform\"");
        const double translation[3] = {bone.translation.x, bone.translation.y, bone.translation.z};
        const std::pair<char, int> channels[] = {{'T', 1}, {'R', 2}};
        for (const auto& [channel, layerType] : channels) {
            text.open(std::string("Channel: \"") + channel + "\"");
            for (int axis = 0; axis < 3; ++axis) {
                // Translation axes default to the bone's bind translation and rotation axes to
                // zero, matching the bind pose written in the objects.
                writeAxis(text, "XYZ"[axis], channel == 'T' ? translation[axis] : 0.0, curveOf(channel, axis),
                          take.seconds);
            }
            text.line("LayerType: " + number(layerType));
            text.close();
        }
        text.close();
        text.close();
    }
    text.close();
    text.close();
}

} // namespace

Vec3 boneOrigin(const std::vector<Bone>& skeleton, int bone) {
    Vec3 origin;
    // Walks from the bone up through its parents until an index below zero, summing translations.
    // A root at (0, 1, 0) with a child at (0, 2, 0) puts the child at (0, 3, 0).
    for (int b = bone; b >= 0; b = skeleton[b].parent) {
        origin = origin + skeleton[b].translation;
    }
    return origin;
}

std::string fbxText(const Model& model) {
    const bool skinned = !model.skeleton.empty();
    // A skinned model has one skin deformer plus one cluster per bone; a static model has none.
    const int deformers = skinned ? 1 + static_cast<int>(model.skeleton.size()) : 0;
    Text text;
    writeHeader(text);
    // The definitions are written before the objects, and their counts come from the same skeleton
    // size that drives writeBoneModels and writeSkin.
    writeDefinitions(text, model, deformers);
    text.open("Objects: ");
    writeMeshModel(text, model);
    writeBoneModels(text, model);
    writeMaterial(text, model);
    writeTexture(text, model);
    if (skinned) {
        writeSkin(text, model);
    }
    writeGlobalSettings(text);
    text.close();
    text.blank();
    writeConnections(text, model);
    if (skinned) {
        writeTakes(text, model);
    }
    return text.out;
}

} // namespace assetgen
