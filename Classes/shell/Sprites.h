// How game code obtains sprites: by atlas frame name ("ui/nav_bar.png") or by separate image file
// ("bg_graveyard1.png", looked up in "large" first). Game code never names an atlas page.
#pragma once

#include <string>

namespace lx {
class Atlas;
class Sprite;
class SpriteFrame;
} // namespace lx

// A new sprite showing the registered frame; null (with a diagnostic) when no such frame exists.
lx::Sprite* LoadSprite(const std::string& frameName);
// A new sprite showing a separate image file; null (with a diagnostic) when the file is missing.
lx::Sprite* LoadLargeSprite(const std::string& file);
// The registered frame itself, for re-texturing an existing sprite; null when absent.
lx::SpriteFrame* LoadSpriteFrame(const std::string& frameName);

// Registers every region of the atlas, in the atlas's order, as the frame region name + ".png"
// (rotation, trim offset and untrimmed size included). Returns how many frames were added.
int RegisterAtlasFrames(lx::Atlas* atlas);
