/*
 * A scratch working directory for tests. The constructor remembers the current directory, makes a
 * unique directory under the system temp path with mkdtemp, and changes into it. The destructor
 * changes back and removes the whole tree. writeFile and readFile move whole files in binary mode.
 */
#include "ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

ScratchDirectory::ScratchDirectory() : previous(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "herder-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX inside the buffer itself. On failure the test is marked failed,
    // the working directory stays put and dir stays empty, so the destructor removes nothing.
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "mkdtemp failed";
        return;
    }
    dir = pattern;
    std::filesystem::current_path(dir);
}

ScratchDirectory::~ScratchDirectory() {
    // Going back first means the tree being removed is no longer the working directory.
    std::filesystem::current_path(previous);
    if (!dir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
}

void writeFile(const std::filesystem::path& path, const std::string& content) {
    // Binary and truncating, so content such as "\r\n" lands byte for byte and replaces any
    // earlier file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
