// The participants of a battle: the player's wizard and one enemy per monster on the field. Each has
// three health counters (the maximum, the rules' value and the value on screen), a display node and an
// ordered list of buffs: timed or counted status effects such as freeze, stun, fury or phasing.
#pragma once

#include "engine/core/Types.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lx {
class Node;
class SkeletonNode;
class Sprite;
} // namespace lx

class Monster;
class Spell;
class Character;

// The values are stored in saved arena runs and never change.
enum BuffType : int32_t {
    kBuffType_Mudshield = 1,
    kBuffType_Freeze = 2,
    kBuffType_Stun = 3,
    kBuffType_Fury = 4,
    kBuffType_KingsCourt = 5,
    kBuffType_Phasing = 6,
    kBuffType_Focus = 7,
    kBuffType_SpellFocus = 8,
    kBuffType_ChargeBolt = 9,
    kBuffType_Poison = 10,
};

// Fury doubles what the wizard deals; focus (for basic attacks) and spell focus (for spells and their
// heals) raise it by half.
inline constexpr float kFuryFactor = 2.0f;
inline constexpr float kFocusFactor = 1.5f;
// What a poisoned enemy loses at the end of every wizard turn.
inline constexpr int kPoisonDamage = 2;

// The defences a hit must get past; a hit names those that apply to it.
enum HitDefence : int32_t {
    kHitDefence_None = 0,
    // A phased character is missed.
    kHitDefence_Phasing = 1,
    // A mud shield with a charge left takes the hit and loses the charge.
    kHitDefence_MudShield = 2,
};

// What a hit did, decided by the rules when it is dealt; the displays only show it.
enum class Hit { Taken, Missed, Absorbed };

// Pure green and pure red, the colours of the floating heal and hit numbers.
inline constexpr lx::Color3B GREEN{0, 255, 0};
inline constexpr lx::Color3B RED{255, 0, 0};

// A status effect owned by one character. A buff may be added before its visual should start and be
// removed in between: apply and remove make sure its visual never ends before it has begun.
class Buff {
  public:
    static Buff* createMudshield();
    static Buff* createFreeze(int charges);
    static Buff* createStun();
    static Buff* createFury();
    static Buff* createKingsCourt();
    static Buff* createPhasing();
    static Buff* createFocus();
    static Buff* createSpellFocus();
    static Buff* createChargeBolt();
    static Buff* createPoison();
    // The factory of a stored kind (freeze with 0 charges); null for a number outside 1 to 10.
    static Buff* createOfType(int type);

    virtual void apply(Character* c);
    // Postponed when the buff was never applied; with deleteAfter the buff is deleted once removed.
    virtual void remove(Character* c, bool deleteAfter);
    virtual void _apply(Character* c) = 0;
    virtual void _remove(Character* c) = 0;
    virtual ~Buff();

    // Tags of the colour and opacity sequences fury and phasing run on their character's node.
    static constexpr int kFuryActionTag = 4;
    static constexpr int kPhasingActionTag = 6;

    BuffType type = kBuffType_Mudshield;
    std::string icon;
    // Only the mud shield has one: its picture, retained by the buff.
    lx::Sprite* iconSprite = nullptr;
    // Wizard turns left; -1 or 0: never runs out by time.
    int32_t turns = -1;
    // Uses left; -1: not counted in uses.
    int32_t charges = -1;
    bool applied = false;
    bool removePending = false;
    bool deleteOnRemove = false;
    int32_t priority = 1;

  protected:
    Buff(BuffType type, const char* icon, int32_t turns, int32_t charges);
};

bool BuffComparator(Buff* a, Buff* b);

// What characters and their buffs ask of the screen that shows them. The battle screen installs
// itself; with none installed (a character on its own in a test) nothing beyond the character's own
// node is shown.
class CharacterView {
  public:
    // A number floating up from the character.
    virtual void showNumber(Character* c, const std::string& text, lx::Color3B colour) = 0;
    // Shown health changed.
    virtual void updateHealthBars() = 0;
    // The scale the battle's figures are drawn at.
    virtual float figureScale() const = 0;
    // True while nothing of the battle is shown (the simulator): characters and buffs keep their
    // values and make their random draws, but move, flash and animate nothing.
    virtual bool skipsDisplays() const = 0;
    static bool displaysSkipped() { return installed && installed->skipsDisplays(); }

    static void install(CharacterView* view) { installed = view; }
    static CharacterView* get() { return installed; }

  protected:
    ~CharacterView() = default;

  private:
    static CharacterView* installed;
};

class Character {
  public:
    virtual std::map<std::string, lx::Vec2> getOffsets() = 0;
    // Deletes the buffs without their removal visuals.
    virtual ~Character();

    Buff* getBuffByType(BuffType t) const;
    // A buff of a kind replaces the one already there; it never stacks.
    void addBuff(Buff* b, bool applyNow);
    void removeBuff(Buff* b);
    void clearBuffs();
    // Once at the start of each wizard turn: buffs counted in turns lose one and go at 0.
    void tickBuffs();
    // Rebuilds the icon row over the character.
    void updateBuffs();
    // The one way a character takes a hit: unless a defence the hit allows stops it, health falls by
    // amount, the whole truncated toward zero (so a fractional amount counts as it would in a sum).
    Hit takeHit(float amount, int32_t defences);
    // The one way a character is healed: health rises by at most what is missing; returns the part
    // healed. Silent changes only the rules' value and leaves the display to the caller.
    int heal(int amount, lx::Color3B colour, bool silent);
    // Shows a heal that health already contains.
    void showHeal(int amount, lx::Color3B colour);
    // Shows a hit that health already contains.
    void damageEffect(int amount, lx::Color3B colour);
    // A short tint of the figure; false when none is shown (displays skipped, or reduced motion).
    bool flash(lx::Color3B colour);
    // Starts the death animation; its length in seconds.
    float die();
    // The node as a skeleton, or null when the character has none.
    lx::SkeletonNode* skeleton() const;

    int32_t maxHealth = 0;
    int32_t health = 0;
    int32_t shownHealth = 0;
    bool isAnimal = false;
    bool hasSkeleton = false;
    float height = 0;
    lx::Vec2 headOffset;
    lx::Node* node = nullptr;
    std::vector<Buff*> buffs;
    lx::Node* buffRow = nullptr;

  protected:
    Character() = default;
};

class Enemy : public Character {
  public:
    Enemy(Monster* m, int index);
    ~Enemy() override;
    std::map<std::string, lx::Vec2> getOffsets() override;

    Monster* monster = nullptr;
    int32_t index = 0;
    // Enemy turns left before it strikes; 0: it strikes in the coming enemy turn.
    int32_t attackClock = 0;
};

class Wizard : public Character {
  public:
    Wizard();
    std::map<std::string, lx::Vec2> getOffsets() override;

    // The six equipped slots in slot order; an empty slot is null.
    std::vector<Spell*> spells;
    std::map<std::string, lx::Vec2> offsets;
};
