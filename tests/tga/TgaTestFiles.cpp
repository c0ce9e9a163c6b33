/*
 * Builds the test inputs. TgaHeader::bytes lays out the 18 header bytes with 16-bit fields
 * little-endian, and operator+ concatenates byte vectors. readTgaBytes writes bytes to a temporary
 * file and reads them back through tgaRead. ownedImage and addColorMap give records calloc'd
 * buffers laid out as the reader lays them out, for tgaFree to release.
 */
#include "TgaTestFiles.h"

#include "TgaRead.h"

#include <cstdlib>
#include <cstring>

void writeBytes(const std::string& path, const Bytes& bytes) {
    writeFile(path, std::string(bytes.begin(), bytes.end()));
}

Bytes readBytes(const std::string& path) {
    const std::string content = readFile(path);
    return Bytes(content.begin(), content.end());
}

namespace {

// Low byte first: 0x1234 becomes 0x34, 0x12.
void appendWord(Bytes& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

} // namespace

// Three single bytes, two words and a byte for the map, four words, then two bytes: 18 in all.
Bytes TgaHeader::bytes() const {
    Bytes out{idLength, colorMapType, imageType};
    appendWord(out, colorMapOrigin);
    appendWord(out, colorMapLength);
    out.push_back(colorMapDepth);
    appendWord(out, originX);
    appendWord(out, originY);
    appendWord(out, width);
    appendWord(out, height);
    out.push_back(pixelDepth);
    out.push_back(imageDescriptor);
    return out;
}

Bytes operator+(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Bytes pixelsOf(const TgaImage& image) {
    // width is widened to size_t first, so the whole product is computed in size_t: 2 × 2 × 24 / 8
    // gives 12 bytes.
    const size_t size = static_cast<size_t>(image.width) * image.height * image.pixelDepth / 8;
    return Bytes(image.imageData, image.imageData + size);
}

ReadResult readTga(const std::string& path) {
    // Zero-initialised, so the pointers stay null when tgaRead returns without touching the
    // record, as on a failed open.
    ReadResult result{};
    result.code = tgaRead(&result.image, path.c_str());
    return result;
}

ReadResult readTgaBytes(const Bytes& file) {
    TempFolder dir;
    writeBytes(dir.file("image.tga"), file);
    return readTga(dir.file("image.tga"));
}

namespace {

uint8_t* mallocCopy(const Bytes& bytes, size_t offset) {
    // The first offset bytes stay zero from calloc and the copy starts after them; an offset of 0
    // gives a plain copy.
    auto* copy = static_cast<uint8_t*>(std::calloc(offset + bytes.size(), 1));
    std::memcpy(copy + offset, bytes.data(), bytes.size());
    return copy;
}

} // namespace

TgaImage ownedImage(uint8_t imageType, uint16_t width, uint16_t height, uint8_t pixelDepth,
                    const Bytes& pixels, uint8_t imageDescriptor) {
    TgaImage image{};
    image.imageType = imageType;
    image.width = width;
    image.height = height;
    image.pixelDepth = pixelDepth;
    image.imageDescriptor = imageDescriptor;
    image.imageData = mallocCopy(pixels, 0);
    return image;
}

void addColorMap(TgaImage& image, uint16_t origin, uint8_t entryDepth, const Bytes& entries) {
    image.colorMapType = 1;
    image.colorMapOrigin = origin;
    image.colorMapDepth = entryDepth;
    // entries must hold whole entries: 4 bytes at 16 bits give a length of 2. With origin 5 the
    // buffer starts with 10 zero bytes, so entry i sits at index 5 + i.
    image.colorMapLength = static_cast<uint16_t>(entries.size() / (entryDepth / 8));
    image.colorMapData = mallocCopy(entries, static_cast<size_t>(origin) * entryDepth / 8);
}
