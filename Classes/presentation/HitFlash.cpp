#include "presentation/HitFlash.h"

#include "presentation/Shaders.h"

#include "engine/actions/Action.h"
#include "engine/core/Node.h"
#include "engine/render/Program.h"

namespace {
// The tint's way there and back (Character::flash).
constexpr double kFlashSeconds = 0.4;
constexpr int kTag_HitFlash = 41;
} // namespace

void ShowHitFlash(lx::Node* figure) {
    lx::Program* program = Shaders::hit();
    if (!figure || !program) return;
    lx::ProgramState* current = figure->getProgramState();
    if (current && current->getProgram() != program) return;
    lx::ProgramState* state = current;
    if (!state) {
        state = lx::ProgramState::create(program);
        if (!state) return;
        figure->setProgramState(state);
    }
    // A second hit within the flash keeps the program until its own tint has run.
    figure->stopActionByTag(kTag_HitFlash);
    lx::Action* back = lx::act::sequence({lx::act::delay(kFlashSeconds), lx::act::call([figure, state] {
                                              if (figure->getProgramState() == state)
                                                  figure->setProgramState(nullptr);
                                          })});
    back->setTag(kTag_HitFlash);
    figure->runAction(back);
}
