// The game's application object: the engine calls it when launching has finished and when the
// application goes to the background or comes back.
#pragma once

#include "engine/platform/Platform.h"

#include <string>

class LumivexApp : public lx::AppDelegate {
  public:
    LumivexApp();
    void glContextAttributes(lx::GLAttributes& attrs) override;
    bool onLaunched() override;
    void onEnterBackground() override;
    void onEnterForeground() override;

  private:
    // A plain text in place of screens that could not be built.
    static bool showMessageInstead(const std::string& text);
};
