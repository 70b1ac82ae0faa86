// Runs the game on a copy of the shipped content with one file broken, as a player would pick a
// level, and tells what came of it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

enum class Damage { Missing, Empty, CutShort, Garbled, WrongKinds };
const char* damageName(Damage d);

// The staged resources the tests run with.
std::filesystem::path shippedResources();
std::string readAll(const std::filesystem::path& file);
// The bytes of a shipped file damaged that way ("" for missing and empty).
std::string damaged(const std::string& file, Damage d, const std::filesystem::path& shipped);
// A resource root that is the shipped one but for one file, which holds `bytes` (or is missing);
// the caller removes it.
std::filesystem::path mirrorWith(const std::filesystem::path& shipped, const std::string& file, Damage d,
                                 const std::string& bytes);
// Pictures and shaders meet their faults only when drawn.
bool isDrawn(const std::string& file);

// What one run showed.
struct Outcome {
    bool started = false;
    std::string firstScreen;
    bool levelOffered = false;
    bool levelStarted = false;
    bool fought = false; // the battle had living monsters
    bool recorded = false;
    int status = -1;
    std::string failure;
    std::vector<std::string> lines; // standard output and standard error, dumps left out
};

// Launches the game on that resource root with levels 1 and 2 won, picks level 3 as a player would
// (when the map offers it), draws two chains if it plays, and quits. Drawn runs use the offscreen
// GL renderer, the others the null renderer.
Outcome play(const std::filesystem::path& resources, bool drawn);

// The lines, indented, for a failure message.
std::string joined(const std::vector<std::string>& lines);
// "<line> (repeated N times)", written at a frame's end for copies held back.
bool isFoldNotice(const std::string& line);
