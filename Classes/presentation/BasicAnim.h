// Frame animations played at a point: lightning, heal sparkles, ice on a frozen monster, stun stars.
// Each subclass only says which numbered frames it shows ("spells/<folder>/<prefix><NN>.png", from 1).
// Make one with lx::createObject<IceGrow>(position, scale, callback, type) and add it to a parent; the
// layer itself stays at the parent's origin and fading it fades the sprite.
#pragma once

#include "engine/core/Node.h"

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
    bool init(lx::Vec2 position, float scale, lx::Action* callback, AnimType type);

    // Frame i (from 1) of this animation.
    std::string frameName(int i) const;
    lx::Sprite* getSprite() const { return sprite; }

    std::string folder;
    std::string prefix;
    int32_t frameCount = 0;

  protected:
    BasicAnim(std::string folder, std::string prefix, int32_t frameCount);
    lx::Sprite* sprite = nullptr;
};

class IceGrow : public BasicAnim {
  public:
    IceGrow() : BasicAnim("icecrystal/grow", "grow00", 5) {}
};

class IceShatter : public BasicAnim {
  public:
    IceShatter() : BasicAnim("icecrystal/shatter", "shatter00", 6) {}
};

class AnimStarsTop : public BasicAnim {
  public:
    AnimStarsTop() : BasicAnim("stars/top", "starsfront00", 4) {}
};

class AnimStarsBottom : public BasicAnim {
  public:
    AnimStarsBottom() : BasicAnim("stars/bottom", "starsback00", 4) {}
};

class AnimBlueGlow : public BasicAnim {
  public:
    AnimBlueGlow() : BasicAnim("fountain", "fountain", 26) {}
};

class AnimHeal : public BasicAnim {
  public:
    AnimHeal() : BasicAnim("castheal", "castheal", 11) {}
    // Plays once and removes its sprite.
    static AnimHeal* create(lx::Vec2 position, float scale, lx::Action* callback);
};

class AnimFire : public BasicAnim {
  public:
    AnimFire() : BasicAnim("castfire", "castfire", 11) {}
};

class AnimLightning1 : public BasicAnim {
  public:
    AnimLightning1() : BasicAnim("lightning/1", "LightningStrike100", 11) {}
};

class AnimLightning2 : public BasicAnim {
  public:
    AnimLightning2() : BasicAnim("lightning/2", "LightningStrike200", 11) {}
};

class AnimLightning3 : public BasicAnim {
  public:
    AnimLightning3() : BasicAnim("lightning/3", "LightningStrike300", 11) {}
};

class AnimDeath : public BasicAnim {
  public:
    AnimDeath() : BasicAnim("death", "pc_death00", 9) {}
    // Plays once and removes its sprite.
    static AnimDeath* create(lx::Vec2 position, float scale, lx::Action* callback);
};
