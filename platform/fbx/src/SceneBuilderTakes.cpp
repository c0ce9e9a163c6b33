// Takes and their curves: 6.x keeps them in the Takes section, channel by channel per model; 7.x in
// animation stacks, layers, curve nodes and curves connected to the models' properties.
#include "SceneBuilder.h"

#include "Refusal.h"

#include <cmath>
#include <cstring>

namespace fbxscene {

namespace {

// By TransformPart: the 6.x channel names and the 7.x model property names of the transform parts.
const char* const kPartChannels6[kTransformPartCount] = {"T", "R", "S"};
const char* const kPartProperties7[kTransformPartCount] = {"Lcl Translation", "Lcl Rotation", "Lcl Scaling"};
// By axis: the 6.x channel names and the 7.x curve node properties.
const char* const kAxisChannels6[kAxisCount] = {"X", "Y", "Z"};
const char* const kAxisProperties7[kAxisCount] = {"d|X", "d|Y", "d|Z"};

// The index of `name` in `names`, or -1.
template <size_t N>
int indexOf(const std::string& name, const char* const (&names)[N]) {
    for (size_t i = 0; i < N; ++i) {
        if (name == names[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The index in `names` of a 6.x "Channel" record's name, or -1 for any other record.
template <size_t N>
int channelIndex6(const fbxdoc::Record& record, const char* const (&names)[N]) {
    return record.name == "Channel" ? indexOf(record.textAt(0), names) : -1;
}

// A 6.x key list is a flat run of numbers and one-letter words: bare words in ASCII files, one-byte
// 'C' properties in binary ones.
struct KeyToken {
    bool isWord = false;
    char word = 0;
    double number = 0.0;
    int64_t integer = 0;
};

std::vector<KeyToken> keyTokens(const fbxdoc::Record& keys) {
    std::vector<KeyToken> tokens;
    for (const fbxdoc::Property& property : keys.properties) {
        KeyToken token;
        if (property.type == fbxdoc::Property::Type::Bool) {
            token.isWord = true;
            token.word = property.text.empty() ? '\0' : property.text[0];
        } else if (property.isNumber()) {
            token.number = property.asDouble();
            token.integer = property.asInt();
        } else if (property.type == fbxdoc::Property::Type::String && !property.text.empty()) {
            token.isWord = true;
            token.word = property.text[0];
        } else {
            throw Refusal("a curve key list holds something else than numbers and flags");
        }
        tokens.push_back(token);
    }
    return tokens;
}

class KeyReader {
public:
    explicit KeyReader(std::vector<KeyToken> tokens) : tokens(std::move(tokens)) {}

    bool done() const { return cursor >= tokens.size(); }

    // time, value, interpolation ('C' with 's'/'n', 'L', or 'U' with a tangent mode and a weight mode).
    CurveKey key() {
        CurveKey key;
        key.time = next(false).integer;
        key.value = next(false).number;
        switch (word()) {
        case 'C':
            key.interpolation = CurveKey::Interpolation::Constant;
            key.constantNext = word() == 'n';
            break;
        case 'L':
            key.interpolation = CurveKey::Interpolation::Linear;
            break;
        case 'U':
            key.interpolation = CurveKey::Interpolation::Cubic;
            readTangents(key);
            readWeights(key);
            break;
        default:
            throw Refusal("an unknown curve key interpolation");
        }
        return key;
    }

private:
    void readTangents(CurveKey& key) {
        switch (word()) {
        case 's': // user slopes
        case 'b': // broken user slopes
            key.rightSlope = number();
            key.nextLeftSlope = number();
            break;
        case 'a':
            key.autoTangent = true;
            break;
        case 't': // tension, continuity, bias: shaped like an automatic tangent here
            number();
            number();
            number();
            key.autoTangent = true;
            break;
        default:
            throw Refusal("an unknown curve key tangent mode");
        }
    }

    void readWeights(CurveKey& key) {
        switch (word()) {
        case 'n':
            break;
        case 'r':
            key.rightWeight = number();
            break;
        case 'l':
            key.nextLeftWeight = number();
            break;
        case 'a':
            key.rightWeight = number();
            key.nextLeftWeight = number();
            break;
        default:
            throw Refusal("an unknown curve key weight mode");
        }
    }

    const KeyToken& next(bool isWord) {
        if (done() || tokens[cursor].isWord != isWord) {
            throw Refusal("a curve key list ends early or is out of step");
        }
        return tokens[cursor++];
    }
    char word() { return next(true).word; }
    double number() { return next(false).number; }

    std::vector<KeyToken> tokens;
    size_t cursor = 0;
};

// A 7.x key attribute is four float slots: the right and the next left slope, the two tangent weights
// packed as 16-bit fixed-point numbers in one slot's bits, and one slot we do not read. Binary files store
// the floats. ASCII files write the bits of each float as an integer; a file that writes any slot as a
// decimal number writes the slopes as numbers and the weights as their integer or, failing that, float.
enum KeyAttributeSlot { kRightSlopeSlot = 0, kNextLeftSlopeSlot, kWeightsSlot, kUnreadSlot, kSlotCount };

struct KeyAttributeSlots {
    double rightSlope = 0.0;
    double nextLeftSlope = 0.0;
    uint32_t weights = 0;
};

uint32_t bitsOfFloat(double slot) {
    const float value = static_cast<float>(slot);
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Written as a signed or an unsigned 32-bit integer; anything wider keeps its low 32 bits.
uint32_t bitsOfInteger(double slot) {
    return static_cast<uint32_t>(static_cast<uint64_t>(fbxdoc::saturatingInt(slot)));
}

float floatOfBits(uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

enum class SlotSpelling { Floats, BitPatterns, Numbers };

SlotSpelling slotSpelling(const fbxdoc::Document& document, const fbxdoc::Record& data) {
    if (document.binary) {
        return SlotSpelling::Floats;
    }
    for (const fbxdoc::Property& property : data.properties) {
        if (property.type == fbxdoc::Property::Type::Double ||
            property.type == fbxdoc::Property::Type::DoubleArray) {
            return SlotSpelling::Numbers;
        }
    }
    return SlotSpelling::BitPatterns;
}

KeyAttributeSlots decodeSlots(const double* slots, SlotSpelling spelling) {
    KeyAttributeSlots decoded;
    switch (spelling) {
    case SlotSpelling::Floats:
        decoded = {slots[kRightSlopeSlot], slots[kNextLeftSlopeSlot], bitsOfFloat(slots[kWeightsSlot])};
        break;
    case SlotSpelling::BitPatterns:
        decoded = {floatOfBits(bitsOfInteger(slots[kRightSlopeSlot])),
                   floatOfBits(bitsOfInteger(slots[kNextLeftSlopeSlot])), bitsOfInteger(slots[kWeightsSlot])};
        break;
    case SlotSpelling::Numbers:
        const double weights = slots[kWeightsSlot];
        decoded = {slots[kRightSlopeSlot], slots[kNextLeftSlopeSlot],
                   weights == std::floor(weights) ? bitsOfInteger(weights) : bitsOfFloat(weights)};
        break;
    }
    return decoded;
}

constexpr int64_t kConstant = 0x2;
constexpr int64_t kLinear = 0x4;
constexpr int64_t kCubic = 0x8;
constexpr int64_t kConstantNext = 0x100;
constexpr int64_t kWeightedRight = 0x1000000;
constexpr int64_t kWeightedNextLeft = 0x2000000;
constexpr double kWeightScale = 9999.0;

void applyAttributes(CurveKey& key, int64_t flags, const KeyAttributeSlots& slots) {
    if (flags & kConstant) {
        key.interpolation = CurveKey::Interpolation::Constant;
        key.constantNext = (flags & kConstantNext) != 0;
    } else if (flags & kCubic) {
        key.interpolation = CurveKey::Interpolation::Cubic;
    } else if (flags & kLinear) {
        key.interpolation = CurveKey::Interpolation::Linear;
    }
    key.rightSlope = slots.rightSlope;
    key.nextLeftSlope = slots.nextLeftSlope;
    if (flags & kWeightedRight) {
        key.rightWeight = static_cast<double>(slots.weights & 0xffff) / kWeightScale;
    }
    if (flags & kWeightedNextLeft) {
        key.nextLeftWeight = static_cast<double>(slots.weights >> 16) / kWeightScale;
    }
}

// A 6.x channel may say how many keys it holds; when it does, the key list must hold that many.
bool keyCountMatches(const fbxdoc::Record* keyCount, size_t keys) {
    if (keyCount == nullptr) {
        return true;
    }
    const std::vector<int64_t> count = keyCount->integers();
    return count.size() == 1 && count[0] >= 0 && static_cast<uint64_t>(count[0]) == keys;
}

// Each 7.x key attribute serves the number of consecutive keys its reference count gives; together
// they serve every key once. A curve without attributes has none to share.
bool attributesCoverKeys(const std::vector<int64_t>& referenceCounts, size_t keys) {
    if (referenceCounts.empty()) {
        return true;
    }
    uint64_t served = 0;
    for (int64_t count : referenceCounts) {
        if (count < 0 || static_cast<uint64_t>(count) > keys - served) {
            return false;
        }
        served += static_cast<uint64_t>(count);
    }
    return served == keys;
}

KTime timeAt(const std::vector<int64_t>& times, size_t i) {
    return KTime(i < times.size() ? times[i] : 0);
}

} // namespace

// A name already taken (by "Default" or an earlier take) is not added again.
bool SceneBuilder::addTakeOnce(const std::string& name) {
    if (!takeNames.insert(name).second) {
        return false;
    }
    addTake(name);
    return true;
}

KFbxTakeInfo& SceneBuilder::addTake(const std::string& name) {
    content->takes.push_back(std::make_unique<KFbxTakeInfo>());
    content->takes.back()->mName = name;
    content->takeNames.push_back(std::make_unique<KString>(name));
    return *content->takes.back();
}

void SceneBuilder::setCurve(KFbxNode& node, int take, int channel, const Curve* curve) const {
    if (curve == nullptr) {
        return;
    }
    if (node.takeCurves.size() <= static_cast<size_t>(take)) {
        KFbxNode::TakeCurves none;
        none.fill(nullptr);
        node.takeCurves.resize(static_cast<size_t>(take) + 1, none);
    }
    const fbxscene::Curve*& slot = node.takeCurves[static_cast<size_t>(take)][static_cast<size_t>(channel)];
    if (slot == nullptr) {
        slot = curve;
    }
}

void SceneBuilder::readTakes6() {
    const fbxdoc::Record* takes = document.root.child("Takes");
    if (takes == nullptr) {
        return;
    }
    for (const fbxdoc::Record& record : takes->children) {
        if (record.name != "Take" || !addTakeOnce(record.textAt(0))) {
            continue;
        }
        KFbxTakeInfo& take = *content->takes.back();
        const fbxdoc::Record* local = record.child("LocalTime");
        const fbxdoc::Record* reference = record.child("ReferenceTime");
        const std::vector<int64_t> localTimes = local != nullptr ? local->integers() : std::vector<int64_t>();
        const std::vector<int64_t> referenceTimes =
            reference != nullptr ? reference->integers() : std::vector<int64_t>();
        take.mLocalTimeSpan.Set(timeAt(localTimes, 0), timeAt(localTimes, 1));
        take.mReferenceTimeSpan.Set(timeAt(referenceTimes, 0), timeAt(referenceTimes, 1));
        const int takeIndex = static_cast<int>(content->takes.size()) - 1;
        for (const fbxdoc::Record& model : record.children) {
            if (model.name == "Model") {
                readTakeModel6(model, takeIndex);
            }
        }
    }
}

void SceneBuilder::readTakeModel6(const fbxdoc::Record& model, int take) {
    const ObjectName name = splitObjectName(model.textAt(0));
    const int object = graph.findByName(name.className + "::" + name.name);
    KFbxNode* node = object >= 0 ? nodeOf[static_cast<size_t>(object)] : nullptr;
    if (node == nullptr) {
        return;
    }
    for (const fbxdoc::Record& channel : model.children) {
        if (channel.name == "Channel" && channel.textAt(0) == "Transform") {
            readTransformChannel6(channel, *node, take);
        }
    }
}

// "Transform" holds a channel per part, each of them a channel per axis.
void SceneBuilder::readTransformChannel6(const fbxdoc::Record& transform, KFbxNode& node, int take) {
    for (const fbxdoc::Record& partChannel : transform.children) {
        const int part = channelIndex6(partChannel, kPartChannels6);
        if (part < 0) {
            continue;
        }
        for (const fbxdoc::Record& axisChannel : partChannel.children) {
            const int axis = channelIndex6(axisChannel, kAxisChannels6);
            if (axis >= 0) {
                setCurve(node, take, transformChannel(part, axis), readCurve6(axisChannel));
            }
        }
    }
}

const Curve* SceneBuilder::readCurve6(const fbxdoc::Record& channel) {
    const fbxdoc::Record* keys = channel.child("Key");
    if (keys == nullptr) {
        return nullptr;
    }
    KeyReader reader(keyTokens(*keys));
    std::vector<CurveKey> parsed;
    while (!reader.done()) {
        parsed.push_back(reader.key());
    }
    if (!keyCountMatches(channel.child("KeyCount"), parsed.size())) {
        throw Refusal("a curve's KeyCount does not match its keys");
    }
    if (parsed.empty()) {
        return nullptr;
    }
    content->curves.emplace_back();
    if (!content->curves.back().setKeys(std::move(parsed))) {
        throw Refusal("curve key times go backwards");
    }
    return &content->curves.back();
}

void SceneBuilder::readTakes7() {
    const std::vector<Object>& objects = graph.objects();
    for (size_t stack = 0; stack < objects.size(); ++stack) {
        if (objects[stack].record->name != "AnimationStack" || !addTakeOnce(objects[stack].name)) {
            continue;
        }
        KFbxTakeInfo& take = *content->takes.back();
        const PropertyTable properties = graph.properties(static_cast<int>(stack));
        const auto ticks = [&properties](const char* name) { return KTime(properties.integer(name, 0)); };
        take.mLocalTimeSpan.Set(ticks("LocalStart"), ticks("LocalStop"));
        take.mReferenceTimeSpan.Set(ticks("ReferenceStart"), ticks("ReferenceStop"));
        readStack7(static_cast<int>(stack), static_cast<int>(content->takes.size()) - 1);
    }
}

// The stack's layers in connection order; a channel animated by an earlier layer keeps that curve.
void SceneBuilder::readStack7(int stack, int take) {
    for (const Connection* layerLink : graph.connectionsTo(stack)) {
        if (!layerLink->toProperty && isA(layerLink->child, "AnimationLayer")) {
            readLayer7(layerLink->child, take);
        }
    }
}

void SceneBuilder::readLayer7(int layer, int take) {
    for (const Connection* curveNodeLink : graph.connectionsTo(layer)) {
        if (isA(curveNodeLink->child, "AnimationCurveNode")) {
            readCurveNode7(curveNodeLink->child, take);
        }
    }
}

// A curve node animates the transform parts of the models it is connected to, one curve per axis.
void SceneBuilder::readCurveNode7(int curveNode, int take) {
    for (const Connection* target : graph.connectionsFrom(curveNode)) {
        KFbxNode* node = target->parent >= 0 ? nodeOf[static_cast<size_t>(target->parent)] : nullptr;
        const int part = indexOf(target->property, kPartProperties7);
        if (target->toProperty && node != nullptr && part >= 0) {
            readPartCurves7(curveNode, *node, part, take);
        }
    }
}

void SceneBuilder::readPartCurves7(int curveNode, KFbxNode& node, int part, int take) {
    for (const Connection* curveLink : graph.connectionsTo(curveNode)) {
        const int axis = indexOf(curveLink->property, kAxisProperties7);
        if (curveLink->toProperty && axis >= 0 && isA(curveLink->child, "AnimationCurve")) {
            setCurve(node, take, transformChannel(part, axis), readCurve7(curveLink->child));
        }
    }
}

const Curve* SceneBuilder::readCurve7(int object) {
    const Curve*& cached = curveOf[static_cast<size_t>(object)];
    if (cached != nullptr) {
        return cached;
    }
    const fbxdoc::Record& record = *graph.objects()[static_cast<size_t>(object)].record;
    const fbxdoc::Record* timesRecord = record.child("KeyTime");
    const fbxdoc::Record* valuesRecord = record.child("KeyValueFloat");
    const fbxdoc::Record* flagsRecord = record.child("KeyAttrFlags");
    const fbxdoc::Record* dataRecord = record.child("KeyAttrDataFloat");
    const fbxdoc::Record* countsRecord = record.child("KeyAttrRefCount");
    const std::vector<int64_t> times = timesRecord ? timesRecord->integers() : std::vector<int64_t>();
    const std::vector<double> values = valuesRecord ? valuesRecord->numbers() : std::vector<double>();
    const std::vector<int64_t> flags = flagsRecord ? flagsRecord->integers() : std::vector<int64_t>();
    const std::vector<double> data = dataRecord ? dataRecord->numbers() : std::vector<double>();
    const std::vector<int64_t> counts = countsRecord ? countsRecord->integers() : std::vector<int64_t>();
    if (times.size() != values.size() || counts.size() != flags.size() ||
        data.size() != kSlotCount * flags.size() || !attributesCoverKeys(counts, times.size())) {
        throw Refusal("an animation curve's key arrays do not match");
    }
    if (times.empty()) {
        return nullptr;
    }
    const SlotSpelling spelling = dataRecord ? slotSpelling(document, *dataRecord) : SlotSpelling::Floats;
    std::vector<CurveKey> keys(times.size());
    size_t attribute = 0;
    int64_t usedOfAttribute = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        keys[i].time = times[i];
        keys[i].value = values[i];
        while (attribute < counts.size() && usedOfAttribute >= counts[attribute]) {
            ++attribute;
            usedOfAttribute = 0;
        }
        if (attribute < counts.size()) {
            applyAttributes(keys[i], flags[attribute], decodeSlots(&data[kSlotCount * attribute], spelling));
            ++usedOfAttribute;
        }
    }
    content->curves.emplace_back();
    if (!content->curves.back().setKeys(std::move(keys))) {
        throw Refusal("curve key times go backwards");
    }
    cached = &content->curves.back();
    return cached;
}

} // namespace fbxscene
