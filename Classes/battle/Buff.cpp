/*
 * Builds the kinds of buff and shows those that have a visual on the battlefield. The shared apply
 * and remove keep the state (applied, removePending) and call the kind's own _apply and _remove,
 * which deal only with pictures, animations and sounds, not with rule values. Kinds with nothing
 * to show share EmptyBuff and matter through code that looks them up with getBuffByType. A buff
 * removed before it was applied waits for its apply call, so each buff added without its visual
 * still needs that call later.
 */
#include "battle/Character.h"
#include "presentation/BasicAnim.h"
#include "presentation/SoundManager.h"
#include "shell/FrameNames.h"
#include "shell/Sprites.h"

#include "engine/actions/Action.h"
#include "engine/nodes/Sprite.h"

namespace {

// Buff visuals stand in front of the monsters (z 100) and the wizard (z 75).
constexpr int kZ_BuffFront = 125;
// Behind both; the lower layer of the stun stars goes here, so the two layers enclose the head.
constexpr int kZ_BuffBack = 25;

// The offsets and sizes below are written for figures at scale 1 and multiplied by this; with no
// view installed they stay as written.
float sceneryScale() {
    CharacterView* view = CharacterView::get();
    return view ? view->figureScale() : 1.0f;
}

// The parent the visuals are added to: the scenery holding the character's node.
lx::Node* visualParent(Character* c) {
    // Null while the node stands in no scene; the callers then add nothing.
    return c->node ? c->node->getParent() : nullptr;
}

// Takes 1.5 seconds and then detaches the node. A buff can drop its own reference as soon as this
// runs, because the parent holds the node until the end. Two nodes cannot share one action, hence
// a new one per call.
lx::Action* fadeAwayAndRemove() {
    return lx::act::sequence({lx::act::delay(0.5), lx::act::fadeOut(1), lx::act::removeSelf()});
}

class EmptyBuff : public Buff {
  public:
    EmptyBuff(BuffType type, const char* icon, int32_t turns, int32_t charges)
        : Buff(type, icon, turns, charges) {}
    void _apply(Character*) override {}
    void _remove(Character*) override {}
};

// The shield's picture stands beside the wizard while the buff lasts and fades away when it goes.
class MudshieldBuff : public Buff {
  public:
    // Two charges and no time limit. The picture is loaded here but gets its place and parent from
    // the spell that casts the shield, which is why _apply is empty.
    MudshieldBuff() : Buff(kBuffType_Mudshield, kFrame_BuffMudshield, -1, 2) {
        iconSprite = LoadSprite(kFrame_SpellMudshield);
        if (iconSprite) {
            // The sprite has no parent yet, so this reference alone keeps it alive; ~Buff releases
            // it.
            iconSprite->retain();
            iconSprite->setAnchorPoint({0.5f, 0});
        }
    }
    // Deleted with its character (no removal): the picture must not stay behind on the battle screen.
    ~MudshieldBuff() override {
        // A picture already fading removes itself and is left alone. This runs before ~Buff
        // releases the sprite, so the pointer is still valid.
        if (iconSprite && !fading && iconSprite->getParent()) iconSprite->removeFromParent();
    }
    void _apply(Character*) override {}
    void _remove(Character*) override {
        // Nothing to fade when loading failed or the picture never reached the screen.
        if (!iconSprite || !iconSprite->getParent()) return;
        fading = true;
        iconSprite->stopAllActions();
        iconSprite->runAction(lx::act::sequence({lx::act::fadeOut(0.2), lx::act::removeSelf()}));
    }

  private:
    bool fading = false;
};

// The ice grows over the character once and is held in crystal until removal, when a shatter takes
// its place.
class FreezeBuff : public Buff {
  public:
    explicit FreezeBuff(int charges) : Buff(kBuffType_Freeze, "", -1, charges) {}
    ~FreezeBuff() override { crystal.reset(); }
    void _apply(Character* c) override {
        lx::Node* parent = visualParent(c);
        if (!parent) return;
        float s = sceneryScale();
        crystal = lx::createObject<IceGrow>(c->node->getPosition() + lx::Vec2(0, 20 * s), 0.8f * s, nullptr,
                                            kAnimType_Once);
        if (crystal) parent->addChild(crystal.get(), kZ_BuffFront);
    }
    void _remove(Character* c) override {
        lx::Node* parent = visualParent(c);
        float s = sceneryScale();
        if (parent) {
            // The shatter removes itself after playing, so no reference is kept.
            auto* shatter = lx::createObject<IceShatter>(c->node->getPosition() + lx::Vec2(0, 20 * s),
                                                         0.8f * s, nullptr, kAnimType_OnceThenRemove);
            if (shatter) parent->addChild(shatter, kZ_BuffFront);
        }
        if (crystal) crystal->removeFromParent();
        crystal.reset();
    }
    lx::RefPtr<IceGrow> crystal;
};

// Looping stars at the head, one layer in front of the figure and one behind. A loop has no end of
// its own, so _remove has to fade them out.
class StunBuff : public Buff {
  public:
    StunBuff() : Buff(kBuffType_Stun, "", -1, 1) {}
    void _apply(Character* c) override {
        lx::Node* parent = visualParent(c);
        if (!parent) return;
        float s = sceneryScale();
        // headOffset is measured at scale 1: {-30, 60} at scale 0.5 becomes {-15, 30}.
        lx::Vec2 at = c->node->getPosition() + lx::Vec2(c->headOffset.x * s, c->headOffset.y * s);
        starsTop = lx::createObject<AnimStarsTop>(at, 0.8f * s, nullptr, kAnimType_Loop);
        starsBottom = lx::createObject<AnimStarsBottom>(at, 0.8f * s, nullptr, kAnimType_Loop);
        if (starsTop) {
            starsTop->setOpacity(0);
            starsTop->runAction(lx::act::fadeIn(1));
            parent->addChild(starsTop.get(), kZ_BuffFront);
        }
        if (starsBottom) {
            starsBottom->setOpacity(0);
            starsBottom->runAction(lx::act::fadeIn(1));
            parent->addChild(starsBottom.get(), kZ_BuffBack);
        }
    }
    void _remove(Character*) override {
        for (lx::Node* stars :
             {static_cast<lx::Node*>(starsTop.get()), static_cast<lx::Node*>(starsBottom.get())}) {
            if (stars && stars->getParent()) {
                // The fade-in may still be running; stopping it keeps two fades from setting the
                // opacity at once.
                stars->stopAllActions();
                stars->runAction(fadeAwayAndRemove());
            }
        }
        starsTop.reset();
        starsBottom.reset();
    }
    lx::RefPtr<AnimStarsTop> starsTop;
    lx::RefPtr<AnimStarsBottom> starsBottom;
};

// The class behind createSpellFocus, not createFocus: it lasts 8 wizard turns and glows, while
// kBuffType_Focus is an EmptyBuff with an icon and no time limit.
class FocusBuff : public Buff {
  public:
    FocusBuff() : Buff(kBuffType_SpellFocus, "", 8, -1) {}
    void _apply(Character* c) override {
        lx::Node* parent = visualParent(c);
        if (!parent) return;
        float s = sceneryScale();
        glow = lx::createObject<AnimBlueGlow>(c->node->getPosition() + lx::Vec2(0, 75 * s), 2 * s, nullptr,
                                              kAnimType_Loop);
        if (!glow) return;
        glow->setOpacity(0);
        glow->runAction(lx::act::fadeIn(1));
        parent->addChild(glow.get(), kZ_BuffFront);
    }
    void _remove(Character*) override {
        if (glow && glow->getParent()) {
            glow->stopAllActions();
            glow->runAction(fadeAwayAndRemove());
        }
        glow.reset();
    }
    lx::RefPtr<AnimBlueGlow> glow;
};

// Fury reddens the character; the colour comes back only once no fury is left, so a fury that
// replaces another keeps the tint.
class FuryBuff : public Buff {
  public:
    FuryBuff() : Buff(kBuffType_Fury, "", 2, -1) {}
    void _apply(Character* c) override {
        if (!c->node) return;
        lx::Node* node = c->node;
        // Cancels a return to white that the replaced fury may just have started, so one action at
        // a time sets the colour under this tag.
        node->stopAllActionsByTag(kFuryActionTag);
        lx::Action* seq = lx::act::sequence(
            {lx::act::tintTo(0.2, {255, 125, 125}), lx::act::delay(1), lx::act::call([c, node] {
                 // Reached 1.2 seconds after the start. A fury removed in the meantime left the
                 // colour to this check; one still present keeps the red, and its own _remove ends
                 // it later.
                 if (c->getBuffByType(kBuffType_Fury)) return;
                 lx::Action* back = lx::act::tintTo(0.5, lx::Color3B::white());
                 back->setTag(kFuryActionTag);
                 node->runAction(back);
             })});
        seq->setTag(kFuryActionTag);
        node->runAction(seq);
    }
    void _remove(Character* c) override {
        // A tagged action is either the opening sequence, which checks for fury at its end, or a
        // return to white already under way; both restore the colour without help.
        if (!c->node || c->node->getActionByTag(kFuryActionTag)) return;
        lx::Action* back = lx::act::tintTo(0.5, lx::Color3B::white());
        back->setTag(kFuryActionTag);
        c->node->runAction(back);
    }
};

// The same scheme as FuryBuff with opacity in place of colour: 125 of 255 while phased, with the
// check after 1.2 seconds.
class PhasingBuff : public Buff {
  public:
    PhasingBuff() : Buff(kBuffType_Phasing, "", 1, -1) {}
    void _apply(Character* c) override {
        SoundManager::get()->playEffect(kSoundEffect_SPhase);
        if (!c->node) return;
        lx::Node* node = c->node;
        node->stopAllActionsByTag(kPhasingActionTag);
        lx::Action* seq =
            lx::act::sequence({lx::act::fadeTo(0.2, 125), lx::act::delay(1), lx::act::call([c, node] {
                                   if (c->getBuffByType(kBuffType_Phasing)) return;
                                   unphase(node);
                               })});
        seq->setTag(kPhasingActionTag);
        node->runAction(seq);
    }
    void _remove(Character* c) override {
        if (!c->node || c->node->getActionByTag(kPhasingActionTag)) return;
        unphase(c->node);
    }
    // The fade back carries the tag too, so a new phasing can stop it before starting its own.
    static void unphase(lx::Node* node) {
        SoundManager::get()->playEffect(kSoundEffect_SUnphase);
        lx::Action* back = lx::act::fadeTo(0.5, 255);
        back->setTag(kPhasingActionTag);
        node->runAction(back);
    }
};

} // namespace

Buff::Buff(BuffType type_, const char* icon_, int32_t turns_, int32_t charges_)
    : type(type_), icon(icon_), turns(turns_), charges(charges_) {}

Buff::~Buff() {
    if (iconSprite) iconSprite->release();
}

// The buff may be gone when this returns: a removal that came first is carried out here, once the
// visual has begun, so callers must not touch the object afterwards.
void Buff::apply(Character* c) {
    // Set even when displays are skipped; otherwise remove would keep postponing and the buff
    // would never be deleted.
    applied = true;
    if (!CharacterView::displaysSkipped()) _apply(c);
    if (removePending) remove(c, deleteOnRemove);
}

// Character::removeBuff takes the buff off its list first, so a postponed buff no longer counts in
// the rules although the object lives on until apply.
void Buff::remove(Character* c, bool deleteAfter) {
    if (!applied) {
        removePending = true;
        deleteOnRemove = deleteAfter;
        return;
    }
    if (!CharacterView::displaysSkipped()) _remove(c);
    if (deleteAfter) delete this;
}

Buff* Buff::createMudshield() {
    return new MudshieldBuff();
}
Buff* Buff::createFreeze(int n) {
    return new FreezeBuff(n);
}
Buff* Buff::createStun() {
    return new StunBuff();
}
Buff* Buff::createFury() {
    return new FuryBuff();
}
Buff* Buff::createKingsCourt() {
    return new EmptyBuff(kBuffType_KingsCourt, "", 2, -1);
}
Buff* Buff::createPhasing() {
    return new PhasingBuff();
}
Buff* Buff::createFocus() {
    return new EmptyBuff(kBuffType_Focus, kFrame_BuffFocus, -1, -1);
}
Buff* Buff::createSpellFocus() {
    return new FocusBuff();
}
// Charges start at -1, not counted; the spell sets them to 1 before it grants the buff.
Buff* Buff::createChargeBolt() {
    return new EmptyBuff(kBuffType_ChargeBolt, "", -1, -1);
}
Buff* Buff::createPoison() {
    return new EmptyBuff(kBuffType_Poison, "", -1, -1);
}

// Each case builds a new buff with its starting turns and charges, not yet applied; it belongs to
// the caller until addBuff takes it.
Buff* Buff::createOfType(int type) {
    switch (type) {
    case kBuffType_Mudshield:
        return createMudshield();
    case kBuffType_Freeze:
        return createFreeze(0);
    case kBuffType_Stun:
        return createStun();
    case kBuffType_Fury:
        return createFury();
    case kBuffType_KingsCourt:
        return createKingsCourt();
    case kBuffType_Phasing:
        return createPhasing();
    case kBuffType_Focus:
        return createFocus();
    case kBuffType_SpellFocus:
        return createSpellFocus();
    case kBuffType_ChargeBolt:
        return createChargeBolt();
    case kBuffType_Poison:
        return createPoison();
    default:
        return nullptr;
    }
}

bool BuffComparator(Buff* a, Buff* b) {
    return a->priority <= b->priority;
}
