#include "engine/render/QuadRecorder.h"

namespace lx {

void QuadRecorder::submit(const Quad& quad, Texture* texture, ProgramState* state, BlendMode blend) {
    steps_.push_back({Step::Submit, quad, texture, state, blend, {}});
}

void QuadRecorder::pushScissor(const Rect& worldRect) {
    steps_.push_back({Step::Push, {}, nullptr, nullptr, BlendMode::Normal, worldRect});
}

void QuadRecorder::popScissor() {
    steps_.push_back({Step::Pop, {}, nullptr, nullptr, BlendMode::Normal, {}});
}

void QuadRecorder::replay(Renderer* target) {
    for (const Step& s : steps_) {
        if (s.kind == Step::Submit) target->submit(s.quad, s.texture, s.state, s.blend);
        if (s.kind == Step::Push) target->pushScissor(s.rect);
        if (s.kind == Step::Pop) target->popScissor();
    }
    steps_.clear();
}

} // namespace lx
