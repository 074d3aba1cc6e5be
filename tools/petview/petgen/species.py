# The six four-legged pets: their colours, faces, ears and tails.
import sys

sys.dont_write_bytecode = True  # keeps the source tree free of caches

from quad import *

CAT_MUZZLE = ("M-17 14C-16.67 11 -11.83 6.83 -9 6C-6.17 5.17 -3 9 0 9C3 9 6.17 5.17 9 6C11.83 6.83 16.67 11 17 14"
              "C17.33 17 13.83 22 11 24C8.17 26 3.67 26 0 26C-3.67 26 -8.17 26 -11 24C-13.83 22 -17.33 17 -17 14Z")


def whiskers(color=INK, op=0.55):
    return "\n".join(line(d, color, 2.2, op) for d in (
        "M-22 14L-37 9", "M-22 20L-37 20", "M22 14L37 9", "M22 20L37 20"))


def pink_nose():
    return shape(('p', "M-4 10Q0 8 4 10Q3.5 14 0 15Q-3.5 14 -4 10Z"), fill="#FF9DB0", stroke=INK,
                 stroke_width=2, stroke_linejoin="round")


# ---- cat ----
def cat_ear(stem, S):
    defs = [grad("fur", S["fur0"], S["fur1"], -46, -4)]
    body = (outlined(('p', "M-44 -8C-42.33 -14 -39.67 -40 -34 -44C-28.33 -48 -14 -34 -10 -32Z"), "url(#fur)")
            + "\n" + shape(('p', "M-37.2 -12.8C-36.32 -16.8 -35.3 -34.4 -31.9 -36.8C-28.5 -39.2 -19.32 -28.8 -16.8 -27.2Z"),
                           fill="#FF9DB0"))
    write_sprite(f"pet_{stem}_ear", defs, body, (-48, -50, -6, -4), (-27, -20))


def cat_tail(stem, S):
    d = "M97 128C120 130 130 112 126 96C124 90 118 89 116 94"
    body = stroke_tube(d, "#F5972F", 10.5) + "\n" + line("M124.5 101Q128 98 128.5 93", "#D9701C", 5, 0.8)
    write_sprite(f"pet_{stem}_tail", [], body, (84, 79, 141, 143), TAIL_P)


CAT = dict(
    sound="pet-cat", fur0="#FFC47A", fur1="#F08A2C", cream0="#FFF8EC", cream1="#FBE3B0",
    muzzle=shape(('p', CAT_MUZZLE), fill="url(#cream)") + "\n" + whiskers(),
    nose=pink_nose(),
    head_marks="\n".join(shape(('p', d), fill="#D9701C") for d in (
        "M-12.5 -35Q-10 -17.5 -7.5 -35Z", "M-2.75 -35Q0 -13.75 2.75 -35Z", "M7.5 -35Q10 -17.5 12.5 -35Z",
        "M-46 -4Q-36 -2 -33 2Q-38 4 -46 4Z", "M46 -4Q36 -2 33 2Q38 4 46 4Z")),
    body_marks="\n".join(shape(('p', d), fill="#D9701C", fill_opacity="0.8") for d in (
        "M50 112Q57 113 59 117Q55 118 50 118Z", "M100 112Q93 113 91 117Q95 118 100 118Z")),
    ear_sprite=cat_ear, tail_sprite=cat_tail, ear_base=(-27, -20),
    ear_droop=28, ear_flat=40, ear_fly=-6,
)


# ---- dog ----
def dog_ear(stem, S):
    defs = [grad("ear", "#C98A4E", "#8F5527", -28, 26)]
    d = ("M-36 -26C-38.67 -25.33 -48.33 -26.67 -52 -22C-55.67 -17.33 -58 -5.33 -58 2C-58 9.33 -54.67 18.33 -52 22"
         "C-49.33 25.67 -45.33 26.67 -42 24C-38.67 21.33 -33.67 9 -32 6Z")
    body = outlined(('p', d), "url(#ear)") + "\n" + shape(('e', -50, -12, 3, 7), fill="#FFFFFF", fill_opacity="0.25")
    write_sprite(f"pet_{stem}_ear", defs, body, (-62, -30, -28, 30), (-40, -22))


def dog_tail(stem, S):
    d = "M97 130C108 130 116 124 118 112"
    body = stroke_tube(d, "#F3C27F", 8) + "\n" + shape(('c', 118, 111, 4.5), fill="#C98A4E")
    write_sprite(f"pet_{stem}_tail", [], body, (88, 100, 128, 140), (97, 130))


DOG_PATCH = ("M14 -22C17.33 -25 26 -26 30 -24C34 -22 37.33 -14.67 38 -10C38.67 -5.33 37 1.33 34 4"
             "C31 6.67 24 7.67 20 6C16 4.33 11 -1.33 10 -6C9 -10.67 10.67 -19 14 -22Z")
DOG_MUZZLE = ("M-19 14C-19 10.5 -15.17 6 -12 4C-8.83 2 -4 2 0 2C4 2 8.83 2 12 4C15.17 6 19 10.5 19 14"
              "C19 17.5 15.17 22.83 12 25C8.83 27.17 4 27 0 27C-4 27 -8.83 27.17 -12 25C-15.17 22.83 -19 17.5 -19 14Z")
DOG = dict(
    sound="pet-dog", fur0="#FFE3B8", fur1="#EDB56E", cream0="#FFFFFF", cream1="#FBE9CC",
    head_shapes=[('p', "M-44 4C-44.67 -4 -42.67 -15.5 -38 -22C-33.33 -28.5 -22.33 -32.67 -16 -35C-9.67 -37.33 -5.33 -36 0 -36"
                       "C5.33 -36 9.67 -37.33 16 -35C22.33 -32.67 33.33 -28.5 38 -22C42.67 -15.5 44.67 -4 44 4"
                       "C43.33 12 41.33 21.17 34 26C26.67 30.83 11.33 33 0 33C-11.33 33 -26.67 30.83 -34 26"
                       "C-41.33 21.17 -43.33 12 -44 4Z")],
    head_marks=shape(('p', DOG_PATCH), fill="#C98A4E", fill_opacity="0.85"),
    muzzle=shape(('p', DOG_MUZZLE), fill="url(#cream)", stroke=INK, stroke_width=2.5),
    nose="\n".join([shape(('e', 0, 8, 7.5, 5.2), fill="#3A2414"),
                    shape(('e', -2, 6.4, 3, 1.6), fill="#FFFFFF", fill_opacity="0.8"),
                    line("M0 13V16", INK, 2.5)]),
    body_marks="\n".join([
        shape(('p', "M53 91Q75 99 97 91L97 98Q75 106 53 98Z"), fill="#F2545B", stroke=INK, stroke_width=2.5,
              stroke_linejoin="round"),
        shape(('c', 75, 105, 5.5), fill="#FFC83D", stroke=INK, stroke_width=2.5),
        shape(('c', 73.5, 103.5, 1.5), fill="#FFFFFF", fill_opacity="0.8")]),
    mouth_y=24,
    ear_sprite=dog_ear, tail_sprite=dog_tail, ear_base=(-40, -22), ear_order=5,
    ear_droop=14, ear_flat=-18, ear_perk=-25, ear_fly=-70, tail_swing=1.6,
)


# ---- bunny ----
def bunny_ear(stem, S):
    defs = [grad("fur", "#FFFFFF", "#D8D8E4", -92, -26)]
    d = "M-12 -28C-19 -40 -24 -56 -21 -70C-18 -80 -9 -80 -6 -70C-3 -57 -4 -42 -2 -30Z"
    inner = "M-11 -34C-16 -45 -19 -56 -16.5 -66C-14.5 -72 -11 -72 -9.5 -66C-7.5 -56 -8 -45 -6.5 -36Z"
    body = (outlined(('p', d), "url(#fur)") + "\n" + shape(('p', inner), fill="#FFB3C4") + "\n"
            + shape(('p', "M-19.5 -66C-20 -73 -16 -77 -12 -76.5C-16.5 -73 -17.5 -70 -17.5 -64Z"), fill="#B9B9C8"))
    write_sprite(f"pet_{stem}_ear", defs, body, (-30, -82, 2, -22), (-8, -30))


def bunny_tail(stem, S):
    defs = [grad("puff", "#FFFFFF", "#E2E2EC", 102, 130)]
    body = blob([('c', 108, 122, 9), ('c', 101, 126, 6), ('c', 112, 114, 6)], "url(#puff)")
    write_sprite(f"pet_{stem}_tail", defs, body, (87, 99, 125, 139), (100, 126))


BUNNY = dict(
    sound="pet-bunny", fur0="#FFFFFF", fur1="#DADAE6", cream0="#FFFFFF", cream1="#F3EEF6",
    head_shapes=[('e', 0, -1, 43, 35)],
    head_marks="\n".join([shape(('p', "M14 -30C24 -34 38 -26 41 -12C36 -16 28 -18 22 -16C18 -20 15 -25 14 -30Z"),
                                fill="#B9B9C8")]),
    muzzle="\n".join([shape(('c', -6, 15, 8), fill="url(#cream)"), shape(('c', 6, 15, 8), fill="url(#cream)"),
                      whiskers("#8C8C9C", 0.7)]),
    nose=shape(('p', "M-4.5 9Q0 7 4.5 9Q3 13 0 13.5Q-3 13 -4.5 9Z"), fill="#FF8FA8", stroke=INK, stroke_width=2,
               stroke_linejoin="round"),
    mouth_y=22,
    belly=shape(('e', 75, 121, 15, 15), fill="url(#cream)"),
    body_marks=shape(('p', "M52 106C56 98 62 93 68 91C64 97 60 104 58 112Z"), fill="#B9B9C8", fill_opacity="0.8"),
    pad="#FF9DB0",
    ear_sprite=bunny_ear, tail_sprite=bunny_tail, ear_base=(-8, -30), ear_rest=6, ear_rest_trapped=24, ear_order=5, hind_rx=13,
    tail_p=(100, 126), tail_order=1,
    ear_droop=50, ear_flat=68, ear_perk=-6, ear_fly=-8, tail_swing=0.5,
)


# ---- fox ----
def fox_ear(stem, S):
    defs = [grad("fur", S["fur0"], S["fur1"], -66, -14)]
    d = "M-44 -10C-46 -30 -44 -52 -38 -64C-30 -56 -18 -42 -12 -32Z"
    inner = "M-38 -18C-40 -32 -39 -46 -36 -54C-31 -48 -24 -39 -20 -32Z"
    tip = "M-45.3 -44C-44.8 -52 -41.5 -60 -38 -64C-35 -61 -32 -57 -29 -54C-34 -51 -40 -48 -45.3 -44Z"
    body = (outlined(('p', d), "url(#fur)") + "\n" + shape(('p', inner), fill="#FFF3E2") + "\n"
            + shape(('p', tip), fill="#5A3A2A"))
    write_sprite(f"pet_{stem}_ear", defs, body, (-50, -70, -6, -4), (-28, -22))


def fox_tail(stem, S):
    defs = [grad("tail", "#FFA45A", "#E0601E", 70, 132)]
    d = "M96 132C112 136 134 128 138 106C141 88 132 72 122 68C114 78 112 96 106 110C103 118 100 124 96 128Z"
    tip = "M122 68C114 78 113 86 111 94C120 94 130 88 136 86C134 78 128 71 122 68Z"
    body = blob([('p', d)], "url(#tail)") + "\n" + shape(('p', tip), fill="#FFF8EE") + "\n" + \
        line("M112 93Q124 93 136 85", "#E0C9B0", 1.6)
    write_sprite(f"pet_{stem}_tail", defs, body, (90, 62, 146, 140), (97, 129))


FOX_MASK = ("M-44 6C-36 12 -24 12 -12 6C-6 4 -2 4 0 6C2 4 6 4 12 6C24 12 36 12 44 6C42 18 34 28 20 32"
            "C12 34 6 34 0 34C-6 34 -12 34 -20 32C-34 28 -42 18 -44 6Z")
FOX = dict(
    sound="pet-fox", fur0="#FFA45A", fur1="#E0601E", cream0="#FFFFFF", cream1="#F7E7D6",
    head_shapes=[('p', HEAD_PATH), ('p', "M-46 4C-52 10 -54 16 -52 22C-46 22 -40 22 -36 24Z"),
                 ('p', "M46 4C52 10 54 16 52 22C46 22 40 22 36 24Z")],
    muzzle=shape(('p', FOX_MASK + "M-52 21C-46 21 -40 21 -36 24L-40 16Z M52 21C46 21 40 21 36 24L40 16Z"),
                 fill="url(#cream)"),
    head_marks=shape(('p', "M-6 -36C-4 -28 -2 -22 0 -18C2 -22 4 -28 6 -36Z"), fill="#C94E16", fill_opacity="0.6"),
    nose="\n".join([shape(('e', 0, 11, 5.5, 4), fill="#2E1C12"),
                    shape(('e', -1.5, 9.8, 2, 1.1), fill="#FFFFFF", fill_opacity="0.8")]),
    mouth_y=23,
    belly=shape(('p', "M61 93C66 100 70 104 75 106C80 104 84 100 89 93C93 103 92 124 86 133C80 136 70 136 64 133"
                      "C58 124 57 103 61 93Z"), fill="url(#cream)"),
    leg="url(#sock)", paw="url(#sock)", pad="#C9A89A",
    leg_defs=[grad("sock", "#7A4A32", "#4A2818", -10, 22)],
    ear_sprite=fox_ear, tail_sprite=fox_tail, ear_base=(-28, -22), tail_p=(97, 129), tail_order=1,
    ear_droop=30, ear_flat=48, ear_perk=-8, ear_fly=-18, tail_swing=0.8,
)


# ---- panda ----
def panda_ear(stem, S):
    defs = [grad("black", "#4A4A56", "#24242C", -46, -16)]
    body = outlined(('c', -33, -30, 12.5), "url(#black)") + "\n" + \
        shape(('c', -35, -33, 5), fill="#FFFFFF", fill_opacity="0.15")
    write_sprite(f"pet_{stem}_ear", defs, body, (-50, -47, -16, -13), (-28, -24))


def panda_tail(stem, S):
    defs = [grad("puff", "#FFFFFF", "#E2E2EC", 110, 134)]
    body = blob([('c', 103, 128, 7.5)], "url(#puff)")
    write_sprite(f"pet_{stem}_tail", defs, body, (91, 116, 115, 140), (98, 130))


def panda_patches():
    out = []
    for sx in (-1, 1):
        out.append(shape(('e', 0, 0, 15.5, 18), fill="#2C2C34",
                         transform=f"translate({19 * sx} 1) rotate({-28 * sx})"))
    return "\n".join(out)


PANDA = dict(
    sound="pet-panda", fur0="#FFFFFF", fur1="#E4E4EC", cream0="#FFFFFF", cream1="#F0F0F4",
    head_shapes=[('e', 0, -1, 46, 35)],
    head_marks=panda_patches(),
    muzzle=shape(('e', 0, 16, 14, 10), fill="#FFFFFF"),
    nose="\n".join([shape(('p', "M-5 10Q0 7.5 5 10Q4 14 0 15Q-4 14 -5 10Z"), fill="#2C2C34"),
                    shape(('e', -1.5, 9.5, 1.8, 1), fill="#FFFFFF", fill_opacity="0.7")]),
    eye="#1A1A20", eye_rim="#FFFFFF", happy_eye="#FFFFFF", happy_eye_under=INK, brow="#2C2C34",
    mouth_y=23,
    belly=shape(('e', 75, 122, 14, 13), fill="#FFFFFF"),
    body_marks=shape(('p', "M52 104C58 94 66 90 75 90C84 90 92 94 98 104C92 106 84 101 75 101C66 101 58 106 52 104Z"),
                     fill="url(#black)"),
    body_defs=[grad("black", "#4A4A56", "#24242C", 88, 106)],
    leg="url(#black)", paw="url(#black)", pad="#8A8A96",
    leg_defs=[grad("black", "#4A4A56", "#24242C", -10, 22)],
    ear_sprite=panda_ear, tail_sprite=panda_tail, ear_base=(-28, -24), tail_p=(98, 130),
    ear_droop=22, ear_flat=30, ear_perk=-6, ear_fly=-14, tail_swing=0.4,
)


# ---- hamster ----
def hamster_ear(stem, S):
    defs = [grad("fur", "#FFC46E", "#E89A3C", -44, -18)]
    body = outlined(('e', -30, -30, 11, 10), "url(#fur)") + "\n" + shape(('e', -30, -30, 6.5, 5.5), fill="#FFB0B8")
    write_sprite(f"pet_{stem}_ear", defs, body, (-46, -45, -14, -15), (-26, -24))


def hamster_tail(stem, S):
    defs = [grad("fur", "#FFD089", "#E8A048", 116, 136)]
    body = outlined(('e', 102, 128, 7, 5), "url(#fur)")
    write_sprite(f"pet_{stem}_tail", defs, body, (92, 120, 112, 137), (97, 128))


HAMSTER = dict(
    sound="pet-hamster", fur0="#FFD089", fur1="#E8A048", cream0="#FFFFFF", cream1="#FFF1DC",
    head_shapes=[('e', 0, -2, 42, 33), ('e', -30, 14, 20, 17), ('e', 30, 14, 20, 17)],
    head_marks="\n".join([shape(('e', -30, 16, 17, 13), fill="#FFF6EA"), shape(('e', 30, 16, 17, 13), fill="#FFF6EA"),
                          shape(('p', "M-5 -35C-3 -27 -1 -22 0 -20C1 -22 3 -27 5 -35Z"), fill="#D98A34",
                                fill_opacity="0.6")]),
    muzzle=shape(('e', 0, 15, 13, 11), fill="url(#cream)"),
    nose=shape(('p', "M-3.5 9Q0 7.5 3.5 9Q2.5 12 0 12.5Q-2.5 12 -3.5 9Z"), fill="#FF8FA8", stroke=INK,
               stroke_width=1.8, stroke_linejoin="round"),
    mouth_y=21, blush_y=14,
    belly=shape(('e', 75, 120, 19, 17), fill="url(#cream)"),
    paw="#FFC9C0", pad="#FF9DB0",
    ear_sprite=hamster_ear, tail_sprite=hamster_tail, ear_base=(-26, -24), tail_p=(97, 128),
    ear_droop=25, ear_flat=35, ear_perk=-8, ear_fly=-12, tail_swing=0.5,
)

QUADS = dict(cat=CAT, dog=DOG, bunny=BUNNY, fox=FOX, panda=PANDA, hamster=HAMSTER)

if __name__ == "__main__":
    import sys
    for stem in (sys.argv[1:] or QUADS):
        make_quad(stem, QUADS[stem])
