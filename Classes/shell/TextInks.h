// Outlines and colours of the texts that sit on busy or pale art. The content check measures each of
// them against the art it is drawn on, so a change here is a change it sees.
#pragma once

#include "engine/core/Types.h"

// Floating numbers: a dark rim keeps the red and the green apart from any colour, and a pale halo
// outside the rim keeps the rim apart from night skies and cave walls alike.
inline constexpr lx::Color4B kInk_WispRim{16, 6, 4, 255};
inline constexpr float kInk_WispRimWidth = 1.5f;
inline constexpr lx::Color4B kInk_WispHalo{255, 241, 214, 255};
inline constexpr float kInk_WispHaloWidth = 3.5f;
inline constexpr uint8_t kInk_WispHaloOpacity = 150;

// The spellbook's page counter sits on the parchment of the top bar.
inline constexpr lx::Color4B kInk_PageCounter{62, 30, 16, 255};

// A banner's text is half-transparent black; an outline of the same ink beneath it doubles the layer
// over the glyphs' strokes, so the strokes read dark on the pale ribbon.
inline constexpr float kInk_BannerOutlineWidth = 0.6f;
