// The wizard struck: for as long as the hit's tint runs (0.2 s there, 0.2 s back), his figure is drawn
// with the hit program, which shows the tint as a red flash. The tint and its timing are the rules';
// only how it looks changes.
#pragma once

namespace lx {
class Node;
}

// Draws `figure` with the hit program for the length of a hit's tint, then puts the plain program back.
// A figure drawn with another program (the end of battle's grey) keeps it.
void ShowHitFlash(lx::Node* figure);
