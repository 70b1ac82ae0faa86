// The player's own choices, kept in the same settings document as the progress: sound volume,
// display speed, tap-to-chain, long-press explanations and reduced motion. An absent key is the
// default, which plays and times the game exactly as it was before there were options; a stored
// value out of its range is ignored with one line and the default holds.
#pragma once

class PlayerOptions {
  public:
    static constexpr int kDefaultVolume = 100;
    // Display speeds: passes of the battle's display clock per tick, 0 for instant.
    static constexpr int kSpeeds[] = {1, 2, 4, 0};

    // Reads every key once (reporting bad values) and applies volume and speed to the engine.
    static void load();

    static int volume();                // 0 to 100 %, default 100
    static void setVolume(int percent); // clamped to 0..100
    static int speed();                 // 1, 2, 4 or 0 (instant), default 1
    static void setSpeed(int speed);    // anything else is refused with a line
    static bool tapChain();             // default off
    static void setTapChain(bool on);
    static bool longPress(); // default off: a chain starts where a touch begins
    static void setLongPress(bool on);
    static bool reducedMotion(); // default off
    static void setReducedMotion(bool on);
};
