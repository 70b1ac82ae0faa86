// A title plate 60 points tall carrying one line of upper-case text, centred on its origin.
// Fading the banner fades its text.
#pragma once

#include "engine/core/Node.h"

#include <string>

namespace lx {
class Label;
}

constexpr float kBannerHeight = 60;
constexpr float kBannerFontSize = 32;
constexpr uint8_t kBannerTextOpacity = 125;
// A banner narrower than its text shrinks the text in steps of 2 points, but never below this: a
// smaller text would be unreadable, so past it the text overhangs the plate instead.
constexpr float kBannerMinFontSize = 12;

class Banner : public lx::Layer {
  public:
    // A width of 0 or less makes the banner as wide as its text needs.
    static Banner* create(std::string text, float width) { return lx::createObject<Banner>(text, width); }
    using lx::Layer::init;
    bool init(std::string text, float width);
    lx::Label* getLabel() const { return label; }

    // ASCII letters to capitals; every other byte stays as it is.
    static std::string upperCase(const std::string& text);

  private:
    lx::Label* label = nullptr;
};
