/*
 * Builds, as text, an ASCII FBX 6.1 file: a single-triangle mesh, bones A and B, and a skin whose
 * clusters, mode and takes come from a SkinSetup. Everything goes into one stream in file order:
 * header, Objects (mesh, bones, skin, then one Cluster per entry), Connections, and an optional
 * Takes section. Each cluster's number is its position in setup.clusters. That same number names
 * it both in its Deformer block and in its connections, so the two loops must walk the clusters in
 * the same order.
 */
#include "SkinFixture.h"

#include <sstream>

namespace modeltest {

namespace {

// The time of the second X key in writeTake.
const long long kTicksPerSecond = 46186158000LL;

// Separates values with commas and adds none at the end; an empty vector gives an empty string.
template <typename T>
std::string joined(const std::vector<T>& values) {
    std::ostringstream text;
    for (size_t i = 0; i < values.size(); ++i) {
        text << (i ? "," : "") << values[i];
    }
    return text.str();
}

// Leaves the Model block open after Properties60, so each caller appends its own content and
// closing brace.
void writeModel(std::ostringstream& text, const std::string& name, const char* kind,
                const char* translation) {
    text << "\tModel: \"Model::" << name << "\", \"" << kind << "\" {\n"
         << "\t\tVersion: 232\n\t\tProperties60:  {\n"
         << "\t\t\tProperty: \"Lcl Translation\", \"Lcl Translation\", \"A+\"," << translation << "\n"
         << "\t\t\tProperty: \"Lcl Rotation\", \"Lcl Rotation\", \"A+\",0,0,0\n"
         << "\t\t\tProperty: \"Lcl Scaling\", \"Lcl Scaling\", \"A+\",1,1,1\n\t\t}\n";
}

void writeMesh(std::ostringstream& text) {
    // The triangle's points are (0,0,0), (1,0,0) and (0,1,0). In FBX, a negative index −(i + 1)
    // ends a polygon, so −3 closes it at point 2. All three normals are +z.
    writeModel(text, "Mesh", "Mesh", "0,0,0");
    text << "\t\tVertices: 0,0,0,1,0,0,0,1,0\n"
         << "\t\tPolygonVertexIndex: 0,1,-3\n"
         << "\t\tLayerElementNormal: 0 {\n\t\t\tVersion: 101\n\t\t\tName: \"\"\n"
         << "\t\t\tMappingInformationType: \"ByVertice\"\n\t\t\tReferenceInformationType: \"Direct\"\n"
         << "\t\t\tNormals: 0,0,1,0,0,1,0,0,1\n\t\t}\n"
         << "\t\tLayer: 0 {\n\t\t\tVersion: 100\n\t\t\tLayerElement:  {\n"
         << "\t\t\t\tType: \"LayerElementNormal\"\n\t\t\t\tTypedIndex: 0\n\t\t\t}\n\t\t}\n\t}\n";
}

void writeBone(std::ostringstream& text, const std::string& name, const char* translation) {
    // Bone A sits at (10,0,0) and bone B at (0,20,0), with no rotation and unit scale.
    writeModel(text, name, "LimbNode", translation);
    text << "\t\tTypeFlags: \"Skeleton\"\n\t}\n";
}

const char* const kIdentity = "1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1";

void writeCluster(std::ostringstream& text, const std::string& mode, size_t number,
                  const ClusterSetup& cluster) {
    // Every cluster gets the identity matrix for both Transform and TransformLink.
    text << "\tDeformer: \"SubDeformer::Cluster" << number << "\", \"Cluster\" {\n"
         << "\t\tVersion: 100\n\t\tMode: \"" << mode << "\"\n"
         << "\t\tIndexes: " << joined(cluster.indices) << "\n"
         << "\t\tWeights: " << joined(cluster.weights) << "\n"
         << "\t\tTransform: " << kIdentity << "\n\t\tTransformLink: " << kIdentity << "\n\t}\n";
}

void writeChannel(std::ostringstream& text, const char* axis, const std::string& keys, int keyCount) {
    // keys holds triples of time, value and interpolation; keyCount must match the number of
    // triples.
    text << "\t\t\t\t\tChannel: \"" << axis << "\" {\n\t\t\t\t\t\tDefault: 0\n\t\t\t\t\t\tKeyVer: 4005\n"
         << "\t\t\t\t\t\tKeyCount: " << keyCount << "\n\t\t\t\t\t\tKey: " << keys << "\n"
         << "\t\t\t\t\t\tColor: 1,1,1\n\t\t\t\t\t}\n";
}

// A take animates only the translation of Model::A; LocalTime and ReferenceTime both span start to
// stop.
void writeTake(std::ostringstream& text, const TakeSetup& take) {
    text << "\tTake: \"" << take.name << "\" {\n\t\tFileName: \"" << take.name << ".tak\"\n"
         << "\t\tLocalTime: " << take.start << "," << take.stop << "\n"
         << "\t\tReferenceTime: " << take.start << "," << take.stop << "\n"
         << "\t\tModel: \"Model::A\" {\n\t\t\tVersion: 1.1\n\t\t\tChannel: \"Transform\" {\n"
         << "\t\t\t\tChannel: \"T\" {\n";
    std::ostringstream keys;
    // Two linear X keys: 0 at time 0 and xAtOneSecond at kTicksPerSecond. Y and Z each hold one
    // key of 0.
    keys << "0,0,L," << kTicksPerSecond << "," << take.xAtOneSecond << ",L";
    writeChannel(text, "X", keys.str(), 2);
    writeChannel(text, "Y", "0,0,L", 1);
    writeChannel(text, "Z", "0,0,L", 1);
    text << "\t\t\t\t\tLayerType: 1\n\t\t\t\t}\n\t\t\t}\n\t\t}\n\t}\n";
}

} // namespace

std::string skinnedTriangleFbx(const SkinSetup& setup) {
    std::ostringstream text;
    text << "; FBX 6.1.0 project file\nFBXHeaderExtension:  {\n\tFBXHeaderVersion: 1003\n"
         << "\tFBXVersion: 6100\n}\nObjects:  {\n";
    writeMesh(text);
    writeBone(text, "A", "10,0,0");
    writeBone(text, "B", "0,20,0");
    // The skin is always written and connected to the mesh, even when there are no clusters.
    text << "\tDeformer: \"Deformer::Skin\", \"Skin\" {\n\t\tVersion: 100\n\t}\n";
    for (size_t c = 0; c < setup.clusters.size(); ++c) {
        writeCluster(text, setup.mode, c, setup.clusters[c]);
    }
    text << "}\nConnections:  {\n"
         << "\tConnect: \"OO\", \"Model::Mesh\", \"Model::Scene\"\n"
         << "\tConnect: \"OO\", \"Model::A\", \"Model::Scene\"\n"
         << "\tConnect: \"OO\", \"Model::B\", \"Model::Scene\"\n"
         << "\tConnect: \"OO\", \"Deformer::Skin\", \"Model::Mesh\"\n";
    for (size_t c = 0; c < setup.clusters.size(); ++c) {
        text << "\tConnect: \"OO\", \"SubDeformer::Cluster" << c << "\", \"Deformer::Skin\"\n";
        // An unlinked cluster is still connected to the skin but gets no bone.
        if (setup.clusters[c].linked) {
            text << "\tConnect: \"OO\", \"Model::" << setup.clusters[c].bone << "\", \"SubDeformer::Cluster"
                 << c << "\"\n";
        }
    }
    text << "}\n";
    if (!setup.takes.empty()) {
        // The first take is named as the current one.
        text << "Takes:  {\n\tCurrent: \"" << setup.takes[0].name << "\"\n";
        for (const TakeSetup& take : setup.takes) {
            writeTake(text, take);
        }
        text << "}\n";
    }
    return text.str();
}

} // namespace modeltest
