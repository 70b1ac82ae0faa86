// Missiles flown from one point to another in three phases: launch frames, looping flight frames
// during a straight move, impact frames. The arrival callback runs when the missile reaches its target,
// the impact sound plays as the impact frames start, and the projectile removes itself afterwards.
// Build one by kind with makeFromType, or construct a class and init it with your own scale and flight
// time: lx::createObject<BasicMeteor>(from, to, scale, callback, duration).
#pragma once

#include "engine/core/Node.h"

#include <cstdint>
#include <string>

namespace lx {
class Action;
class Sprite;
} // namespace lx

enum ProjectileType : int32_t {
    kProjectileType_Fire = 0,
    kProjectileType_Wind = 1,
    kProjectileType_Earth = 2,
    kProjectileType_Water = 3,
    kProjectileType_Meteor = 4,
    kProjectileType_Purple = 5,
    kProjectileType_Dart = 6,
    kProjectileType_Anvil = 7,
    kProjectileType_Ice = 8,
};

class BasicProjectile : public lx::Layer {
  public:
    // Points per second when the flight time follows from the distance.
    static constexpr float kSpeed = 300;
    static constexpr double kShootSecondsPerFrame = 0.02;
    static constexpr double kTravelSecondsPerFrame = 0.1;
    static constexpr double kHitSecondsPerFrame = 0.02;

    // from, to: points in the parent's space. callback: required, run on arrival. A negative duration
    // means distance(from, to) / kSpeed.
    using lx::Layer::init;
    bool init(lx::Vec2 from, lx::Vec2 to, float scale, lx::Action* callback, double duration);
    // Builds the kind's class; an unknown kind is reported and flies as a fireball.
    static BasicProjectile* makeFromType(int type, lx::Vec2 from, lx::Vec2 to, float scale,
                                         lx::Action* callback);

    // Turns only the sprite (degrees, clockwise), so the launch offset and the flight path stay put.
    void setRotation(float degrees) override;

    std::string shootFrameName(int i) const;
    std::string travelFrameName(int i) const;
    std::string hitFrameName(int i) const;

    float offsetX = 0;
    float offsetY = 0;
    std::string folder;
    const char* hitSound = nullptr;
    int32_t shootFrames = 0;
    int32_t travelFrames = 0;
    int32_t hitFrames = 0;
    int32_t projectileType = 0;
    lx::Sprite* sprite = nullptr;

  protected:
    // Folder and frame counts come from the kind's entry in the frame list.
    BasicProjectile(int32_t type, float offsetX, float offsetY, const char* hitSound);
    ~BasicProjectile() override;

  private:
    void impact();
    lx::Action* heldCallback = nullptr;
};

class BasicFire : public BasicProjectile {
  public:
    BasicFire();
    static BasicFire* create(lx::Vec2 from, lx::Vec2 to, float scale, lx::Action* callback);
};

class BasicWind : public BasicProjectile {
  public:
    BasicWind();
};

class BasicEarth : public BasicProjectile {
  public:
    BasicEarth();
};

class BasicWater : public BasicProjectile {
  public:
    BasicWater();
};

class BasicMeteor : public BasicProjectile {
  public:
    BasicMeteor();
};

class BasicPurple : public BasicProjectile {
  public:
    BasicPurple();
};

class BasicDart : public BasicProjectile {
  public:
    BasicDart();
};

class BasicAnvil : public BasicProjectile {
  public:
    BasicAnvil();
};

class BasicIce : public BasicProjectile {
  public:
    BasicIce();
};
