// Frame animations played at a point: lightning, heal sparkles, ice on a frozen monster, stun stars.
// Each subclass only says which numbered frames it shows ("spells/<folder>/<prefix><NN>.png", from 1).
// Make one with lx::createObject<IceGrow>(position, scale, callback, type) and add it to a parent; the
// layer itself stays at the parent's origin and fading it fades the sprite.
#pragma once

#include "engine/core/Node.h"
#include "shell/FrameNames.h"

#include <cstdint>
#include <string>

namespace lx {
class Action;
class Sprite;
} // namespace lx

enum AnimType : int32_t {
    kAnimType_Loop = 0,           // repeats until the owner removes it
    kAnimType_Once = 1,           // plays once, runs the callback, keeps the last frame
    kAnimType_OnceThenRemove = 2, // plays once, runs the callback if any, removes its sprite
};

class BasicAnim : public lx::Layer {
  public:
    static constexpr double kSecondsPerFrame = 0.1;

    // callback: an action run when the frames end (may be null; ignored for kAnimType_Loop).
    using lx::Layer::init;
    bool init(lx::Vec2 position, float scale, lx::Action* callback, AnimType type);

    // Frame i (from 1) of this animation.
    std::string frameName(int i) const;
    lx::Sprite* getSprite() const { return sprite; }

    std::string folder;
    std::string prefix;
    int32_t frameCount = 0;

  protected:
    explicit BasicAnim(const AnimFrames& frames);
    lx::Sprite* sprite = nullptr;
};

class IceGrow : public BasicAnim {
  public:
    IceGrow() : BasicAnim(kAnimFrames_IceGrow) {}
};

class IceShatter : public BasicAnim {
  public:
    IceShatter() : BasicAnim(kAnimFrames_IceShatter) {}
};

class AnimStarsTop : public BasicAnim {
  public:
    AnimStarsTop() : BasicAnim(kAnimFrames_StarsTop) {}
};

class AnimStarsBottom : public BasicAnim {
  public:
    AnimStarsBottom() : BasicAnim(kAnimFrames_StarsBottom) {}
};

class AnimBlueGlow : public BasicAnim {
  public:
    AnimBlueGlow() : BasicAnim(kAnimFrames_BlueGlow) {}
};

class AnimHeal : public BasicAnim {
  public:
    AnimHeal() : BasicAnim(kAnimFrames_Heal) {}
    // Plays once and removes its sprite.
    static AnimHeal* create(lx::Vec2 position, float scale, lx::Action* callback);
};

class AnimFire : public BasicAnim {
  public:
    AnimFire() : BasicAnim(kAnimFrames_Fire) {}
};

class AnimLightning1 : public BasicAnim {
  public:
    AnimLightning1() : BasicAnim(kAnimFrames_Lightning1) {}
};

class AnimLightning2 : public BasicAnim {
  public:
    AnimLightning2() : BasicAnim(kAnimFrames_Lightning2) {}
};

class AnimLightning3 : public BasicAnim {
  public:
    AnimLightning3() : BasicAnim(kAnimFrames_Lightning3) {}
};

class AnimDeath : public BasicAnim {
  public:
    AnimDeath() : BasicAnim(kAnimFrames_Death) {}
    // Plays once and removes its sprite.
    static AnimDeath* create(lx::Vec2 position, float scale, lx::Action* callback);
};
