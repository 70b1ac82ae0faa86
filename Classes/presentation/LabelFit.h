// Making a label fit the picture it is written on when the layout fixes its place and font size: the
// label keeps its position and anchor and is drawn smaller, never larger.
#pragma once

namespace lx {
class Label;
struct Rect;
} // namespace lx

// Scales `label` about its anchor to the largest scale up to 1 at which its box lies within `field`
// (both in the label's parent's coordinates). A label whose anchor lies outside the field keeps scale 1.
void ShrinkLabelInto(lx::Label* label, const lx::Rect& field);
