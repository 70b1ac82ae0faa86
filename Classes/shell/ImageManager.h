// Holds the one texture atlas that every skeleton shares, so all of them draw from the same pages.
// The atlas is stored once at start-up and never changed or released.
#pragma once

namespace lx {
class Atlas;
}

class ImageManager {
  public:
    static ImageManager* get();
    void init(lx::Atlas* atlas);
    lx::Atlas* getAtlas() const { return atlas; }

  private:
    lx::Atlas* atlas = nullptr;
};
