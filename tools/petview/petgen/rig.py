# The pet rigs' framework: part sprites cut from the shared 150 px frame with their pivots on the
# joints, parts placed by those joints, and clips written as offsets from the rest pose.
import json, math, os
from pathlib import Path

INK = "#5A3418"
HIDDEN = 0.001  # the scale of a part out of sight
ROOT = str(Path(__file__).resolve().parents[3])
SPR = ROOT + "/assets/sprites"
CFG = ROOT + "/assets/config/pets"


def grad(gid, c0, c1, y0, y1, x0=0, x1=0):
    return (f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{x0}" y1="{y0}" '
            f'x2="{x1}" y2="{y1}"><stop offset="0" stop-color="{c0}"/>'
            f'<stop offset="1" stop-color="{c1}"/></linearGradient>')


def rgrad(gid, c0, c1, cx, cy, r, o0=1, o1=1):
    return (f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{cx}" cy="{cy}" r="{r}">'
            f'<stop offset="0" stop-color="{c0}" stop-opacity="{o0}"/>'
            f'<stop offset="1" stop-color="{c1}" stop-opacity="{o1}"/></radialGradient>')


def shape(s, **attrs):
    """s: ('e',cx,cy,rx,ry) | ('c',cx,cy,r) | ('p',d) | ('r',x,y,w,h,rx)."""
    a = " ".join(f'{k.replace("_", "-")}="{v}"' for k, v in attrs.items())
    if s[0] == 'e':
        return f'<ellipse cx="{s[1]}" cy="{s[2]}" rx="{s[3]}" ry="{s[4]}" {a}/>'
    if s[0] == 'c':
        return f'<circle cx="{s[1]}" cy="{s[2]}" r="{s[3]}" {a}/>'
    if s[0] == 'r':
        return f'<rect x="{s[1]}" y="{s[2]}" width="{s[3]}" height="{s[4]}" rx="{s[5]}" {a}/>'
    return f'<path d="{s[1]}" {a}/>'


def blob(shapes, fill, sw=3.5):
    """Shapes merged into one silhouette: an ink pass under a fill pass."""
    out = [shape(s, fill=INK, stroke=INK, stroke_width=2 * sw, stroke_linejoin="round")
           for s in shapes]
    out += [shape(s, fill=fill) for s in shapes]
    return "\n".join(out)


def outlined(s, fill, sw=3.5):
    return shape(s, fill=fill, stroke=INK, stroke_width=sw, stroke_linejoin="round",
                 stroke_linecap="round")


def stroke_tube(d, fill, w, sw=3.5):
    """A tube along a path: an ink stroke under a colour stroke."""
    return (f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{w + 2 * sw}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>\n'
            f'<path d="{d}" fill="none" stroke="{fill}" stroke-width="{w}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def line(d, color=INK, w=3, opacity=None):
    o = f' stroke-opacity="{opacity}"' if opacity is not None else ""
    return (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{w}" '
            f'stroke-linecap="round" stroke-linejoin="round"{o}/>')


def fmt(v):
    r = round(v, 3)
    return str(int(r)) if r == int(r) else str(r)


def write_sprite(name, defs, body, bbox, pivot=(0, 0)):
    """body and bbox (x0, y0, x1, y1) in its own coordinates, where the joint is `pivot`."""
    body = f'<g transform="translate({fmt(-pivot[0])} {fmt(-pivot[1])})">\n{body}\n</g>'
    x0, y0, x1, y1 = bbox[0] - pivot[0], bbox[1] - pivot[1], bbox[2] - pivot[0], bbox[3] - pivot[1]
    w, h = x1 - x0, y1 - y0
    px, py = -x0 / w, y1 / h
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(w)}" height="{fmt(h)}" '
           f'viewBox="0 0 {fmt(w)} {fmt(h)}" data-pivot="{px:.3f} {py:.3f}">\n')
    if defs:
        svg += "  <defs>\n    " + "\n    ".join(defs) + "\n  </defs>\n"
    svg += f'  <g transform="translate({fmt(-x0)} {fmt(-y0)})">\n'
    svg += "\n".join("    " + l for l in body.split("\n") if l.strip()) + "\n  </g>\n</svg>\n"
    with open(f"{SPR}/{name}.svg", "w") as f:
        f.write(svg)


class Look:
    def __init__(self, name):
        self.name = name
        self.parts = []  # dicts
        self.by = {}
        self.clips = []
        self.scale = [1, 1, 1]
        self.offset = [0, 0, 0]
        self.sounds = []

    def part(self, name, sprite, parent, pivot, order, rot=0, scale=(1, 1), alpha=1):
        """A part with alpha 0 starts hidden: its scale is also (almost) zero at rest, so it stays
        out of sight where no clip runs; every clip sets both, showing it where the clip moves it."""
        """pivot: the part's joint in the 150 px frame (y down)."""
        ppath = ""
        ppiv = (75, 75)
        if parent:
            pp = self.by[parent]
            ppath = pp["path"]
            ppiv = pp["pivot"]
        path = (ppath + "/" + name) if ppath else name
        pos = [round((pivot[0] - ppiv[0]) / 100, 3), round((ppiv[1] - pivot[1]) / 100, 3)]
        p = dict(name=name, sprite=sprite, parent=parent, position=pos, rotation=rot,
                 scale=list(scale), order=order, alpha=alpha, path=path, pivot=pivot)
        self.parts.append(p)
        self.by[name] = p
        return p

    def clip(self, name, length, loop, tracks):
        """tracks: list of (part, prop, keys, interp). keys offsets from rest:
        position [t, dx, dy] (px in frame, y up), rotation [t, ddeg], scale [t, mx, my], alpha [t, a]."""
        self.clips.append((name, length, loop, tracks))

    def rest(self, p, prop, shown=True):
        if p["alpha"] == 0 and not shown:
            if prop == "scale":
                return [HIDDEN, HIDDEN, 1]
            if prop == "alpha":
                return [0, 0, 0]
        if prop == "position":
            return [p["position"][0], p["position"][1], 0]
        if prop == "rotation":
            return [0, 0, p["rotation"]]
        if prop == "scale":
            return [p["scale"][0], p["scale"][1], 1]
        return [p["alpha"], 0, 0]

    def key(self, p, prop, k):
        r = self.rest(p, prop)
        t = k[0]
        if prop == "position":
            v = [r[0] + k[1] / 100, r[1] + k[2] / 100, 0]
        elif prop == "rotation":
            v = [0, 0, r[2] + k[1]]
        elif prop == "scale":
            v = [r[0] * k[1], r[1] * k[2], 1]
        else:
            v = [k[1], 0, 0]
        return [round(t, 3)] + [round(x, 4) for x in v]

    def to_json(self):
        used = []
        for (_, _, _, tracks) in self.clips:
            for tr in tracks:
                if (tr[0], tr[1]) not in used:
                    used.append((tr[0], tr[1]))
        # alpha of every part whose rest alpha is not 1 must be set by every clip
        for p in self.parts:
            for prop in ("alpha", "scale"):
                if p["alpha"] != 1 and (p["name"], prop) not in used:
                    used.append((p["name"], prop))
        anims = []
        for (name, length, loop, tracks) in self.clips:
            out = []
            have = set()
            # a hidden part is shown by a clip that moves it or fades it in
            shown_parts = {tr[0] for tr in tracks
                           if not (tr[1] == "alpha" and all(k[1] == 0 for k in tr[2]))}
            for tr in tracks:
                pn, prop, keys = tr[0], tr[1], tr[2]
                interp = tr[3] if len(tr) > 3 else "smooth"
                p = self.by[pn]
                if (pn, prop) in have:
                    raise Exception(f"{self.name}/{name}: two {prop} tracks on {pn}")
                have.add((pn, prop))
                ks = [self.key(p, prop, k) for k in keys]
                for a, b in zip(ks, ks[1:]):
                    assert a[0] <= b[0], (name, pn, prop)
                assert ks[-1][0] <= length + 1e-6, (name, pn, prop, ks[-1][0], length)
                out.append(dict(path=p["path"], property=prop, interpolation=interp, keys=ks))
            # Everything another clip moves is put back at rest, so clips never inherit poses.
            for (pn, prop) in used:
                if (pn, prop) in have:
                    continue
                p = self.by[pn]
                shown = pn in shown_parts
                r = self.rest(p, prop, shown)
                if prop == "alpha" and p["alpha"] == 0 and shown:
                    r = [1, 0, 0]
                out.append(dict(path=p["path"], property=prop, interpolation="linear",
                                keys=[[0] + r]))
            anims.append(dict(name=name, length=length, loop=loop, tracks=out))
        parts = []
        for p in self.parts:
            scale = [HIDDEN, HIDDEN] if p["alpha"] == 0 else p["scale"]
            d = dict(name=p["name"], sprite=p["sprite"], parent=p["parent"],
                     position=p["position"], rotation=p["rotation"], scale=scale,
                     order=p["order"])
            parts.append(d)
        return dict(scale=self.scale, offset=self.offset, parts=parts, animations=anims,
                    sounds=self.sounds)


def compact_json(obj):
    """Readable JSON: one line per part and per track."""
    def dump(v):
        return json.dumps(v, separators=(", ", ": "))
    lines = ["{"]
    looks = list(obj.items())
    for li, (lname, look) in enumerate(looks):
        lines.append(f'  "{lname}": {{')
        lines.append(f'    "scale": {dump(look["scale"])}, "offset": {dump(look["offset"])},')
        lines.append('    "parts": [')
        for i, p in enumerate(look["parts"]):
            lines.append("      " + dump(p) + ("," if i < len(look["parts"]) - 1 else ""))
        lines.append("    ],")
        lines.append('    "animations": [')
        for ai, a in enumerate(look["animations"]):
            lines.append(f'      {{"name": "{a["name"]}", "length": {a["length"]}, '
                         f'"loop": {"true" if a["loop"] else "false"}, "tracks": [')
            for ti, t in enumerate(a["tracks"]):
                lines.append("        " + dump(t) + ("," if ti < len(a["tracks"]) - 1 else ""))
            lines.append("      ]}" + ("," if ai < len(look["animations"]) - 1 else ""))
        lines.append("    ],")
        lines.append(f'    "sounds": {dump(look["sounds"])}')
        lines.append("  }" + ("," if li < len(looks) - 1 else ""))
    lines.append("}")
    return "\n".join(lines) + "\n"


def write_look(stem, trapped, released):
    os.makedirs(CFG, exist_ok=True)
    obj = {"trapped": trapped.to_json(), "released": released.to_json()}
    with open(f"{CFG}/{stem}.json", "w") as f:
        f.write(compact_json(obj))


def wave(length, amp, n=8, phase=0.0, base=0.0, cycles=1):
    """Keys of a sine across a looping clip: [t, base + amp sin]."""
    return [[length * i / n, base + amp * math.sin(2 * math.pi * (cycles * i / n) + phase)]
            for i in range(n + 1)]
