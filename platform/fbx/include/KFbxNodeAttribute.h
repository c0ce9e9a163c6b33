// What a node is: a mesh, a skeleton bone, a camera, ... The codes are those the game tests for.
#pragma once

class KFbxNode;
namespace fbxscene {
class SceneBuilder;
}

class KFbxNodeAttribute {
public:
    enum EAttributeType {
        eUNIDENTIFIED = 0,
        eNULL = 1,
        eMARKER = 2,
        eSKELETON = 3,
        eMESH = 4,
        eNURB = 5,
        ePATCH = 6,
        eCAMERA = 7,
        eLIGHT = 9
    };

    EAttributeType GetAttributeType() const { return attributeType; }
    // The node that carries this attribute.
    KFbxNode* GetNode() const { return node; }

    virtual ~KFbxNodeAttribute() = default;
    KFbxNodeAttribute(const KFbxNodeAttribute&) = delete;
    KFbxNodeAttribute& operator=(const KFbxNodeAttribute&) = delete;

protected:
    explicit KFbxNodeAttribute(EAttributeType type) : attributeType(type) {}

private:
    friend class fbxscene::SceneBuilder;
    EAttributeType attributeType;
    KFbxNode* node = nullptr;
};
