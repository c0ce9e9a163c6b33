#include "Settings.h"

#include <sstream>

namespace {
const char* const kMissingValue = "NULL";
}

Settings::Settings(int dontOpen) : curcstr() {
    if (dontOpen == 0) {
        file.open("settings.ini", std::ios::in);
    }
}

// Reads the next line into curcstr; "\n" or "\r\n" ends it and is not stored, and a last line without
// a line end is read as well. A line that does not fit puts the stream in its failed state, so that
// this lookup and every later one end instead of reading on from the middle of that line.
bool Settings::readLine() {
    std::size_t length = 0;
    for (;;) {
        const int c = file.get();
        if (c == std::char_traits<char>::eof() || c == '\n') {
            break;
        }
        if (c == '\r' && file.peek() == '\n') {
            continue;
        }
        if (length == sizeof curcstr - 1) {
            file.setstate(std::ios::failbit);
            return false;
        }
        curcstr[length++] = static_cast<char>(c);
    }
    curcstr[length] = '\0';
    return !file.bad();
}

std::string Settings::getValue(const std::string& key) {
    // A missing or unreadable file, a read error and the end of the file all leave the stream not good.
    while (file.good()) {
        if (!readLine()) {
            return kMissingValue;
        }
        const std::string curstr = curcstr;
        const std::size_t equals = curstr.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        const std::string curpropstr = curstr.substr(0, equals);
        const std::string curvalstr = curstr.substr(equals + 1);
        if (curpropstr == key) {
            return curvalstr;
        }
    }
    return kMissingValue;
}

int Settings::getInt(const std::string& key) {
    const std::string value = getValue(key);
    if (value == kMissingValue) {
        return 0;
    }
    std::stringstream buff(value);
    int result = 0;
    // A failed read leaves 0, or stores the nearest limit when the number is out of range.
    if (!(buff >> result)) {
        return 0;
    }
    return result;
}
