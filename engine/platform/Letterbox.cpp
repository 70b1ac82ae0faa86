/*
 * Pure shape arithmetic, rounded to whole pixels, that picks a portrait layout size and fits it
 * into a drawable.
 */
#include "engine/platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace lx {

Size uprightFrame(int w, int h) {
    if (h > w) return Size(float(w), float(h));
    return Size(std::max(1.0f, std::round(float(h) * 9.0f / 16.0f)), float(h));
}

Rect letterbox(Size frame, int dw, int dh) {
    if (frame.width <= 0 || frame.height <= 0 || dw <= 0 || dh <= 0) return Rect(0, 0, float(dw), float(dh));
    float aspect = frame.width / frame.height;
    float w = float(dw), h = float(dh);
    // A 360 x 640 frame in 1280 x 720 is bound by height: w = 405, x = floor(437.5) = 437.
    if (w / h > aspect)
        w = std::round(h * aspect);
    else
        h = std::round(w / aspect);
    return Rect(std::floor((dw - w) / 2), std::floor((dh - h) / 2), w, h);
}

} // namespace lx
