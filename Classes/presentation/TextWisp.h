// A floating number over a hit or healed character: it rises, fades and removes itself after 0.6 s.
#pragma once

#include "engine/core/Node.h"

#include <string>

class TextWisp : public lx::Layer {
  public:
    static TextWisp* create(const std::string& text, lx::Color3B colour) {
        return lx::createObject<TextWisp>(text, colour);
    }
    using lx::Layer::init;
    bool init(const std::string& text, lx::Color3B colour);
};
