// The options panel, reachable from the map, the spellbook and the battle: one row per player option
// (volume, display speed, tap-to-chain, long-press explanations, reduced motion) around the mute
// toggle and the way back to the map. Opened over the battle, it pauses the battle's displays until
// it is gone.
#pragma once

#include "ui/Dialog.h"

#include <functional>
#include <string>

namespace lx {
class ImageButton;
class Label;
} // namespace lx

class OptionsDialog : public Dialog {
  public:
    static OptionsDialog* create() { return lx::createObject<OptionsDialog>(); }
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The mute and return buttons keep their distance from the panel's top; four rows fill the band
    // between the title and them, and the panel grows by one row beneath them for the fifth.
    static constexpr float kBaseHeight = 300;
    static constexpr float kRowHeight = 38;
    static constexpr int kRowsAbove = 4;
    static constexpr float panelHeight() { return kBaseHeight + kRowHeight; }

  private:
    // A row: its label on the left, a button on the right showing the option's value; a tap on the
    // button changes the option and shows the new value.
    bool addRow(int index, const std::string& labelKey, const std::string& nameKey,
                std::function<std::string()> value, std::function<void()> change);
    bool addVolumeRow(int index);
    float rowY(int index) const;

    bool pausedBattle = false;
};
