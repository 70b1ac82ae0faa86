/*
 * Plays a numbered run of frames on a sprite inside a layer. The subclass picks the frames through
 * the constructor, and init loads them, builds the action for the chosen type and starts it on the
 * sprite.
 */
#include "presentation/BasicAnim.h"

#include "engine/actions/Action.h"
#include "engine/nodes/Sprite.h"
#include "shell/Sprites.h"

#include <vector>

BasicAnim::BasicAnim(const AnimFrames& frames)
    : folder(frames.folder), prefix(frames.prefix), frameCount(frames.frameCount) {}

std::string BasicAnim::frameName(int i) const {
    // The struct just borrows the character pointers of this object's own strings for the length
    // of the call.
    return AnimFrameName(AnimFrames{folder.c_str(), prefix.c_str(), frameCount}, i);
}

bool BasicAnim::init(lx::Vec2 position, float scale, lx::Action* callback, AnimType type) {
    if (!Layer::init()) return false;
    setCascadeOpacityEnabled(true);

    sprite = lx::Sprite::create();
    sprite->setPosition(position);
    sprite->setScale(scale);

    std::vector<lx::SpriteFrame*> frames;
    // Frames that fail to load are left out, which shortens the animation by 0.1 seconds each.
    for (int i = 1; i <= frameCount; ++i)
        if (lx::SpriteFrame* frame = LoadSpriteFrame(frameName(i))) frames.push_back(frame);
    lx::Action* once = lx::act::animateFrames(frames, kSecondsPerFrame);

    std::vector<lx::Action*> steps = {once};
    switch (type) {
    case kAnimType_Loop:
        sprite->runAction(lx::act::repeatForever(once));
        break;
    case kAnimType_Once:
        if (callback) steps.push_back(callback);
        sprite->runAction(lx::act::sequence(steps));
        break;
    case kAnimType_OnceThenRemove:
        if (callback) steps.push_back(callback);
        // Goes last so that the callback has its turn before the sprite is removed. The layer
        // itself stays with its parent.
        steps.push_back(lx::act::removeSelf());
        sprite->runAction(lx::act::sequence(steps));
        break;
    }
    addChild(sprite);
    return true;
}

AnimHeal* AnimHeal::create(lx::Vec2 position, float scale, lx::Action* callback) {
    return lx::createObject<AnimHeal>(position, scale, callback, kAnimType_OnceThenRemove);
}

AnimDeath* AnimDeath::create(lx::Vec2 position, float scale, lx::Action* callback) {
    return lx::createObject<AnimDeath>(position, scale, callback, kAnimType_OnceThenRemove);
}
