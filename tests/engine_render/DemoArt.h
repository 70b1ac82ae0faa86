// Pictures drawn in code for the demonstration scene and the benchmarks: gems, a parchment panel and
// a button, at either density (1 base, 2 hd), packed on one page.
#pragma once

#include "engine/render/SpriteFrame.h"

#include <string>

namespace lx::test {

struct DemoArt {
    SpriteFrame* gems[5] = {};       // fire, earth, water, air, gold; 44 x 44 points
    SpriteFrame* panel = nullptr;    // 32 x 32 points, centre x 12..19, y 12..21
    SpriteFrame* buttonUp = nullptr; // 150 x 40 points
    SpriteFrame* buttonDown = nullptr;
};

// Registers the frames in the SpriteFrameCache too ("demo/gem0.png" ..., "demo/panel.png",
// "demo/button_up.png", "demo/button_down.png").
DemoArt makeDemoArt(int density);

} // namespace lx::test
