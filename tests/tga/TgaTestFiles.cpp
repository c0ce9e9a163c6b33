#include "TgaTestFiles.h"

#include "TgaRead.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tga_test_XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

void appendWord(Bytes& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

} // namespace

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
    const size_t size = static_cast<size_t>(image.width) * image.height * image.pixelDepth / 8;
    return Bytes(image.imageData, image.imageData + size);
}

ReadResult readTga(const std::string& path) {
    ReadResult result{};
    result.code = tgaRead(&result.image, path.c_str());
    return result;
}

ReadResult readTgaBytes(const Bytes& file) {
    TempDir dir;
    writeFile(dir.file("image.tga"), file);
    return readTga(dir.file("image.tga"));
}
