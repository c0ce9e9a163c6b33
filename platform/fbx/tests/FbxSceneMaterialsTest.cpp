// Materials and textures on small hand-made files: Phong and Lambert with their colours, the 7.x type
// templates, and the layer's texture element.
#include "FbxSceneTestSupport.h"

#include <string>

namespace {

using scenetest::connect;
using scenetest::element;
using scenetest::fbx6;
using scenetest::fbx7;
using scenetest::kGeometry;
using scenetest::layer;
using scenetest::meshModel;
using scenetest::oneMesh;
using scenetest::Reader;

// Builds a version 6 Material block with its ShadingModel and a Properties60 body made of property
// lines.
std::string material(const std::string& name, const std::string& shading, const std::string& properties) {
    return "\tMaterial: \"Material::" + name + "\", \"\" {\n\t\tShadingModel: \"" + shading +
           "\"\n\t\tProperties60:  {\n" + properties + "\t\t}\n\t}\n";
}

// Every line is typed ColorRGB, the scalar Shininess entries included. The test expects the reader
// to take their values all the same.
std::string property(const std::string& name, const std::string& values) {
    return "\t\t\tProperty: \"" + name + "\", \"ColorRGB\", \"\"," + values + "\n";
}

TEST(FbxSceneMaterials, PhongAndLambertWithTheirColoursAndShininess) {
    Reader reader;
    // The mesh gets an AllSame material element with index 0 plus a Material layer. The three
    // materials are later connected to the model in the order Shiny, Exponent, Matte.
    const std::string objects =
        meshModel("Shape", kGeometry + element("Material", "AllSame", "IndexToDirect", "Materials", "0") +
                               layer({"Material"})) +
        material("Shiny", "phong",
                 property("AmbientColor", "0.1,0.2,0.3") + property("DiffuseColor", "0.4,0.5,0.6") +
                     property("SpecularColor", "0.7,0.8,0.9") + property("Shininess", "7") +
                     property("ShininessExponent", "3")) +
        material("Exponent", "Phong", property("ShininessExponent", "3")) +
        material("Matte", "lambert", property("DiffuseColor", "1,0,0"));
    const std::string connections =
        connect("Model::Shape", "Model::Scene") + connect("Material::Shiny", "Model::Shape") +
        connect("Material::Exponent", "Model::Shape") + connect("Material::Matte", "Model::Shape");
    ASSERT_TRUE(reader.importText(fbx6(objects, connections))) << reader.importer().GetLastErrorString();
    // The direct array holds one entry per connected material, in connection order.
    const KFbxLayerElementMaterial* materials = reader.mesh("Shape")->GetLayer(0)->GetMaterials();
    ASSERT_NE(materials, nullptr);
    ASSERT_EQ(materials->GetDirectArray().GetCount(), 3);

    KFbxSurfaceMaterial* shiny = materials->GetDirectArray().GetAt(0);
    ASSERT_TRUE(shiny->GetClassId().Is(KFbxSurfacePhong::ClassId));
    // A Phong material also counts as a Lambert.
    EXPECT_TRUE(shiny->GetClassId().Is(KFbxSurfaceLambert::ClassId));
    KFbxSurfacePhong* phong = static_cast<KFbxSurfacePhong*>(shiny);
    EXPECT_EQ(phong->GetAmbientColor().Get()[2], 0.3);
    EXPECT_EQ(phong->GetDiffuseColor().Get()[0], 0.4);
    EXPECT_EQ(phong->GetSpecularColor().Get()[1], 0.8);
    // Shiny has both Shininess 7 and ShininessExponent 3. GetShininess reports 7.
    EXPECT_EQ(phong->GetShininess().Get(), 7.0);

    KFbxSurfaceMaterial* exponent = materials->GetDirectArray().GetAt(1);
    // A capitalised "Phong" shading model still gives a Phong material.
    ASSERT_TRUE(exponent->GetClassId().Is(KFbxSurfacePhong::ClassId));
    // With only ShininessExponent 3 present, that value becomes the shininess.
    EXPECT_EQ(static_cast<KFbxSurfacePhong*>(exponent)->GetShininess().Get(), 3.0);

    KFbxSurfaceMaterial* matte = materials->GetDirectArray().GetAt(2);
    EXPECT_FALSE(matte->GetClassId().Is(KFbxSurfacePhong::ClassId));
    EXPECT_TRUE(matte->GetClassId().Is(KFbxSurfaceLambert::ClassId));
    EXPECT_EQ(static_cast<KFbxSurfaceLambert*>(matte)->GetDiffuseColor().Get()[0], 1.0);
    // The name comes back without its "Material::" prefix.
    EXPECT_STREQ(matte->GetName(), "Matte");
}

TEST(FbxSceneMaterials, Version7ValuesFallBackToTheTypeTemplate) {
    Reader reader;
    // The type template for Phong materials supplies DiffuseColor 0.8 and Shininess 20 to
    // materials that lack them.
    const std::string definitions =
        "\tObjectType: \"Material\" {\n\t\tPropertyTemplate: \"FbxSurfacePhong\" {\n\t\t\tProperties70:  {\n"
        "\t\t\t\tP: \"DiffuseColor\", \"Color\", \"\", \"A\",0.8,0.8,0.8\n"
        "\t\t\t\tP: \"Shininess\", \"double\", \"Number\", \"\",20\n\t\t\t}\n\t\t}\n\t}\n";
    // Version 7 objects carry numeric ids: material 5, geometry 10, model 1.
    const std::string objects =
        "\tMaterial: 5, \"Material::Skin\", \"\" {\n\t\tShadingModel: \"phong\"\n"
        "\t\tProperties70:  {\n\t\t\tP: \"AmbientColor\", \"Color\", \"\", \"A\",0.5,0.25,0\n"
        "\t\t\tP: \"ShininessExponent\", \"double\", \"Number\", \"\",12\n\t\t}\n\t}\n"
        "\tGeometry: 10, \"Geometry::\", \"Mesh\" {\n\t\tLayerElementMaterial: 0 {\n"
        "\t\t\tMappingInformationType: \"AllSame\"\n"
        "\t\t\tReferenceInformationType: \"IndexToDirect\"\n\t\t}\n\t}\n"
        "\tModel: 1, \"Model::Shape\", \"Mesh\" {\n\t}\n";
    // Each "OO" line links a child id to a parent id. Model 1 goes under 0, the scene root, and
    // geometry 10 and material 5 go onto model 1.
    const std::string connections = "\tC: \"OO\",1,0\n\tC: \"OO\",10,1\n\tC: \"OO\",5,1\n";
    ASSERT_TRUE(reader.importText(fbx7(objects, connections, definitions)))
        << reader.importer().GetLastErrorString();
    const KFbxLayerElementMaterial* materials = reader.mesh("Shape")->GetLayer(0)->GetMaterials();
    ASSERT_NE(materials, nullptr);
    auto* phong = static_cast<KFbxSurfacePhong*>(materials->GetDirectArray().GetAt(0));
    ASSERT_TRUE(phong->GetClassId().Is(KFbxSurfacePhong::ClassId));
    // The ambient colour comes from the material itself.
    EXPECT_EQ(phong->GetAmbientColor().Get()[1], 0.25);
    // The diffuse colour is absent on the material, so it is taken from the template.
    EXPECT_EQ(phong->GetDiffuseColor().Get()[0], 0.8);
    // The material's own exponent wins over the template's Shininess.
    EXPECT_EQ(phong->GetShininess().Get(), 12.0);
}

// Builds a version 6 Texture block that names its image file.
std::string texture(const std::string& name, const std::string& file) {
    return "\tTexture: \"Texture::" + name + "\", \"\" {\n\t\tFileName: \"" + file + "\"\n\t}\n";
}

TEST(FbxSceneTextures, ElementListsTheFileElementsTexturesOrElseTheMaterials) {
    // A texture element that lists texture 0 for the whole mesh.
    const std::string textureElement =
        "\t\tLayerElementTexture: 0 {\n\t\t\tMappingInformationType: \"AllSame\"\n"
        "\t\t\tReferenceInformationType: \"IndexToDirect\"\n\t\t\tTextureId: 0\n\t\t}\n";
    // Paint hangs on the model, and Painted hangs on Paint's DiffuseColor property through an "OP"
    // link.
    const std::string materialLinks =
        connect("Model::Shape", "Model::Scene") + connect("Material::Paint", "Model::Shape") +
        "\tConnect: \"OP\", \"Texture::Painted\", \"Material::Paint\", \"DiffuseColor\"\n";
    const std::string objects =
        material("Paint", "phong", "") + texture("Painted", "paint.png") + texture("Direct", "direct.tga");

    Reader withElement;
    ASSERT_TRUE(withElement.importText(
        fbx6(meshModel("Shape", kGeometry + textureElement + layer({"Texture"})) + objects,
             materialLinks + connect("Texture::Direct", "Model::Shape"))))
        << withElement.importer().GetLastErrorString();
    const KFbxLayerElementTexture* own = withElement.mesh("Shape")->GetLayer(0)->GetTextures();
    ASSERT_NE(own, nullptr);
    // The mesh's own element wins: it lists only Direct, not the material's Painted.
    ASSERT_EQ(own->GetDirectArray().GetCount(), 1);
    EXPECT_STREQ(own->GetDirectArray().GetAt(0)->GetName(), "Direct");
    EXPECT_STREQ(own->GetDirectArray().GetAt(0)->GetFileName(), "direct.tga");
    // Asked for by channel, as the game asks: the file's element is the diffuse channel's.
    EXPECT_EQ(withElement.mesh("Shape")->GetLayer(0)->GetTextures(KFbxLayerElement::eDIFFUSE_TEXTURES), own);
    // No normal-map texture was given, so that channel is null.
    EXPECT_EQ(withElement.mesh("Shape")->GetLayer(0)->GetTextures(KFbxLayerElement::eNORMAL), nullptr);

    Reader fromMaterial;
    // Without a texture element, the mesh gets a single layer whose texture element is filled from
    // the material's diffuse texture.
    ASSERT_TRUE(fromMaterial.importText(fbx6(meshModel("Shape", kGeometry) + objects, materialLinks)));
    KFbxMesh* mesh = fromMaterial.mesh("Shape");
    ASSERT_EQ(mesh->GetLayerCount(), 1);
    const KFbxLayerElementTexture* viaMaterial = mesh->GetLayer(0)->GetTextures();
    ASSERT_NE(viaMaterial, nullptr);
    ASSERT_EQ(viaMaterial->GetDirectArray().GetCount(), 1);
    KFbxTexture* painted = viaMaterial->GetDirectArray().GetAt(0);
    EXPECT_STREQ(painted->GetFileName(), "paint.png");
    // The file name set here is the one read back.
    painted->SetFileName("Tarvelin.tga");
    EXPECT_STREQ(painted->GetFileName(), "Tarvelin.tga");

    Reader without;
    // A mesh with neither a texture element nor a material reports no texture element on its
    // layer.
    ASSERT_TRUE(without.importText(
        oneMesh(element("Normal", "AllSame", "Direct", "Normals", "0,1,0") + layer({"Normal"}))));
    EXPECT_EQ(without.mesh("Shape")->GetLayer(0)->GetTextures(), nullptr);
}

} // namespace
