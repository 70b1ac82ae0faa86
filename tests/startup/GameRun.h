// Runs the real executable from its entry point with a script and reads what it prints.
#pragma once

#include <rapidjson/document.h>

#include "tests/support/ProcessRun.h"
#include "tests/support/TempDir.h"
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

// `options` go on the command line before the script (for example "--no-render --size 360x640").
// A desktop run uses SDL's offscreen video driver, so no display is needed. `settings`, when given,
// is the settings document the game finds in its data folder.
inline ProcessRun runGame(const std::string& options, const std::string& script,
                          const std::string& settings = "") {
    namespace fs = std::filesystem;
    fs::path dir = makeTempDir("lumivex-startup-");
    fs::create_directories(dir / "data");
    std::ofstream(dir / "script.txt") << script;
    if (!settings.empty()) std::ofstream(dir / "data" / "settings.json") << settings;
    std::string command = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 '" +
                          std::string(LUMIVEX_BINARY) + "' " + options + " --data-dir '" +
                          (dir / "data").string() + "' --script '" + (dir / "script.txt").string() + "' 2>'" +
                          (dir / "stderr.txt").string() + "'";
    ProcessRun run;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            run.out.append(buffer.data(), n);
        int raw = pclose(pipe);
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    run.err = slurp((dir / "stderr.txt").string());
    fs::remove_all(dir);
    return run;
}

// The last `dump -` line a run printed, parsed; false when there was none.
inline bool lastDump(const ProcessRun& run, rapidjson::Document& doc) {
    std::istringstream lines(run.out);
    std::string last;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("{\"screen\"", 0) == 0) last = line;
    doc.Parse(last.c_str());
    return doc.IsObject();
}
