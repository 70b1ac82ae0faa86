// The SDL2 window and its GL ES 2 context, opened and closed as a pair.
#pragma once

#include "engine/core/Types.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Platform.h"

#include <string>

struct SDL_Window;

namespace lx {

class DesktopWindow {
  public:
    ~DesktopWindow();
    // False with `error` naming the SDL call that failed.
    bool open(const char* title, int width, int height, const GLAttributes& attributes, bool vsync,
              std::string& error);
    void present();
    SDL_Window* window() const { return window_; }

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlStarted_ = false;
};

} // namespace lx
