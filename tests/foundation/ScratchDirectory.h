#ifndef HERDER_TESTS_SCRATCHDIRECTORY_H
#define HERDER_TESTS_SCRATCHDIRECTORY_H

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fresh temporary directory that is the working directory for the lifetime of the object, so that
// tests writing "log.txt" or "settings.ini" never meet each other when ctest runs them in parallel.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return dir; }

private:
    std::filesystem::path previous;
    std::filesystem::path dir;
};

void writeFile(const std::filesystem::path& path, const std::string& content);
std::string readFile(const std::filesystem::path& path);

#endif
