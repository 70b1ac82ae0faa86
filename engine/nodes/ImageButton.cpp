/*
 * Turns touches on a node into clicks and swaps its picture to match. The listener's callbacks and
 * setEnabled change two flags, enabled_ and pressed_, and refreshImage derives the picture from
 * them. The button holds its own references to the frames and the listener until it is destroyed.
 */
#include "engine/nodes/ImageButton.h"

#include "engine/input/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"

#include <cstdio>

namespace lx {

ImageButton* ImageButton::create(SpriteFrame* normal, SpriteFrame* pressed, SpriteFrame* disabled) {
    return createObject<ImageButton>(normal, pressed, disabled);
}

ImageButton* ImageButton::createWithFrameNames(const std::string& normal, const std::string& pressed,
                                               const std::string& disabled) {
    SpriteFrameCache* cache = SpriteFrameCache::get();
    SpriteFrame* frames[3] = {cache->find(normal), pressed.empty() ? nullptr : cache->find(pressed),
                              disabled.empty() ? nullptr : cache->find(disabled)};
    const std::string* names[3] = {&normal, &pressed, &disabled};
    for (int i = 0; i < 3; ++i) {
        if (!frames[i] && !names[i]->empty())
            std::fprintf(stderr, "ImageButton: no sprite frame named %s\n", names[i]->c_str());
    }
    // Only the normal frame is required; a missing pressed or disabled frame is reported, and the
    // button then shows the normal one in that state.
    if (!frames[0]) return nullptr;
    return create(frames[0], frames[1], frames[2]);
}

bool ImageButton::init(SpriteFrame* normal, SpriteFrame* pressed, SpriteFrame* disabled) {
    if (!Node::init() || !normal) return false;
    SpriteFrame* given[3] = {normal, pressed, disabled};
    for (int i = 0; i < 3; ++i) {
        frames_[i] = given[i];
        // Each reference taken here is given back in the destructor, which skips null entries.
        if (frames_[i]) frames_[i]->retain();
    }
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(normal->getOriginalSize());
    image_ = Sprite::createWithFrame(normal);
    image_->setAnchorPoint({0, 0});
    addChild(image_);

    listener_ = TouchListener::create();
    listener_->retain();
    listener_->setSwallowTouches(true);
    // Testing in node space makes the hit box follow the button's position, scale and rotation.
    // The size is read at each touch, so a later resize counts too.
    auto inside = [this](Touch* touch) {
        Vec2 p = convertToNodeSpace(touch->getLocation());
        Size size = getContentSize();
        return Rect(0, 0, size.width, size.height).containsPoint(p);
    };
    listener_->onBegan = [this, inside](Touch* touch) {
        if (!enabled_ || !inside(touch)) return false;
        pressed_ = true;
        refreshImage();
        return true;
    };
    // The picture is refreshed only when the touch crosses the edge; sliding back in presses the
    // button again.
    listener_->onMoved = [this, inside](Touch* touch) {
        bool now = inside(touch);
        if (now != pressed_) {
            pressed_ = now;
            refreshImage();
        }
    };
    listener_->onEnded = [this, inside](Touch* touch) {
        // The hit is worked out before pressed_ is cleared, since it depends on that flag.
        bool hit = pressed_ && inside(touch);
        pressed_ = false;
        refreshImage();
        // Last thing done: the callback may remove (and so destroy) this button.
        if (hit && enabled_ && onClick) {
            // The call runs on a local copy, so the callable outlives the button or a new value
            // given to onClick during the call.
            auto click = onClick;
            click(this);
        }
    };
    listener_->onCancelled = [this](Touch*) {
        pressed_ = false;
        refreshImage();
    };
    addTouchListener(listener_);
    return true;
}

// Disabled wins over pressed, and a state without its own frame falls back to the normal one.
void ImageButton::refreshImage() {
    SpriteFrame* frame = frames_[0];
    if (!enabled_ && frames_[2])
        frame = frames_[2];
    else if (enabled_ && pressed_ && frames_[1])
        frame = frames_[1];
    image_->setSpriteFrame(frame);
}

void ImageButton::setTitle(const std::string& text, const std::string& fontFile, float sizePoints,
                           Color4B color) {
    if (title_) {
        // The old label leaves the tree first, so repeated calls do not stack titles. If the new
        // one cannot be made, the button is left with no title.
        title_->removeFromParent();
        title_ = nullptr;
    }
    title_ = Label::create(text, fontFile, sizePoints);
    if (!title_) return;
    title_->setTextColor(color);
    Size size = getContentSize();
    title_->setPosition(size.width / 2, size.height / 2);
    addChild(title_, 1);
}

void ImageButton::setEnabled(bool on) {
    enabled_ = on;
    // Clearing the press here keeps an interrupted touch from clicking unless it moves inside
    // again after re-enabling.
    if (!on) pressed_ = false;
    refreshImage();
}

ImageButton::~ImageButton() {
    for (SpriteFrame* frame : frames_) {
        if (frame) frame->release();
    }
    if (listener_) listener_->release();
}

} // namespace lx
