/*
 * Answers queries on the parsed record tree and chooses which parser reads a file. parseDocument
 * sends any file that has the binary magic to the binary parser and every other file to the ASCII
 * parser. It parses into a local Document and only moves it into `out` when parsing succeeds.
 * numbers() and integers() share one flattening walk, which first counts the values so the output
 * vector is reserved once.
 */
#include "FbxDocument.h"

#include "FbxParsers.h"

#include <exception>
#include <utility>

namespace fbxdoc {

namespace {

// The shared result of textAt and childText when there is no text; as a namespace-scope object,
// the references they return to it stay valid for the whole run.
const std::string kNoText;

// Counts how many values flattenNumbers will emit: a scalar number counts as one, and any other
// property counts the sizes of its arrays. For example, a Double scalar followed by an Int64Array
// of 3 gives 4.
size_t countNumbers(const std::vector<Property>& properties) {
    size_t count = 0;
    for (const Property& property : properties) {
        if (property.isNumber()) {
            ++count;
        } else {
            count += property.integers.size() + property.reals.size();
        }
    }
    return count;
}

// Flattens the numbers of every property in order, converted by `convert` (an overload set taking
// int64_t and double), so that numbers() and integers() share one walk.
template <class Out, class Convert>
std::vector<Out> flattenNumbers(const std::vector<Property>& properties, Convert convert) {
    std::vector<Out> out;
    out.reserve(countNumbers(properties));
    for (const Property& property : properties) {
        // Double is tested first because isNumber() also covers Double; without this branch a
        // Double would be read from `integer`, which is 0.
        if (property.type == Property::Type::Double) {
            out.push_back(convert(property.real));
        } else if (property.isNumber()) {
            out.push_back(convert(property.integer));
        }
        // For String and Raw properties only these loops can add anything, so such properties
        // normally contribute nothing.
        for (int64_t value : property.integers) {
            out.push_back(convert(value));
        }
        for (double value : property.reals) {
            out.push_back(convert(value));
        }
    }
    return out;
}

// Integers above 2^53 in magnitude may lose precision here.
struct ToDouble {
    double operator()(int64_t value) const { return static_cast<double>(value); }
    double operator()(double value) const { return value; }
};

struct ToInt {
    int64_t operator()(int64_t value) const { return value; }
    // Doubles pass through saturatingInt, so NaN gives 0 and 1e30 gives INT64_MAX instead of
    // undefined behaviour.
    int64_t operator()(double value) const { return saturatingInt(value); }
};

} // namespace

// A linear scan in which the first match wins when names repeat; the pointer stays valid only
// while `children` is not resized.
const Record* Record::child(const std::string& childName) const {
    for (const Record& record : children) {
        if (record.name == childName) {
            return &record;
        }
    }
    return nullptr;
}

std::vector<double> Record::numbers() const {
    return flattenNumbers<double>(properties, ToDouble{});
}

std::vector<int64_t> Record::integers() const {
    return flattenNumbers<int64_t>(properties, ToInt{});
}

const std::string& Record::textAt(size_t i) const {
    // Raw properties also hold text but are refused here, as is an index past the end.
    if (i < properties.size() && properties[i].type == Property::Type::String) {
        return properties[i].text;
    }
    return kNoText;
}

const std::string& Record::childText(const std::string& childName) const {
    const Record* found = child(childName);
    // A missing child and a child whose first property is not a String both give the shared empty
    // string.
    return found != nullptr ? found->textAt(0) : kNoText;
}

bool looksLikeFbx(const std::vector<uint8_t>& bytes) {
    return detail::hasBinaryMagic(bytes) || detail::startsWithHeaderExtension(bytes);
}

bool parseDocument(const std::vector<uint8_t>& bytes, Document& out, std::string* error) {
    try {
        Document parsed;
        std::string reason;
        // Only the magic decides; input that has neither the magic nor an ASCII header still goes
        // to the ASCII parser, which must refuse it.
        const bool ok = detail::hasBinaryMagic(bytes) ? detail::parseBinary(bytes, parsed, reason)
                                                      : detail::parseAscii(bytes, parsed, reason);
        if (!ok) {
            if (error) {
                *error = std::move(reason);
            }
            return false;
        }
        // `out` is written only on success, so after a failure the caller's previous Document is
        // left as it was.
        out = std::move(parsed);
        return true;
    } catch (const std::exception&) {
        // A short literal: assigning it cannot allocate, so nothing escapes from here.
        if (error) {
            *error = "out of memory";
        }
        return false;
    }
}

} // namespace fbxdoc
