#include "ui/SpellSockets.h"

#include "shell/FrameNames.h"
#include "shell/Sprites.h"

#include "engine/nodes/Sprite.h"

namespace {
// A lit socket glows softly; the target glows fully and swells a little, as a candle flares.
constexpr uint8_t kReadyOpacity = 110;
constexpr float kTargetSwell = 1.15f;
} // namespace

bool SpellSockets::init(float scale) {
    if (!lx::Layer::init()) return false;
    baseScale = scale;
    for (int i = 0; i < kSlots; ++i) {
        // Missing art leaves the sockets blank; the slots still work.
        sockets[i] = LoadSprite(kFrame_Socket);
        glows[i] = LoadSprite(kFrame_SocketGlow);
        if (!sockets[i]) sockets[i] = lx::Sprite::create();
        if (!glows[i]) glows[i] = lx::Sprite::create();
        sockets[i]->setScale(scale);
        addChild(sockets[i], 1);
        glows[i]->setScale(scale);
        glows[i]->setOpacity(0);
        addChild(glows[i], 0);
        lights[i] = Light::Off;
    }
    return true;
}

void SpellSockets::place(const std::array<lx::Vec2, kSlots>& slotsOnScreen, lx::Vec2 origin) {
    slots = slotsOnScreen;
    for (int i = 0; i < kSlots; ++i) {
        sockets[i]->setPosition(slots[i] - origin);
        glows[i]->setPosition(slots[i] - origin);
    }
}

void SpellSockets::track(const lx::Vec2* finger, lx::Size dropSize) {
    bool found = false;
    for (int i = 0; i < kSlots; ++i) {
        lx::Rect box(slots[i].x - dropSize.width / 2, slots[i].y - dropSize.height / 2, dropSize.width,
                     dropSize.height);
        // The drop takes the first slot that holds the finger, so only that one is the target.
        bool target = finger && !found && box.containsPoint(*finger);
        found = found || target;
        lights[i] = !finger ? Light::Off : target ? Light::Target : Light::Ready;
        glows[i]->setOpacity(lights[i] == Light::Off ? 0 : lights[i] == Light::Ready ? kReadyOpacity : 255);
        glows[i]->setScale(baseScale * (target ? kTargetSwell : 1));
    }
}

void SpellSockets::showFrame(int slot, bool shown) {
    if (slot >= 0 && slot < kSlots) sockets[slot]->setVisible(shown);
}
