// ASCII FBX: records "Name: value, value, ... { children }", ';' comments to the end of the line.
// Values are quoted strings (no escapes), numbers and bare words (T, Y, and the key flags of 6.x
// curves); a value list goes on over line breaks as long as a ',' joins the values, which is how 6.x
// writes long arrays. 7.x writes arrays as "Name: *N { a: v,v,... }".
// Exporters bend this: names hold '-' ("Pre-Extrapolation"), a list may open with a comma that has no
// value before it ("Content: ," and base64 text on the next line), and a list may begin on the line
// after its name (Blender's "Key:").
#include "FbxParsers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace fbxdoc::detail {

namespace {

constexpr uint32_t kAsciiVersion6 = 6100;
constexpr uint32_t kFirstAsciiVersion7 = 7000;
constexpr uint32_t kLastAsciiVersion7 = 7700;
// Value lists at least this long that hold only numbers become one array property.
constexpr size_t kMinListAsArray = 16;

constexpr bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool isWordChar(char c) {
    return isLetter(c) || isDigit(c) || c == '_';
}
bool isNameChar(char c) {
    return isWordChar(c) || c == '-';
}
bool isNumberStart(char c) {
    return isDigit(c) || c == '-' || c == '+' || c == '.';
}

// Letters belong to a number's token so that "1.5x" is refused whole instead of splitting in two. A
// table, as every character of the large arrays passes this test.
constexpr std::array<bool, 256> kNumberChars = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) {
        const char character = static_cast<char>(c);
        table[static_cast<size_t>(c)] = isWordChar(character) || character == '-' || character == '+' ||
                                        character == '.' || character == '#';
    }
    return table;
}();

bool isNumberChar(char c) {
    return kNumberChars[static_cast<unsigned char>(c)];
}

struct Number {
    bool isReal = false;
    int64_t integer = 0;
    double real = 0.0;
};

// The token [first, last) as a double when isReal, else as an integer; the whole token must parse.
bool parseNumber(const char* first, const char* last, bool isReal, Number& number) {
    if (first != last && *first == '+') {
        ++first; // from_chars takes no '+', and "+-1" must still fail below
        if (first != last && *first == '-') {
            return false;
        }
    }
    number.isReal = isReal;
    const std::from_chars_result result =
        isReal ? std::from_chars(first, last, number.real) : std::from_chars(first, last, number.integer);
    return first != last && result.ec == std::errc() && result.ptr == last;
}

class AsciiParser {
public:
    AsciiParser(const std::vector<uint8_t>& bytes, std::string& error)
        : begin(reinterpret_cast<const char*>(bytes.data())), end(begin + bytes.size()), pos(begin),
          error(error) {}

    bool parseFile(Record& root) { return parseChildren(root, 1, false); }

    bool firstRecordIs(std::string_view name) {
        skipBlank();
        std::string first;
        return readName(first) && first == name;
    }

private:
    bool fail(const char* reason) {
        const long line = 1 + std::count(begin, pos, '\n');
        error = std::string(reason) + " on line " + std::to_string(line);
        return false;
    }

    bool atEnd() const { return pos == end; }
    bool peek(char c) const { return pos != end && *pos == c; }
    bool atLineEnd() const { return atEnd() || *pos == '\n' || *pos == ';'; }

    void skipSpaces() {
        while (pos != end && (*pos == ' ' || *pos == '\t' || *pos == '\r')) {
            ++pos;
        }
    }

    // Spaces, line breaks and comments.
    void skipBlank() {
        const char* at = pos;
        while (at != end) {
            const char c = *at;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++at;
            } else if (c == ';') {
                at = std::find(at, end, '\n');
            } else {
                break;
            }
        }
        pos = at;
    }

    std::string_view readRun(bool (*belongs)(char)) {
        const char* start = pos;
        while (pos != end && belongs(*pos)) {
            ++pos;
        }
        return std::string_view(start, static_cast<size_t>(pos - start));
    }

    bool readName(std::string& name) {
        const std::string_view word = readRun(isNameChar);
        if (word.empty() || !peek(':')) {
            return fail("expected a record name and ':'");
        }
        ++pos;
        name.assign(word);
        return true;
    }

    // Records up to the '}' that closes the parent, or to the end of the file at the top level.
    bool parseChildren(Record& parent, int depth, bool braced) {
        for (;;) {
            skipBlank();
            if (atEnd()) {
                return braced ? fail("unterminated '{'") : true;
            }
            if (peek('}')) {
                if (!braced) {
                    return fail("'}' without its '{'");
                }
                ++pos;
                return true;
            }
            if (depth > kMaxNestingDepth) {
                return fail("records nested too deep");
            }
            parent.children.emplace_back();
            if (!parseRecord(parent.children.back(), depth)) {
                return false;
            }
        }
    }

    bool parseRecord(Record& out, int depth) {
        if (!readName(out.name)) {
            return false;
        }
        skipSpaces();
        if (peek('*')) {
            if (!parseArray(out)) {
                return false;
            }
        } else if (startsValueList() && !parseValues(out)) {
            return false;
        }
        skipBlank();
        if (!peek('{')) {
            return true;
        }
        ++pos;
        return parseChildren(out, depth + 1, true);
    }

    // At the first value of a list, stepping over a comma that opens it; false when the record has
    // none. A list may start on the next line: what follows a name there is a value when it is a number
    // or a string, as records start with a letter.
    bool startsValueList() {
        if (peek(',')) {
            ++pos;
            skipBlank();
            return true;
        }
        if (!atLineEnd()) {
            return !peek('{') && !peek('}');
        }
        skipBlank();
        return !atEnd() && (isNumberStart(*pos) || *pos == '"');
    }

    // An upper bound on the values of the list at pos: its commas, up to the ':', '{' or '}' that ends
    // it. Reserving that many saves the reallocations of 6.x lists, which hold whole arrays.
    size_t valuesBeforeNextRecord() const {
        size_t commas = 0;
        for (const char* at = pos; at != end; ++at) {
            const char c = *at;
            if (c == ',') {
                ++commas;
            } else if (c == '"') {
                at = std::find(at + 1, end, '"');
                if (at == end) {
                    break;
                }
            } else if (c == ':' || c == '{' || c == '}') {
                break;
            }
        }
        return commas + 1;
    }

    // Values joined by commas, over as many lines as the commas join; readOne reads one value.
    template <class ReadOne>
    bool readList(ReadOne readOne) {
        for (;;) {
            if (!readOne()) {
                return false;
            }
            skipBlank();
            if (!peek(',')) {
                return true;
            }
            ++pos;
            skipBlank();
        }
    }

    bool parseValues(Record& out) {
        if (readNumberList(out)) {
            return true;
        }
        out.properties.reserve(valuesBeforeNextRecord());
        return readList([&] { return readValue(out.properties.emplace_back()); });
    }

    // 6.x writes whole arrays as long value lists. Kept as one array property they cost a few bytes a
    // value instead of a Property each. A list that turns out not to be all numbers (6.x curve keys mix
    // in letters) or to be short is left untouched, pos back at its start, for the general reader.
    bool readNumberList(Record& out) {
        const char* start = pos;
        Property array;
        array.type = Property::Type::Int64Array;
        size_t count = 0;
        const auto readElement = [&] {
            Number number;
            if (atEnd() || !isNumberStart(*pos) || !scanNumber(number)) {
                return false;
            }
            appendToArray(array, number);
            ++count;
            return true;
        };
        if (!readList(readElement) || count < kMinListAsArray) {
            pos = start;
            return false;
        }
        out.properties.push_back(std::move(array));
        return true;
    }

    bool readValue(Property& property) {
        if (atEnd()) {
            return fail("missing value");
        }
        const char c = *pos;
        if (c == '"') {
            return readString(property);
        }
        if (isNumberStart(c)) {
            return readNumber(property);
        }
        if (isLetter(c) || c == '_') {
            property.type = Property::Type::String;
            property.text.assign(readRun(isWordChar));
            return true;
        }
        return fail("unexpected character in a value");
    }

    bool readString(Property& property) {
        const char* close = std::find(pos + 1, end, '"');
        if (close == end) {
            return fail("unterminated string");
        }
        property.type = Property::Type::String;
        property.text.assign(pos + 1, close);
        pos = close + 1;
        return true;
    }

    // The number token at pos, a double when spelled with '.', 'e' or 'E', else an integer.
    // Scans with a local pointer: the member could alias the characters, which would keep it in memory.
    bool scanNumber(Number& number) {
        const char* start = pos;
        const char* at = pos;
        bool isReal = false;
        while (at != end && isNumberChar(*at)) {
            isReal = isReal || *at == '.' || *at == 'e' || *at == 'E';
            ++at;
        }
        pos = at;
        return parseNumber(start, at, isReal, number);
    }

    bool readNumberToken(Number& number) {
        if (!scanNumber(number)) {
            return fail("malformed number");
        }
        return true;
    }

    bool readNumber(Property& property) {
        Number number;
        if (!readNumberToken(number)) {
            return false;
        }
        if (number.isReal) {
            property.type = Property::Type::Double;
            property.real = number.real;
        } else {
            property.type = Property::Type::Int64;
            property.integer = number.integer;
        }
        return true;
    }

    bool expect(char c, const char* reason) {
        skipBlank();
        if (!peek(c)) {
            return fail(reason);
        }
        ++pos;
        return true;
    }

    // "*N { a: v,v,... }": one array property holding exactly N numbers.
    bool parseArray(Record& out) {
        ++pos;
        uint64_t declared = 0;
        const std::from_chars_result result = std::from_chars(pos, end, declared);
        if (result.ec != std::errc() || declared > kMaxArrayElements) {
            return fail("bad array length");
        }
        pos = result.ptr;
        std::string key;
        if (!expect('{', "expected '{' after the array length")) {
            return false;
        }
        skipBlank();
        if (!readName(key) || key != "a") {
            return fail("expected 'a:' in an array");
        }
        Property& array = out.properties.emplace_back();
        array.type = Property::Type::Int64Array;
        // Every element takes at least a digit and a comma, so the file's size bounds the reservation.
        array.integers.reserve(std::min<uint64_t>(declared, static_cast<uint64_t>(end - pos) / 2 + 1));
        skipBlank();
        uint64_t count = 0;
        const auto readElement = [&] {
            Number number;
            if (++count > declared) {
                return fail("array longer than its length");
            }
            if (!readNumberToken(number)) {
                return false;
            }
            appendToArray(array, number);
            return true;
        };
        if (!peek('}') && !readList(readElement)) {
            return false;
        }
        if (!expect('}', "expected ',' or '}' in an array")) {
            return false;
        }
        if (count != declared) {
            return fail("array shorter than its length");
        }
        return true;
    }

    // Integers until the first double; from then on the whole array is doubles.
    static void appendToArray(Property& array, const Number& number) {
        if (array.type == Property::Type::Int64Array && !number.isReal) {
            array.integers.push_back(number.integer);
            return;
        }
        if (array.type == Property::Type::Int64Array) {
            array.type = Property::Type::DoubleArray;
            array.reals.reserve(array.integers.capacity());
            array.reals.assign(array.integers.begin(), array.integers.end());
            array.integers = std::vector<int64_t>();
        }
        array.reals.push_back(number.isReal ? number.real : static_cast<double>(number.integer));
    }

    const char* begin;
    const char* end;
    const char* pos;
    std::string& error;
};

bool isSupportedAsciiVersion(int64_t version) {
    return version == kAsciiVersion6 || (version >= kFirstAsciiVersion7 && version <= kLastAsciiVersion7);
}

} // namespace

bool startsWithHeaderExtension(const std::vector<uint8_t>& bytes) {
    std::string ignored;
    return AsciiParser(bytes, ignored).firstRecordIs("FBXHeaderExtension");
}

bool parseAscii(const std::vector<uint8_t>& bytes, Document& out, std::string& error) {
    if (!AsciiParser(bytes, error).parseFile(out.root)) {
        return false;
    }
    const Record* header = out.root.child("FBXHeaderExtension");
    const Record* version = header ? header->child("FBXVersion") : nullptr;
    if (!version || version->properties.empty() || version->properties[0].type != Property::Type::Int64) {
        error = "no FBXVersion in the FBXHeaderExtension";
        return false;
    }
    const int64_t number = version->properties[0].integer;
    if (!isSupportedAsciiVersion(number)) {
        error = "unsupported ASCII FBX version " + std::to_string(number);
        return false;
    }
    out.version = static_cast<uint32_t>(number);
    out.binary = false;
    return true;
}

} // namespace fbxdoc::detail
