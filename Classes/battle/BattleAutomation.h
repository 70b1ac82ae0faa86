// What the automation runner learns about and does in a battle: the `chain` and `start LEVEL`
// commands, the `battle` member of its dump and the busy check that keeps `settle` waiting for the
// battle's action queue.
#pragma once

#include <string>

class Game;

void registerBattleAutomation();
// The `battle` dump member for a game (one JSON object).
std::string battleStateJson(const Game& game);
