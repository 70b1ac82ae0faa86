// What the player sees when the game's pictures cannot be loaded: a plain text on the backdrop,
// drawn with a font alone, in place of screens that would all be blank. The automation dump calls
// this screen "message" and lists the text as the element "message".
#pragma once

#include <string>

namespace lx {
class Scene;
}

// False when no font could draw the text (the backdrop is shown all the same).
bool ShowContentMessage(lx::Scene* scene, const std::string& text);
