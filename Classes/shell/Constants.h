// The small set of constants every game source shares: the five label fonts, the eight colours and
// the design resolution. Two fonts hold the same file on purpose: each caller names the role it uses.
#pragma once

#include "engine/core/Types.h"

inline constexpr const char* kFont_Banner = "fonts/im_fell_english_sc.ttf";
inline constexpr const char* kFont_Heading = "fonts/eb_garamond.ttf";
inline constexpr const char* kFont_Body = "fonts/eb_garamond.ttf";
inline constexpr const char* kFont_Italic = "fonts/eb_garamond_italic.ttf";
inline constexpr const char* kFont_Counter = "fonts/baskerville.ttc";

// Opaque colours are Color3B (they convert to an opaque Color4B where a node wants one).
inline constexpr lx::Color3B kColor_Background{36, 14, 13};
inline constexpr lx::Color3B kColor_Column{46, 19, 19};
inline constexpr lx::Color4B kColor_BoardDim{0, 0, 0, 60};
inline constexpr lx::Color3B kColor_Chain{232, 165, 62};
inline constexpr lx::Color3B kColor_HealText{175, 255, 175};
inline constexpr lx::Color3B kColor_DamageText{232, 165, 62};
inline constexpr lx::Color3B kColor_DamageTextAlt{124, 226, 225};
inline constexpr lx::Color3B kColor_DrainText{207, 114, 167};

// Points. The width is fixed; the visible height follows the screen's aspect ratio.
inline const lx::Size kDesignSize{320, 568};
// Frames (pixels) taller than this use the high-resolution atlas at content scale factor 2.
inline constexpr float kHighResThreshold = 568;
