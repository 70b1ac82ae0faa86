// An offscreen GL ES 2 context (EGL, surfaceless, Mesa's software rasteriser works) with a renderer
// drawing into a framebuffer of the frame size, so headless runs can take real screenshots.
#pragma once

#include <string>

namespace lx {

class Renderer;

// Null and `error` set when no context can be made; the caller then falls back to the null renderer.
// Calling it again keeps the context and the renderer and only resizes the framebuffer.
Renderer* createOffscreenGLRenderer(int widthPixels, int heightPixels, std::string& error);
// Deletes the renderer and the context; GL objects made in it are gone with it.
void destroyOffscreenGL();

} // namespace lx
