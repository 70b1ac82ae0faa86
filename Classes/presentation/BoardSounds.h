// The board's sounds made audible: the battle screen hands this to its board, which names a sound and
// plays nothing itself.
#pragma once

// An effect file name, or Grid::kHumStarted / Grid::kHumStopped for the chain's hum.
void PlayBoardSound(const char* effect);
