// The battle's backdrop above the gem board: it fixes the scale every battle figure uses, owns the
// wizard's skeleton, stands each wave's monsters in fixed slots, marks the target with a red ring,
// shows the end-of-battle flags, fades everything to grey when a battle ends and hosts the floating
// numbers over hit or healed characters.
#pragma once

#include "engine/core/Node.h"

#include <string>
#include <vector>

namespace lx {
class Label;
class ProgramState;
class SkeletonNode;
class Sprite;
} // namespace lx

class Character;
class Enemy;

class GameScenery : public lx::Layer {
  public:
    // size: the scenery's content size; background: the battle's picture (owned by the battle).
    static GameScenery* create(lx::Size size, lx::Sprite* background) {
        return lx::createObject<GameScenery>(size, background);
    }
    using lx::Layer::init;
    bool init(lx::Size size, lx::Sprite* background);
    void update(float dt) override;
    // Busy while the grey fade runs. A fade back to colour ends with the figures on the plain program.
    bool isBusy() const override;

    // enemies: the wave's list, owned by the battle and read until the next call.
    void placeMonsters(std::vector<Enemy*>* enemies, float delay);
    void setSelected(int index);
    void setRedRingVisibility(bool visible);
    void greyscaleMode(bool on);
    // 0 hides the flags, 1 shows the victory flags, 2 the defeat flags.
    void showFlags(int kind);
    // Which of the five lines stands under the title of a won or lost battle: one draw, the same
    // whether or not the flags are shown.
    static int drawEndingLine();
    void addTextWisp(Character* character, const std::string& text, lx::Color3B colour);

    lx::SkeletonNode* wizard = nullptr;
    float scale = 1;
    std::vector<Enemy*>* enemies = nullptr;
    lx::Sprite* redRing = nullptr;
    lx::Sprite* background = nullptr;
    lx::Vec2 threeSlots[3];
    lx::Vec2 twoSlots[3];
    lx::Vec2 oneSlot[3];
    lx::Sprite* leftFlag = nullptr;
    lx::Sprite* rightFlag = nullptr;
    lx::Label* subtitle = nullptr;
    lx::Label* title = nullptr;
    lx::Sprite* banner = nullptr;
    float greyness = 0;

  protected:
    ~GameScenery() override;

  private:
    void dropGreyState();
    void flagArrives(lx::Sprite* flag, lx::Vec2 by);
    void fitSubtitle(float room);

    lx::ProgramState* greyState = nullptr;
    bool towardGrey = false;
};
