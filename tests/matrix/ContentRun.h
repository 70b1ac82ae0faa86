// Runs the game on a copy of the shipped content with some of its files broken, as a player would
// pick a level, and tells what came of it.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

enum class Damage { Missing, Empty, CutShort, Garbled, WrongKinds };
const char* damageName(Damage d);

// The staged resources the tests run with.
std::filesystem::path shippedResources();
std::string readAll(const std::filesystem::path& file);
// The bytes of a shipped file damaged that way ("" for missing and empty).
std::string damaged(const std::string& file, Damage d, const std::filesystem::path& shipped);
// A resource root that is the shipped one but for these files, each holding its bytes (or missing
// when `d` is Damage::Missing); the caller removes it.
std::filesystem::path mirrorWith(const std::filesystem::path& shipped,
                                 const std::map<std::string, std::string>& files, Damage d);

// How far a player goes for the game to read a file: the level picked on the map (with the levels it
// depends on won), how long it is played, and the frame it is drawn at ("" for the null renderer).
struct Route {
    enum class Until {
        Shown,     // no chain: the battle with its pictures and programs is on the screen
        TwoChains, // two chains, the longest the board offers (after the opening one, if any)
        Wave,      // until wave `wave` (counted from 0) shows or the battle ends
        Won,       // to its end, the chains taking each colour in turn so every basic attack flies
        Lost,      // the shortest chains until the wizard falls
    };
    std::string level = "3";
    std::vector<std::string> won = {"1", "2"};
    Until until = Until::TwoChains;
    int wave = 0;
    std::string size;
    // Instead of a level: the navigation bar's button of a screen ("arena", "spellbook"), the spells
    // known (the spellbook's button needs one), a saved arena run (its document) to resume, and the
    // chain drawn first in the battle.
    std::string screen;
    std::string known;
    std::string arenaRun;
    std::vector<std::pair<int, int>> opening;
    // First, on the map: the options panel opened, its volume turned down and up again, and the
    // panel closed by a touch (the minor select and the back sound play only there and in dialogs).
    bool visitsOptions = false;
};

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

// Launches the game on that resource root with the route's levels won, picks its level as a player
// would (when the map offers it), plays it as the route says, and quits.
Outcome play(const std::filesystem::path& resources, const Route& route);

// The lines, indented, for a failure message.
std::string joined(const std::vector<std::string>& lines);
// "<line> (repeated N times)", written at a frame's end for copies held back.
bool isFoldNotice(const std::string& line);
