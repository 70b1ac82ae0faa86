/*
 * Records quads and scissor changes as one ordered list of steps, so that a recording can be
 * compared with another and replayed to a real renderer. Textures and states are kept as bare
 * pointers without retaining them, so they must outlive the recording.
 */
#include "engine/render/QuadRecorder.h"

#include <cstring>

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

bool QuadRecorder::sameAs(const QuadRecorder& other) const {
    if (steps_.size() != other.steps_.size()) return false;
    for (size_t i = 0; i < steps_.size(); ++i) {
        const Step &a = steps_[i], &b = other.steps_[i];
        // Fields a step does not use hold fixed defaults, so one comparison serves every kind.
        // Floats compare by their bytes: 0 and -0 count as different.
        if (a.kind != b.kind || a.texture != b.texture || a.state != b.state || a.blend != b.blend ||
            std::memcmp(&a.quad, &b.quad, sizeof(Quad)) != 0 ||
            std::memcmp(&a.rect, &b.rect, sizeof(Rect)) != 0)
            return false;
    }
    return true;
}

void QuadRecorder::replay(Renderer* target) const {
    for (const Step& s : steps_) {
        if (s.kind == Step::Submit) target->submit(s.quad, s.texture, s.state, s.blend);
        if (s.kind == Step::Push) target->pushScissor(s.rect);
        if (s.kind == Step::Pop) target->popScissor();
    }
}

} // namespace lx
