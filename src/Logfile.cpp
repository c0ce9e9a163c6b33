#include "Logfile.h"

namespace {
const char* const kLogFileName = "log.txt";
}

Logfile::Logfile() : file(nullptr) {
    std::remove(kLogFileName);
    stream.open(kLogFileName, std::ios::out | std::ios::app);
}

// Each piece is appended with its own open and close, so the stream channel's flushed lines and
// these stay in call order.
void Logfile::appendPiece(const char* text, bool endsLine) {
    file = std::fopen(kLogFileName, "a");
    if (file == nullptr) {
        return;
    }
    std::fputs(text, file);
    if (endsLine) {
        std::fputs("\n", file);
    }
    std::fflush(file);
    std::fclose(file);
}

void Logfile::write(const char* text) {
    appendPiece(text, true);
}

void Logfile::write(const char* a, const char* b) {
    appendPiece(a, false);
    appendPiece(b, true);
}

void Logfile::write(const char* a, const char* b, const char* c) {
    appendPiece(a, false);
    appendPiece(b, false);
    appendPiece(c, true);
}

void Logfile::write(const std::string& text) {
    stream << text << std::endl;
}

void Logfile::write(int value) {
    stream << value << std::endl;
}
