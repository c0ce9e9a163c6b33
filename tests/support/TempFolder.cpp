#include "TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "herder-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    folder = pattern;
}

TempFolder::~TempFolder() {
    // A folder left behind must not turn a passing run into a crash at its end.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The folder is a member declared after the previous directory: the destructor's body restores the
// working directory before the folder is removed.
TempWorkingFolder::TempWorkingFolder() : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder.path());
}

TempWorkingFolder::~TempWorkingFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
}

void writeFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
