// The automation runner in the browser: the page calls `lumivex_command` (Module.lumivexCommand in
// JavaScript) with one script line. The line runs through the same ScriptRunner as `--script`, with
// ticks advanced at once inside the call; `dump` (or `dump -`) hands the state back as the result.
#ifdef __EMSCRIPTEN__

#include "ScriptRunner.h"
#include "StateDump.h"

#include "engine/core/Director.h"

#include <emscripten/emscripten.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

ScriptRunner& runner() {
    static ScriptRunner* r = new ScriptRunner([](int ticks) {
        for (int i = 0; i < ticks; ++i)
            lx::Director::get()->tick();
        return true;
    });
    return *r;
}

bool isDumpToCaller(const std::string& line) {
    std::istringstream split(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string w; split >> w;)
        words.push_back(w);
    return !words.empty() && words[0] == "dump" &&
           (words.size() == 1 || (words.size() == 2 && words[1] == "-"));
}

} // namespace

// The dump's JSON for a dump, "" for any other line that ran, "error N" (the runner's exit status)
// when it did not; the runner's own diagnostic goes to the console.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lumivex_command(const char* line) {
    static std::string result;
    static int lineNumber = 0;
    std::string text = line ? line : "";
    ++lineNumber;
    if (isDumpToCaller(text)) {
        result = dumpState();
        return result.c_str();
    }
    // Ticks run back to back inside this call and none of their frames would reach the screen, so
    // they are not drawn; the page's next animation frame draws the state they leave.
    lx::Director* director = lx::Director::get();
    bool animating = director->isAnimating();
    director->stopAnimation();
    int status = runner().runLine(text, lineNumber);
    if (animating) director->startAnimation();
    result = status == ScriptRunner::kOk ? "" : "error " + std::to_string(status);
    return result.c_str();
}

#endif
