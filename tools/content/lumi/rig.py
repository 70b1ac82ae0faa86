"""A small skeleton builder: bones, slots, skins of region attachments and keyed animations, written
as Spine 4.2 JSON, and a poser that computes the same world transforms our runtime does (for the
setup bounds and the preview strips).

Rigs are built in points with y up and the origin between the feet; every bone starts unrotated, so a
part's pivot (the joint it turns about) sits exactly on its bone's origin. A part is a picture with
that pivot; `units` skeleton units make one point.
"""
import json
import math


class Part:
    def __init__(self, region, w, h, pivot, draw):
        self.region, self.w, self.h, self.pivot, self.draw = region, w, h, pivot, draw


class Rig:
    def __init__(self, name, units):
        self.name, self.units = name, units
        self.bones = []          # (name, parent, world x, world y) in points
        self.world = {}
        self.slots = []          # (slot, bone, setup key or None, blend)
        self.skins = {"default": {}}
        self.animations = {}
        self.events = {}

    def bone(self, name, parent, x, y):
        self.bones.append((name, parent, x, y))
        self.world[name] = (x, y)
        return name

    def slot(self, name, bone, key=None, blend=None):
        self.slots.append((name, bone, key, blend))

    def attach(self, slot, key, part, skin="default"):
        self.skins.setdefault(skin, {}).setdefault(slot, {})[key] = part

    def anim(self, name, duration, bones=None, slots=None):
        self.animations[name] = (duration, bones or {}, slots or {})

    def shift(self, dx):
        """Moves everything but the root sideways (the root stays at the origin between the feet)."""
        self.bones = [(n, p, x + dx if p else x, y) for n, p, x, y in self.bones]
        self.world = {n: (x, y) for n, p, x, y in self.bones}

    # -- parts ---------------------------------------------------------------------------------
    def parts(self):
        out = {}
        for skin in self.skins.values():
            for keys in skin.values():
                for part in keys.values():
                    out[part.region] = part
        return out

    def _slot_bone(self, slot):
        return next(b for s, b, _, _ in self.slots if s == slot)

    def attachment_json(self, slot, part):
        u = self.units
        px, py = part.pivot
        return {"type": "region", "path": part.region,
                "x": round((part.w / 2 - px) * u, 2), "y": round((py - part.h / 2) * u, 2),
                "width": round(part.w * u, 2), "height": round(part.h * u, 2)}

    # -- posing --------------------------------------------------------------------------------
    def pose(self, anim=None, t=0.0):
        """World matrices of every bone: name -> (a, b, c, d, x, y), in skeleton units."""
        u = self.units
        local = {}
        for name, parent, x, y in self.bones:
            px, py = self.world[parent] if parent else (0.0, 0.0)
            local[name] = [(x - px) * u, (y - py) * u, 0.0, 1.0, 1.0]
        if anim:
            _, bones, _ = self.animations[anim]
            for bname, tl in bones.items():
                loc = local[bname]
                if "rotate" in tl:
                    loc[2] += _sample(tl["rotate"], t)[0]
                if "translate" in tl:
                    dx, dy = _sample(tl["translate"], t)
                    loc[0] += dx * u
                    loc[1] += dy * u
                if "scale" in tl:
                    sx, sy = _sample(tl["scale"], t)
                    loc[3] *= sx
                    loc[4] *= sy
        world = {}
        for name, parent, _, _ in self.bones:
            x, y, r, sx, sy = local[name]
            la, lb = math.cos(math.radians(r)) * sx, math.cos(math.radians(r + 90)) * sy
            lc, ld = math.sin(math.radians(r)) * sx, math.sin(math.radians(r + 90)) * sy
            if parent is None:
                world[name] = (la, lb, lc, ld, x, y)
            else:
                a, b, c, d, wx, wy = world[parent]
                world[name] = (a * la + b * lc, a * lb + b * ld, c * la + d * lc, c * lb + d * ld,
                               a * x + b * y + wx, c * x + d * y + wy)
        return world

    def slot_state(self, anim=None, t=0.0, skin="default"):
        """(slot, bone, part or None, alpha) in draw order."""
        out = []
        for slot, bone, key, _ in self.slots:
            alpha = 1.0
            if anim:
                _, _, slots = self.animations[anim]
                tl = slots.get(slot, {})
                if "attachment" in tl:
                    keys = [k for k in tl["attachment"] if k[0] <= t + 1e-9]
                    if keys:
                        key = keys[-1][1]
                if "alpha" in tl:
                    alpha = _sample(tl["alpha"], t)[0]
            part = None
            if key is not None:
                part = self.skins.get(skin, {}).get(slot, {}).get(key) or self.skins["default"].get(slot, {}).get(key)
            out.append((slot, bone, part, alpha))
        return out

    def quads(self, anim=None, t=0.0, skin="default"):
        world = self.pose(anim, t)
        out = []
        for slot, bone, part, alpha in self.slot_state(anim, t, skin):
            if part is None:
                continue
            att = self.attachment_json(slot, part)
            a, b, c, d, wx, wy = world[bone]
            corners = []
            for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                lx = att["x"] + sx * att["width"] / 2
                ly = att["y"] + sy * att["height"] / 2
                corners.append((a * lx + b * ly + wx, c * lx + d * ly + wy))
            out.append((part, corners, alpha))
        return out

    def bounds(self, skin="default"):
        xs, ys = [], []
        for _, corners, _ in self.quads(None, 0, skin):
            xs += [p[0] for p in corners]
            ys += [p[1] for p in corners]
        return min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)

    # -- file ----------------------------------------------------------------------------------
    def to_json(self):
        u = self.units
        bx, by, bw, bh = self.bounds()
        doc = {"skeleton": {"hash": self.name, "spine": "4.2.0", "x": round(bx, 2), "y": round(by, 2),
                            "width": round(bw, 2), "height": round(bh, 2), "images": "", "audio": ""}}
        bones = []
        for name, parent, x, y in self.bones:
            px, py = self.world[parent] if parent else (0.0, 0.0)
            b = {"name": name}
            if parent:
                b["parent"] = parent
            if round((x - px) * u, 2):
                b["x"] = round((x - px) * u, 2)
            if round((y - py) * u, 2):
                b["y"] = round((y - py) * u, 2)
            bones.append(b)
        doc["bones"] = bones
        slots = []
        for name, bone, key, blend in self.slots:
            s = {"name": name, "bone": bone}
            if key is not None:
                s["attachment"] = key
            if blend:
                s["blend"] = blend
            slots.append(s)
        doc["slots"] = slots
        skins = []
        for skin in ["default"] + sorted(k for k in self.skins if k != "default"):
            atts = {}
            for slot, keys in sorted(self.skins[skin].items()):
                atts[slot] = {key: self.attachment_json(slot, part) for key, part in sorted(keys.items())}
            skins.append({"name": skin, "attachments": atts})
        doc["skins"] = skins
        if self.events:
            doc["events"] = self.events
        anims = {}
        for name, (duration, bones, slots) in sorted(self.animations.items()):
            a = {}
            if bones:
                a["bones"] = {}
                for bname, tl in sorted(bones.items()):
                    out = {}
                    for kind, keys in sorted(tl.items()):
                        if kind == "rotate":
                            out[kind] = [{"time": round(k[0], 4), "value": round(k[1], 2)} for k in keys]
                        else:
                            out[kind] = [{"time": round(k[0], 4), "x": round(k[1], 3), "y": round(k[2], 3)} for k in keys]
                    a["bones"][bname] = out
            if slots:
                a["slots"] = {}
                for sname, tl in sorted(slots.items()):
                    out = {}
                    for kind, keys in sorted(tl.items()):
                        if kind == "attachment":
                            out[kind] = [{"time": round(k[0], 4), "name": k[1]} for k in keys]
                        elif kind == "alpha":
                            out[kind] = [{"time": round(k[0], 4), "value": round(k[1], 3)} for k in keys]
                    a["slots"][sname] = out
            # every animation lasts exactly its duration: a last key at the end on the root
            a.setdefault("bones", {}).setdefault("root", {}).setdefault("translate", [])
            root_tl = a["bones"]["root"]["translate"]
            if not root_tl or root_tl[-1]["time"] < duration:
                if not root_tl:
                    root_tl.append({"time": 0, "x": 0, "y": 0})
                last = dict(root_tl[-1])
                last["time"] = round(duration, 4)
                root_tl.append(last)
            anims[name] = a
        doc["animations"] = anims
        # translate keys are stored in points above; the file holds units
        for a in anims.values():
            for tl in a.get("bones", {}).values():
                for key in tl.get("translate", []):
                    key["x"] = round(key["x"] * u, 2)
                    key["y"] = round(key["y"] * u, 2)
        return json.dumps(doc, indent=1, sort_keys=False) + "\n"


def _sample(keys, t):
    """keys: [(time, v1, v2...)], linear between keys, held outside."""
    if t <= keys[0][0]:
        return keys[0][1:]
    for k0, k1 in zip(keys, keys[1:]):
        if t <= k1[0]:
            f = (t - k0[0]) / (k1[0] - k0[0]) if k1[0] > k0[0] else 1.0
            return tuple(a + (b - a) * f for a, b in zip(k0[1:], k1[1:]))
    return keys[-1][1:]
