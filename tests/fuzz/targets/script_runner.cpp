// The automation runner's lines, played into an empty world. A line may advance the clock at most as
// far as the longest wait; commands that write files named by the script are left out.
#include "../FuzzSupport.h"

#include "ScriptRunner.h"

#include <cstdlib>
#include <sstream>

namespace {
constexpr long kMostTicksOfOneLine = 3600L * 60 + 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    long ticks = 0;
    ScriptRunner runner([&ticks](int n) {
        if (n < 0) std::abort();
        ticks += n;
        return true;
    });
    std::istringstream lines(fuzz::text(data, size));
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "dump" || command == "screenshot") continue;
        ticks = 0;
        runner.runLine(line, number);
        if (ticks > kMostTicksOfOneLine) std::abort();
    }
    return 0;
}
