# The two birds: Pip the bluebird and Sunny the chick.
import sys

sys.dont_write_bytecode = True  # keeps the source tree free of caches

from quad import *

BIRD_BODY = ("M29 92C28.62 81.88 30.53 68.73 38.2 60.4C45.87 52.07 62.73 42 75 42C87.27 42 104.13 52.07 111.8 60.4"
             "C119.47 68.73 121.38 81.88 121 92C120.62 102.12 117.17 114.5 109.5 121.12C101.83 127.74 86.5 131.7 75 131.7"
             "C63.5 131.7 48.17 127.74 40.5 121.12C32.83 114.5 29.38 102.12 29 92Z")
BIRD_BELLY = ("M46.48 101.8C47.25 96.82 54.15 92.6 58.9 90.3C63.65 88 69.63 88 75 88C80.37 88 86.35 88 91.1 90.3"
              "C95.85 92.6 102.75 96.82 103.52 101.8C104.29 106.78 100.45 115.75 95.7 120.2C90.95 124.65 81.9 128.48 75 128.48"
              "C68.1 128.48 59.05 124.65 54.3 120.2C49.55 115.75 45.71 106.78 46.48 101.8Z")


def bird_sprites(stem, B):
    defs = [grad("body", B["body0"], B["body1"], 40, 134), grad("belly", B["belly0"], B["belly1"], 86, 130)]
    out = [blob([('p', B["body_path"])], "url(#body)"), shape(('p', B["belly_path"]), fill="url(#belly)"),
           shape(('e', 54.3, 62.7, 12.88, 6.44), fill="#FFFFFF", fill_opacity="0.45")]
    out.append(B.get("body_marks", ""))
    write_sprite(f"pet_{stem}_body", defs, "\n".join(o for o in out if o), (24, 36, 126, 137), B["body_p"])

    # tuft, its root at the top of the head
    defs = [grad("body", B["body0"], B["body1"], 26, 56)]
    tufts = B["tuft"] if isinstance(B["tuft"], list) else [B["tuft"]]
    lift = B.get("tuft_lift", 0)
    box = B["tuft_box"]
    write_sprite(f"pet_{stem}_tuft", defs,
                 f'<g transform="translate(0 {-lift})">' + blob([('p', t) for t in tufts], "url(#body)") + "</g>",
                 (box[0], box[1] - lift, box[2], box[3] - lift), (B["tuft_p"][0], B["tuft_p"][1] - lift))

    # wing hanging from the shoulder at (0, 0)
    defs = [grad("wing", B["wing0"], B["wing1"], -4, B["wing_len"])]
    wl, ww = B["wing_len"], B["wing_w"]
    d = (f"M-3 -2C{-ww} {wl * 0.25} {-ww * 0.9} {wl * 0.8} 0 {wl}C{ww * 0.5} {wl * 0.8} {ww * 0.9} {wl * 0.3} 5 -2"
         f"C2 -5 -1 -5 -3 -2Z")
    body = outlined(('p', d), "url(#wing)")
    if B.get("wing_feathers"):
        body += "\n" + line(f"M{-ww * 0.3} {wl * 0.55}Q{-ww * 0.05} {wl * 0.7} {ww * 0.15} {wl * 0.62}", INK, 2, 0.5)
        body += "\n" + line(f"M{-ww * 0.45} {wl * 0.3}Q{-ww * 0.1} {wl * 0.45} {ww * 0.3} {wl * 0.36}", INK, 2, 0.5)
    write_sprite(f"pet_{stem}_wing", defs, body, (-ww - 3, -8, ww + 3, wl + 3))

    # tail feathers behind the body
    if B.get("tail"):
        defs = [grad("wing", B["wing0"], B["wing1"], 90, 116)]
        write_sprite(f"pet_{stem}_tail", defs, outlined(('p', B["tail"]), "url(#wing)"), B["tail_box"], B["tail_p"])

    # foot: ankle at (0, 0), toes spread below
    foot = (f"M-7 10Q-6 3 0 2Q6 3 7 10Q3.5 7.5 0 9.5Q-3.5 7.5 -7 10Z")
    body = line("M0 -6V3", INK, 6) + "\n" + line("M0 -6V3", B["foot"], 2.6) + "\n" + \
        shape(('p', foot), fill=B["foot"], stroke=INK, stroke_width=2.5, stroke_linejoin="round")
    write_sprite(f"pet_{stem}_foot", [], body, (-10, -10, 10, 13))

    # faces: sad and happy, over the body
    fc = B["face_c"]
    defs = [grad("beak", "#FFD36B", B.get("beak1", "#F08A2C"), fc[1] - 8, fc[1] + 10)]
    sad = []
    for sx in (-1, 1):
        ex, ey = fc[0] + B["eye_dx"] * sx, fc[1] - 12
        sad.append(shape(('e', ex, ey, 9, 10.35), fill="#3A2414"))
        sad.append(shape(('c', ex - 2.7, ey - 4.9, 3.8), fill="#FFFFFF"))
        sad.append(shape(('c', ex + 3.15, ey + 2.1, 1.6), fill="#FFFFFF"))
        sad.append(line(f"M{ex - 6.75} {ey + 6.3}Q{ex} {ey + 11.25} {ex + 6.75} {ey + 6.3}", "#9FDCFF", 2.2))
        sad.append(line(f"M{fc[0] + 26 * sx} {ey - 14}L{fc[0] + 12 * sx} {ey - 20}", INK, 3.2))
    bx, by = fc[0], fc[1]
    sad.append(shape(('p', f"M{bx - 7} {by - 4}Q{bx} {by - 9} {bx + 7} {by - 4}Q{bx + 2} {by + 5} {bx} {by + 5}"
                           f"Q{bx - 2} {by + 5} {bx - 7} {by - 4}Z"),
                     fill="url(#beak)", stroke=INK, stroke_width=2.8, stroke_linejoin="round"))
    write_sprite(f"pet_{stem}_head_sad", defs, "\n".join(sad), (fc[0] - 44, fc[1] - 40, fc[0] + 44, fc[1] + 16), fc)
    happy = []
    for sx in (-1, 1):
        ex, ey = fc[0] + B["eye_dx"] * sx, fc[1] - 12
        happy.append(line(f"M{ex - 8} {ey + 2}Q{ex} {ey - 9.6} {ex + 8} {ey + 2}", INK, 4))
        happy.append(shape(('e', fc[0] + 28 * sx, fc[1] - 2, 7, 4), fill="#FF7A8A", fill_opacity="0.45"))
    happy.append(shape(('p', f"M{bx - 8} {by - 3}Q{bx} {by + 10} {bx + 8} {by - 3}Z"), fill="#E0703A", stroke=INK,
                       stroke_width=2.8, stroke_linejoin="round"))
    happy.append(shape(('e', bx, by + 3, 3.2, 2.2), fill="#FF8FA0"))
    happy.append(shape(('p', f"M{bx - 8} {by - 4}Q{bx} {by - 11} {bx + 8} {by - 4}Q{bx} {by + 1} {bx - 8} {by - 4}Z"),
                       fill="url(#beak)", stroke=INK, stroke_width=2.8, stroke_linejoin="round"))
    write_sprite(f"pet_{stem}_head_happy", defs, "\n".join(happy), (fc[0] - 44, fc[1] - 40, fc[0] + 44, fc[1] + 16), fc)

    # tears on the cheeks, placed like the face
    out = []
    for (x, y, s) in ((fc[0] - 29, fc[1] - 2, 1), (fc[0] + 29, fc[1] - 1, 0.85)):
        d = (f"M{x} {y - 6 * s}C{x + 4 * s} {y} {x + 5 * s} {y + 3 * s} {x} {y + 5 * s}"
             f"C{x - 5 * s} {y + 3 * s} {x - 4 * s} {y} {x} {y - 6 * s}Z")
        out.append(shape(('p', d), fill="#7FD0FF", stroke="#1F6FB5", stroke_width=1.8, stroke_linejoin="round"))
        out.append(shape(('c', x - 1.3 * s, y + 1.5 * s, 1.3 * s), fill="#FFFFFF"))
    write_sprite(f"pet_{stem}_tears", [], "\n".join(out), (fc[0] - 38, fc[1] - 10, fc[0] + 38, fc[1] + 8), fc)
    ey = fc[1] - 12
    t = (ey - 40) / (134 - 40)
    lid = mix(B["body0"], B["body1"], t)
    blink_sprite(stem, [lid, lid], [(fc[0] - B["eye_dx"], ey), (fc[0] + B["eye_dx"], ey)], (10.5, 12),
                 box=(fc[0] - 30, ey - 14, fc[0] + 30, ey + 14), pivot=(fc[0], ey))
    heart_sprite(stem)
    shadow_sprite(stem, 40)


def rig_bird(stem, B, look_name):
    L = Look(look_name)
    trapped = look_name == "trapped"
    if trapped:
        L.part("Shadow", f"pet_{stem}_shadow", "", SHADOW_P, 0)
    L.part("Body", f"pet_{stem}_body", "", B["body_p"], 3)
    L.part("Tuft", f"pet_{stem}_tuft", "Body", (B["tuft_p"][0], B["tuft_p"][1] - B.get("tuft_lift", 0)), 2)
    if B.get("tail"):
        L.part("Tail", f"pet_{stem}_tail", "Body", B["tail_p"], 1)
    L.part("FootL", f"pet_{stem}_foot", "Body", B["ankle_l"], 2)
    L.part("FootR", f"pet_{stem}_foot", "Body", mirror_x(B["ankle_l"]), 2, scale=(-1, 1))
    wing_rest = B["wing_hug"] if trapped else B["wing_fold"]
    L.part("WingL", f"pet_{stem}_wing", "Body", B["shoulder_l"], 6, rot=wing_rest)
    L.part("WingR", f"pet_{stem}_wing", "Body", mirror_x(B["shoulder_l"]), 6, rot=-wing_rest, scale=(-1, 1))
    L.part("Head", f"pet_{stem}_head_{'sad' if trapped else 'happy'}", "Body", B["face_c"], 4)
    if trapped:
        L.part("HeadHappy", f"pet_{stem}_head_happy", "Head", B["face_c"], 5, alpha=0)
        L.part("Blink", f"pet_{stem}_blink", "Head", (B["face_c"][0], B["face_c"][1] - 12), 5, alpha=0)
        L.part("Tears", f"pet_{stem}_tears", "Head", B["face_c"], 7, alpha=0)
    L.part("Heart", f"pet_{stem}_heart", "", HEART_P, 12, alpha=0)
    L.sounds = [B["sound"]]
    return L


def clips_bird_trapped(L, B):
    def T(keys):
        return [("Tail", "rotation", keys)] if B.get("tail") else []
    n = 2.4
    L.clip("idle", n, True, [
        ("Body", "scale", loop_keys(n, [[1, 1], [1.02, 1.035], [1, 1], [1.02, 1.035]])),
        ("Head", "rotation", loop_keys(n, [0, 4, 0, -4])),
        ("Head", "position", loop_keys(n, [[0, 0], [0, 1], [0, 0], [0, 1]])),
        ("Tuft", "rotation", loop_keys(n, [0, 8, 0, -8])),
        *sym("Wing", "rotation", loop_keys(n, [0, 4])),
        *T(loop_keys(n, [0, 6])),
        ("Tears", "alpha", [[0, 0]]), *faces(False),
        ("Blink", "alpha", BLINK, "linear"),
    ])
    n = 1.6
    L.clip("sad", n, True, [
        ("Body", "position", tremble(n), "linear"),
        ("Body", "scale", loop_keys(n, [[1.02, 0.97], [1.03, 0.955]])),
        ("Head", "rotation", loop_keys(n, [-5, 5])),
        ("Head", "position", loop_keys(n, [[0, -5], [0, -6.5]])),
        ("Tuft", "rotation", loop_keys(n, [28, 34])),
        *sym("Wing", "rotation", loop_keys(n, [8, 2])),
        *T(loop_keys(n, [-16, -10])),
        *crying(),
        *faces(False),
    ])
    L.clip("frighten", 0.8, False, [
        ("Body", "scale", [[0, 1, 1], [0.08, 1.12, 0.86], [0.22, 0.9, 1.14], [0.42, 1.08, 0.92],
                           [0.55, 0.98, 1.02], [0.8, 1, 1]]),
        ("Body", "position", [[0, 0, 0], [0.08, 0, 0], [0.22, 0, 9], [0.4, 0, 0], [0.5, -1.2, 0],
                              [0.56, 1.2, 0], [0.62, -1.2, 0], [0.68, 1.2, 0], [0.8, 0, 0]]),
        ("Head", "position", [[0, 0, 0], [0.22, 0, 2], [0.55, 0, -2], [0.8, 0, -1]]),
        ("Head", "rotation", [[0, 0], [0.22, -4], [0.5, 3], [0.8, 0]]),
        ("Tuft", "rotation", [[0, 0], [0.1, -14], [0.25, 12], [0.4, -8], [0.8, 0]]),
        ("Tuft", "scale", [[0, 1, 1], [0.1, 1.1, 1.3], [0.6, 1.05, 1.15], [0.8, 1, 1]]),
        *sym("Wing", "rotation", [[0, 0], [0.1, -B["wing_hug"] - 70], [0.3, -B["wing_hug"] - 50],
                                  [0.55, -10], [0.8, 0]]),
        *sym("Foot", "rotation", [[0, 0], [0.22, -15], [0.4, 0]]),
        *T([[0, 0], [0.12, 25], [0.5, 18], [0.8, 0]]),
        *startled_tears(),
        *faces(False),
    ])
    n = 0.8
    L.clip("happy", n, True, [
        ("Body", "position", loop_keys(n, [[0, 0], [0, 7], [0, 0], [0, 7]])),
        ("Body", "scale", loop_keys(n, [[1.07, 0.93], [0.97, 1.04], [1.07, 0.93], [0.97, 1.04]])),
        ("Head", "rotation", loop_keys(n, [-6, 6])),
        ("Tuft", "rotation", loop_keys(n, [-10, 10, -10, 10])),
        *sym("Wing", "rotation", loop_keys(n, [-B["wing_hug"] - 40, -B["wing_hug"] - 95, -B["wing_hug"] - 40,
                                               -B["wing_hug"] - 95])),
        *sym("Foot", "rotation", loop_keys(n, [0, -10, 0, -10])),
        *T(loop_keys(n, [14, -8, 14, -8])),
        *faces(True),
    ])
    n = 1.6
    L.clip("love", n, True, [
        ("Body", "rotation", loop_keys(n, [-4, 4])),
        ("Body", "scale", loop_keys(n, [[1, 1], [1.02, 1.03]])),
        ("Head", "rotation", loop_keys(n, [7, -7])),
        ("Tuft", "rotation", loop_keys(n, [-12, 12])),
        *sym("Wing", "rotation", loop_keys(n, [-8, 6])),
        *T(loop_keys(n, [10, -6])),
        *love_heart(),
        *faces(True),
    ])


def clips_bird_released(L, B):
    def T(keys):
        return [("Tail", "rotation", keys)] if B.get("tail") else []
    up, down = B["flap_up"], B["flap_down"]
    # fly: wings beat, the body rises on each downstroke, feet tucked and dangling
    n = B.get("flap_len", 0.36)
    L.clip("fly", n, True, [
        *sym("Wing", "rotation", [[0, down], [n * 0.45, up], [n, down]]),
        ("Body", "position", [[0, 0, -3], [n * 0.45, 0, -6], [n * 0.75, 0, 3], [n, 0, -3]]),
        ("Body", "scale", [[0, 1.03, 0.97], [n * 0.45, 0.97, 1.04], [n, 1.03, 0.97]]),
        ("Head", "rotation", [[0, 2], [n / 2, -2], [n, 2]]),
        ("Tuft", "rotation", [[0, -6], [n * 0.45, 14], [n, -6]]),
        *sym("Foot", "rotation", [[0, 12], [n / 2, 24], [n, 12]]),
        *T([[0, -10], [n / 2, 8], [n, -10]]),
        ("Heart", "alpha", [[0, 0]]),
    ])
    L.clip("land", 0.5, False, [
        ("Body", "scale", [[0, 0.94, 1.08], [0.07, 1.26, 0.72], [0.2, 0.9, 1.12], [0.32, 1.05, 0.95],
                           [0.42, 0.99, 1.01], [0.5, 1, 1]]),
        ("Body", "position", [[0, 0, 0]]),
        ("Head", "position", [[0, 0, 1], [0.07, 0, -4], [0.2, 0, 3], [0.35, 0, 0]]),
        *sym("Wing", "rotation", [[0, up * 0.6], [0.07, -70], [0.2, -20], [0.5, 0]]),
        ("Tuft", "rotation", [[0, 10], [0.07, -25], [0.22, 15], [0.4, 0]]),
        *sym("Foot", "rotation", [[0, 12], [0.07, -18], [0.25, 0]]),
        *T([[0, 15], [0.07, -20], [0.25, 10], [0.5, 0]]),
        ("Heart", "alpha", [[0, 0]]),
    ])
    # run: hops to its left (-x), the feet pushing off in turn, wings flicking for balance
    n = 0.5
    L.clip("run", n, True, [
        ("Body", "position", loop_keys(n, [[0, 0], [0, 8], [0, 0], [0, 8]])),
        ("Body", "scale", loop_keys(n, [[1.08, 0.92], [0.96, 1.05], [1.08, 0.92], [0.96, 1.05]])),
        ("Body", "rotation", loop_keys(n, [10, 6, 10, 6])),
        ("FootL", "rotation", [[n * i / 4, v] for i, v in enumerate([-30, 0, 30, 0])] + [[n, -30]]),
        ("FootR", "rotation", [[n * i / 4, v] for i, v in enumerate([30, 0, -30, 0])] + [[n, 30]]),
        ("FootL", "position", [[n * i / 4, 0, v] for i, v in enumerate([4, 2, 0, 0])] + [[n, 0, 4]]),
        ("FootR", "position", [[n * i / 4, 0, v] for i, v in enumerate([0, 0, 4, 2])] + [[n, 0, 0]]),
        *sym("Wing", "rotation", loop_keys(n, [-15, -55, -15, -55])),
        ("Head", "rotation", loop_keys(n, [-6, -3, -6, -3])),
        ("Tuft", "rotation", loop_keys(n, [-12, 8, -12, 8])),
        *T(loop_keys(n, [12, -6, 12, -6])),
        ("Heart", "alpha", [[0, 0]]),
    ])
    n = 2.0
    L.clip("idle", n, True, [
        ("Body", "scale", loop_keys(n, [[1, 1], [1.02, 1.03]])),
        ("Head", "rotation", loop_keys(n, [0, 6, 0, -6])),
        ("Tuft", "rotation", loop_keys(n, [0, 10, 0, -10])),
        *sym("Wing", "rotation", loop_keys(n, [0, -8, 0, 0])),
        *T(loop_keys(n, [8, -6])),
        ("Heart", "alpha", [[0, 0]]),
    ])
    n = 0.9
    L.clip("happy", n, True, [
        ("Body", "position", [[0, 0, 0], [0.1, 0, 0], [0.35, 0, 22], [0.6, 0, 0], [0.9, 0, 0]]),
        ("Body", "scale", [[0, 1.1, 0.9], [0.12, 0.92, 1.1], [0.35, 1, 1], [0.58, 0.95, 1.06],
                           [0.66, 1.12, 0.88], [0.9, 1.1, 0.9]]),
        *sym("Wing", "rotation", [[0, -10], [0.15, up], [0.28, down], [0.41, up], [0.56, down], [0.7, -10], [0.9, -10]]),
        *sym("Foot", "rotation", [[0, 0], [0.2, -20], [0.5, -10], [0.66, 0], [0.9, 0]]),
        ("Head", "rotation", [[0, 0], [0.35, 5], [0.66, -3], [0.9, 0]]),
        ("Tuft", "rotation", [[0, 0], [0.35, -15], [0.66, 15], [0.9, 0]]),
        *T(loop_keys(n, [14, -10, 14])),
        *landing_heart(),
    ])


BIRD = dict(
    sound="pet-bird", body0="#8FD3FF", body1="#2F8FD8", belly0="#FFFBEF", belly1="#FFE3A3",
    wing0="#5DB6F2", wing1="#1F6FB5", foot="#F5A623",
    body_path=BIRD_BODY, belly_path=BIRD_BELLY, body_p=(75, 131),
    tuft="M71 54C63 44 67 34 73 36C75 28 85 28 83 40C89 38 91 48 81 54Z", tuft_box=(57, 21, 97, 60), tuft_p=(76, 50), tuft_lift=6,
    tail="M110 108C124 108 134 100 138 92C128 96 120 96 108 98Z", tail_box=(102, 86, 142, 114), tail_p=(110, 103),
    wing_len=44, wing_w=15, wing_feathers=True, shoulder_l=(37, 82), wing_hug=34, wing_fold=8,
    flap_up=-150, flap_down=-20, ankle_l=(63, 130),
    face_c=(75, 92), eye_dx=17,
)

CHICK = dict(
    sound="pet-chick", body0="#FFF08A", body1="#FFC21F", belly0="#FFFBE0", belly1="#FFEB9E",
    wing0="#FFE066", wing1="#F2A91A", foot="#FF9F2E", beak1="#F07A1C",
    body_path="M75 50C100 50 117 70 117 95C117 118 99 132 75 132C51 132 33 118 33 95C33 70 50 50 75 50Z",
    belly_path="M75 96C92 96 102 106 102 116C102 124 90 129 75 129C60 129 48 124 48 116C48 106 58 96 75 96Z",
    body_p=(75, 131),
    tuft=["M75 54C70 45 70 37 74 31C79 37 79 46 75 54Z", "M74 54C66 50 61 44 59 38C67 39 72 45 74 54Z",
          "M76 54C84 50 89 45 91 39C84 40 79 45 76 54Z"],
    tuft_box=(52, 24, 98, 60), tuft_p=(76, 52),
    wing_len=26, wing_w=11, wing_feathers=False, shoulder_l=(37, 92), wing_hug=40, wing_fold=18,
    flap_up=-155, flap_down=-30, flap_len=0.26, ankle_l=(64, 130),
    face_c=(75, 96), eye_dx=16,
    body_marks=shape(('e', 56, 66, 11, 6), fill="#FFFFFF", fill_opacity="0.35"),
)

BIRDS = dict(bird=BIRD, chick=CHICK)


def make_bird(stem, B):
    bird_sprites(stem, B)
    t = rig_bird(stem, B, "trapped")
    clips_bird_trapped(t, B)
    r = rig_bird(stem, B, "released")
    clips_bird_released(r, B)
    write_look(stem, t, r)


if __name__ == "__main__":
    import sys
    for stem in (sys.argv[1:] or BIRDS):
        make_bird(stem, BIRDS[stem])
