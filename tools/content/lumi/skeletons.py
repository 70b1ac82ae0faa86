"""The wizard and the monster skeletons: rigs, skins, animations and their body-part pictures.

Monsters face left and are drawn at 4 skeleton units a point (the battle shows them at a quarter of
that), the wizard faces right at 2.5 units a point (shown at 0.4). Each rig's body is shifted so that
its origin lies at 77 % of the setup bounds' width, where the battle anchors it.
"""
import json
import math
import os

from .rig import Rig, Part
from . import bodies as B
from .canvas import polygon, ellipse, rounded_rect, fill_stroke, lit, glow, vgrad, hgrad, OUTLINE
from .palette import rgb, lighten, darken, mix, INK, GOLD, GOLD_DARK, WOOD, WOOD_DARK, STONE, STONE_DARK

MONSTER_UNITS = 4.0
WIZARD_UNITS = 2.5
ANCHOR_X = 0.77


def part(rig, key, w, h, pivot, painter, skin=None, f=-1):
    region = f"{rig.name}/{key}" if skin in (None, "default") else f"{rig.name}/{skin}/{key}"
    return Part(region, w, h, pivot, lambda ctx, ww, hh: painter(ctx, ww, hh, f))


# ---- humanoids ------------------------------------------------------------------------------------

class Humanoid:
    """Joint positions (points, y up) of a standing figure; dims chosen per species."""

    def __init__(self, f, leg, torso, head, arm, lean=0.0, shoulder=(0.3, 3.0), hips=0.22, skirt=0.0):
        self.f = f
        self.leg, self.torso, self.head, self.arm = leg, torso, head, arm
        self.skirt = skirt  # how far a robe hangs below the hip, over the legs
        self.hip_y = leg[1] - leg[0] * 0.5
        self.neck = (f * lean, self.hip_y + torso[1] - 4 - skirt)
        self.shoulder = shoulder
        self.hips = hips


def build_humanoid(rig, H, skins, weapon_bone="hand_f"):
    """skins: skin name -> dict of painters: leg, torso, head, arm_b, arm_f (and optional extras)."""
    f = H.f
    lw, lh = H.leg
    tw, th = H.torso
    hw, hh, hpy = H.head
    aw, ah = H.arm
    rig.bone("root", None, 0, 0)
    rig.bone("hip", "root", 0, H.hip_y)
    rig.bone("leg_b", "hip", -f * tw * H.hips, H.hip_y)
    rig.bone("leg_f", "hip", f * tw * H.hips, H.hip_y)
    rig.bone("torso", "hip", 0, H.hip_y - 2)
    nx, ny = H.neck
    rig.bone("head", "torso", nx, ny)
    sx, sy = H.shoulder
    rig.bone("arm_b", "torso", nx - f * tw * sx, ny - sy)
    rig.bone("arm_f", "torso", nx + f * tw * sx, ny - sy)
    rig.bone("hand_b", "arm_b", nx - f * tw * sx, ny - sy - (ah - aw))
    rig.bone("hand_f", "arm_f", nx + f * tw * sx, ny - sy - (ah - aw))
    rig.slot("leg_b", "leg_b", "leg_b")
    rig.slot("arm_b", "arm_b", "arm_b")
    rig.slot("torso", "torso", "torso")
    rig.slot("leg_f", "leg_f", "leg_f")
    rig.slot("head", "head", "head")
    for skin, p in skins.items():
        rig.attach("leg_b", "leg_b", part(rig, "leg_b", lw, lh, (lw / 2, lw * 0.5), p["leg_b"], skin, f), skin)
        rig.attach("leg_f", "leg_f", part(rig, "leg_f", lw, lh, (lw / 2, lw * 0.5), p["leg"], skin, f), skin)
        rig.attach("torso", "torso", part(rig, "torso", tw, th, (tw / 2, th - 2 - H.skirt), p["torso"], skin, f), skin)
        rig.attach("head", "head", part(rig, "head", hw, hh, (hw / 2 - f * nx * 0, hpy), p["head"], skin, f), skin)
        rig.attach("arm_b", "arm_b", part(rig, "arm_b", aw, ah, (aw / 2, aw * 0.5), p["arm_b"], skin, f), skin)


def add_front_arm(rig, H, skins):
    aw, ah = H.arm
    rig.slot("arm_f", "arm_f", "arm_f")
    for skin, p in skins.items():
        rig.attach("arm_f", "arm_f", part(rig, "arm_f", aw, ah, (aw / 2, aw * 0.5), p["arm"], skin, H.f), skin)


def fit_anchor(rig):
    """Shift the body so that the origin sits at 77 % of the setup bounds' width."""
    for _ in range(3):
        x, _, w, _ = rig.bounds()
        rig.shift(-(x + ANCHOR_X * w) / rig.units)


# ---- animation helpers (angles in degrees; f turns "forward" into the facing) ---------------------

def keys(*pairs):
    return [tuple(p) for p in pairs]


def idle(rig, f, d=1.2, sway=3.0, extra=None):
    bones = {
        "torso": {"rotate": keys((0, 0), (d / 2, -f * 2.0), (d, 0))},
        "hip": {"translate": keys((0, 0, 0), (d / 2, 0, -0.8), (d, 0, 0))},
        "head": {"rotate": keys((0, 0), (d / 2, f * 3.0), (d, 0))},
        "arm_f": {"rotate": keys((0, f * 8), (d / 2, f * (8 + sway)), (d, f * 8))},
        "arm_b": {"rotate": keys((0, -f * 6), (d / 2, -f * (6 + sway)), (d, -f * 6))},
    }
    bones.update(extra or {})
    rig.anim("idle", d, bones)


def hit(rig, f, d=0.45):
    rig.anim("hit", d, {
        "torso": {"rotate": keys((0, 0), (0.1, f * 14), (d, 0))},
        "head": {"rotate": keys((0, 0), (0.1, f * 10), (d, 0))},
        "root": {"translate": keys((0, 0, 0), (0.1, -f * 4, 0), (d, 0, 0))},
        "arm_f": {"rotate": keys((0, 0), (0.1, -f * 30), (d, 0))},
        "arm_b": {"rotate": keys((0, 0), (0.1, -f * 30), (d, 0))},
    })


def die(rig, f, d=1.1, slots=None):
    """Falls backward and fades; every slot fades unless the caller names some."""
    slots = [s for s, *_ in rig.slots] if slots is None else slots
    rig.anim("die", d, {
        "root": {"rotate": keys((0, 0), (0.25, f * 10), (0.7, f * 85), (d, f * 88)),
                 "translate": keys((0, 0, 0), (0.7, -f * 8, 0), (d, -f * 8, -2))},
        "head": {"rotate": keys((0, 0), (0.4, f * 20), (d, f * 25))},
        "arm_f": {"rotate": keys((0, 0), (0.5, -f * 60), (d, -f * 70))},
        "arm_b": {"rotate": keys((0, 0), (0.5, -f * 40), (d, -f * 50))},
    }, {s: {"alpha": keys((0, 1), (0.75, 1), (d, 0))} for s in slots})


# Blows and throws carry the arm over the top: rotations run on past 180 degrees and end at a full turn,
# which the runtime's mixes treat as the rest pose.

def swing(rig, f, name, d=0.85, big=False, lunge=6):
    wind = 150 if not big else 170
    back = (keys((0, 0), (d * 0.35, -f * wind), (d * 0.5, -f * 320), (d, -f * 360)) if big
            else keys((0, 0), (d * 0.35, -f * 40), (d * 0.5, f * 40), (d, 0)))
    rig.anim(name, d, {
        "arm_f": {"rotate": keys((0, 0), (d * 0.35, -f * wind), (d * 0.5, -f * 290), (d * 0.7, -f * 300), (d, -f * 360))},
        "arm_b": {"rotate": back},
        "torso": {"rotate": keys((0, 0), (d * 0.35, f * 10), (d * 0.5, -f * 14), (d, 0))},
        "root": {"translate": keys((0, 0, 0), (d * 0.35, -f * 2, 0), (d * 0.5, f * lunge, 0), (d * 0.7, f * lunge, 0),
                                   (d, 0, 0))},
    })


def throw(rig, f, name, weapon_slot, weapon_key, d=0.9, both=False):
    over = keys((0, 0), (d * 0.4, -f * 160), (d * 0.55, -f * 240), (d, -f * 360))
    rig.anim(name, d, {
        "arm_f": {"rotate": over},
        "arm_b": {"rotate": over if both else keys((0, 0), (d * 0.4, -f * 30), (d * 0.55, f * 30), (d, 0))},
        "torso": {"rotate": keys((0, 0), (d * 0.4, f * 12), (d * 0.55, -f * 10), (d, 0))},
    }, {weapon_slot: {"attachment": keys((0, weapon_key), (d * 0.55, None), (d * 0.95, weapon_key))}} if weapon_slot else None)


def cast(rig, f, name, d=1.0, both=False):
    # the wrist turns against the arm so a staff held upright ends up pointing at the target
    rig.anim(name, d, {
        "arm_f": {"rotate": keys((0, 0), (d * 0.3, f * 70), (d * 0.45, f * 100), (d * 0.75, f * 100), (d, 0))},
        "hand_f": {"rotate": keys((0, 0), (d * 0.3, -f * 120), (d * 0.45, -f * 160), (d * 0.75, -f * 160), (d, 0))},
        "arm_b": {"rotate": keys((0, 0), (d * 0.3, -f * (20 if not both else -60)), (d * 0.75, -f * (20 if not both else -90)), (d, 0))},
        "torso": {"rotate": keys((0, 0), (d * 0.45, -f * 8), (d, 0))},
        "head": {"rotate": keys((0, 0), (d * 0.45, -f * 5), (d, 0))},
    })


def channel(rig, f, name, d=1.2):
    rig.anim(name, d, {
        "arm_f": {"rotate": keys((0, 0), (d * 0.3, f * 150), (d * 0.7, f * 160), (d, 0))},
        "hand_f": {"rotate": keys((0, 0), (d * 0.3, -f * 150), (d * 0.7, -f * 160), (d, 0))},
        "arm_b": {"rotate": keys((0, 0), (d * 0.3, -f * 150), (d * 0.7, -f * 160), (d, 0))},
        "head": {"rotate": keys((0, 0), (d * 0.3, f * 10), (d * 0.7, f * 10), (d, 0))},
        "hip": {"translate": keys((0, 0, 0), (d * 0.5, 0, 2.5), (d, 0, 0))},
    })


def roar(rig, f, name, d=1.2):
    rig.anim(name, d, {
        "head": {"rotate": keys((0, 0), (d * 0.3, f * 25), (d * 0.7, f * 22), (d, 0))},
        "torso": {"rotate": keys((0, 0), (d * 0.3, f * 10), (d * 0.7, f * 12), (d, 0))},
        "arm_f": {"rotate": keys((0, 0), (d * 0.3, f * 80), (d * 0.7, f * 85), (d, 0))},
        "arm_b": {"rotate": keys((0, 0), (d * 0.3, -f * 80), (d * 0.7, -f * 85), (d, 0))},
        "root": {"scale": keys((0, 1, 1), (d * 0.4, 1.05, 1.05), (d * 0.7, 1.05, 1.05), (d, 1, 1))},
    })


def smash(rig, f, name, d=1.0):
    over = keys((0, 0), (d * 0.4, -f * 175), (d * 0.55, -f * 330), (d * 0.75, -f * 335), (d, -f * 360))
    rig.anim(name, d, {
        "arm_f": {"rotate": over},
        "arm_b": {"rotate": over},
        "torso": {"rotate": keys((0, 0), (d * 0.4, f * 12), (d * 0.55, -f * 22), (d * 0.75, -f * 20), (d, 0))},
        "hip": {"translate": keys((0, 0, 0), (d * 0.55, 0, -4), (d * 0.75, 0, -4), (d, 0, 0))},
    })


def point(rig, f, name, d=1.0):
    rig.anim(name, d, {
        "arm_f": {"rotate": keys((0, 0), (d * 0.25, f * 95), (d * 0.4, f * 85), (d * 0.55, f * 95), (d * 0.8, f * 90), (d, 0))},
        "head": {"rotate": keys((0, 0), (d * 0.25, f * 8), (d * 0.8, f * 8), (d, 0))},
        "torso": {"rotate": keys((0, 0), (d * 0.25, f * 5), (d, 0))},
    })


def spit(rig, f, name, d=0.8):
    rig.anim(name, d, {
        "head": {"rotate": keys((0, 0), (d * 0.35, f * 20), (d * 0.5, -f * 15), (d, 0)),
                 "translate": keys((0, 0, 0), (d * 0.35, -f * 1, 1), (d * 0.5, f * 4, 0), (d, 0, 0))},
        "torso": {"rotate": keys((0, 0), (d * 0.35, f * 10), (d * 0.5, -f * 12), (d, 0))},
        "head_scale": {},
    })
    del rig.animations[name][1]["head_scale"]


# ---- species --------------------------------------------------------------------------------------

GOBLIN_SKINS = {"green": (0x6A, 0x9A, 0x3A), "brown": (0xB0, 0x8A, 0x4A), "grey": (0x84, 0x8A, 0x80)}
CLOTH = (0x5A, 0x30, 0x3A)


def goblin_painters(skin_colour, cloth=CLOTH, king=False):
    boot = (0x3A, 0x24, 0x16)
    return {
        "leg": B.limb(darken(skin_colour, 0.05), 3.2, 2.5, foot=boot),
        "leg_b": B.limb(darken(skin_colour, 0.3), 3.2, 2.5, foot=darken(boot, 0.3)),
        "torso": B.torso(cloth, belt=(0x3A, 0x22, 0x12), trim=lighten(cloth, 0.3),
                         width_top=0.85, width_bottom=1.0, belly=lighten(cloth, 0.12) if king else None),
        "head": B.goblin_head(skin_colour),
        "arm": B.limb(skin_colour, 2.8, 2.1, hand=skin_colour, cuff=cloth),
        "arm_b": B.limb(darken(skin_colour, 0.3), 2.8, 2.1, hand=darken(skin_colour, 0.3), cuff=darken(cloth, 0.3)),
    }


def goblin():
    rig = Rig("goblin", MONSTER_UNITS)
    f = -1
    H = Humanoid(f, (7, 20), (24, 24), (38, 32, 27), (6, 22), lean=2.0)
    build_humanoid(rig, H, {s: goblin_painters(c) for s, c in GOBLIN_SKINS.items()})
    # the default skin dresses the goblin green, so a bare skeleton is complete too
    for slot, keys_ in list(rig.skins["green"].items()):
        for k, p in keys_.items():
            rig.attach(slot, k, p)
    rig.slot("weapon", "hand_f", "sword")
    rig.attach("weapon", "sword", part(rig, "sword", 16, 22, (8, 3), B.sword))
    rig.attach("weapon", "axe", part(rig, "axe", 18, 24, (9, 3), B.axe))
    rig.attach("weapon", "halberd", part(rig, "halberd", 22, 70, (11, 50), B.halberd))
    rig.attach("weapon", "bomb", part(rig, "bomb", 12, 14, (6, 8), B.bomb))
    add_front_arm(rig, H, {s: goblin_painters(c) for s, c in GOBLIN_SKINS.items()} | {"default": goblin_painters(GOBLIN_SKINS["green"])})
    fit_anchor(rig)
    idle(rig, f)
    hit(rig, f)
    die(rig, f)
    swing(rig, f, "attack")
    swing(rig, f, "attack_heavy", 1.1, big=True, lunge=10)
    throw(rig, f, "throw", "weapon", "bomb")
    return rig


def goblin_king():
    rig = Rig("goblin_king", MONSTER_UNITS)
    f = -1
    skin = (0x7A, 0x9A, 0x3A)
    robe = (0x7A, 0x1A, 0x2A)
    p = goblin_painters(skin, robe, king=True)
    H = Humanoid(f, (8, 26), (32, 34), (34, 30, 27), (8, 28), lean=2.0, shoulder=(0.32, 4))
    rig_skins = {"default": p}
    # the cape hangs behind everything from the shoulders
    rig.slots.append(("cape", "torso", "cape", None))
    build_humanoid(rig, H, rig_skins)
    rig.attach("cape", "cape", part(rig, "cape", 40, 52, (20, 30), B.cape((0x8A, 0x14, 0x20), GOLD)))
    # the crown sits on the head
    rig.slot("crown", "head", "crown")
    rig.attach("crown", "crown", Part("goblin_king/crown", 18, 14, (9 + 2, 14 + 15), lambda c, w, h: B.crown(c, w, h, f)))
    rig.slot("weapon", "hand_f", "scepter")
    rig.attach("weapon", "scepter", part(rig, "scepter", 10, 34, (5, 24), B.scepter))
    rig.attach("weapon", "bomb", part(rig, "bomb", 14, 16, (7, 9), B.bomb))
    add_front_arm(rig, H, rig_skins)
    fit_anchor(rig)
    idle(rig, f, 1.4)
    hit(rig, f)
    die(rig, f)
    swing(rig, f, "attack", 0.9)
    throw(rig, f, "throw", "weapon", "scepter")
    point(rig, f, "command")
    return rig


def fix_slot_order(rig, order):
    by = {s[0]: s for s in rig.slots}
    rig.slots = [by[n] for n in order if n in by] + [s for s in rig.slots if s[0] not in order]


def robed_painters(robe, trim, skin=(0xE0, 0xB8, 0x94), hood=None, face_dark=False):
    hood = hood or robe

    def head(ctx, w, h, f):
        cx = w / 2
        # pointed hood, tip leaning back
        ctx.move_to(cx - f * w * 0.45, h * 0.02)
        ctx.curve_to(cx - f * w * 0.1, h * 0.2, cx + f * w * 0.45, h * 0.35, cx + f * w * 0.38, h * 0.8)
        ctx.line_to(cx - f * w * 0.38, h - 1)
        ctx.curve_to(cx - f * w * 0.45, h * 0.5, cx - f * w * 0.4, h * 0.2, cx - f * w * 0.45, h * 0.02)
        ctx.close_path()
        fill_stroke(ctx, B.shade(ctx, w, h, hood))
        ellipse(ctx, cx + f * w * 0.12, h * 0.62, w * 0.2, h * 0.2)
        fill_stroke(ctx, (0x1A, 0x0C, 0x10) if face_dark else B.shade(ctx, w, h, skin), 0.9)
        glow_col = (0x6A, 0xFF, 0x90) if face_dark else None
        for dx in (0.06, 0.2):
            if glow_col:
                glow(ctx, cx + f * w * dx, h * 0.58, 2.2, glow_col, 1.0)
            else:
                ctx.arc(cx + f * w * dx, h * 0.58, 0.9, 0, 2 * math.pi)
                ctx.set_source_rgba(*rgb(INK))
                ctx.fill()
        if not face_dark:
            polygon(ctx, [(cx + f * w * 0.0, h * 0.72), (cx + f * w * 0.28, h * 0.72), (cx + f * w * 0.14, h * 0.98)])
            fill_stroke(ctx, (0xD8, 0xD4, 0xCC), 0.8)
    return {
        "leg": B.limb(darken(robe, 0.1), 3.4, 3.4, foot=(0x2A, 0x1A, 0x12)),
        "leg_b": B.limb(darken(robe, 0.35), 3.4, 3.4, foot=(0x1A, 0x10, 0x0A)),
        "torso": B.torso(robe, belt=trim, trim=trim, width_top=0.7, width_bottom=1.0, robe=True),
        "head": head,
        "arm": B.limb(robe, 3.0, 2.6, hand=skin if not face_dark else (0xC8, 0xC0, 0xB0), cuff=trim),
        "arm_b": B.limb(darken(robe, 0.3), 3.0, 2.6, hand=darken(skin, 0.3), cuff=darken(trim, 0.3)),
    }


MAGE_SKINS = {
    "necromancer": ((0x2A, 0x1E, 0x2E), (0x6A, 0xB8, 0x6A), True),
    "fire": ((0x9A, 0x26, 0x18), (0xE8, 0xA0, 0x30), False),
    "water": ((0x24, 0x4A, 0x8A), (0x9A, 0xD0, 0xE8), False),
}


def mage():
    rig = Rig("mage", MONSTER_UNITS)
    f = -1
    H = Humanoid(f, (8, 30), (30, 60), (28, 36, 32), (8, 30), lean=1.0, skirt=16)
    painters = {s: robed_painters(r, t, face_dark=d) for s, (r, t, d) in MAGE_SKINS.items()}
    painters["default"] = robed_painters(*MAGE_SKINS["fire"][:2])
    build_humanoid(rig, H, painters)
    rig.slot("staff", "hand_f", "staff_fire")
    for key in ("staff_bone", "staff_fire", "staff_water"):
        rig.attach("staff", key, part(rig, key, 12, 96, (6, 56), B.staff(key)))
    add_front_arm(rig, H, painters)
    fit_anchor(rig)
    idle(rig, f, 1.6)
    hit(rig, f)
    die(rig, f)
    cast(rig, f, "cast")
    channel(rig, f, "channel")
    return rig


def shaman():
    rig = Rig("shaman", MONSTER_UNITS)
    f = -1
    skin = (0x8A, 0x6A, 0x4A)
    fur = (0x6A, 0x4A, 0x2E)

    def cloak(ctx, w, h, ff):
        B.torso(fur, belt=(0x3A, 0x22, 0x12), width_top=0.9, width_bottom=1.15)(ctx, w, h, ff)
        for k in range(7):
            x = w * (0.12 + k * 0.125)
            polygon(ctx, [(x - 2.5, h * 0.78), (x + 2.5, h * 0.78), (x, h - 0.5)])
            fill_stroke(ctx, ((0xC0, 0x30, 0x20), (0x30, 0x80, 0x60), (0xE0, 0xB0, 0x40))[k % 3], 0.6)
        for k in range(4):
            ctx.arc(w * (0.25 + k * 0.17), h * 0.18, 1.6, 0, 2 * math.pi)
            fill_stroke(ctx, (0xE8, 0xDE, 0xC8), 0.5)

    def head(ctx, w, h, ff):
        cx = w / 2
        ellipse(ctx, cx, h * 0.6, w * 0.3, h * 0.33)
        fill_stroke(ctx, B.shade(ctx, w, h, skin))
        # a mane of feathers behind the head
        for k in range(5):
            ctx.save()
            ctx.translate(cx - ff * w * 0.15, h * 0.5)
            ctx.rotate(math.radians(-ff * (20 + k * 22)))
            ellipse(ctx, 0, -h * 0.32, 2.2, h * 0.22)
            fill_stroke(ctx, ((0xC0, 0x30, 0x20), (0xE0, 0xB0, 0x40))[k % 2], 0.7)
            ctx.restore()

    def bird_mask(ctx, w, h, ff):
        cx = w / 2
        ellipse(ctx, cx, h * 0.45, w * 0.3, h * 0.4)
        fill_stroke(ctx, B.shade(ctx, w, h, (0xE8, 0xDE, 0xC8)))
        polygon(ctx, [(cx + ff * w * 0.15, h * 0.35), (cx + ff * w * 0.5, h * 0.62), (cx + ff * w * 0.12, h * 0.72)])
        fill_stroke(ctx, B.shade(ctx, w, h, (0xE0, 0x9A, 0x30)))
        ellipse(ctx, cx + ff * w * 0.05, h * 0.38, 2.2, 2.8)
        ctx.set_source_rgba(*rgb(INK))
        ctx.fill()
        ctx.move_to(cx - ff * w * 0.2, h * 0.2)
        ctx.line_to(cx - ff * w * 0.2, h * 0.75)
        ctx.set_source_rgba(*rgb((0xB0, 0x28, 0x20)))
        ctx.set_line_width(1.4)
        ctx.stroke()

    painters = {"default": {
        "leg": B.limb(skin, 3.0, 2.6, foot=(0x4A, 0x30, 0x1A)),
        "leg_b": B.limb(darken(skin, 0.3), 3.0, 2.6, foot=(0x2A, 0x1A, 0x0E)),
        "torso": cloak, "head": head,
        "arm": B.limb(skin, 2.8, 2.4, hand=skin, cuff=fur),
        "arm_b": B.limb(darken(skin, 0.3), 2.8, 2.4, hand=darken(skin, 0.3), cuff=darken(fur, 0.3)),
    }}
    H = Humanoid(f, (7, 28), (30, 36), (26, 28, 22), (7, 27), lean=4.0, shoulder=(0.3, 4))
    build_humanoid(rig, H, painters)
    rig.slot("mask", "head", "mask_bird")
    rig.attach("mask", "mask_bird", part(rig, "mask_bird", 26, 26, (13, 24), bird_mask))
    rig.slot("staff", "hand_f", "staff_feather")
    rig.attach("staff", "staff_feather", part(rig, "staff_feather", 14, 80, (7, 48), B.staff("staff_feather")))
    add_front_arm(rig, H, painters)
    fit_anchor(rig)
    idle(rig, f, 1.3, 5)
    hit(rig, f)
    die(rig, f)
    swing(rig, f, "attack", 0.85)
    cast(rig, f, "cast", 1.1, both=True)
    return rig


def frogfolk():
    rig = Rig("frogfolk", MONSTER_UNITS)
    f = -1
    skins = {"green": ((0x5A, 0x9A, 0x3A), (0xD8, 0xE0, 0x8A)), "blue": ((0x3A, 0x7A, 0xA8), (0xB0, 0xD8, 0xE0))}

    def painters(skin, belly):
        def head(ctx, w, h, ff):
            cx = w / 2
            ellipse(ctx, cx + ff * w * 0.06, h * 0.62, w * 0.44, h * 0.3)
            fill_stroke(ctx, B.shade(ctx, w, h, skin))
            for dx in (0.22, -0.08):
                ctx.arc(cx + ff * w * dx, h * 0.36, w * 0.13, 0, 2 * math.pi)
                fill_stroke(ctx, B.shade(ctx, w, h, skin))
                B.eye(ctx, cx + ff * w * dx, h * 0.34, w * 0.08, (0xF0, 0xD0, 0x40))
            ctx.move_to(cx + ff * w * 0.48, h * 0.68)
            ctx.curve_to(cx + ff * w * 0.2, h * 0.82, cx - ff * w * 0.1, h * 0.8, cx - ff * w * 0.25, h * 0.7)
            ctx.set_source_rgba(*rgb(INK))
            ctx.set_line_width(1.1)
            ctx.stroke()
            for k in range(4):
                ctx.arc(cx - ff * w * (0.1 - k * 0.08), h * 0.56 - k % 2, 0.8, 0, 2 * math.pi)
                ctx.set_source_rgba(*rgb(darken(skin, 0.4)))
                ctx.fill()
        return {
            "leg": B.limb(skin, 3.6, 2.6, foot=lighten(skin, 0.1), claws=3),
            "leg_b": B.limb(darken(skin, 0.3), 3.6, 2.6, foot=darken(skin, 0.3)),
            "torso": B.torso(skin, belt=(0x5A, 0x3A, 0x1A), width_top=0.8, width_bottom=1.1, belly=belly),
            "head": head,
            "arm": B.limb(skin, 2.6, 2.2, hand=lighten(skin, 0.1)),
            "arm_b": B.limb(darken(skin, 0.3), 2.6, 2.2, hand=darken(skin, 0.3)),
        }
    p = {s: painters(*c) for s, c in skins.items()}
    p["default"] = painters(*skins["green"])
    H = Humanoid(f, (9, 22), (30, 30), (38, 30, 24), (6, 30), lean=3.0, shoulder=(0.3, 4), hips=0.28)
    build_humanoid(rig, H, p)
    rig.slot("spear", "hand_f", "spear")
    rig.attach("spear", "spear", part(rig, "spear", 30, 84, (15, 70), B.spear))
    add_front_arm(rig, H, p)
    fit_anchor(rig)
    idle(rig, f, 1.1, 4, {"hip": {"translate": keys((0, 0, 0), (0.55, 0, -1.5), (1.1, 0, 0))}})
    hit(rig, f)
    die(rig, f)
    swing(rig, f, "attack", 0.8)
    spit(rig, f, "spit")
    return rig


def golem():
    rig = Rig("golem", MONSTER_UNITS)
    f = -1
    rockc = (0x5A, 0x4A, 0x44)
    lava = (0xFF, 0x7A, 0x20)

    def boulder(w0, h0, cracks=2, eyes=False):
        def draw(ctx, w, h, ff):
            pts = []
            for i in range(11):
                a = math.radians(i * 360 / 11)
                r = 0.92 + 0.08 * math.sin(i * 2.7)
                pts.append((w / 2 + (w / 2 - 1) * r * math.cos(a), h / 2 + (h / 2 - 1) * r * math.sin(a)))
            polygon(ctx, pts)
            fill_stroke(ctx, B.shade(ctx, w, h, rockc, 0.3, 0.6), OUTLINE * 1.2)
            for k in range(cracks):
                x = w * (0.3 + 0.4 * ((k * 0.37) % 1))
                ctx.move_to(x, h * 0.2)
                ctx.line_to(x + 3, h * 0.45)
                ctx.line_to(x - 1, h * 0.75)
                ctx.set_source_rgba(*rgb(lava, 0.9))
                ctx.set_line_width(1.6)
                ctx.stroke()
                glow(ctx, x + 1, h * 0.45, 5, lava, 0.5)
            if eyes:
                for dx in (0.18, 0.0):
                    glow(ctx, w / 2 + ff * w * dx, h * 0.45, 4, lava, 1.0)
                    ellipse(ctx, w / 2 + ff * w * dx, h * 0.45, 2.2, 1.4)
                    ctx.set_source_rgba(1, 0.95, 0.7, 1)
                    ctx.fill()
        return draw

    p = {"default": {
        "leg": boulder(14, 26, 1), "leg_b": boulder(14, 26, 1), "torso": boulder(48, 44, 3),
        "head": boulder(22, 20, 0, True), "arm": boulder(16, 40, 2), "arm_b": boulder(16, 40, 1),
    }}
    H = Humanoid(f, (14, 26), (36, 44), (20, 19, 15), (13, 42), lean=3.0, shoulder=(0.38, 8), hips=0.24)
    build_humanoid(rig, H, p)
    add_front_arm(rig, H, p)
    fit_anchor(rig)
    idle(rig, f, 1.8, 2)
    hit(rig, f, 0.5)
    die(rig, f, 1.3)
    throw(rig, f, "hurl", None, None, 1.1, both=True)
    smash(rig, f, "smash", 1.1)
    return rig


def troll():
    rig = Rig("troll", MONSTER_UNITS)
    f = -1
    skin = (0x6A, 0x7A, 0x6A)

    def head(ctx, w, h, ff):
        cx = w / 2
        ellipse(ctx, cx, h * 0.55, w * 0.36, h * 0.38)
        fill_stroke(ctx, B.shade(ctx, w, h, skin))
        ellipse(ctx, cx + ff * w * 0.3, h * 0.55, w * 0.16, h * 0.14)
        fill_stroke(ctx, B.shade(ctx, w, h, lighten(skin, 0.1)), 1.0)
        B.eye(ctx, cx + ff * w * 0.14, h * 0.4, w * 0.06, (0xFF, 0x80, 0x30))
        ctx.move_to(cx + ff * w * 0.02, h * 0.3)
        ctx.line_to(cx + ff * w * 0.26, h * 0.36)
        ctx.set_source_rgba(*rgb(INK))
        ctx.set_line_width(1.6)
        ctx.stroke()
        for dx in (0.3, 0.1):
            polygon(ctx, [(cx + ff * w * dx - 1.4, h * 0.78), (cx + ff * w * dx + 1.4, h * 0.78), (cx + ff * w * (dx + 0.02), h * 0.6)])
            fill_stroke(ctx, (0xF0, 0xE8, 0xD0), 0.6)
        ellipse(ctx, cx - ff * w * 0.3, h * 0.42, w * 0.1, h * 0.16)
        fill_stroke(ctx, B.shade(ctx, w, h, darken(skin, 0.1)), 0.9)

    p = {"default": {
        "leg": B.limb(skin, 5.0, 4.4, foot=darken(skin, 0.1), claws=3),
        "leg_b": B.limb(darken(skin, 0.3), 5.0, 4.4, foot=darken(skin, 0.4)),
        "torso": B.torso(skin, belt=(0x5A, 0x3A, 0x22), width_top=0.85, width_bottom=0.7, belly=lighten(skin, 0.12)),
        "head": head,
        "arm": B.limb(skin, 5.0, 4.0, hand=skin),
        "arm_b": B.limb(darken(skin, 0.3), 5.0, 4.0, hand=darken(skin, 0.3)),
    }}
    H = Humanoid(f, (10, 24), (34, 46), (24, 22, 12), (10, 48), lean=5.0, shoulder=(0.34, 6), hips=0.2)
    build_humanoid(rig, H, p)
    rig.slot("club", "hand_f", "club")
    rig.attach("club", "club", part(rig, "club", 14, 44, (7, 41), B.club_up))
    add_front_arm(rig, H, p)
    fit_anchor(rig)
    idle(rig, f, 1.6, 4)
    hit(rig, f, 0.5)
    die(rig, f, 1.3)
    roar(rig, f, "roar")
    smash(rig, f, "smash", 1.1)
    return rig


# ---- the dog --------------------------------------------------------------------------------------

DOG_SKINS = {"brown": ((0x8A, 0x5A, 0x32), (0xFF, 0xD0, 0x40)), "grey": ((0x7A, 0x7A, 0x80), (0xFF, 0xE0, 0x80)),
             "hell": ((0x4A, 0x1A, 0x14), (0xFF, 0x6A, 0x10))}


def dog():
    rig = Rig("dog", MONSTER_UNITS)
    f = -1

    def painters(fur, eyes):
        hell = eyes == DOG_SKINS["hell"][1]

        def body(ctx, w, h, ff):
            ellipse(ctx, w / 2, h / 2, w / 2 - 1, h / 2 - 1)
            fill_stroke(ctx, B.shade(ctx, w, h, fur))
            for k in range(5):
                x = w * (0.25 + k * 0.12)
                ctx.move_to(x, h * 0.15)
                ctx.line_to(x - ff * 3, h * 0.32)
                ctx.set_source_rgba(*rgb(darken(fur, 0.35)))
                ctx.set_line_width(1.0)
                ctx.stroke()
            if hell:
                for k in range(3):
                    glow(ctx, w * (0.3 + k * 0.2), h * 0.55, 5, (0xFF, 0x6A, 0x10), 0.6)

        def head(ctx, w, h, ff):
            cx = w / 2
            # ear
            polygon(ctx, [(cx - ff * w * 0.1, h * 0.3), (cx - ff * w * 0.3, h * 0.0 + 1), (cx - ff * w * 0.32, h * 0.4)])
            fill_stroke(ctx, B.shade(ctx, w, h, darken(fur, 0.2)))
            ellipse(ctx, cx - ff * w * 0.1, h * 0.5, w * 0.3, h * 0.32)
            fill_stroke(ctx, B.shade(ctx, w, h, fur))
            # snout toward the front
            rounded_rect(ctx, cx + (ff * w * 0.5 if ff > 0 else -w * 0.5), h * 0.4, w * 0.5, h * 0.3, 4)
            fill_stroke(ctx, B.shade(ctx, w, h, lighten(fur, 0.08)))
            ctx.arc(cx + ff * w * 0.47, h * 0.43, 2.0, 0, 2 * math.pi)
            ctx.set_source_rgba(*rgb(INK))
            ctx.fill()
            if hell:
                glow(ctx, cx + ff * w * 0.05, h * 0.4, 5, eyes, 1.0)
            B.eye(ctx, cx + ff * w * 0.05, h * 0.4, 2.4, eyes, pupil=not hell)
            polygon(ctx, [(cx + ff * w * 0.35, h * 0.7), (cx + ff * w * 0.38, h * 0.82), (cx + ff * w * 0.41, h * 0.7)])
            fill_stroke(ctx, (0xF0, 0xE8, 0xD0), 0.5)

        def jaw(ctx, w, h, ff):
            rounded_rect(ctx, 1, 1, w - 2, h - 2, 3)
            fill_stroke(ctx, B.shade(ctx, w, h, darken(fur, 0.15)))
            for k in range(3):
                x = w / 2 + ff * (w * 0.35 - k * 4)
                polygon(ctx, [(x - 1, 1.5), (x + 1, 1.5), (x, -1 + 0.5)])
                fill_stroke(ctx, (0xF0, 0xE8, 0xD0), 0.4)

        def tail(ctx, w, h, ff):
            ctx.move_to(w * 0.1 if ff < 0 else w * 0.9, h * 0.9)
            ctx.curve_to(w * 0.5, h * 0.8, w * 0.6, h * 0.3, w * 0.9 if ff < 0 else w * 0.1, h * 0.1)
            ctx.set_source_rgba(*rgb(INK))
            ctx.set_line_width(5.4)
            ctx.stroke_preserve()
            ctx.set_source_rgba(*rgb(fur))
            ctx.set_line_width(3.6)
            ctx.stroke()
            if hell:
                glow(ctx, w * 0.86 if ff < 0 else w * 0.14, h * 0.16, 2.6, (0xFF, 0x6A, 0x10), 0.9)

        return {"body": body, "head": head, "jaw": jaw, "tail": tail,
                "leg": B.limb(fur, 3.0, 2.4, foot=darken(fur, 0.1), claws=2),
                "leg_b": B.limb(darken(fur, 0.35), 3.0, 2.4, foot=darken(fur, 0.4))}

    bw, bh = 38, 22
    hip_y = 24
    rig.bone("root", None, 0, 0)
    rig.bone("body", "root", 0, hip_y + bh * 0.3)
    by = hip_y + bh * 0.3
    rig.bone("head", "body", f * bw * 0.42, by + 6)
    rig.bone("jaw", "head", f * bw * 0.52, by + 2)
    rig.bone("tail", "body", -f * bw * 0.45, by + 4)
    for n, dx in (("leg_fl", 0.32), ("leg_fr", 0.24), ("leg_bl", -0.28), ("leg_br", -0.36)):
        rig.bone(n, "body", f * bw * dx, hip_y)
    for n, key in (("leg_fr", "leg_b"), ("leg_br", "leg_b"), ("tail", "tail"), ("body", "body"), ("leg_bl", "leg"),
                   ("leg_fl", "leg"), ("jaw", "jaw"), ("head", "head")):
        rig.slot(n, n, n)
    all_skins = {s: painters(*c) for s, c in DOG_SKINS.items()}
    all_skins["default"] = painters(*DOG_SKINS["brown"])
    for skin, p in all_skins.items():
        for n, key in (("leg_fr", "leg_b"), ("leg_br", "leg_b"), ("leg_bl", "leg"), ("leg_fl", "leg")):
            rig.attach(n, n, part(rig, n, 7, 26, (3.5, 3.5), p[key], skin, f), skin)
        rig.attach("body", "body", part(rig, "body", bw, bh, (bw / 2, bh * 0.2), p["body"], skin, f), skin)
        rig.attach("head", "head", part(rig, "head", 30, 22, (15 - f * 4, 15), p["head"], skin, f), skin)
        rig.attach("jaw", "jaw", part(rig, "jaw", 14, 6, (7 - f * 5, 1), p["jaw"], skin, f), skin)
        rig.attach("tail", "tail", part(rig, "tail", 16, 16, (8 + f * 7, 14), p["tail"], skin, f), skin)
    fit_anchor(rig)
    d = 0.9
    rig.anim("idle", d, {
        "body": {"translate": keys((0, 0, 0), (d / 2, 0, -0.8), (d, 0, 0))},
        "head": {"rotate": keys((0, 0), (d / 2, f * 3), (d, 0))},
        "tail": {"rotate": keys((0, 0), (d / 4, 15), (d * 3 / 4, -15), (d, 0))},
        "jaw": {"rotate": keys((0, 0), (d / 2, -f * 6), (d, 0))},
    })
    rig.anim("hit", 0.45, {
        "body": {"rotate": keys((0, 0), (0.1, f * 8), (0.45, 0))},
        "head": {"rotate": keys((0, 0), (0.1, f * 18), (0.45, 0))},
        "root": {"translate": keys((0, 0, 0), (0.1, -f * 5, 0), (0.45, 0, 0))},
    })
    rig.anim("die", 1.1, {
        "root": {"rotate": keys((0, 0), (0.6, f * 8), (1.1, f * 10)),
                 "translate": keys((0, 0, 0), (0.6, 0, -6), (1.1, 0, -8))},
        "head": {"rotate": keys((0, 0), (0.6, -f * 25), (1.1, -f * 30))},
        "leg_fl": {"rotate": keys((0, 0), (0.6, f * 70), (1.1, f * 80))},
        "leg_fr": {"rotate": keys((0, 0), (0.6, f * 60), (1.1, f * 70))},
        "leg_bl": {"rotate": keys((0, 0), (0.6, -f * 70), (1.1, -f * 80))},
        "leg_br": {"rotate": keys((0, 0), (0.6, -f * 60), (1.1, -f * 70))},
    }, {s: {"alpha": keys((0, 1), (0.75, 1), (1.1, 0))} for s, *_ in rig.slots})
    d = 0.7
    rig.anim("bite", d, {
        "root": {"translate": keys((0, 0, 0), (d * 0.3, -f * 3, 0), (d * 0.5, f * 14, 3), (d * 0.7, f * 12, 0), (d, 0, 0))},
        "head": {"rotate": keys((0, 0), (d * 0.3, f * 15), (d * 0.5, -f * 12), (d, 0))},
        "jaw": {"rotate": keys((0, 0), (d * 0.3, -f * 35), (d * 0.5, 0), (d, 0))},
        "leg_fl": {"rotate": keys((0, 0), (d * 0.5, f * 40), (d, 0))},
        "leg_bl": {"rotate": keys((0, 0), (d * 0.5, -f * 30), (d, 0))},
    })
    d = 1.0
    rig.anim("breathe", d, {
        "head": {"rotate": keys((0, 0), (d * 0.35, f * 25), (d * 0.5, -f * 10), (d * 0.8, -f * 10), (d, 0))},
        "jaw": {"rotate": keys((0, 0), (d * 0.35, 0), (d * 0.5, -f * 40), (d * 0.8, -f * 40), (d, 0))},
        "body": {"rotate": keys((0, 0), (d * 0.35, f * 5), (d * 0.5, -f * 4), (d, 0))},
    })
    return rig


# ---- the wizard -----------------------------------------------------------------------------------

def wizard():
    rig = Rig("wizard", WIZARD_UNITS)
    f = 1
    robe = (0x3A, 0x3A, 0x8A)
    trim = GOLD
    skin = (0xF0, 0xCC, 0xA8)
    beard = (0xE8, 0xE4, 0xDC)

    def head(ctx, w, h, ff):
        cx = w / 2
        # the pointed hat, its tip bent back
        ctx.move_to(cx - w * 0.42, h * 0.5)
        ctx.curve_to(cx - w * 0.2, h * 0.4, cx - ff * w * 0.05, h * 0.15, cx - ff * w * 0.42, h * 0.02)
        ctx.curve_to(cx + ff * w * 0.1, h * 0.12, cx + ff * w * 0.2, h * 0.35, cx + w * 0.42, h * 0.5)
        ctx.close_path()
        fill_stroke(ctx, B.shade(ctx, w, h, robe))
        ellipse(ctx, cx, h * 0.5, w * 0.48, h * 0.06)
        fill_stroke(ctx, B.shade(ctx, w, h, darken(robe, 0.2)))
        for sx, sy in ((-0.1, 0.32), (0.06, 0.22)):
            polygon(ctx, [(cx + ff * w * sx + dx * 2, h * sy + dy * 2) for dx, dy in ((0, -1), (0.3, 0), (0, 1), (-0.3, 0))])
            ctx.set_source_rgba(*rgb(GOLD))
            ctx.fill()
        # face and beard
        ellipse(ctx, cx + ff * w * 0.06, h * 0.64, w * 0.2, h * 0.13)
        fill_stroke(ctx, B.shade(ctx, w, h, skin))
        ctx.move_to(cx - ff * w * 0.12, h * 0.66)
        ctx.curve_to(cx - ff * w * 0.1, h * 0.85, cx + ff * w * 0.05, h * 0.97, cx + ff * w * 0.1, h - 1)
        ctx.curve_to(cx + ff * w * 0.2, h * 0.9, cx + ff * w * 0.3, h * 0.8, cx + ff * w * 0.26, h * 0.66)
        ctx.close_path()
        fill_stroke(ctx, B.shade(ctx, w, h, beard))
        ctx.arc(cx + ff * w * 0.14, h * 0.61, 1.0, 0, 2 * math.pi)
        ctx.set_source_rgba(*rgb(INK))
        ctx.fill()
        ctx.move_to(cx + ff * w * 0.08, h * 0.57)
        ctx.line_to(cx + ff * w * 0.2, h * 0.575)
        ctx.set_source_rgba(*rgb(beard))
        ctx.set_line_width(1.4)
        ctx.stroke()

    p = {"default": {
        "leg": B.limb(darken(robe, 0.1), 3.6, 3.6, foot=(0x4A, 0x2A, 0x18)),
        "leg_b": B.limb(darken(robe, 0.35), 3.6, 3.6, foot=(0x2A, 0x1A, 0x0E)),
        "torso": B.torso(robe, belt=(0x6A, 0x3A, 0x1A), trim=trim, width_top=0.7, width_bottom=1.05, robe=True),
        "head": head,
        "arm": B.limb(robe, 3.2, 2.8, hand=skin, cuff=trim),
        "arm_b": B.limb(darken(robe, 0.3), 3.2, 2.8, hand=darken(skin, 0.3), cuff=GOLD_DARK),
    }}
    H = Humanoid(f, (8, 34), (32, 64), (36, 46, 41), (8, 32), lean=1.0, skirt=18)
    build_humanoid(rig, H, p)
    rig.slot("crown", "head", "crown")
    rig.attach("crown", "crown", Part("wizard/crown", 18, 12, (9, 12 + 20), lambda c, w, h: B.crown(c, w, h, f)), "crowned")
    rig.slot("staff", "hand_f", "staff")
    rig.attach("staff", "staff", part(rig, "staff", 14, 104, (7, 58), B.staff("staff_wizard"), None, f))
    add_front_arm(rig, H, p)
    # the wizard's origin stays between the feet: the battle anchors it by its origin
    idle(rig, f, 1.6, 3)
    hit(rig, f)
    rig.anim("spell_aura", 1.0, {
        "arm_f": {"rotate": keys((0, 0), (0.3, f * 160), (0.6, f * 165), (1.0, 0))},
        "hand_f": {"rotate": keys((0, 0), (0.3, -f * 160), (0.6, -f * 165), (1.0, 0))},
        "arm_b": {"rotate": keys((0, 0), (0.3, -f * 150), (0.6, -f * 155), (1.0, 0))},
        "head": {"rotate": keys((0, 0), (0.3, f * 8), (0.6, f * 8), (1.0, 0))},
        "hip": {"translate": keys((0, 0, 0), (0.35, 0, 3), (0.6, 0, 3), (1.0, 0, 0))},
    })
    rig.anim("spell_projectile", 0.9, {
        "arm_f": {"rotate": keys((0, 0), (0.3, -f * 60), (0.55, f * 95), (0.7, f * 90), (0.9, 0))},
        "hand_f": {"rotate": keys((0, 0), (0.3, f * 40), (0.55, -f * 150), (0.7, -f * 145), (0.9, 0))},
        "torso": {"rotate": keys((0, 0), (0.3, f * 8), (0.55, -f * 10), (0.9, 0))},
        "root": {"translate": keys((0, 0, 0), (0.55, f * 4, 0), (0.9, 0, 0))},
    })
    rig.anim("spell_heal", 1.2, {
        "arm_f": {"rotate": keys((0, 0), (0.4, f * 120), (0.8, f * 125), (1.2, 0))},
        "hand_f": {"rotate": keys((0, 0), (0.4, -f * 120), (0.8, -f * 125), (1.2, 0))},
        "arm_b": {"rotate": keys((0, 0), (0.4, -f * 110), (0.8, -f * 115), (1.2, 0))},
        "head": {"rotate": keys((0, 0), (0.4, f * 12), (0.8, f * 12), (1.2, 0))},
    })
    rig.anim("mystic", 1.5, {
        "hip": {"translate": keys((0, 0, 0), (0.5, 0, 6), (1.0, 0, 6), (1.5, 0, 0))},
        "arm_f": {"rotate": keys((0, 0), (0.5, f * 100), (0.75, f * 140), (1.0, f * 100), (1.5, 0))},
        "hand_f": {"rotate": keys((0, 0), (0.5, -f * 100), (0.75, -f * 140 + 360), (1.0, -f * 100 + 360), (1.5, 360))},
        "arm_b": {"rotate": keys((0, 0), (0.5, -f * 100), (1.0, -f * 100), (1.5, 0))},
        "leg_f": {"rotate": keys((0, 0), (0.5, -f * 10), (1.0, -f * 10), (1.5, 0))},
        "leg_b": {"rotate": keys((0, 0), (0.5, f * 10), (1.0, f * 10), (1.5, 0))},
    })
    return rig


BUILDERS = {"wizard": wizard, "goblin": goblin, "goblin_king": goblin_king, "dog": dog, "shaman": shaman,
            "mage": mage, "frogfolk": frogfolk, "golem": golem, "troll": troll}
_cache = {}


def hand_made(name):
    """A skeleton exported by hand to tools/content/art/spine/NAME.json replaces the built one."""
    from .atlas import ART
    path = os.path.join(ART, "spine", name + ".json")
    return path if os.path.exists(path) else None


def rigs():
    if not _cache:
        for name, build in BUILDERS.items():
            if not hand_made(name):
                _cache[name] = build()
    return _cache


def frames():
    out = {}
    for rig in rigs().values():
        for region, p in rig.parts().items():
            out[region] = (p.w, p.h, p.draw)
    from .atlas import ART
    from PIL import Image
    for name in BUILDERS:
        path = hand_made(name)
        if not path:
            continue
        # its pictures are hand-made too: tools/content/art/<region>.png at the hd size
        with open(path) as fh:
            doc = json.load(fh)
        for skin in doc.get("skins", []):
            for slot in skin.get("attachments", {}).values():
                for key, att in slot.items():
                    region = att.get("path", att.get("name", key))
                    w, h = Image.open(os.path.join(ART, region + ".png")).size
                    out[region] = (w / 2, h / 2, lambda ctx, ww, hh: None)
    return out


def write(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for name in BUILDERS:
        target = os.path.join(out_dir, name + ".json")
        path = hand_made(name)
        text = open(path).read() if path else rigs()[name].to_json()
        with open(target, "w") as fh:
            fh.write(text)
