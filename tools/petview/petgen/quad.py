# Four-legged pets: cat, dog, bunny, fox, panda, hamster.
from rig import *

HEAD_C = (75, 58)    # head centre in the frame
NECK = (75, 90)      # head pivot
BODY_P = (75, 138)   # body pivot (sitting base)
HIP_L = (62, 125)
SHOULDER_L = (59, 102)
SHOULDER_TRAPPED_L = (54, 112)  # lower and wider: the paws reach up to the chin
TAIL_P = (97, 128)
HEART_P = (75, 14)
SHADOW_P = (75, 141)

HEAD_PATH = ("M-46 6C-46.67 -1.67 -44.67 -13.33 -40 -20C-35.33 -26.67 -24.67 -31.33 -18 -34"
             "C-11.33 -36.67 -6 -36 0 -36C6 -36 11.33 -36.67 18 -34C24.67 -31.33 35.33 -26.67 40 -20"
             "C44.67 -13.33 46.67 -1.67 46 6C45.33 13.67 43.67 21.33 36 26C28.33 30.67 12 34 0 34"
             "C-12 34 -28.33 30.67 -36 26C-43.67 21.33 -45.33 13.67 -46 6Z")
BODY_PATH = "M75 88C92 88 101 104 101 119C101 133 90 139 75 139C60 139 49 133 49 119C49 104 58 88 75 88Z"
# One blink a little before the middle of a 2.4 s idle loop.
BLINK = [[0, 0], [1.0, 0], [1.02, 1], [1.14, 1], [1.16, 0], [2.4, 0]]
HEART = ("M0 6.3C-8.4 0.7 -7.7 -6.3 -3.15 -6.3C-1.05 -6.3 0 -4.2 0 -3.15C0 -4.2 1.05 -6.3 3.15 -6.3"
         "C7.7 -6.3 8.4 0.7 0 6.3Z")


def mirror_x(p):
    return (150 - p[0], p[1])


def sad_face(S):
    eye = S.get("eye", "#3A2414")
    rim = S.get("eye_rim")
    out = []
    for sx in (-1, 1):
        ex = 18 * sx
        if rim:
            out.append(shape(('e', ex, -1, 11, 12.5), fill=rim))
        out.append(shape(('e', ex, -1, 9.5, 10.9), fill=eye))
        out.append(shape(('c', ex - 2.85, -6.1, 4), fill="#FFFFFF"))
        out.append(shape(('c', ex + 3.3, 1.3, 1.7), fill="#FFFFFF"))
        out.append(line(f"M{ex - 7.1} 5.6Q{ex} 10.9 {ex + 7.1} 5.6", "#9FDCFF", 2.2))
        # worried brows, the inner end raised
        bc = S.get("brow", INK)
        out.append(line(f"M{27 * sx} -15L{13 * sx} -21", bc, 3.2))
    my = S.get("mouth_y", 24)
    out.append(line(f"M-6 {my}Q-3 {my - 4} 0 {my}Q3 {my + 4} 6 {my}", INK, 3))
    return "\n".join(out)


def happy_face(S):
    out = []
    ec = S.get("happy_eye", INK)
    for sx in (-1, 1):
        ex = 18 * sx
        if S.get("happy_eye_under"):
            out.append(line(f"M{ex - 8} 1Q{ex} -10.6 {ex + 8} 1", S["happy_eye_under"], 6.5))
        out.append(line(f"M{ex - 8} 1Q{ex} -10.6 {ex + 8} 1", ec, 4))
        out.append(shape(('e', 29 * sx, S.get("blush_y", 10), 7, 4), fill="#FF7A8A",
                         fill_opacity="0.45"))
    my = S.get("mouth_y", 24) - 4
    out.append(shape(('p', f"M-9 {my}Q0 {my + 2} 9 {my}Q7.2 {my + 11} 0 {my + 11}Q-7.2 {my + 11} -9 {my}Z"),
                     fill="#8A2E2E", stroke=INK, stroke_width=3, stroke_linejoin="round"))
    out.append(shape(('e', 0, my + 7.9, 4.5, 3.1), fill="#FF8FA0"))
    return "\n".join(out)


def head_sprite(stem, S, mood):
    defs = [grad("fur", S["fur0"], S["fur1"], -36, 34), grad("cream", S["cream0"], S["cream1"], 0, 30)]
    defs += S.get("head_defs", [])
    body = []
    body.append(blob(S.get("head_shapes", [('p', HEAD_PATH)]), "url(#fur)"))
    body.append(S.get("head_marks", ""))
    body.append(shape(('e', -20, -22, 12, 6), fill="#FFFFFF", fill_opacity="0.3"))
    body.append(S["muzzle"])
    body.append(sad_face(S) if mood == "sad" else happy_face(S))
    body.append(S.get("nose", ""))
    content = "\n".join(b for b in body if b)
    # head coordinates: centre (0, 0); the neck pivot at (0, 32)
    write_sprite(f"pet_{stem}_head_{mood}", defs, f'<g transform="translate(0 -32)">\n{content}\n</g>',
                 (-58, -46 - 32, 58, 40 - 32 + 4), (0, 0))


def mix(c0, c1, t):
    a = [int(c0[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(a, b))


def blink_sprite(stem, lids, centres, size, lash=INK, box=(-30, -15, 30, 13), pivot=(0, -1)):
    """Closed eyelids over the sad eyes, each in the colour of the fur around it."""
    out = []
    for (ex, ey), lid in zip(centres, lids):
        out.append(shape(('e', ex, ey, size[0], size[1]), fill=lid))
        out.append(line(f"M{ex - 8} {ey + 1}Q{ex} {ey + 6} {ex + 8} {ey + 1}", lash, 3.2))
        out.append(line(f"M{ex - 7} {ey + 3.5}L{ex - 10} {ey + 6}", lash, 2.2))
    write_sprite(f"pet_{stem}_blink", [], "\n".join(out), box, pivot)


def tears_sprite(stem):
    out = []
    for (x, y, s) in ((-29, 9, 1), (29, 10, 0.85)):
        d = (f"M{x} {y - 6 * s}C{x + 4 * s} {y} {x + 5 * s} {y + 3 * s} {x} {y + 5 * s}"
             f"C{x - 5 * s} {y + 3 * s} {x - 4 * s} {y} {x} {y - 6 * s}Z")
        out.append(shape(('p', d), fill="#7FD0FF", stroke="#1F6FB5", stroke_width=1.8,
                         stroke_linejoin="round"))
        out.append(shape(('c', x - 1.3 * s, y + 1.5 * s, 1.3 * s), fill="#FFFFFF"))
    write_sprite(f"pet_{stem}_tears", [], f'<g transform="translate(0 -32)">\n' + "\n".join(out) + "\n</g>",
                 (-38, -32 - 2, 38, -32 + 20), (0, -23))


def heart_sprite(stem):
    body = (f'<g transform="scale(1.6)">' +
            shape(('p', HEART), fill="#F2545B", stroke=INK, stroke_width=1.6, stroke_linejoin="round") +
            shape(('e', -3.2, -3.2, 1.8, 1.2), fill="#FFFFFF", fill_opacity="0.7") + "</g>")
    write_sprite(f"pet_{stem}_heart", [], body, (-15, -13, 15, 13))


def shadow_sprite(stem, rx=42):
    body = f'<ellipse cx="0" cy="0" rx="{rx}" ry="6" fill="#000000" fill-opacity="0.16"/>'
    write_sprite(f"pet_{stem}_shadow", [], body, (-rx - 2, -8, rx + 2, 8))


def body_sprite(stem, S):
    defs = [grad("fur", S["fur0"], S["fur1"], 88, 140), grad("cream", S["cream0"], S["cream1"], 100, 140)]
    defs += S.get("body_defs", [])
    out = [blob([('p', BODY_PATH)], "url(#fur)")]
    out.append(S.get("belly", shape(('e', 75, 121, 15, 14), fill="url(#cream)")))
    out.append(S.get("body_marks", ""))
    out.append(shape(('e', 64, 100, 7, 4), fill="#FFFFFF", fill_opacity="0.3"))
    write_sprite(f"pet_{stem}_body", defs, "\n".join(o for o in out if o),
                 (42, 81, 108, 146), BODY_P)


def leg_sprites(stem, S):
    # hind leg: hip at (0, 0), paw centre 11 below
    leg, paw = S.get("leg", "url(#fur)"), S.get("paw", "url(#cream)")
    defs = [grad("fur", S["fur0"], S["fur1"], -10, 20), grad("cream", S["cream0"], S["cream1"], 0, 20)]
    defs += S.get("leg_defs", [])
    pads = S.get("pad", "#FF9DB0")
    hind = [blob([('r', -7, -6, 14, 18, 7)], leg), outlined(('e', 0, 11, S.get("hind_rx", 11), 7), paw),
            line("M-3.5 13V16.5", INK, 1.8, 0.6), line("M3.5 13V16.5", INK, 1.8, 0.6)]
    rx = S.get("hind_rx", 11)
    write_sprite(f"pet_{stem}_leg_back", defs, "\n".join(hind), (-rx - 5, -12, rx + 5, 23))
    # front leg (arm): shoulder at (0, 0), paw centre 14 below
    arm = [blob([('r', -6.5, -6, 13, 26, 6.5)], leg), outlined(('e', 0, 20, 8.5, 7.5), paw),
           shape(('e', 0, 22, 3, 2.2), fill=pads, fill_opacity="0.8")]
    write_sprite(f"pet_{stem}_leg_front", defs, "\n".join(arm), (-13, -12, 13, 33))


def build_quad(stem, S):
    lid = S.get("lid", mix(S["fur0"], S["fur1"], 0.5))
    blink_sprite(stem, [lid, S.get("lid_r", lid)], [(-18, -1), (18, -1)], (11.5, 13), S.get("lash", INK))
    head_sprite(stem, S, "sad")
    head_sprite(stem, S, "happy")
    tears_sprite(stem)
    heart_sprite(stem)
    shadow_sprite(stem)
    body_sprite(stem, S)
    leg_sprites(stem, S)
    S["ear_sprite"](stem, S)
    S["tail_sprite"](stem, S)


# ---------- the rig and its clips ----------

def rig_quad(stem, S, look_name):
    L = Look(look_name)
    trapped = look_name == "trapped"
    if trapped:
        L.part("Shadow", f"pet_{stem}_shadow", "", SHADOW_P, 0)
    L.part("Body", f"pet_{stem}_body", "", BODY_P, 2)
    tail_order = S.get("tail_order", 1)
    L.part("Tail", f"pet_{stem}_tail", "Body", S.get("tail_p", TAIL_P), tail_order,
           rot=S.get("tail_rest_trapped" if trapped else "tail_rest", 0))
    L.part("LegBackL", f"pet_{stem}_leg_back", "Body", HIP_L, 3)
    L.part("LegBackR", f"pet_{stem}_leg_back", "Body", mirror_x(HIP_L), 3, scale=(-1, 1))
    arm_rest = S.get("arm_rest_trapped", 137) if trapped else -18
    arm_order = 9
    shoulder = SHOULDER_TRAPPED_L if trapped else SHOULDER_L
    L.part("LegFrontL", f"pet_{stem}_leg_front", "Body", shoulder, arm_order, rot=arm_rest)
    L.part("LegFrontR", f"pet_{stem}_leg_front", "Body", mirror_x(shoulder), arm_order,
           rot=-arm_rest, scale=(-1, 1))
    L.part("Head", f"pet_{stem}_head_{'sad' if trapped else 'happy'}", "Body", NECK, 6)
    ear_p = (HEAD_C[0] + S["ear_base"][0], HEAD_C[1] + S["ear_base"][1])
    ear_rest = S.get("ear_rest_trapped" if trapped else "ear_rest", 0)
    L.part("EarL", f"pet_{stem}_ear", "Head", ear_p, S.get("ear_order", 5), rot=ear_rest)
    L.part("EarR", f"pet_{stem}_ear", "Head", mirror_x(ear_p), S.get("ear_order", 5),
           rot=-ear_rest, scale=(-1, 1))
    if trapped:
        L.part("HeadHappy", f"pet_{stem}_head_happy", "Head", NECK, 7, alpha=0)
        L.part("Blink", f"pet_{stem}_blink", "Head", (HEAD_C[0], HEAD_C[1] - 1), 7, alpha=0)
        L.part("Tears", f"pet_{stem}_tears", "Head", (HEAD_C[0], HEAD_C[1] + 9), 8, alpha=0)
    L.part("Heart", f"pet_{stem}_heart", "", HEART_P, 12, alpha=0)
    L.sounds = [S["sound"]]
    return L


def sym(part, prop, keys, mirror=True):
    """Tracks for the L and R of a pair moving as mirror images."""
    if prop in ("rotation", "position") and mirror:
        rk = [[k[0], -k[1]] + list(k[2:]) for k in keys]
    else:
        rk = keys
    return [(part + "L", prop, keys), (part + "R", prop, rk)]


def shifted(keys, length, by):
    """The same loop of keys started `by` seconds later."""
    out = []
    n = len(keys) - 1
    vals = [k[1:] for k in keys[:-1]]
    times = [k[0] for k in keys]
    for i in range(n + 1):
        t = times[i]
        src = (t - by) % length
        # nearest key in the original at src
        j = min(range(n), key=lambda m: abs(times[m] - src))
        out.append([t] + list(vals[j]))
    return out



def loop_keys(length, values):
    """Evenly spaced keys closing the loop on the first value."""
    n = len(values)
    return [[length * i / n, *([v] if not isinstance(v, (list, tuple)) else v)] for i, v in enumerate(values)] + \
           [[length, *([values[0]] if not isinstance(values[0], (list, tuple)) else values[0])]]


def tremble(length):
    """Body position keys of a shiver: sixteen short steps left and right across the clip."""
    return [[length * i / 16, (1.5 if i % 2 else -1.5), 0] for i in range(16)] + [[length, -1.5, 0]]


def faces(happy):
    """Which head shows: the happy one (and no tears) or the plain one."""
    if happy:
        return [("HeadHappy", "alpha", [[0, 1]]), ("Head", "alpha", [[0, 0]]), ("Tears", "alpha", [[0, 0]])]
    return [("HeadHappy", "alpha", [[0, 0]]), ("Head", "alpha", [[0, 1]])]


def crying():
    """Tears welling up, running down and fading across the 1.6-second sad clip."""
    return [("Tears", "alpha", [[0, 0], [0.15, 1], [1.2, 1], [1.55, 0], [1.6, 0]], "linear"),
            ("Tears", "position", [[0, 0, 2], [1.55, 0, -9], [1.6, 0, -9]], "linear")]


def startled_tears():
    """Tears that spring up with a fright and slide down a little."""
    return [("Tears", "alpha", [[0, 0], [0.3, 1], [0.8, 1]]),
            ("Tears", "position", [[0, 0, 0], [0.3, 0, 0], [0.8, 0, -5]])]


def love_heart():
    """The heart rising over a caged pet across the 1.6-second love clip."""
    return [("Heart", "alpha", [[0, 0], [0.25, 1], [1.2, 1], [1.6, 0]], "linear"),
            ("Heart", "position", [[0, 0, -18], [1.6, 0, 8]], "linear"),
            ("Heart", "scale", [[0, 0.3, 0.3], [0.3, 1.25, 1.25], [0.5, 1, 1], [1.6, 1.05, 1.05]]),
            ("Heart", "rotation", [[0, -10], [0.8, 10], [1.6, -10]])]


def landing_heart():
    """The heart popping up over a freed pet across the 0.9-second clip."""
    return [("Heart", "alpha", [[0, 0], [0.25, 1], [0.75, 1], [0.9, 0]], "linear"),
            ("Heart", "position", [[0, 0, 14], [0.9, 0, 36]], "linear"),
            ("Heart", "scale", [[0, 0.3, 0.3], [0.3, 1.2, 1.2], [0.45, 1, 1], [0.9, 1, 1]])]


def clips_trapped(L, S):
    ed = S.get("ear_droop", 30)       # ears droop outward when sad
    ef = S.get("ear_flat", 45)        # flat back when frightened
    ep = S.get("ear_perk", -8)
    tl = S.get("tail_swing", 1.0)
    # idle: sitting scared, breathing, a look around, tail sway
    n = 2.4
    L.clip("idle", n, True, [
        ("Body", "scale", loop_keys(n, [[1, 1], [1.015, 1.035], [1, 1], [1.015, 1.035]])),
        ("Head", "rotation", loop_keys(n, [0, 3, 0, -3])),
        ("Head", "position", loop_keys(n, [[0, 0], [0, 0.8], [0, 0], [0, 0.8]])),
        *sym("Ear", "rotation", loop_keys(n, [ed * 0.4, ed * 0.4, ed * 0.1, ed * 0.4])),
        ("Tail", "rotation", loop_keys(n, [0, 6 * tl, 0, -6 * tl])),
        *sym("LegFront", "rotation", loop_keys(n, [0, 4, 0, 4])),
        ("Tears", "alpha", [[0, 0]]),
        *faces(False),
        ("Blink", "alpha", BLINK, "linear"),
    ])
    # sad: head droops and sways, the body trembles, ears hang, tears run down
    n = 1.6
    L.clip("sad", n, True, [
        ("Body", "position", tremble(n), "linear"),
        ("Body", "scale", loop_keys(n, [[1, 0.98], [1.01, 0.965]])),
        ("Head", "rotation", loop_keys(n, [-5, 5])),
        ("Head", "position", loop_keys(n, [[0, -4], [0, -5.5]])),
        *sym("Ear", "rotation", loop_keys(n, [ed, ed + 6])),
        ("Tail", "rotation", loop_keys(n, [-18 * tl, -12 * tl])),
        *sym("LegFront", "rotation", loop_keys(n, [12, 2])),
        *crying(),
        *faces(False),
    ])
    # frighten: a startled jump, ears flat, paws up, then shaking
    L.clip("frighten", 0.8, False, [
        ("Body", "scale", [[0, 1, 1], [0.08, 1.12, 0.86], [0.22, 0.9, 1.14], [0.42, 1.08, 0.92],
                           [0.55, 0.98, 1.02], [0.8, 1, 1]]),
        ("Body", "position", [[0, 0, 0], [0.08, 0, 0], [0.22, 0, 9], [0.4, 0, 0], [0.5, -1.2, 0],
                              [0.56, 1.2, 0], [0.62, -1.2, 0], [0.68, 1.2, 0], [0.8, 0, 0]]),
        ("Head", "position", [[0, 0, 0], [0.22, 0, -4], [0.55, 0, -3], [0.8, 0, -1]]),
        ("Head", "rotation", [[0, 0], [0.22, -4], [0.5, 3], [0.8, 0]]),
        *sym("Ear", "rotation", [[0, 0], [0.1, ef], [0.6, ef], [0.8, ed * 0.6]]),
        ("Tail", "rotation", [[0, 0], [0.12, 30 * tl], [0.5, 25 * tl], [0.8, 0]]),
        ("Tail", "scale", [[0, 1, 1], [0.12, 1.15, 1.15], [0.6, 1.1, 1.1], [0.8, 1, 1]]),
        *sym("LegFront", "rotation", [[0, 0], [0.1, 28], [0.6, 24], [0.8, 4]]),
        *sym("LegBack", "rotation", [[0, 0], [0.2, -12], [0.4, 0], [0.8, 0]]),
        *startled_tears(),
        *faces(False),
    ])
    # happy: cheering in the cage, bouncing, paws waving, tail wagging
    n = 0.8
    L.clip("happy", n, True, [
        ("Body", "position", loop_keys(n, [[0, 0], [0, 7], [0, 0], [0, 7]])),
        ("Body", "scale", loop_keys(n, [[1.07, 0.93], [0.97, 1.04], [1.07, 0.93], [0.97, 1.04]])),
        ("Head", "rotation", loop_keys(n, [-6, 6])),
        *sym("Ear", "rotation", loop_keys(n, [ep, ep - 6, ep, ep - 6])),
        ("Tail", "rotation", loop_keys(n, [22 * tl, -10 * tl, 22 * tl, -10 * tl])),
        ("LegFrontL", "rotation", loop_keys(n, [82, 106])),
        ("LegFrontR", "rotation", loop_keys(n, [-106, -82])),
        *sym("LegBack", "rotation", loop_keys(n, [0, -8, 0, -8])),
        *faces(True),
    ])
    # love: a heart rises while the pet sways dreamily, paws together
    n = 1.6
    L.clip("love", n, True, [
        ("Body", "rotation", loop_keys(n, [-3, 3])),
        ("Body", "scale", loop_keys(n, [[1, 1], [1.02, 1.03]])),
        ("Head", "rotation", loop_keys(n, [8, -8])),
        *sym("Ear", "rotation", loop_keys(n, [ep, ep + 5])),
        ("Tail", "rotation", loop_keys(n, [14 * tl, -8 * tl])),
        *sym("LegFront", "rotation", loop_keys(n, [-12, -4])),
        *love_heart(),
        *faces(True),
    ])


def clips_released(L, S):
    eu = S.get("ear_fly", -20)   # ears blown up while falling
    tl = S.get("tail_swing", 1.0)
    # falling: out of the cage, limbs flailing
    n = 0.6
    L.clip("falling", n, True, [
        ("Body", "rotation", loop_keys(n, [-6, 6])),
        ("Body", "scale", loop_keys(n, [[0.95, 1.07], [1, 1.01]])),
        ("LegFrontL", "rotation", loop_keys(n, [-75, -135, -90, -128])),
        ("LegFrontR", "rotation", loop_keys(n, [128, 80, 135, 90])),
        ("LegBackL", "rotation", loop_keys(n, [-42, 12, -30, 8])),
        ("LegBackR", "rotation", loop_keys(n, [-8, 36, -12, 42])),
        ("Head", "rotation", loop_keys(n, [4, -4])),
        ("Head", "position", [[0, 0, 2]]),
        *sym("Ear", "rotation", loop_keys(n, [eu, eu - 8])),
        ("Tail", "rotation", loop_keys(n, [25 * tl, 5 * tl, 25 * tl, 5 * tl])),
        ("Heart", "alpha", [[0, 0]]),
    ])
    # land: a squash on touching the ground and a springy stretch back
    L.clip("land", 0.5, False, [
        ("Body", "scale", [[0, 0.94, 1.08], [0.07, 1.28, 0.7], [0.2, 0.9, 1.12], [0.32, 1.05, 0.95],
                           [0.42, 0.99, 1.01], [0.5, 1, 1]]),
        ("Head", "position", [[0, 0, 2], [0.07, 0, -5], [0.2, 0, 3], [0.35, 0, 0]]),
        ("LegFrontL", "rotation", [[0, -100], [0.07, -55], [0.2, -25], [0.5, 0]]),
        ("LegFrontR", "rotation", [[0, 100], [0.07, 55], [0.2, 25], [0.5, 0]]),
        *sym("LegBack", "rotation", [[0, -10], [0.07, -28], [0.25, -4], [0.5, 0]]),
        *sym("Ear", "rotation", [[0, eu], [0.07, S.get("ear_droop", 30)], [0.22, -6], [0.4, 0]]),
        ("Tail", "rotation", [[0, 20 * tl], [0.07, -20 * tl], [0.25, 10 * tl], [0.5, 0]]),
        ("Heart", "alpha", [[0, 0]]),
    ])
    # run (the pet runs to its left, -x; the game mirrors it for the other way): each leg in
    # turn reaches forward lifted and pushes back planted, arms pump against them, the body bobs
    n = 0.5
    swing = [[n * i / 4, v] for i, v in enumerate([-30, 0, 30, 0])] + [[n, -30]]
    lift = [[n * i / 4, 0, v] for i, v in enumerate([5, 2, 0, 0])] + [[n, 0, 5]]
    L.clip("run", n, True, [
        ("Body", "position", loop_keys(n, [[0, 0], [0, 5], [0, 0], [0, 5]])),
        ("Body", "scale", loop_keys(n, [[1.05, 0.95], [0.98, 1.03], [1.05, 0.95], [0.98, 1.03]])),
        ("Body", "rotation", loop_keys(n, [8, 5, 8, 5])),
        ("LegBackL", "rotation", swing),
        ("LegBackL", "position", lift),
        ("LegBackR", "rotation", [[k[0], -k[1]] for k in swing]),
        ("LegBackR", "position", shifted(lift, n, n / 2)),
        ("LegFrontL", "rotation", [[k[0], -k[1] * 1.2] for k in swing]),
        ("LegFrontR", "rotation", [[k[0], k[1] * 1.2] for k in swing]),
        ("Head", "rotation", loop_keys(n, [-6, -3, -6, -3])),
        ("Head", "position", loop_keys(n, [[0, -1.5], [0, 1], [0, -1.5], [0, 1]])),
        *sym("Ear", "rotation", loop_keys(n, [0, -10, 0, -10])),
        ("Tail", "rotation", loop_keys(n, [18 * tl, -4 * tl, 18 * tl, -4 * tl])),
        ("Heart", "alpha", [[0, 0]]),
    ])
    # idle: standing free and content, breathing, looking about
    n = 2.0
    L.clip("idle", n, True, [
        ("Body", "scale", loop_keys(n, [[1, 1], [1.02, 1.03]])),
        ("Head", "rotation", loop_keys(n, [0, 5, 0, -5])),
        *sym("Ear", "rotation", loop_keys(n, [0, -6, 0, 0])),
        ("Tail", "rotation", loop_keys(n, [10 * tl, -8 * tl])),
        *sym("LegFront", "rotation", loop_keys(n, [0, -6])),
        ("Heart", "alpha", [[0, 0]]),
    ])
    # happy: jumps for joy, arms up and legs kicked out, a heart pops
    n = 0.9
    L.clip("happy", n, True, [
        ("Body", "position", [[0, 0, 0], [0.1, 0, 0], [0.35, 0, 22], [0.6, 0, 0], [0.9, 0, 0]]),
        ("Body", "scale", [[0, 1.1, 0.9], [0.12, 0.92, 1.1], [0.35, 1, 1], [0.58, 0.95, 1.06],
                           [0.66, 1.12, 0.88], [0.9, 1.1, 0.9]]),
        ("LegFrontL", "rotation", [[0, -30], [0.15, -95], [0.35, -112], [0.55, -95], [0.7, -30], [0.9, -30]]),
        ("LegFrontR", "rotation", [[0, 30], [0.15, 95], [0.35, 112], [0.55, 95], [0.7, 30], [0.9, 30]]),
        *sym("LegBack", "rotation", [[0, 0], [0.15, -10], [0.35, -32], [0.55, -10], [0.66, 0], [0.9, 0]]),
        ("Head", "rotation", [[0, 0], [0.35, 5], [0.66, -3], [0.9, 0]]),
        *sym("Ear", "rotation", [[0, 0], [0.3, -12], [0.66, 12], [0.9, 0]]),
        ("Tail", "rotation", loop_keys(n, [25 * tl, -10 * tl, 25 * tl])),
        *landing_heart(),
    ])


def make_quad(stem, S):
    build_quad(stem, S)
    t = rig_quad(stem, S, "trapped")
    clips_trapped(t, S)
    r = rig_quad(stem, S, "released")
    clips_released(r, S)
    write_look(stem, t, r)
