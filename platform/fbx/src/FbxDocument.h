// The FBX file as a tree of records, before any meaning is given to it. Both encodings (binary and
// ASCII) and both generations (6.x and 7.x) parse into this one form; the scene builder reads only it.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace fbxdoc {

// A double as int64, saturated: a plain cast is undefined for NaN and for values out of range, and hostile
// files hold such values where integers are expected.
inline int64_t saturatingInt(double value) {
    if (value != value) {
        return 0;
    }
    if (value >= 9223372036854775807.0) { // 2^63
        return std::numeric_limits<int64_t>::max();
    }
    if (value <= -9223372036854775808.0) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(value);
}

// One value of a record. Binary files say the type of each value; ASCII values are typed by their
// spelling: a quoted text is String, a number with '.', 'e' or 'E' is Double, other numbers Int64,
// and an ASCII 7.x array "*N { a: ... }" is DoubleArray or Int64Array (Double if any element is).
// An ASCII 6.x value list of 16 or more values that are all numbers is one such array too.
struct Property {
    enum class Type { Bool, Int64, Double, String, Raw, BoolArray, Int64Array, DoubleArray };
    Type type = Type::Int64;
    int64_t integer = 0;           // Bool, Int64 (binary 'C', 'Y', 'I', 'L')
    double real = 0.0;             // Double (binary 'F', 'D')
    std::string text;              // String and Raw (binary 'S', 'R'); may hold NUL bytes. For a Bool,
                                   // the byte as written: 6.x key lists store their letters so
    std::vector<int64_t> integers; // BoolArray, Int64Array (binary 'b', 'i', 'l')
    std::vector<double> reals;     // DoubleArray (binary 'f', 'd')

    bool isNumber() const { return type == Type::Bool || type == Type::Int64 || type == Type::Double; }
    double asDouble() const { return type == Type::Double ? real : static_cast<double>(integer); }
    int64_t asInt() const { return type == Type::Double ? saturatingInt(real) : integer; }
};

struct Record {
    std::string name;
    std::vector<Property> properties;
    std::vector<Record> children;

    // The first child of that name, or null.
    const Record* child(const std::string& childName) const;
    // Every number this record holds, flattened in order: one array property (binary, ASCII 7.x,
    // long ASCII 6.x lists) or a list of scalar properties (short ASCII 6.x lists).
    std::vector<double> numbers() const;
    std::vector<int64_t> integers() const;
    // The text of property i, or "" when there is none or it is not a String.
    const std::string& textAt(size_t i) const;
    // The text of the first property of the first child of that name, or "".
    const std::string& childText(const std::string& childName) const;
};

struct Document {
    uint32_t version = 0; // 6100 ... 7700 (FBXVersion of the header, or of the ASCII header extension)
    bool binary = false;
    Record root; // a nameless record whose children are the file's top-level records
};

// Limits that keep hostile files from exhausting memory or the stack.
constexpr int kMaxNestingDepth = 64;
constexpr uint64_t kMaxArrayElements = uint64_t(1) << 28;

// Recognises the encoding from the first bytes: the binary magic "Kaydara FBX Binary  \0" or an ASCII
// file whose first non-comment record is FBXHeaderExtension (';' starts a comment line).
bool looksLikeFbx(const std::vector<uint8_t>& bytes);

// Parses a whole file. False (with a one-line reason in *error when given) on any malformed,
// truncated, over-deep or unsupported content and on versions outside 6100..7700; never throws.
bool parseDocument(const std::vector<uint8_t>& bytes, Document& out, std::string* error);

} // namespace fbxdoc
