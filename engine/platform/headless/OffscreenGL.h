// An offscreen GL ES 2 context (EGL, surfaceless, Mesa's software rasteriser works) with a renderer
// drawing into a framebuffer of the frame size, so headless runs can take real screenshots.
#pragma once

#include <string>

namespace lx {

class Renderer;

// Null and `error` set when no context can be made; the caller then falls back to the null renderer.
Renderer* createOffscreenGLRenderer(int widthPixels, int heightPixels, std::string& error);
void destroyOffscreenGL();

} // namespace lx
