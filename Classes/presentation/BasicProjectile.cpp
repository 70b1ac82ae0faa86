/*
 * Flies a sprite from one point to another in three phases: launch frames, a looping flight and a
 * hit animation. init starts the launch, whose end starts the flight; on arrival the caller's
 * callback runs, then impact plays the sound and the hit frames and removes the projectile. The
 * callback is retained from init until impact, because the action that uses it may be built after
 * init has returned. makeFromType is the factory that picks the subclass and settles scale and
 * duration.
 */
#include "presentation/BasicProjectile.h"

#include "engine/actions/Action.h"
#include "engine/nodes/Sprite.h"
#include "presentation/SoundManager.h"
#include "shell/FrameNames.h"
#include "shell/Sprites.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace {

// The member pointer chooses which phase's names are built. Numbers start at 1, and frames that
// fail to load are skipped, so the result may be shorter than count or empty.
std::vector<lx::SpriteFrame*> loadFrames(const BasicProjectile& p, int count,
                                         std::string (BasicProjectile::*name)(int) const) {
    std::vector<lx::SpriteFrame*> frames;
    for (int i = 1; i <= count; ++i)
        if (lx::SpriteFrame* frame = LoadSpriteFrame((p.*name)(i))) frames.push_back(frame);
    return frames;
}

} // namespace

// The type is used directly as an index into kProjectileFrames, so it must be one of that table's
// entries.
BasicProjectile::BasicProjectile(int32_t type, float offsetX_, float offsetY_, const char* hitSound_)
    : offsetX(offsetX_), offsetY(offsetY_), folder(kProjectileFrames[type].folder), hitSound(hitSound_),
      shootFrames(kProjectileFrames[type].shootFrames), travelFrames(kProjectileFrames[type].travelFrames),
      hitFrames(kProjectileFrames[type].hitFrames), projectileType(type) {}

BasicProjectile::~BasicProjectile() {
    // Still set only when the projectile goes away before its impact, which otherwise releases it.
    if (heldCallback) heldCallback->release();
}

std::string BasicProjectile::shootFrameName(int i) const {
    return ProjectileFrameName(folder.c_str(), ProjectilePhase::Shoot, i);
}
std::string BasicProjectile::travelFrameName(int i) const {
    return ProjectileFrameName(folder.c_str(), ProjectilePhase::Travel, i);
}
std::string BasicProjectile::hitFrameName(int i) const {
    return ProjectileFrameName(folder.c_str(), ProjectilePhase::Hit, i);
}

bool BasicProjectile::init(lx::Vec2 from, lx::Vec2 to, float scale, lx::Action* callback, double duration) {
    if (!Layer::init()) return false;
    // Flying leftward mirrors the sprite and both launch offsets.
    float d = from.x > to.x ? -1.f : 1.f;

    sprite = lx::Sprite::create();
    // With scale 1, offsetX 20 and a start at x 100, a flight to the right begins at 120 and one
    // to the left at 80.
    sprite->setPosition(from.x + scale * offsetX * d, from.y + scale * offsetY * d);
    sprite->setScale(scale * d, scale);

    std::vector<lx::SpriteFrame*> shoot = loadFrames(*this, shootFrames, &BasicProjectile::shootFrameName);
    std::vector<lx::SpriteFrame*> travel = loadFrames(*this, travelFrames, &BasicProjectile::travelFrameName);

    heldCallback = callback;
    // The flight's sequence may be created only after the launch frames, so the callback needs a
    // reference of its own until then.
    if (heldCallback) heldCallback->retain();
    // A negative duration asks for constant speed, with the time taken from the distance between
    // the two given points.
    if (duration < 0) duration = from.distance(to) / kSpeed;

    // The flight loop and the move start together, when the launch frames have played.
    auto fly = [this, travel, to, duration]() {
        if (!travel.empty())
            sprite->runAction(lx::act::repeatForever(lx::act::animateFrames(travel, kTravelSecondsPerFrame)));
        lx::Action* move = lx::act::moveTo(duration, to);
        // The anvil starts slowly and speeds up, while the other kinds move evenly.
        if (projectileType == kProjectileType_Anvil) move = lx::act::easeIn(move, 2);
        std::vector<lx::Action*> steps = {move};
        // Must stand before the impact step, which drops the callback. The caller's effect thus
        // happens on arrival, before the hit frames.
        if (heldCallback) steps.push_back(heldCallback);
        steps.push_back(lx::act::call([this] { impact(); }));
        sprite->runAction(lx::act::sequence(steps));
    };
    // Without launch frames the flight starts at once, inside init.
    if (shoot.empty())
        fly();
    else
        sprite->runAction(
            lx::act::sequence({lx::act::animateFrames(shoot, kShootSecondsPerFrame), lx::act::call(fly)}));
    addChild(sprite);
    return true;
}

void BasicProjectile::impact() {
    if (heldCallback) {
        heldCallback->release();
        heldCallback = nullptr;
    }
    // The flight frames repeat forever and would otherwise go on changing the sprite's picture
    // during the hit animation.
    sprite->stopAllActions();
    SoundManager::get()->playEffect(hitSound);
    std::vector<lx::SpriteFrame*> hit = loadFrames(*this, hitFrames, &BasicProjectile::hitFrameName);
    sprite->runAction(
        lx::act::sequence({lx::act::animateFrames(hit, kHitSecondsPerFrame), lx::act::call([this] {
                               // Kept alive to the end of the frame: this call runs inside
                               // one of the projectile's own actions.
                               retain();
                               removeFromParent();
                               autorelease();
                           })}));
}

void BasicProjectile::setRotation(float degrees) {
    // Turns the sprite and not the layer, so the flight path stays the same. Before init there is
    // no sprite and the call does nothing.
    if (sprite) sprite->setRotation(degrees);
}

// Returns an autoreleased projectile, so the caller has to add it to a parent or retain it. Null
// means that init failed.
BasicProjectile* BasicProjectile::makeFromType(int type, lx::Vec2 from, lx::Vec2 to, float scale,
                                               lx::Action* callback) {
    BasicProjectile* p = nullptr;
    switch (type) {
    case kProjectileType_Fire:
        p = new BasicFire();
        break;
    case kProjectileType_Wind:
        p = new BasicWind();
        break;
    case kProjectileType_Earth:
        p = new BasicEarth();
        break;
    case kProjectileType_Water:
        p = new BasicWater();
        break;
    case kProjectileType_Meteor:
        p = new BasicMeteor();
        break;
    case kProjectileType_Purple:
        p = new BasicPurple();
        break;
    case kProjectileType_Dart:
        p = new BasicDart();
        break;
    case kProjectileType_Anvil:
        p = new BasicAnvil();
        break;
    case kProjectileType_Ice:
        p = new BasicIce();
        break;
    default:
        // An unknown type is reported and shown as fire, so the caller still gets a projectile
        // that runs its callback.
        printf("Unrecognised projectile type!\n");
        p = new BasicFire();
        break;
    }
    // These kinds are drawn at their own size whatever the caller's scale.
    int kind = p->projectileType;
    if (kind == kProjectileType_Meteor || kind == kProjectileType_Dart || kind == kProjectileType_Anvil ||
        kind == kProjectileType_Ice)
        scale = 1;
    // A dart takes 0.3 seconds whatever the distance; -1 lets init work the time out from the
    // speed.
    double duration = kind == kProjectileType_Dart ? 0.3 : -1;
    if (!p->init(from, to, scale, callback, duration)) {
        // Nothing else holds the new object yet, so this release frees it.
        p->release();
        return nullptr;
    }
    p->autorelease();
    return p;
}

// The two numbers are the launch offsets before scaling: fire starts 7 above the given point when
// it flies to the right, and wind starts 20 ahead of it.
BasicFire::BasicFire() : BasicProjectile(kProjectileType_Fire, 0, 7, kSoundEffect_PHFire) {}
BasicWind::BasicWind() : BasicProjectile(kProjectileType_Wind, 20, 0, kSoundEffect_PHAir) {}
BasicEarth::BasicEarth() : BasicProjectile(kProjectileType_Earth, 0, 0, kSoundEffect_PHEarth) {}
BasicWater::BasicWater() : BasicProjectile(kProjectileType_Water, 20, 0, kSoundEffect_PHWater) {}
BasicMeteor::BasicMeteor() : BasicProjectile(kProjectileType_Meteor, 20, 0, kSoundEffect_PHFire) {}
BasicPurple::BasicPurple() : BasicProjectile(kProjectileType_Purple, 10, 0, kSoundEffect_PHWater) {}
// The dart passes kSoundEffect_None as its hit sound, though impact still makes the call to play
// it.
BasicDart::BasicDart() : BasicProjectile(kProjectileType_Dart, 0, 5, kSoundEffect_None) {}
BasicAnvil::BasicAnvil() : BasicProjectile(kProjectileType_Anvil, 0, 0, kSoundEffect_PHEarth) {}
BasicIce::BasicIce() : BasicProjectile(kProjectileType_Ice, 0, 5, kSoundEffect_PHIce) {}

BasicFire* BasicFire::create(lx::Vec2 from, lx::Vec2 to, float scale, lx::Action* callback) {
    // The cast holds because this type always makes a BasicFire; a null result stays null.
    return static_cast<BasicFire*>(makeFromType(kProjectileType_Fire, from, to, scale, callback));
}
