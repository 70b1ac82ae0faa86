// The battle backgrounds come in two densities: the base picture, and for screens that draw the hd
// atlas a copy painted at twice its pixels ("bg_arena.png" and "bg_arena-hd.png"). Either is drawn
// at the base picture's size, so the frame's cover scale and the scale of every figure standing on
// the backdrop are the same whichever was loaded.
#pragma once

#include <string>

namespace lx {
class Sprite;
class Texture;
} // namespace lx

// Pixels of the hd copy a pixel of the base picture.
constexpr float kHdBackgroundDensity = 2;

// "bg_arena.png" -> "bg_arena-hd.png".
std::string HdBackgroundName(const std::string& file);

// Now: the hd copy's pixels are decoded before it is handed out, so that one whose pixels are
// broken gives way to the base picture (for the picture a battle is about to show). WhenDrawn: as
// every other picture, only its header is read now.
enum class BackgroundDecode { Now, WhenDrawn };

// The background's texture at the density the screen draws: the hd copy where the hd atlas was
// chosen, else (or when the copy is missing or will not load, said once for each file) the base
// picture. Null when the base picture will not load either.
lx::Texture* LoadBackgroundTexture(const std::string& file, BackgroundDecode decode);
// A new sprite showing that texture, decoded when drawn; null when it does not load.
lx::Sprite* LoadBackground(const std::string& file);
