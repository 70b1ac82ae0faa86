// `lumivex`: parses the command line, picks the application and the backend, and runs the
// automation script when one is given.
#include "DemoApp.h"
#include "Options.h"
#include "Replay.h"
#include "ScriptRunner.h"
#include "StdoutTracker.h"
#include "shell/LumivexApp.h"

#include "engine/core/Random.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

int main(int argc, char** argv) {
    AppOptions options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "lumivex: %s\n%s", error.c_str(), usageLine());
        return 2;
    }
    if (options.help) {
        std::fputs(helpText(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("lumivex " LUMIVEX_VERSION);
        return 0;
    }
    installStdoutTracker();
    lx::RunOptions& run = options.run;
    run.resourceRoot = run.resourceRoot.empty() ? defaultResourceRoot() : run.resourceRoot;

    std::ifstream scriptFile;
    std::istream* scriptIn = nullptr;
    if (!run.script.empty()) {
        scriptIn = &std::cin;
        if (run.script != "-") {
            scriptFile.open(run.script);
            if (!scriptFile) {
                std::fprintf(stderr, "lumivex: cannot read the script %s\n", run.script.c_str());
                return 2;
            }
            scriptIn = &scriptFile;
        }
        run.runner = [scriptIn](const std::function<bool(int)>& advance) {
            return ScriptRunner(advance).run(*scriptIn);
        };
    }

#ifndef __EMSCRIPTEN__
    ReplayPlayer replay;
    if (!options.replay.empty()) {
        if (!replay.load(options)) return 2;
        run.hasSeed = true;
        run.seed = replay.seed();
    } else if (!options.record.empty()) {
        chooseRecordedSeed(run);
    }
#endif
    // The game seeds its random stream as it is constructed, so --seed must be known by then.
    if (run.hasSeed) lx::setSeedOverride(run.seed);
#ifdef __EMSCRIPTEN__
    // The page outlives main(), and so must the game it runs; scripts come in through WebCommands.
    static LumivexApp page;
    return lx::runWeb(page, run);
#else
    DemoApp demo;
    LumivexApp lumivex;
    lx::AppDelegate* game = &lumivex; // the application this executable runs
    lx::AppDelegate& app = options.demo ? demo : *game;

    if (!options.replay.empty()) return replay.play(app, scriptIn);
    std::unique_ptr<ReplayRecorder> recorder;
    if (!options.record.empty()) {
        recorder = ReplayRecorder::open(app, options.record, options.recordAppend, run);
        if (!recorder) return 2;
    }
    lx::AppDelegate& played = recorder ? *recorder : app;
    if (run.headless || run.noRender) return lx::runHeadless(played, run);
    return lx::runDesktop(played, run);
#endif
}
