// What a run of one of our executables left: its exit status and what it wrote on each stream.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

struct ProcessRun {
    int status = -1;
    std::string out, err;
};

inline std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
