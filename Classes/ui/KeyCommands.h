// What the desktop keys do in the game: Escape closes the newest dialog, or acts as the back button
// where none is open (the battle's map button, asking first as it does; the map from any other
// screen); M toggles mute. Also the runner's `key escape|m` command, so scripts press them too.
#pragma once

void InstallKeyCommands();
