/*
 * Indexes a parsed document's objects, property templates and connections, so that scene building
 * can follow parent and child links and read properties by name. The constructor runs in a fixed
 * order. Objects come first, since connection ends resolve to object positions. Templates come
 * next, then the per-parent and per-child lists are sized from the object count before the
 * connections fill them. Objects are known by their position in objectList, with the scene root as
 * -1 and unresolved ends as -2. PropertyTable stacks property records and answers from the first
 * one that has the name.
 */
#include "ObjectGraph.h"

#include "Refusal.h"

namespace fbxscene {

namespace {

// Lies below kRoot (-1), so resolve can tell an unknown end apart from the scene root.
constexpr int kUnknown = -2;
// The explicit length keeps the leading NUL byte, which would otherwise end the string.
const std::string kBinarySeparator("\x00\x01", 2);
const std::string kAsciiSeparator = "::";

// Builds the 6.x lookup key in ASCII form whichever separator the file used, so binary and ASCII
// names share one map.
std::string key(const ObjectName& name) {
    return name.className + kAsciiSeparator + name.name;
}

bool isRootName(const ObjectName& name) {
    return name.className == "Model" && name.name == "Scene";
}

} // namespace

// The binary form is tried first and puts the name before its separator; the ASCII form puts the
// class first. Text with neither is a name with an empty class. For example, "A::B::C" splits at
// the first "::" into class "A" and name "B::C".
ObjectName splitObjectName(const std::string& text) {
    const size_t binary = text.find(kBinarySeparator);
    if (binary != std::string::npos) {
        return {text.substr(binary + kBinarySeparator.size()), text.substr(0, binary)};
    }
    const size_t ascii = text.find(kAsciiSeparator);
    if (ascii != std::string::npos) {
        return {text.substr(0, ascii), text.substr(ascii + kAsciiSeparator.size())};
    }
    return {"", text};
}

// A null record is ignored, so callers can pass an optional child straight in.
void PropertyTable::addSource(const fbxdoc::Record* properties) {
    if (properties == nullptr) {
        return;
    }
    // 6.x: Property: name, type, flags, values...; 7.x: P: name, type, label, flags, values...
    const size_t firstValue = properties->name == "Properties70" ? 4 : 3;
    sources.push_back({properties, firstValue});
}

// Sources are searched in the order they were added, and each source's children in file order,
// matching on the first property's text. The first hit wins, and firstValue reports where the
// values start in that source's layout.
const fbxdoc::Record* PropertyTable::find(const std::string& name, size_t* firstValue) const {
    for (const Source& source : sources) {
        for (const fbxdoc::Record& property : source.record->children) {
            if (property.textAt(0) == name) {
                if (firstValue != nullptr) {
                    *firstValue = source.firstValue;
                }
                return &property;
            }
        }
    }
    return nullptr;
}

const fbxdoc::Property* PropertyTable::value(const std::string& name, size_t offset) const {
    size_t firstValue = 0;
    const fbxdoc::Record* property = find(name, &firstValue);
    // A property with fewer values than requested yields null instead of a read past its end.
    if (property == nullptr || firstValue + offset >= property->properties.size()) {
        return nullptr;
    }
    return &property->properties[firstValue + offset];
}

// All three components must be numeric. If any is missing or not a number, the whole fallback is
// returned, never a partly filled vector; the result's w is 1.
KFbxVector4 PropertyTable::vector3(const std::string& name, const KFbxVector4& fallback) const {
    KFbxVector4 result(0, 0, 0, 1);
    for (int i = 0; i < 3; ++i) {
        const fbxdoc::Property* component = value(name, static_cast<size_t>(i));
        if (component == nullptr || !component->isNumber()) {
            return fallback;
        }
        result[i] = component->asDouble();
    }
    return result;
}

double PropertyTable::number(const std::string& name, double fallback) const {
    const fbxdoc::Property* number = value(name, 0);
    return number != nullptr && number->isNumber() ? number->asDouble() : fallback;
}

int64_t PropertyTable::integer(const std::string& name, int64_t fallback) const {
    const fbxdoc::Property* number = value(name, 0);
    return number != nullptr && number->isNumber() ? number->asInt() : fallback;
}

std::string PropertyTable::text(const std::string& name) const {
    const fbxdoc::Property* text = value(name, 0);
    // Only a string-typed value counts; any other type gives an empty string.
    return text != nullptr && text->type == fbxdoc::Property::Type::String ? text->text : std::string();
}

// Version numbers of 7000 and above select the id-based 7.x model.
ObjectGraph::ObjectGraph(const fbxdoc::Document& document) : version7(document.version >= 7000) {
    const fbxdoc::Record* documents = document.root.child("Documents");
    const fbxdoc::Record* first = documents != nullptr ? documents->child("Document") : nullptr;
    const fbxdoc::Record* rootNode = first != nullptr ? first->child("RootNode") : nullptr;
    // The root id is taken only from a numeric first property of the first Document's RootNode;
    // otherwise it stays 0.
    if (rootNode != nullptr && !rootNode->properties.empty() && rootNode->properties[0].isNumber()) {
        rootId = rootNode->properties[0].asInt();
    }
    if (const fbxdoc::Record* objects = document.root.child("Objects")) {
        indexObjects(*objects);
    }
    indexTemplates(document.root.child("Definitions"));
    // The extra slot at the front of the by-parent lists holds connections to the root (parent
    // -1). Both lists must be sized before indexConnections fills them.
    connectionsByParent.resize(objectList.size() + 1);
    connectionsByChild.resize(objectList.size());
    if (const fbxdoc::Record* connections = document.root.child("Connections")) {
        indexConnections(*connections);
    }
}

void ObjectGraph::indexObjects(const fbxdoc::Record& objects) {
    // 7.x records carry id, name and subtype, while 6.x records carry name and subtype, so the
    // name sits at 1 or at 0.
    const size_t nameAt = version7 ? 1 : 0;
    for (const fbxdoc::Record& record : objects.children) {
        const std::vector<fbxdoc::Property>& properties = record.properties;
        if (properties.size() <= nameAt || properties[nameAt].type != fbxdoc::Property::Type::String) {
            continue; // 6.x GlobalSettings and the like: not an object that anything connects to
        }
        // In 7.x an object without an Int64 id cannot be named by any connection, so it is not
        // indexed.
        if (version7 && properties[0].type != fbxdoc::Property::Type::Int64) {
            continue;
        }
        const ObjectName name = splitObjectName(properties[nameAt].text);
        const int index = static_cast<int>(objectList.size());
        if (version7) {
            // emplace keeps the first object for a repeated id or name. Later duplicates are still
            // listed, but lookups do not reach them.
            byId.emplace(properties[0].integer, index);
        } else {
            byName.emplace(key(name), index);
        }
        // The subtype is the text of the property after the name.
        objectList.push_back({&record, name.className, name.name, record.textAt(nameAt + 1)});
    }
}

void ObjectGraph::indexTemplates(const fbxdoc::Record* definitions) {
    if (definitions == nullptr) {
        return;
    }
    for (const fbxdoc::Record& objectType : definitions->children) {
        if (objectType.name != "ObjectType") {
            continue;
        }
        for (const fbxdoc::Record& propertyTemplate : objectType.children) {
            if (propertyTemplate.name != "PropertyTemplate") {
                continue;
            }
            if (const fbxdoc::Record* properties = propertyTemplate.child("Properties70")) {
                // Templates are grouped under the ObjectType's first text, which properties()
                // matches against an object record's name. Several templates for one type are all
                // kept, in file order.
                templatesByType[objectType.textAt(0)].push_back(properties);
            }
        }
    }
}

// Returns an object position, kRoot or kUnknown. A reference of the wrong property type for the
// version throws.
int ObjectGraph::resolve(const fbxdoc::Property& reference) const {
    if (version7) {
        if (reference.type != fbxdoc::Property::Type::Int64) {
            throw Refusal("a connection names an object by something else than an id");
        }
        const auto found = byId.find(reference.integer);
        if (found != byId.end()) {
            return found->second;
        }
        // An id matching neither an object nor the root id is kUnknown; without a RootNode the
        // root id is 0.
        return reference.integer == rootId ? Connection::kRoot : kUnknown;
    }
    if (reference.type != fbxdoc::Property::Type::String) {
        throw Refusal("a connection names an object by something else than a name");
    }
    const ObjectName name = splitObjectName(reference.text);
    // The 6.x root is named Model::Scene and is checked before the name lookup.
    if (isRootName(name)) {
        return Connection::kRoot;
    }
    return findByName(key(name));
}

void ObjectGraph::indexConnections(const fbxdoc::Record& connections) {
    for (const fbxdoc::Record& record : connections.children) {
        if (record.name != "C" && record.name != "Connect") {
            continue;
        }
        // A connection needs its type, child and parent, and a short record refuses the whole
        // document.
        if (record.properties.size() < 3) {
            throw Refusal("a connection without both ends");
        }
        const std::string& type = record.textAt(0);
        if (type != "OO" && type != "OP") {
            continue; // property-to-object links carry nothing the scene reads
        }
        const int child = resolve(record.properties[1]);
        const int parent = resolve(record.properties[2]);
        // The child must be an object, while the parent may also be the root.
        if (child < 0 || parent == kUnknown) {
            continue; // an end that is not an object of this file
        }
        // For OP links, the fourth property names the property of the parent.
        connectionList.push_back({child, parent, type == "OP", record.textAt(3)});
    }
    // Pointers into connectionList are taken only once it has stopped growing, since growth could
    // move its elements.
    for (const Connection& connection : connectionList) {
        connectionsByParent[static_cast<size_t>(connection.parent + 1)].push_back(&connection);
        connectionsByChild[static_cast<size_t>(connection.child)].push_back(&connection);
    }
}

const std::vector<const Connection*>& ObjectGraph::connectionsTo(int parent) const {
    // at() throws std::out_of_range for a parent below -1 or past the last object.
    return connectionsByParent.at(static_cast<size_t>(parent + 1));
}

const std::vector<const Connection*>& ObjectGraph::connectionsFrom(int child) const {
    return connectionsByChild.at(static_cast<size_t>(child));
}

int ObjectGraph::findByName(const std::string& text) const {
    const auto found = byName.find(text);
    return found != byName.end() ? found->second : kUnknown;
}

// Reads Properties70 in 7.x and Properties60 in 6.x, without any templates.
PropertyTable ObjectGraph::ownProperties(int object) const {
    PropertyTable table;
    const fbxdoc::Record& record = *objectList.at(static_cast<size_t>(object)).record;
    table.addSource(record.child(version7 ? "Properties70" : "Properties60"));
    return table;
}

// The object's own properties are added first, so they win over the template defaults.
PropertyTable ObjectGraph::properties(int object) const {
    PropertyTable table = ownProperties(object);
    const fbxdoc::Record& record = *objectList.at(static_cast<size_t>(object)).record;
    const auto templates = templatesByType.find(record.name);
    if (templates != templatesByType.end()) {
        for (const fbxdoc::Record* properties : templates->second) {
            table.addSource(properties);
        }
    }
    return table;
}

} // namespace fbxscene
