/*
 * Routes a named board sound to the sound manager: two reserved names, matched by content, switch
 * the hum; others play as effects.
 */
#include "presentation/BoardSounds.h"

#include "board/Grid.h"
#include "presentation/SoundManager.h"

#include <cstring>

void PlayBoardSound(const char* effect) {
    if (std::strcmp(effect, Grid::kHumStarted) == 0)
        SoundManager::get()->startHum();
    else if (std::strcmp(effect, Grid::kHumStopped) == 0)
        SoundManager::get()->stopHum();
    else
        SoundManager::get()->playEffect(effect);
}
