// The arena's entry screen, which the navigation bar's arena button selects. Selecting it starts the
// arena battle at once from the saved run, so its own button is hardly ever seen.
#pragma once

#include "shell/ColumnScreen.h"

namespace lx {
class ImageButton;
}

class ArenaScreen : public ColumnScreen {
  public:
    static ArenaScreen* create() { return lx::createObject<ArenaScreen>(); }
    bool init() override;
    // Straight on to the battle with the saved arena run; the frame's own refresh is not needed.
    void onSelect() override;

    lx::ImageButton* playButton = nullptr;
};
