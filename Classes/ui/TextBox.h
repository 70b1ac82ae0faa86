// The tutorial's text boxes and the self-removing announcement the battle shows for a new wave.
#pragma once

#include <string>

class Popup;

// Over the battle's gem board, or centred in the battle's scenery area.
constexpr int kTextBoxPlacement_Board = 1;
constexpr int kTextBoxPlacement_Scenery = 2;

// The newest tutorial text box, or null. A new box removes the previous one.
extern Popup* currentPopup;

// A box 200 points wide with the text, faded in after `delay`. With tapToContinue it carries a
// pulsing "tap to continue" line, and the first tap inside it advances the tutorial. The caller adds
// it to the screen it belongs to.
Popup* makeTextBox(std::string text, int placement, bool tapToContinue, float delay);

// Fades in for 0.5 s, stays 1 s, fades out for 0.5 s and removes itself. The caller places and adds it.
Popup* makeLargeTemporaryTextPopup(std::string text);
