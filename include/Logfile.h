#pragma once

#include "Singleton.h"

#include <cstdio>
#include <fstream>
#include <string>

// The diagnostic log "log.txt" in the working directory, recreated by the first log call of a run.
// Two channels write to it: character strings through a per-call open of the file, text strings
// through a stream kept open for the whole run. Every write is flushed before it returns, so lines
// of both channels stand in call order and the file is complete at any moment. A line that cannot
// be written is dropped.
class Logfile : public Singleton<Logfile> {
public:
    void write(const char* text);
    // One line made of the pieces, nothing between them.
    void write(const char* a, const char* b);
    void write(const char* a, const char* b, const char* c);
    void write(const std::string& text);
    void write(int value);

private:
    friend class Singleton<Logfile>;
    Logfile();

    void appendPiece(const char* text, bool endsLine);

    FILE* file;
    std::ofstream stream;
};
