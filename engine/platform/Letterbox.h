// Where the laid-out frame goes in a drawable of another shape: the desktop window after a resize and
// the browser canvas both show the frame whole, centred, with bars on the spare sides.
#pragma once

#include "engine/core/Types.h"

namespace lx {

// The frame the game is laid out for in a drawable of w x h pixels: the drawable itself when it is
// taller than wide, else a 9:16 column of its height, the shape a portrait frame letterboxes to when
// the window is resized to a landscape or square shape.
Size uprightFrame(int w, int h);

// The largest rectangle of the frame's shape centred in a drawable of dw x dh pixels.
Rect letterbox(Size frame, int dw, int dh);

} // namespace lx
