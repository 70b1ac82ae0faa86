/*
 * Holds the player's settings in one struct in memory: getters read it, and setters update it and
 * write the value to UserSettings. Volume and speed are also passed on to Audio and Director, at
 * load and after each accepted change. Until load has run, getters return the struct's defaults
 * unless a setter was called.
 */
#include "data/PlayerOptions.h"

#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/storage/UserSettings.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

const char* const kVolumeKey = "option-volume";
const char* const kSpeedKey = "option-speed";
const char* const kTapChainKey = "option-tap-chain";
const char* const kLongPressKey = "option-long-press";
const char* const kReducedMotionKey = "option-reduced-motion";

struct Values {
    int volume = PlayerOptions::kDefaultVolume;
    int speed = 1;
    bool tapChain = false;
    bool longPress = false;
    bool reducedMotion = false;
};
Values values;

// Used by both load and setSpeed, so stored and newly chosen speeds are held to the same list.
bool isSpeed(int v) {
    return std::find(std::begin(PlayerOptions::kSpeeds), std::end(PlayerOptions::kSpeeds), v) !=
           std::end(PlayerOptions::kSpeeds);
}
bool isSwitch(int v) {
    return v == 0 || v == 1;
}

void applyVolume() {
    // Dividing by a float keeps the fraction: 50 becomes 0.5, where whole-number division would
    // give 0.
    lx::Audio::get()->setMasterGain(values.volume / 100.0f);
}
void applySpeed() {
    lx::Director::get()->setDisplaySpeed(values.speed);
}

// The field is a reference into values, so memory and storage change in one call.
void storeSwitch(const char* key, bool& field, bool on) {
    field = on;
    lx::UserSettings::get()->setInteger(key, on ? 1 : 0);
}

} // namespace

// Before C++17 the array needs this definition outside the class, because std::begin and std::end
// refer to it.
constexpr int PlayerOptions::kSpeeds[];

void PlayerOptions::load() {
    lx::UserSettings* settings = lx::UserSettings::get();
    // The accepted range, both ends included, is the one setVolume clamps to.
    values.volume =
        settings->getCheckedInteger(kVolumeKey, kDefaultVolume, [](int v) { return v >= 0 && v <= 100; });
    values.speed = settings->getCheckedInteger(kSpeedKey, 1, isSpeed);
    values.tapChain = settings->getCheckedInteger(kTapChainKey, 0, isSwitch) == 1;
    values.longPress = settings->getCheckedInteger(kLongPressKey, 0, isSwitch) == 1;
    values.reducedMotion = settings->getCheckedInteger(kReducedMotionKey, 0, isSwitch) == 1;
    applyVolume();
    applySpeed();
}

int PlayerOptions::volume() {
    return values.volume;
}

void PlayerOptions::setVolume(int percent) {
    // Out-of-range volumes are pulled in rather than refused: 130 is kept and stored as 100.
    values.volume = std::clamp(percent, 0, 100);
    lx::UserSettings::get()->setInteger(kVolumeKey, values.volume);
    applyVolume();
}

int PlayerOptions::speed() {
    return values.speed;
}

void PlayerOptions::setSpeed(int speed) {
    // An unlisted speed changes nothing, neither the value in memory nor the stored one.
    if (!isSpeed(speed)) {
        std::printf("No display speed %d\n", speed);
        return;
    }
    values.speed = speed;
    lx::UserSettings::get()->setInteger(kSpeedKey, speed);
    applySpeed();
}

bool PlayerOptions::tapChain() {
    return values.tapChain;
}
void PlayerOptions::setTapChain(bool on) {
    storeSwitch(kTapChainKey, values.tapChain, on);
}
bool PlayerOptions::longPress() {
    return values.longPress;
}
void PlayerOptions::setLongPress(bool on) {
    storeSwitch(kLongPressKey, values.longPress, on);
}
bool PlayerOptions::reducedMotion() {
    return values.reducedMotion;
}
void PlayerOptions::setReducedMotion(bool on) {
    storeSwitch(kReducedMotionKey, values.reducedMotion, on);
}
