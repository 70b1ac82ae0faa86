/*
 * Plays the game's effects through one shared object in front of lx::Audio, naming each sound by a
 * path constant. The list that loader_game walks is filled by init, so init has to run first; with
 * an empty list loader_game does nothing. One-shot sounds go through playEffect, while the two
 * loops keep their playback ids so that the matching stop call can end them. The mute flag is
 * tested before every play call, so nothing new starts while it is set.
 */
#include "presentation/SoundManager.h"

#include "engine/audio/Audio.h"

#include <cstdlib>

// The header's extern declarations give these const pointers external linkage; without that
// include each would be local to this file and other files would fail to link.
const char* const kSoundEffect_SelectGem = "sound/gem_select.ogg";
const char* const kSoundEffect_DeselectGem = "sound/gem_deselect.ogg";
const char* const kSoundEffect_Hum = "sound/hum.ogg";
const char* const kSoundEffect_Cast = "sound/cast.ogg";
const char* const kSoundEffect_Fizzle = "sound/fizzle.ogg";
const char* const kSoundEffect_LevelWin = "sound/level_completed.ogg";
const char* const kSoundEffect_LevelLose = "sound/game_over_lose.ogg";
const char* const kSoundEffect_PTravel = "sound/projectile_travel.ogg";
const char* const kSoundEffect_PHAir = "sound/projectile_hit_air.ogg";
const char* const kSoundEffect_PHEarth = "sound/projectile_hit_earth.ogg";
const char* const kSoundEffect_PHFire = "sound/projectile_hit_fire.ogg";
const char* const kSoundEffect_PHIce = "sound/projectile_hit_ice.ogg";
const char* const kSoundEffect_PHWater = "sound/projectile_hit_water.ogg";
const char* const kSoundEffect_Thwack = "sound/weapon_hit.ogg";
const char* const kSoundEffect_Bite = "sound/animal_bite.ogg";
const char* const kSoundEffect_HD1 = "sound/humanoid_death_01.ogg";
const char* const kSoundEffect_HD2 = "sound/humanoid_death_02.ogg";
const char* const kSoundEffect_HD3 = "sound/humanoid_death_03.ogg";
const char* const kSoundEffect_HD4 = "sound/humanoid_death_04.ogg";
const char* const kSoundEffect_AD1 = "sound/animal_death_01.ogg";
const char* const kSoundEffect_AD2 = "sound/animal_death_02.ogg";
const char* const kSoundEffect_SHeal = "sound/spell_heal.ogg";
const char* const kSoundEffect_SRainbow = "sound/spell_rainbow.ogg";
const char* const kSoundEffect_SRumble = "sound/spell_rumble.ogg";
const char* const kSoundEffect_SZap = "sound/spell_zap.ogg";
const char* const kSoundEffect_SPhase = "sound/spell_phase.ogg";
const char* const kSoundEffect_SUnphase = "sound/spell_unphase.ogg";
const char* const kSoundEffect_SWhistle = "sound/dart_whistle_hit.ogg";
const char* const kSoundEffect_UISelect = "sound/ui_select.ogg";
const char* const kSoundEffect_UISelectMinor = "sound/ui_select_minor.ogg";
const char* const kSoundEffect_UIBack = "sound/ui_back.ogg";
const char* const kSoundEffect_None = nullptr;

SoundManager* SoundManager::get() {
    // Created on the first call and never deleted, so the pointer stays valid until the process
    // ends.
    static SoundManager* instance = new SoundManager();
    return instance;
}

void SoundManager::init() {
    // The buttons' sounds decode when first played (well within a frame each), so that start-up
    // waits neither for them nor for the device.
    gameSounds = {kSoundEffect_SelectGem, kSoundEffect_DeselectGem, kSoundEffect_Hum, kSoundEffect_Fizzle,
                  kSoundEffect_Cast};
}

void SoundManager::loader_game(bool load) {
    lx::Audio* audio = lx::Audio::get();
    for (const char* file : gameSounds) {
        if (load) {
            audio->preload(file);
        } else {
            audio->unload(file);
        }
    }
}

uint32_t SoundManager::playEffect(const char* file) {
    if (mute || !file) return lx::Audio::kInvalidId;
    return lx::Audio::get()->play(file, false, 1.0f, 0.0f, 1.0f);
}

void SoundManager::setMute(bool on) {
    // stopAll ends the loops too, and unmuting does not bring them back: they sound again only at
    // the next start call.
    if (on) lx::Audio::get()->stopAll();
    mute = on;
}

void SoundManager::humanoidDeath() {
    if (mute) return;
    static const char* const cries[] = {kSoundEffect_HD1, kSoundEffect_HD2, kSoundEffect_HD3,
                                        kSoundEffect_HD4};
    // lrand48 is never negative, so the remainder is a valid index from 0 to 3; the 4 has to match
    // the number of cries.
    playEffect(cries[lrand48() % 4]);
}

void SoundManager::animalDeath() {
    if (mute) return;
    playEffect(lrand48() % 2 == 0 ? kSoundEffect_AD1 : kSoundEffect_AD2);
}

void SoundManager::startHum() {
    if (mute) return;
    // humId holds a single id, so the earlier loop is stopped before its id is overwritten;
    // otherwise stopHum could no longer reach it.
    if (humId != 0) lx::Audio::get()->stop(humId);
    humId = lx::Audio::get()->play(kSoundEffect_Hum, true, 1.0f, 0.0f, 1.0f);
}

void SoundManager::stopHum() {
    if (humId != 0) lx::Audio::get()->stop(humId);
}

void SoundManager::startPTravel() {
    if (mute) return;
    // As with the hum, the earlier loop ends before its id is replaced, so that travel loops do
    // not pile up.
    if (travelId != 0) lx::Audio::get()->stop(travelId);
    travelId = lx::Audio::get()->play(kSoundEffect_PTravel, true, 1.0f, 0.0f, 1.0f);
}

void SoundManager::stopPTravel() {
    if (travelId != 0) lx::Audio::get()->stop(travelId);
}
