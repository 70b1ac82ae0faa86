// The game's one way to play sound effects: file-name constants, interface sounds kept loaded,
// battle sounds loaded only while the battle screen is current, the two loops, death cries, mute.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

extern const char* const kSoundEffect_SelectGem;
extern const char* const kSoundEffect_DeselectGem;
extern const char* const kSoundEffect_Hum;
extern const char* const kSoundEffect_Cast;
extern const char* const kSoundEffect_Fizzle;
extern const char* const kSoundEffect_LevelWin;
extern const char* const kSoundEffect_LevelLose;
extern const char* const kSoundEffect_PTravel;
extern const char* const kSoundEffect_PHAir;
extern const char* const kSoundEffect_PHEarth;
extern const char* const kSoundEffect_PHFire;
extern const char* const kSoundEffect_PHIce;
extern const char* const kSoundEffect_PHWater;
extern const char* const kSoundEffect_Thwack;
extern const char* const kSoundEffect_Bite;
extern const char* const kSoundEffect_HD1;
extern const char* const kSoundEffect_HD2;
extern const char* const kSoundEffect_HD3;
extern const char* const kSoundEffect_HD4;
extern const char* const kSoundEffect_AD1;
extern const char* const kSoundEffect_AD2;
extern const char* const kSoundEffect_SHeal;
extern const char* const kSoundEffect_SRainbow;
extern const char* const kSoundEffect_SRumble;
extern const char* const kSoundEffect_SZap;
extern const char* const kSoundEffect_SPhase;
extern const char* const kSoundEffect_SUnphase;
extern const char* const kSoundEffect_SWhistle;
extern const char* const kSoundEffect_UISelect;
extern const char* const kSoundEffect_UISelectMinor;
extern const char* const kSoundEffect_UIBack;
// Plays nothing.
extern const char* const kSoundEffect_None;

class SoundManager {
  public:
    static SoundManager* get();

    // Preloads the interface sounds and lists the battle sounds.
    void init();
    // Preloads (true) or unloads (false) the battle sounds.
    void loader_game(bool load);

    // Plays once unless muted; a null file plays nothing. Returns the playback id, or
    // lx::Audio::kInvalidId when nothing plays.
    uint32_t playEffect(const char* file);

    bool getMute() const { return mute; }
    // Muting stops every playing effect at once.
    void setMute(bool on);
    void toggleMute() { setMute(!getMute()); }

    void humanoidDeath();
    void animalDeath();

    void startHum();
    void stopHum();
    void startPTravel();
    void stopPTravel();

    uint32_t humId = 0xffffffffu;
    uint32_t travelId = 0xffffffffu;
    bool mute = false;
    std::vector<const char*> gameSounds;
};
