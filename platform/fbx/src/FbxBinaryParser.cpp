// Binary FBX: a 27-byte header (magic, 0x1A 0x00, little-endian uint32 version), then records. A record
// is its end offset (absolute), property count, property list length (32-bit fields below 7500, 64-bit
// from 7500), a name, the properties and, when it has any, children ended by a null record (a record
// header of zero bytes). Top-level records end with a null record too.
#include "FbxParsers.h"

#include <zlib.h>

#include <cstring>
#include <limits>
#include <type_traits>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "arrays are copied as they are stored: little-endian");

namespace fbxdoc::detail {

namespace {

constexpr char kMagic[] = "Kaydara FBX Binary  "; // followed by its NUL, 0x1A, 0x00
constexpr size_t kMagicSize = sizeof(kMagic);     // with the NUL
constexpr size_t kVersionOffset = kMagicSize + 2;
constexpr size_t kHeaderSize = kVersionOffset + 4;
constexpr uint32_t kFirstVersion = 6100;
constexpr uint32_t kLastVersion = 7700;
constexpr uint32_t kFirstWideVersion = 7500;
// A record header: end offset, property count and property list length, then the name's length byte.
constexpr size_t kNarrowRecordHeaderSize = 3 * sizeof(uint32_t) + sizeof(uint8_t);
constexpr size_t kWideRecordHeaderSize = 3 * sizeof(uint64_t) + sizeof(uint8_t);
// Deflate cannot compress better than about 1032:1, so a larger declared size is a lie that would
// make us allocate memory the data cannot fill.
constexpr uint64_t kMaxInflateRatio = 1032;

template <class T>
T loadLittleEndian(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

// The FBX SDK writes 'Y' for true and 'T' for false, other writers 1 and 0: the low bit tells both.
int64_t boolFromByte(uint8_t byte) {
    return byte & 1;
}

// One zlib stream for all the arrays of a file: starting a stream allocates its window, resetting it
// does not.
class Inflater {
public:
    Inflater() = default;
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    ~Inflater() {
        if (started) {
            inflateEnd(&stream);
        }
    }

    // Inflates a whole zlib stream into `out`; gives zlib's status and the bytes written.
    int run(const uint8_t* in, uint32_t inLength, uint8_t* out, uInt outLength, uint64_t& produced) {
        if (started) {
            inflateReset(&stream);
        } else if (inflateInit(&stream) != Z_OK) {
            return Z_MEM_ERROR;
        } else {
            started = true;
        }
        stream.next_in = const_cast<Bytef*>(in);
        stream.avail_in = inLength;
        stream.next_out = out;
        stream.avail_out = outLength;
        const int status = inflate(&stream, Z_FINISH);
        produced = stream.total_out;
        return status;
    }

private:
    z_stream stream{};
    bool started = false;
};

struct RecordHeader {
    uint64_t endOffset = 0;
    uint64_t propertyCount = 0;
    uint64_t propertyListLength = 0;
    uint8_t nameLength = 0;

    bool isNull() const {
        return endOffset == 0 && propertyCount == 0 && propertyListLength == 0 && nameLength == 0;
    }
};

class BinaryParser {
public:
    BinaryParser(const std::vector<uint8_t>& bytes, uint32_t version, std::string& error)
        : data(bytes.data()), size(bytes.size()), wide(version >= kFirstWideVersion), error(error) {}

    bool parseTopLevel(Record& root) {
        pos = kHeaderSize;
        for (;;) {
            RecordHeader header;
            if (!readHeader(size, header)) {
                return false;
            }
            if (header.isNull()) {
                return true; // what follows is the footer, which holds nothing we read
            }
            root.children.emplace_back();
            if (!parseRecord(header, size, 1, root.children.back())) {
                return false;
            }
        }
    }

private:
    size_t headerSize() const { return wide ? kWideRecordHeaderSize : kNarrowRecordHeaderSize; }

    bool fail(const char* reason) {
        error = std::string(reason) + " at byte " + std::to_string(pos);
        return false;
    }

    // True when `count` more bytes lie before `end`.
    bool available(size_t end, uint64_t count) const { return pos <= end && count <= end - pos; }

    // Loads a T at pos and steps over it; the caller has checked that it is there.
    template <class T>
    T take() {
        const T value = loadLittleEndian<T>(data + pos);
        pos += sizeof(T);
        return value;
    }

    template <class T>
    bool read(size_t end, T& value) {
        if (!available(end, sizeof(T))) {
            return fail("truncated value");
        }
        value = take<T>();
        return true;
    }

    uint64_t takeHeaderField() { return wide ? take<uint64_t>() : take<uint32_t>(); }

    bool readHeader(size_t end, RecordHeader& header) {
        if (!available(end, headerSize())) {
            return fail("truncated record header");
        }
        header.endOffset = takeHeaderField();
        header.propertyCount = takeHeaderField();
        header.propertyListLength = takeHeaderField();
        header.nameLength = take<uint8_t>();
        return true;
    }

    bool parseRecord(const RecordHeader& header, size_t parentEnd, int depth, Record& out) {
        if (depth > kMaxNestingDepth) {
            return fail("records nested too deep");
        }
        if (header.endOffset > parentEnd || header.endOffset < pos) {
            return fail("record end outside its parent");
        }
        const size_t end = static_cast<size_t>(header.endOffset);
        if (!available(end, header.nameLength)) {
            return fail("record name past its end");
        }
        out.name.assign(reinterpret_cast<const char*>(data + pos), header.nameLength);
        pos += header.nameLength;
        if (!parseProperties(header, end, out)) {
            return false;
        }
        return parseChildren(end, depth, out);
    }

    bool parseProperties(const RecordHeader& header, size_t end, Record& out) {
        // Every property takes at least its type byte, which bounds the count by the list length.
        if (!available(end, header.propertyListLength) || header.propertyCount > header.propertyListLength) {
            return fail("property list past its record");
        }
        const size_t listEnd = pos + static_cast<size_t>(header.propertyListLength);
        out.properties.resize(static_cast<size_t>(header.propertyCount));
        for (Property& property : out.properties) {
            if (!parseProperty(listEnd, property)) {
                return false;
            }
        }
        if (pos != listEnd) {
            return fail("property list length does not match its properties");
        }
        return true;
    }

    bool parseChildren(size_t end, int depth, Record& out) {
        while (pos < end) {
            RecordHeader header;
            if (!readHeader(end, header)) {
                return false;
            }
            if (header.isNull()) {
                break;
            }
            out.children.emplace_back();
            if (!parseRecord(header, end, depth + 1, out.children.back())) {
                return false;
            }
        }
        if (pos != end) {
            return fail("record ends before its end offset");
        }
        return true;
    }

    template <class Wire>
    bool readScalar(size_t end, Property& property) {
        Wire value{};
        if (!read(end, value)) {
            return false;
        }
        if constexpr (std::is_floating_point_v<Wire>) {
            property.type = Property::Type::Double;
            property.real = value;
        } else {
            property.type = Property::Type::Int64;
            property.integer = value;
        }
        return true;
    }

    bool readBytes(size_t end, Property& property, Property::Type type) {
        uint32_t length = 0;
        if (!read(end, length)) {
            return false;
        }
        if (!available(end, length)) {
            return fail("text past its record");
        }
        property.type = type;
        property.text.assign(reinterpret_cast<const char*>(data + pos), length);
        pos += length;
        return true;
    }

    bool parseProperty(size_t end, Property& property) {
        uint8_t code = 0;
        if (!read(end, code)) {
            return false;
        }
        switch (code) {
        case 'C': {
            uint8_t flag = 0;
            if (!read(end, flag)) {
                return false;
            }
            property.type = Property::Type::Bool;
            property.integer = boolFromByte(flag);
            property.text.assign(1, static_cast<char>(flag));
            return true;
        }
        case 'Y':
            return readScalar<int16_t>(end, property);
        case 'I':
            return readScalar<int32_t>(end, property);
        case 'L':
            return readScalar<int64_t>(end, property);
        case 'F':
            return readScalar<float>(end, property);
        case 'D':
            return readScalar<double>(end, property);
        case 'S':
            return readBytes(end, property, Property::Type::String);
        case 'R':
            return readBytes(end, property, Property::Type::Raw);
        case 'b':
            return readArray<uint8_t>(end, property);
        case 'i':
            return readArray<int32_t>(end, property);
        case 'l':
            return readArray<int64_t>(end, property);
        case 'f':
            return readArray<float>(end, property);
        case 'd':
            return readArray<double>(end, property);
        default:
            return fail("unknown property type");
        }
    }

    // An array: element count, encoding (0 plain, 1 zlib) and stored length, then the stored bytes.
    template <class Wire>
    bool readArray(size_t end, Property& property) {
        uint32_t count = 0, encoding = 0, storedLength = 0;
        if (!read(end, count) || !read(end, encoding) || !read(end, storedLength)) {
            return false;
        }
        if (count > kMaxArrayElements) {
            return fail("array too long");
        }
        if (!available(end, storedLength)) {
            return fail("array past its record");
        }
        const uint64_t plainLength = uint64_t(count) * sizeof(Wire);
        const uint8_t* plain = data + pos;
        if (encoding == 1) {
            if (!inflateExactly(storedLength, plainLength)) {
                return false;
            }
            plain = scratch.data();
        } else if (encoding != 0) {
            return fail("unknown array encoding");
        } else if (plainLength != storedLength) {
            return fail("array length does not match its element count");
        }
        pos += storedLength;
        if constexpr (std::is_floating_point_v<Wire>) {
            property.type = Property::Type::DoubleArray;
            decodeArray<Wire>(plain, count, property.reals);
        } else {
            property.type =
                std::is_same_v<Wire, uint8_t> ? Property::Type::BoolArray : Property::Type::Int64Array;
            decodeArray<Wire>(plain, count, property.integers);
        }
        return true;
    }

    template <class Wire, class Value>
    static void decodeArray(const uint8_t* plain, uint32_t count, std::vector<Value>& values) {
        values.resize(count);
        if constexpr (std::is_same_v<Wire, Value>) {
            if (count != 0) { // an empty vector's data() may be null, which memcpy must not get
                std::memcpy(values.data(), plain, size_t(count) * sizeof(Wire));
            }
        } else {
            for (size_t i = 0; i < count; ++i) {
                const Wire wire = loadLittleEndian<Wire>(plain + i * sizeof(Wire));
                if constexpr (std::is_same_v<Wire, uint8_t>) {
                    values[i] = boolFromByte(wire);
                } else {
                    values[i] = static_cast<Value>(wire);
                }
            }
        }
    }

    // Inflates the stored bytes at pos into scratch, which must come out exactly plainLength long.
    bool inflateExactly(uint32_t storedLength, uint64_t plainLength) {
        if (plainLength > uint64_t(storedLength) * kMaxInflateRatio ||
            plainLength > std::numeric_limits<uInt>::max()) {
            return fail("compressed array declares more data than it can hold");
        }
        scratch.resize(static_cast<size_t>(plainLength) + 1); // one spare byte exposes overlong data
        uint64_t produced = 0;
        const int status = inflater.run(data + pos, storedLength, scratch.data(),
                                        static_cast<uInt>(scratch.size()), produced);
        if (status == Z_MEM_ERROR) {
            return fail("zlib out of memory");
        }
        if (produced != plainLength && (status == Z_STREAM_END || produced > plainLength)) {
            return fail("compressed array size does not match its element count");
        }
        if (status != Z_STREAM_END) {
            return fail("compressed array is damaged");
        }
        return true;
    }

    const uint8_t* data;
    size_t size;
    bool wide;
    std::string& error;
    size_t pos = kHeaderSize;
    std::vector<uint8_t> scratch;
    Inflater inflater;
};

} // namespace

bool hasBinaryMagic(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= kMagicSize && std::memcmp(bytes.data(), kMagic, kMagicSize) == 0;
}

bool parseBinary(const std::vector<uint8_t>& bytes, Document& out, std::string& error) {
    if (bytes.size() < kHeaderSize || bytes[kMagicSize] != 0x1A || bytes[kMagicSize + 1] != 0x00) {
        error = "truncated or damaged binary FBX header";
        return false;
    }
    const uint32_t version = loadLittleEndian<uint32_t>(bytes.data() + kVersionOffset);
    if (version < kFirstVersion || version > kLastVersion) {
        error = "unsupported binary FBX version " + std::to_string(version);
        return false;
    }
    out.version = version;
    out.binary = true;
    return BinaryParser(bytes, version, error).parseTopLevel(out.root);
}

} // namespace fbxdoc::detail
