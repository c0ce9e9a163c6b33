// One run of a program that logs: each argument is one log call, "CHANNEL:TEXT".
//   c:TEXT       the character-string write
//   s:TEXT       the text-string write
//   2:A|B        the two-piece write
//   3:A|B|C      the three-piece write
//   i:NUMBER     the integer write
#include "Logfile.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> splitPieces(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
        pieces.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

bool logOne(const std::string& call) {
    if (call.size() < 2 || call[1] != ':') {
        return false;
    }
    const std::string text = call.substr(2);
    const std::vector<std::string> pieces = splitPieces(text);
    Logfile* log = Logfile::getInstance();
    switch (call[0]) {
    case 'c':
        log->write(text.c_str());
        return true;
    case 's':
        log->write(text);
        return true;
    case '2':
        log->write(pieces.at(0).c_str(), pieces.at(1).c_str());
        return true;
    case '3':
        log->write(pieces.at(0).c_str(), pieces.at(1).c_str(), pieces.at(2).c_str());
        return true;
    case 'i':
        log->write(std::atoi(text.c_str()));
        return true;
    default:
        return false;
    }
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (!logOne(argv[i])) {
            return 2;
        }
    }
    return 0;
}
