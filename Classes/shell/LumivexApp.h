// The game's application object: the engine calls it when launching has finished and when the
// application goes to the background or comes back.
#pragma once

#include "engine/platform/Platform.h"

#include <string>

namespace lx {
class Atlas;
}

class LumivexApp : public lx::AppDelegate {
  public:
    LumivexApp();
    void glContextAttributes(lx::GLAttributes& attrs) override;
    void onStarting() override;
    bool onLaunched() override;
    void onEnterBackground() override;
    void onEnterForeground() override;

  private:
    // The atlas of the frame's density, read once whether the start-up or the launch asks first (so
    // that a broken one is reported once), held by the app until the launch.
    lx::Atlas* atlas();
    static const char* atlasFile();
    bool atlasRead_ = false;
    lx::Atlas* atlas_ = nullptr;

    // A plain text in place of screens that could not be built.
    static bool showMessageInstead(const std::string& text);
};
