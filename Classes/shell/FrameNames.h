// Every atlas frame name the game can ask for, in one place. Game code names frames through these
// constants and helpers; the content check walks `AllFrameNames()` and fails when an atlas lacks one,
// so a picture cannot go missing unnoticed. The content pipeline (tools/content) reads the same names.
#pragma once

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

// Gems, full size and the small ones drawn inside spell icons.
inline constexpr const char* kFrame_GemFire = "gems/fire.png";
inline constexpr const char* kFrame_GemEarth = "gems/earth.png";
inline constexpr const char* kFrame_GemWater = "gems/water.png";
inline constexpr const char* kFrame_GemAir = "gems/air.png";
inline constexpr const char* kFrame_GemGold = "gems/gold.png";
inline constexpr const char* kFrame_GemGlow = "gems/glow.png";
inline constexpr const char* kFrame_MiniFire = "gems/mini_fire.png";
inline constexpr const char* kFrame_MiniEarth = "gems/mini_earth.png";
inline constexpr const char* kFrame_MiniWater = "gems/mini_water.png";
inline constexpr const char* kFrame_MiniAir = "gems/mini_air.png";
inline constexpr const char* kFrame_MiniGold = "gems/mini_gold.png";

// The column frame, bars and the battle's heads-up display.
inline constexpr const char* kFrame_BarTop = "ui/bar_top.png";
inline constexpr const char* kFrame_BarBottom = "ui/bar_bottom.png";
inline constexpr const char* kFrame_ColumnLeft = "ui/column_left.png";
inline constexpr const char* kFrame_ColumnRight = "ui/column_right.png";
inline constexpr const char* kFrame_NavBar = "ui/nav_bar.png";
inline constexpr const char* kFrame_OrbBg = "ui/orb_bg.png";
inline constexpr const char* kFrame_OrbRed = "ui/orb_red.png";
inline constexpr const char* kFrame_LevelCounter = "ui/level_counter.png";
inline constexpr const char* kFrame_HealthBar = "ui/healthbar.png";
inline constexpr const char* kFrame_HealthPercent = "ui/healthpercent.png";
inline constexpr const char* kFrame_Smoke = "ui/smoke.png";
inline constexpr const char* kFrame_AttackCounterBlack = "ui/attack_counter_black.png";
inline constexpr const char* kFrame_AttackCounterRed = "ui/attack_counter_red.png";
inline constexpr const char* kFrame_Arrow = "ui/arrow.png";
inline constexpr const char* kFrame_RedRing = "ui/redring.png";
inline constexpr const char* kFrame_BannerLevelUp = "ui/bannerlevelup.png";
inline constexpr const char* kFrame_FlagLevelUp = "ui/flag_levelup.png";
inline constexpr const char* kFrame_FlagDeathLeft = "ui/flag_death_left.png";
inline constexpr const char* kFrame_FlagDeathRight = "ui/flag_death_right.png";

// Buttons, dialogs and widgets.
inline constexpr const char* kFrame_ButtonBack = "ui/buttonback.png";
inline constexpr const char* kFrame_ButtonBackAlpha = "ui/buttonback_alpha.png";
inline constexpr const char* kFrame_ButtonUp = "ui/button_up.png";
inline constexpr const char* kFrame_ButtonDown = "ui/button_down.png";
inline constexpr const char* kFrame_SpellBox = "ui/spellbox.png";
inline constexpr const char* kFrame_Circle = "ui/circle.png";
inline constexpr const char* kFrame_Socket = "ui/socket.png";
inline constexpr const char* kFrame_SocketGlow = "ui/socket_glow.png";
inline constexpr const char* kFrame_OrbPlug = "ui/orb_plug.png";
inline constexpr const char* kFrame_BarFlourish = "ui/bar_flourish.png";
inline constexpr const char* kFrame_NavCurrent = "ui/nav_current.png";
inline constexpr const char* kFrame_FingerPoint = "ui/fingerpoint.png";
inline constexpr const char* kFrame_Popup9 = "popup/popup9.png";
inline constexpr const char* kFrame_Banner9 = "popup/banner9.png";
inline constexpr const char* kFrame_Logo = "main/logo.png";

// Navigation bar and column buttons.
inline constexpr const char* kFrame_IconMap = "icons/map.png";
inline constexpr const char* kFrame_IconSpellbook = "icons/spellbook.png";
inline constexpr const char* kFrame_IconArena = "icons/arena.png";
inline constexpr const char* kFrame_IconSpeaker = "icons/speaker.png";
inline constexpr const char* kFrame_IconSpeakerCross = "icons/speakercross.png";
inline constexpr const char* kFrame_IconOptions = "icons/options.png";

// The level map.
inline constexpr const char* kFrame_MapNodeRed = "map/node_red.png";
inline constexpr const char* kFrame_MapNodeGreen = "map/node_green.png";
// Loop bound for MapScrollFrameName, both ends included: 4 gives map/scroll1.png to
// map/scroll4.png. Raising it makes AllFrameNames ask for one more picture, so the atlas must gain
// it too.
inline constexpr int kMapScrollFrameCount = 4;

// Buff icons and spell pictures.
inline constexpr const char* kFrame_BuffMudshield = "buffs/mudshield.png";
inline constexpr const char* kFrame_BuffFocus = "buffs/focus.png";
inline constexpr const char* kFrame_SpellMudshield = "spells/mudshield.png";
// The last number CracksFrameName takes, giving spells/cracks/cracks03.png. There is no frame 0:
// numbering starts at 1, as in the other sequences.
inline constexpr int kCracksFrameCount = 3;

// A numbered frame animation: frame i (from 1) is "spells/" + folder + "/" + prefix + two digits.
struct AnimFrames {
    // Path below spells/ with no slash at either end, since AnimFrameName adds both; it may hold
    // one inside, as icecrystal/grow does.
    const char* folder;
    // The file name up to its last two digits. Zeros at its end belong to the name, so grow00 with
    // frame 1 gives grow0001.png.
    const char* prefix;
    // Also the number of the last frame, because numbering starts at 1 without gaps. AnimFrameName
    // does not check i against it; the caller keeps i within 1 to frameCount.
    int frameCount;
};

// A set defined here must also go into kAllAnimFrames below, or AllFrameNames leaves its pictures
// out.
inline constexpr AnimFrames kAnimFrames_IceGrow = {"icecrystal/grow", "grow00", 5};
inline constexpr AnimFrames kAnimFrames_IceShatter = {"icecrystal/shatter", "shatter00", 6};
inline constexpr AnimFrames kAnimFrames_StarsTop = {"stars/top", "starsfront00", 4};
inline constexpr AnimFrames kAnimFrames_StarsBottom = {"stars/bottom", "starsback00", 4};
inline constexpr AnimFrames kAnimFrames_BlueGlow = {"fountain", "fountain", 26};
inline constexpr AnimFrames kAnimFrames_Heal = {"castheal", "castheal", 11};
inline constexpr AnimFrames kAnimFrames_Fire = {"castfire", "castfire", 11};
// The lightning sets repeat the folder's digit in the prefix, so the two must change together:
// frame 1 of this one is spells/lightning/1/LightningStrike10001.png, frame 11 of the third is
// spells/lightning/3/LightningStrike30011.png.
inline constexpr AnimFrames kAnimFrames_Lightning1 = {"lightning/1", "LightningStrike100", 11};
inline constexpr AnimFrames kAnimFrames_Lightning2 = {"lightning/2", "LightningStrike200", 11};
inline constexpr AnimFrames kAnimFrames_Lightning3 = {"lightning/3", "LightningStrike300", 11};
inline constexpr AnimFrames kAnimFrames_Death = {"death", "pc_death00", 9};

// Copies of the sets above, walked by AllFrameNames. Nothing ties a new constant to this list, so
// it has to be added by hand; the eleven entries come to 109 names.
inline constexpr AnimFrames kAllAnimFrames[] = {
    kAnimFrames_IceGrow,    kAnimFrames_IceShatter, kAnimFrames_StarsTop, kAnimFrames_StarsBottom,
    kAnimFrames_BlueGlow,   kAnimFrames_Heal,       kAnimFrames_Fire,     kAnimFrames_Lightning1,
    kAnimFrames_Lightning2, kAnimFrames_Lightning3, kAnimFrames_Death,
};

// A projectile's three frame sequences; a count of 0 means the phase shows nothing.
struct ProjectileFrames {
    const char* folder;
    // Each count is also the last frame number of its phase. Meteor and anvil have 0 shoot frames,
    // so test the count before asking for frame 1: ProjectileFrameName would still return a name,
    // one that AllFrameNames does not list.
    int shootFrames;
    int travelFrames;
    int hitFrames;
};

// Indexed by projectile kind (fire, wind, earth, water, meteor, purple, dart, anvil, ice).
inline constexpr ProjectileFrames kProjectileFrames[] = {
    {"fireball", 19, 4, 10},  {"windball", 13, 4, 9}, {"earthball", 28, 1, 23},
    {"waterball", 13, 3, 10}, {"meteor", 0, 3, 9},    {"drainlife", 11, 3, 9},
    {"dart", 10, 3, 8},       {"anvil", 0, 3, 8},     {"icebolt", 10, 3, 8},
};
// Worked out from the table, so a new row raises it by itself; it is 9 now. Add new rows at the
// end, since inserting one shifts the index of those after it.
inline constexpr int kProjectileKindCount = sizeof(kProjectileFrames) / sizeof(kProjectileFrames[0]);

// Picks the subfolder and the file prefix in ProjectileFrameName. A fourth value would need its
// own branch there, as whatever is neither Shoot nor Travel is read as Hit.
enum class ProjectilePhase { Shoot, Travel, Hit };

inline std::string AnimFrameName(const AnimFrames& anim, int i) {
    char buf[128];
    // The format pads to two digits but does not cut longer numbers: 7 gives 07, 100 stays 100.
    // snprintf stops at the buffer's end, so a path over 127 characters would silently become a
    // shorter, wrong name; the sets above stay far below that.
    std::snprintf(buf, sizeof buf, "spells/%s/%s%02d.png", anim.folder, anim.prefix, i);
    return buf;
}

// Takes the folder rather than a table row, so the caller reads kProjectileFrames first and keeps
// i within that phase's count. The folder fireball with Travel and 4 gives
// spells/fireball/travel/travel04.png.
inline std::string ProjectileFrameName(const char* folder, ProjectilePhase phase, int i) {
    // Each format holds one string and then one number, to match the arguments of the single
    // snprintf call below; a new branch must keep that order.
    const char* format = phase == ProjectilePhase::Shoot    ? "spells/%s/shoot/shoot%02d.png"
                         : phase == ProjectilePhase::Travel ? "spells/%s/travel/travel%02d.png"
                                                            : "spells/%s/hit/hit%02d.png";
    char buf[128];
    std::snprintf(buf, sizeof buf, format, folder, i);
    return buf;
}

// i from 1 to kCracksFrameCount.
inline std::string CracksFrameName(int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "spells/cracks/cracks%02d.png", i);
    return buf;
}

// i from 1 to kMapScrollFrameCount: the roller's turning phases.
inline std::string MapScrollFrameName(int i) {
    char buf[64];
    // No zero padding here, unlike the other sequences: the first name is map/scroll1.png, not
    // map/scroll01.png.
    std::snprintf(buf, sizeof buf, "map/scroll%d.png", i);
    return buf;
}

// The constants that are complete names by themselves. C++ cannot list constants on its own, so a
// new kFrame_ constant must be entered here as well, or AllFrameNames will not report it and the
// content check cannot miss its picture.
inline constexpr const char* kSingleFrames[] = {
    kFrame_GemFire,
    kFrame_GemEarth,
    kFrame_GemWater,
    kFrame_GemAir,
    kFrame_GemGold,
    kFrame_GemGlow,
    kFrame_MiniFire,
    kFrame_MiniEarth,
    kFrame_MiniWater,
    kFrame_MiniAir,
    kFrame_MiniGold,
    kFrame_BarTop,
    kFrame_BarBottom,
    kFrame_ColumnLeft,
    kFrame_ColumnRight,
    kFrame_NavBar,
    kFrame_OrbBg,
    kFrame_OrbRed,
    kFrame_LevelCounter,
    kFrame_HealthBar,
    kFrame_HealthPercent,
    kFrame_Smoke,
    kFrame_AttackCounterBlack,
    kFrame_AttackCounterRed,
    kFrame_Arrow,
    kFrame_RedRing,
    kFrame_BannerLevelUp,
    kFrame_FlagLevelUp,
    kFrame_FlagDeathLeft,
    kFrame_FlagDeathRight,
    kFrame_ButtonBack,
    kFrame_ButtonBackAlpha,
    kFrame_ButtonUp,
    kFrame_ButtonDown,
    kFrame_SpellBox,
    kFrame_Circle,
    kFrame_Socket,
    kFrame_SocketGlow,
    kFrame_OrbPlug,
    kFrame_BarFlourish,
    kFrame_NavCurrent,
    kFrame_FingerPoint,
    kFrame_Popup9,
    kFrame_Banner9,
    kFrame_Logo,
    kFrame_IconMap,
    kFrame_IconSpellbook,
    kFrame_IconArena,
    kFrame_IconSpeaker,
    kFrame_IconSpeakerCross,
    kFrame_IconOptions,
    kFrame_MapNodeRed,
    kFrame_MapNodeGreen,
    kFrame_BuffMudshield,
    kFrame_BuffFocus,
    kFrame_SpellMudshield,
};

// Every frame name above, the numbered sequences spelled out.
inline std::vector<std::string> AllFrameNames() {
    // Starts from the 56 fixed names and appends the numbered ones in the order of the loops: 56 +
    // 4 + 3 + 109 + 225 = 397 names at present.
    std::vector<std::string> names(std::begin(kSingleFrames), std::end(kSingleFrames));
    for (int i = 1; i <= kMapScrollFrameCount; ++i)
        names.push_back(MapScrollFrameName(i));
    for (int i = 1; i <= kCracksFrameCount; ++i)
        names.push_back(CracksFrameName(i));
    for (const AnimFrames& anim : kAllAnimFrames)
        for (int i = 1; i <= anim.frameCount; ++i)
            names.push_back(AnimFrameName(anim, i));
    // A count of 0 runs its loop no times: meteor (0, 3, 9) adds no shoot names, three travel
    // names and nine hit names, 12 in all.
    for (const ProjectileFrames& p : kProjectileFrames) {
        for (int i = 1; i <= p.shootFrames; ++i)
            names.push_back(ProjectileFrameName(p.folder, ProjectilePhase::Shoot, i));
        for (int i = 1; i <= p.travelFrames; ++i)
            names.push_back(ProjectileFrameName(p.folder, ProjectilePhase::Travel, i));
        for (int i = 1; i <= p.hitFrames; ++i)
            names.push_back(ProjectileFrameName(p.folder, ProjectilePhase::Hit, i));
    }
    return names;
}
