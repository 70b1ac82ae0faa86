// Where the laid-out frame goes in a drawable of another shape: the desktop window after a resize and
// the browser canvas both show the frame whole, centred, with bars on the spare sides.
#pragma once

#include "engine/core/Types.h"

namespace lx {

// The largest rectangle of the frame's shape centred in a drawable of dw x dh pixels.
Rect letterbox(Size frame, int dw, int dh);

} // namespace lx
