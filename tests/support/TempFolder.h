// Temporary folders for tests, benchmarks and fuzzers, so that parallel runs never meet in one folder
// and nothing they write lands in the checkout.
#pragma once

#include <filesystem>
#include <string>

// A fresh folder, removed with everything in it when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return folder; }
    std::string file(const std::string& name) const { return (folder / name).string(); }

private:
    std::filesystem::path folder;
};

// A fresh folder that is the working directory while the object lives, for code that writes fixed
// names such as "log.txt" or "settings.ini" into the working directory.
class TempWorkingFolder {
public:
    TempWorkingFolder();
    ~TempWorkingFolder();
    TempWorkingFolder(const TempWorkingFolder&) = delete;
    TempWorkingFolder& operator=(const TempWorkingFolder&) = delete;

    const std::filesystem::path& path() const { return folder.path(); }

private:
    std::filesystem::path previous;
    TempFolder folder;
};

// Whole-file text I/O for checking what the code under test wrote.
void writeFile(const std::filesystem::path& path, const std::string& content);
std::string readFile(const std::filesystem::path& path);
