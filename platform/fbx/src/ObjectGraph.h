// The objects of a document and the connections between them, for both data models: 6.x names its
// objects and connects them by name, 7.x numbers them and connects them by id. Property lookups read
// an object's Properties60/Properties70 and, in 7.x, the property templates of its object type.
#pragma once

#include "FbxDocument.h"
#include "KFbxMath.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace fbxscene {

// "Model::Cube" (ASCII) and "Cube\0\1Model" (binary) both name the object "Cube" of class "Model".
struct ObjectName {
    std::string className;
    std::string name;
};
ObjectName splitObjectName(const std::string& text);

class PropertyTable {
public:
    // Sources added earlier win over later ones.
    void addSource(const fbxdoc::Record* properties);

    bool has(const std::string& name) const { return find(name) != nullptr; }
    KFbxVector4 vector3(const std::string& name, const KFbxVector4& fallback) const;
    double number(const std::string& name, double fallback) const;
    // Exact for integers of any size (KTime ticks); doubles saturate.
    int64_t integer(const std::string& name, int64_t fallback) const;
    std::string text(const std::string& name) const;

private:
    struct Source {
        const fbxdoc::Record* record;
        size_t firstValue;
    };
    const fbxdoc::Property* value(const std::string& name, size_t offset) const;
    const fbxdoc::Record* find(const std::string& name, size_t* firstValue = nullptr) const;

    std::vector<Source> sources;
};

struct Object {
    const fbxdoc::Record* record = nullptr;
    std::string className;
    std::string name;
    std::string subtype; // "Mesh", "LimbNode", "Skin", "Cluster", ...
};

struct Connection {
    static constexpr int kRoot = -1;
    int child = 0;
    int parent = kRoot;
    bool toProperty = false; // "OP": the child is connected to a property of the parent
    std::string property;
};

class ObjectGraph {
public:
    // Throws Refusal on malformed connections.
    explicit ObjectGraph(const fbxdoc::Document& document);

    bool isVersion7() const { return version7; }
    const std::vector<Object>& objects() const { return objectList; }
    // Connections whose parent (or child) is the object, in file order; kRoot is the scene root.
    const std::vector<const Connection*>& connectionsTo(int parent) const;
    const std::vector<const Connection*>& connectionsFrom(int child) const;
    // A 6.x object by its "Class::Name" (take sections refer to models this way); negative when unknown.
    int findByName(const std::string& text) const;
    // The object's own properties, then its type's templates.
    PropertyTable properties(int object) const;
    PropertyTable ownProperties(int object) const;

private:
    void indexObjects(const fbxdoc::Record& objects);
    void indexTemplates(const fbxdoc::Record* definitions);
    void indexConnections(const fbxdoc::Record& connections);
    int resolve(const fbxdoc::Property& reference) const;

    bool version7;
    int64_t rootId = 0;
    std::vector<Object> objectList;
    std::unordered_map<int64_t, int> byId;
    std::unordered_map<std::string, int> byName;
    std::unordered_map<std::string, std::vector<const fbxdoc::Record*>> templatesByType;
    std::vector<Connection> connectionList;
    std::vector<std::vector<const Connection*>> connectionsByParent; // by parent + 1, the root at 0
    std::vector<std::vector<const Connection*>> connectionsByChild;  // by child
};

} // namespace fbxscene
