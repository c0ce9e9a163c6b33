#pragma once

#include <fstream>
#include <string>

// Reads "settings.ini" (lines of key=value) in one forward pass shared by all lookups, never
// rewinding: the keys must be asked for in the order the file lists them.
class Settings {
public:
    // 0 opens "settings.ini"; any other value opens nothing and every lookup answers "NULL".
    explicit Settings(int dontOpen);

    // The value of the next line from the current position on whose key is exactly `key`; "NULL" when
    // the pass reaches the end of the file, cannot read further, or meets a line too long for curcstr.
    std::string getValue(const std::string& key);
    // The value read as an int; 0 when it is "NULL", holds no number or one outside the int range.
    int getInt(const std::string& key);

private:
    bool readLine();

    std::ifstream file;
    // One line of at most 299 characters and its terminating NUL.
    char curcstr[300];
};
