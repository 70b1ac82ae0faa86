// Plays the real game binary as a player would: the runner reads commands on standard input
// (--script -), and every position comes from the runner's own dump, never from the game's code.
#pragma once

#include <rapidjson/document.h>

#include <cstdio>
#include <string>
#include <sys/types.h>
#include <vector>

struct ElementBox {
    std::string name;
    float x = 0, y = 0, w = 0, h = 0;
};

class Player {
  public:
    // A headless run with a fixed seed in a fresh settings directory; without a size nothing is drawn
    // (the null renderer), with one ("640x1136") the offscreen GL renderer draws at that frame size.
    // With withStderr the engine's error lines come in among the diagnostics too; with nullRenderer a
    // frame of that size is laid out and counted by the null renderer instead of drawn.
    Player(long seed, const std::string& dataDir, const std::string& size = "", bool withStderr = false,
           bool nullRenderer = false);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Sends one runner command; false (with error set) when the runner has gone away.
    bool send(const std::string& line);
    // Asks for a dump and parses it; false when none came.
    bool dump();
    const rapidjson::Document& state() const { return doc; }

    bool findElement(const std::string& name, ElementBox& out) const;
    std::string screen() const;
    // The class of the newest open dialog, or "".
    std::string topDialog() const;
    // Ends the run; the runner's exit status.
    int quit();

    std::string error;
    // The lines of standard output that were not dumps: the game's diagnostics.
    std::vector<std::string> diagnostics;

  private:
    bool readLine(std::string& line);
    void keepLastDumpForRecording();
    pid_t pid = -1;
    FILE* toGame = nullptr;
    FILE* fromGame = nullptr;
    rapidjson::Document doc;
};
