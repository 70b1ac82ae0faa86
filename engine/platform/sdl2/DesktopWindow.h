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
    // The title bar's and the task switcher's picture, from a PNG under the resource root; a missing
    // or broken file is reported and leaves the system's default.
    void setIcon(const std::string& pngFile);
    SDL_Window* window() const { return window_; }

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlStarted_ = false;
};

} // namespace lx
