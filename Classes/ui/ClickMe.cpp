/*
 * Runs a single ring sprite through an endless cycle of growing and fading.
 */
#include "ui/ClickMe.h"

#include "shell/FrameNames.h"
#include "shell/Sprites.h"

#include "engine/actions/Action.h"
#include "engine/nodes/Sprite.h"

bool ClickMe::init(bool big) {
    if (!lx::Layer::init()) return false;
    setContentSize(lx::Size(0, 0));
    lx::Sprite* ring = LoadSprite(kFrame_Circle);
    if (!ring) return false;
    ring->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
    addChild(ring);
    // The two zero-length steps make the ring opaque and tiny again; without them each later round
    // would start invisible and fully grown.
    ring->runAction(lx::act::repeatForever(lx::act::sequence({
        lx::act::fadeTo(0, 255),
        lx::act::scaleTo(0, 0.1f),
        lx::act::spawn({lx::act::fadeTo(1.0, 0), lx::act::scaleTo(1.0, big ? 1.5f : 1.0f)}),
        lx::act::delay(0.1),
    })));
    return true;
}
