#!/usr/bin/env python3
"""Writes the shell screens' SVG pictures (home, level choice, shared buttons).

Only the SVG subset that the app's renderer understands is used: shapes,
paths, solid and gradient fills, strokes, opacity and transforms, all as
presentation attributes.
"""
import glob
import importlib
import math
import os
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>\n" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{d}{body}</svg>\n')


def write(rel, text):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def lin(id_, c1, c2, x1=0, y1=0, x2=0, y2=1):
    return (f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{c1}"/><stop offset="1" stop-color="{c2}"/>'
            f'</linearGradient>\n')


def lin_user(id_, stops, x1, y1, x2, y2):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return (f'<linearGradient id="{id_}" gradientUnits="userSpaceOnUse" '
            f'x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>\n')


def rad_user(id_, stops, cx, cy, r):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return (f'<radialGradient id="{id_}" gradientUnits="userSpaceOnUse" '
            f'cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>\n')


def star_points(cx, cy, r_out, r_in, n=5):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = -math.pi / 2 + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def pts_str(pts):
    return " ".join(f"{x:.1f},{y:.1f}" for x, y in pts)


def cloud(x, y, s=1.0, fill="#FFFFFF"):
    # A cloud as overlapping circles on a flat base. It stays opaque: the
    # renderer applies opacity shape by shape, so overlaps would show.
    parts = [(0, 0, 60), (55, -30, 70), (120, -5, 55), (-50, 15, 42), (165, 20, 38)]
    body = "".join(f'<circle cx="{x + dx * s:.1f}" cy="{y + dy * s:.1f}" r="{r * s:.1f}"/>'
                   for dx, dy, r in parts)
    base = (f'<rect x="{x - 60 * s:.1f}" y="{y + 5 * s:.1f}" width="{260 * s:.1f}" '
            f'height="{53 * s:.1f}" rx="{26 * s:.1f}"/>')
    return f'<g fill="{fill}">{body}{base}</g>\n'


# ---------------------------------------------------------------- round buttons

ROUND = {
    # name: (face top, face bottom, pressed top, pressed bottom, base, ring)
    "coral": ("#FF9A88", "#F2604C", "#EE7A68", "#D24C3A", "#B23A2C", "#FFFFFF"),
    "yellow": ("#FFE27A", "#FFBE1A", "#F6CC4A", "#E8A300", "#B87E00", "#FFFFFF"),
    "purple": ("#B497F5", "#7E55D8", "#9474E0", "#6540BF", "#4E2F9A", "#FFFFFF"),
    "green": ("#8EDC6E", "#43A047", "#6CC152", "#34883A", "#23692A", "#FFFFFF"),
    "blue": ("#7FD0F7", "#1E90DC", "#5DBCEB", "#1878BC", "#125C94", "#FFFFFF"),
    # A switched-off button: no colour of the palette, pressed in for good.
    "grey": ("#D6DBE3", "#B3BBC7", "#C8CED8", "#A4ADBA", "#8A93A1", "#FFFFFF"),
}


def round_button(colour, icon, pressed):
    top, bottom, ptop, pbottom, base, ring = ROUND[colour]
    dy = 6 if pressed else 0
    gid = "face"
    defs = lin(gid, ptop if pressed else top, pbottom if pressed else bottom)
    body = (f'<circle cx="75" cy="81" r="67" fill="{base}"/>\n'
            f'<g transform="translate(0 {dy})">\n'
            f'<circle cx="75" cy="73" r="64" fill="url(#{gid})" stroke="{ring}" stroke-width="6"/>\n'
            f'<ellipse cx="60" cy="40" rx="30" ry="16" fill="#FFFFFF" '
            f'opacity="{0.18 if pressed else 0.3}" transform="rotate(-25 60 40)"/>\n'
            f'{icon(pbottom if pressed else bottom)}'
            f'</g>\n')
    return svg(150, 150, body, defs)


def house_icon(face):
    return ('<g>'
            '<rect x="90" y="36" width="14" height="26" rx="3" fill="#FFFFFF"/>'
            '<polygon points="75,32 34,68 116,68" fill="#FFFFFF" stroke="#FFFFFF" '
            'stroke-width="10" stroke-linejoin="round"/>'
            '<rect x="46" y="60" width="58" height="48" rx="7" fill="#FFFFFF"/>'
            f'<rect x="65" y="79" width="20" height="29" rx="9" fill="{face}"/>'
            '</g>\n')


def help_icon(face):
    # A speech bubble with a question mark drawn as a stroked hook and a dot.
    return ('<g>'
            '<ellipse cx="75" cy="68" rx="45" ry="38" fill="#FFFFFF"/>'
            '<polygon points="50,94 38,118 74,102" fill="#FFFFFF" stroke="#FFFFFF" '
            'stroke-width="4" stroke-linejoin="round"/>'
            '<path d="M61 57 C61 43 89 41 89 57 C89 67 75 67 75 79" fill="none" '
            'stroke="#7E55D8" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>'
            '<circle cx="75" cy="94" r="7" fill="#7E55D8"/>'
            '</g>\n')


def info_icon(face):
    return ('<g fill="#FFFFFF">'
            '<circle cx="75" cy="43" r="10"/>'
            '<rect x="66" y="61" width="18" height="50" rx="9"/>'
            '<rect x="58" y="61" width="22" height="13" rx="6.5"/>'
            '<rect x="58" y="98" width="34" height="13" rx="6.5"/>'
            '</g>\n')


def check_icon(face):
    return ('<path d="M45 75 L66 96 L106 52" fill="none" stroke="#FFFFFF" '
            'stroke-width="17" stroke-linecap="round" stroke-linejoin="round"/>\n')


def cross_icon(face):
    return ('<path d="M52 50 L98 96 M98 50 L52 96" fill="none" stroke="#FFFFFF" stroke-width="17" '
            'stroke-linecap="round"/>\n')


def restart_icon(face):
    # A round arrow going clockwise: it starts at the right, runs down,
    # round the left and over the top, and ends in a head pointing right.
    r = 32
    cx, cy = 75, 77
    steps = 24
    angles = [math.radians(10 + (280 - 10) * i / steps) for i in range(steps + 1)]
    pts = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in angles]
    d = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts)
    end = angles[-1]
    ex, ey = pts[-1]
    tx, ty = -math.sin(end), math.cos(end)
    nx, ny = math.cos(end), math.sin(end)
    tip = (ex + tx * 22, ey + ty * 22)
    outer = (ex + nx * 20, ey + ny * 20)
    inner = (ex - nx * 20, ey - ny * 20)
    return (f'<path d="{d}" fill="none" stroke="#FFFFFF" stroke-width="13" stroke-linecap="round" '
            f'stroke-linejoin="round"/>'
            f'<polygon points="{pts_str([tip, outer, inner])}" fill="#FFFFFF" stroke="#FFFFFF" '
            f'stroke-width="6" stroke-linejoin="round"/>\n')


def arrow_icon(direction):
    # A fat arrow pointing right (1) or left (-1): a shaft and a round-cornered head.
    def icon(face):
        pts = [(40, 64), (78, 64), (78, 40), (114, 73), (78, 106), (78, 82), (40, 82)]
        if direction < 0:
            pts = [(150 - x, y) for x, y in pts]
        return (f'<polygon points="{pts_str(pts)}" fill="#FFFFFF" stroke="#FFFFFF" '
                f'stroke-width="12" stroke-linejoin="round"/>\n')
    return icon


def teacher_mark():
    # The mark of a teacher's own week on its level button: a red apple with
    # a leaf, on a white ring so it reads on every face.
    body = ('<circle cx="32" cy="34" r="29" fill="#FFFFFF" stroke="#E0483A" stroke-width="3"/>\n'
            '<path d="M32 22 C24 15 13 18 13 31 C13 44 22 53 32 50 C42 53 51 44 51 31 C51 18 40 15 32 22 Z" '
            'fill="#F2604C"/>\n'
            '<ellipse cx="23" cy="30" rx="4" ry="7" fill="#FFFFFF" opacity="0.5"/>\n'
            '<path d="M32 23 L33 12" stroke="#7A4A1E" stroke-width="4" stroke-linecap="round"/>\n'
            '<path d="M34 15 C39 8 47 9 49 12 C44 17 38 17 34 15 Z" fill="#43A047"/>\n')
    return svg(64, 64, body)


def page_dot(shown):
    # The dots under a paged level choice: the shown page's dot filled.
    if shown:
        return svg(44, 44, '<circle cx="22" cy="22" r="18" fill="#1E90DC" stroke="#FFFFFF" stroke-width="4"/>\n')
    return svg(44, 44, '<circle cx="22" cy="22" r="15" fill="#FFFFFF" stroke="#1E90DC" stroke-width="4"/>\n')


# ---------------------------------------------------------------- navigation bar

def navigation_bar():
    w, h = 2048, 180
    waves = 16
    step = w / waves
    d = f"M0 0 L{w} 0 L{w} 150"
    for i in range(waves, 0, -1):
        x0 = i * step
        x1 = x0 - step
        d += f" C{x0 - step * 0.25:.1f} 178 {x1 + step * 0.25:.1f} 178 {x1:.1f} 150"
    d += " Z"
    hi = f"M0 150"
    for i in range(waves):
        x0 = i * step
        x1 = x0 + step
        hi += f" C{x0 + step * 0.25:.1f} 178 {x1 - step * 0.25:.1f} 178 {x1:.1f} 150"
    defs = lin("bar", "#45BDF5", "#1E90DC")
    dots = "".join(
        f'<circle cx="{step * (i + 0.5):.1f}" cy="22" r="6" fill="#FFFFFF" opacity="0.35"/>'
        for i in range(waves))
    body = (f'<path d="{hi} L{w} 162 L{w} 0 L0 0 Z" fill="#0F6FB3" opacity="0.35" '
            f'transform="translate(0 4)"/>\n'
            f'<path d="{d}" fill="url(#bar)"/>\n'
            f'<rect x="0" y="0" width="{w}" height="46" fill="#FFFFFF" opacity="0.12"/>\n'
            f'{dots}\n'
            f'<path d="{hi}" fill="none" stroke="#FFFFFF" stroke-width="6" opacity="0.55" '
            f'transform="translate(0 -10)"/>\n')
    return svg(w, h, body, defs)


# ---------------------------------------------------------------- backgrounds

def flower(x, y, petal, s=1.0):
    petals = "".join(
        f'<circle cx="{x + 14 * s * math.cos(a):.1f}" cy="{y + 14 * s * math.sin(a):.1f}" r="{11 * s:.1f}"/>'
        for a in [i * 2 * math.pi / 5 - math.pi / 2 for i in range(5)])
    return (f'<rect x="{x - 3 * s:.1f}" y="{y:.1f}" width="{6 * s:.1f}" height="{46 * s:.1f}" rx="{3 * s:.1f}" fill="#3E9A34"/>'
            f'<g fill="{petal}">{petals}</g><circle cx="{x}" cy="{y}" r="{9 * s:.1f}" fill="#FFE14D"/>\n')


def tree(x, y, s=1.0, leaf="#4CB944", leaf2="#6ED35C"):
    return (f'<rect x="{x - 16 * s:.1f}" y="{y - 120 * s:.1f}" width="{32 * s:.1f}" height="{130 * s:.1f}" rx="{12 * s:.1f}" fill="#A8673A"/>'
            f'<circle cx="{x:.1f}" cy="{y - 170 * s:.1f}" r="{95 * s:.1f}" fill="{leaf}"/>'
            f'<circle cx="{x - 60 * s:.1f}" cy="{y - 120 * s:.1f}" r="{60 * s:.1f}" fill="{leaf}"/>'
            f'<circle cx="{x + 62 * s:.1f}" cy="{y - 118 * s:.1f}" r="{58 * s:.1f}" fill="{leaf}"/>'
            f'<circle cx="{x - 28 * s:.1f}" cy="{y - 205 * s:.1f}" r="{40 * s:.1f}" fill="{leaf2}"/>\n')


def sun(x, y, r, face=True, rays=12, ray_col="#FFC928", body_col="#FFD93B", opacity=1.0):
    out = f'<g opacity="{opacity}">'
    for i in range(rays):
        a = i * 2 * math.pi / rays
        x1, y1 = x + (r + 28) * math.cos(a), y + (r + 28) * math.sin(a)
        x2, y2 = x + (r + 70) * math.cos(a), y + (r + 70) * math.sin(a)
        out += (f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{ray_col}" '
                f'stroke-width="{r * 0.2:.1f}" stroke-linecap="round"/>')
    out += f'<circle cx="{x}" cy="{y}" r="{r}" fill="{body_col}" stroke="{ray_col}" stroke-width="{r * 0.08:.1f}"/>'
    out += f'<circle cx="{x - r * 0.3:.1f}" cy="{y - r * 0.3:.1f}" r="{r * 0.35:.1f}" fill="#FFFFFF" opacity="0.25"/>'
    if face:
        out += (f'<ellipse cx="{x - r * 0.33:.1f}" cy="{y - r * 0.12:.1f}" rx="{r * 0.09:.1f}" ry="{r * 0.13:.1f}" fill="#6B4A1F"/>'
                f'<ellipse cx="{x + r * 0.33:.1f}" cy="{y - r * 0.12:.1f}" rx="{r * 0.09:.1f}" ry="{r * 0.13:.1f}" fill="#6B4A1F"/>'
                f'<circle cx="{x - r * 0.55:.1f}" cy="{y + r * 0.2:.1f}" r="{r * 0.13:.1f}" fill="#FF8A7A" opacity="0.7"/>'
                f'<circle cx="{x + r * 0.55:.1f}" cy="{y + r * 0.2:.1f}" r="{r * 0.13:.1f}" fill="#FF8A7A" opacity="0.7"/>'
                f'<path d="M{x - r * 0.35:.1f} {y + r * 0.22:.1f} Q{x:.1f} {y + r * 0.58:.1f} {x + r * 0.35:.1f} {y + r * 0.22:.1f}" '
                f'fill="none" stroke="#6B4A1F" stroke-width="{r * 0.08:.1f}" stroke-linecap="round"/>')
    return out + "</g>\n"


def bird(x, y, s=1.0):
    return (f'<path d="M{x - 26 * s:.1f} {y - 8 * s:.1f} Q{x - 12 * s:.1f} {y - 18 * s:.1f} {x:.1f} {y:.1f} '
            f'Q{x + 12 * s:.1f} {y - 18 * s:.1f} {x + 26 * s:.1f} {y - 8 * s:.1f}" fill="none" '
            f'stroke="#3D6E9E" stroke-width="{6 * s:.1f}" stroke-linecap="round" stroke-linejoin="round"/>\n')


def home_background():
    w, h = 2732, 1536
    defs = (lin_user("sky", [(0, "#3FB7F2"), (0.65, "#9EDCFA"), (1, "#D9F3FF")], 0, 0, 0, 1150)
            + lin_user("hill1", [(0, "#A6E07F"), (1, "#86CF62")], 0, 900, 0, 1400)
            + lin_user("hill2", [(0, "#7DCB55"), (1, "#5DB43C")], 0, 1050, 0, 1536)
            + lin_user("hill3", [(0, "#5CB83A"), (1, "#47A02D")], 0, 1250, 0, 1536))
    body = f'<rect x="0" y="0" width="{w}" height="{h}" fill="url(#sky)"/>\n'
    body += sun(640, 420, 120)
    body += cloud(1350, 330, 1.1) + cloud(2080, 470, 0.9) + cloud(120, 560, 0.8)
    body += cloud(2480, 250, 0.7) + cloud(960, 700, 0.55)
    body += bird(1650, 560) + bird(1730, 610, 0.8) + bird(1040, 300, 0.7)
    # Three layers of rolling hills across the whole width.
    body += ('<path d="M0 1060 C300 940 600 930 900 1020 C1200 1110 1500 930 1850 960 '
             'C2150 985 2450 900 2732 980 L2732 1536 L0 1536 Z" fill="url(#hill1)"/>\n')
    body += tree(430, 1120, 0.9) + tree(2330, 1090, 1.0) + tree(2540, 1130, 0.7, "#3FA93A", "#62C955")
    body += ('<path d="M0 1230 C350 1120 700 1140 1050 1210 C1400 1280 1750 1120 2100 1150 '
             'C2350 1172 2550 1120 2732 1150 L2732 1536 L0 1536 Z" fill="url(#hill2)"/>\n')
    body += tree(180, 1260, 0.8, "#3FA93A", "#62C955")
    body += ('<path d="M0 1400 C400 1330 800 1350 1366 1400 C1900 1450 2300 1320 2732 1370 '
             'L2732 1536 L0 1536 Z" fill="url(#hill3)"/>\n')
    for x, y, c, s in [(300, 1360, "#FF7B6B", 1.0), (520, 1420, "#9C6ADE", 0.9),
                       (760, 1390, "#FFFFFF", 0.8), (1900, 1420, "#FF7B6B", 0.9),
                       (2150, 1370, "#9C6ADE", 1.0), (2420, 1400, "#FFFFFF", 0.9),
                       (1200, 1440, "#FFD23F", 0.8), (1560, 1450, "#FF7B6B", 0.8),
                       (80, 1440, "#FFD23F", 0.9), (2650, 1450, "#FF7B6B", 0.8)]:
        body += flower(x, y - 20, c, s * 1.5)
    return svg(w, h, body, defs)


SOFT = "#F2FAFF"


def choice_background():
    w, h = 2732, 1536
    defs = (lin_user("sky", [(0, "#8ED3F7"), (0.7, "#CFEFFF"), (1, "#EEF9FF")], 0, 0, 0, 1300)
            + lin_user("hill1", [(0, "#C8EDB0"), (1, "#B3E495")], 0, 1250, 0, 1536)
            + lin_user("hill2", [(0, "#A8DE8A"), (1, "#93D474")], 0, 1380, 0, 1536))
    body = f'<rect x="0" y="0" width="{w}" height="{h}" fill="url(#sky)"/>\n'
    # Soft, scattered decoration; the level buttons cover the centre.
    body += sun(175, 330, 95, face=False, ray_col="#FFD95A", body_col="#FFE684", opacity=0.85)
    body += cloud(2380, 330, 0.9, SOFT) + cloud(140, 900, 0.7, SOFT) + cloud(2500, 900, 0.75, SOFT)
    body += cloud(1250, 260, 0.6, SOFT)
    for i, (x, y, c) in enumerate([(420, 620, SOFT), (2320, 640, SOFT), (700, 260, SOFT),
                                   (2000, 230, SOFT), (100, 640, SOFT), (2640, 620, SOFT)]):
        body += (f'<polygon points="{pts_str(star_points(x, y, 26, 11))}" fill="{c}" '
                 f'stroke="{c}" stroke-width="6" stroke-linejoin="round"/>\n')
    body += ('<path d="M0 1330 C400 1260 800 1280 1200 1330 C1600 1380 2000 1250 2400 1280 '
             'C2550 1292 2650 1300 2732 1290 L2732 1536 L0 1536 Z" fill="url(#hill1)"/>\n')
    body += ('<path d="M0 1440 C450 1390 900 1410 1366 1445 C1850 1480 2300 1390 2732 1420 '
             'L2732 1536 L0 1536 Z" fill="url(#hill2)"/>\n')
    return svg(w, h, body, defs)


# ---------------------------------------------------------------- activity cards

def card(inner, face_defs, face_fill, base, pressed, w=640, h=520):
    dy = 8 if pressed else 0
    shade = ('<rect x="14" y="14" width="612" height="476" rx="54" fill="#1A1040" opacity="0.16"/>\n'
             if pressed else "")
    body = (f'<rect x="8" y="30" width="624" height="482" rx="60" fill="{base}"/>\n'
            f'<g transform="translate(0 {dy})">\n'
            f'<rect x="14" y="14" width="612" height="476" rx="54" fill="{face_fill}"/>\n'
            f'{inner}'
            f'{shade}'
            f'<rect x="14" y="14" width="612" height="476" rx="54" fill="none" stroke="#FFFFFF" stroke-width="12"/>\n'
            f'</g>\n')
    return svg(w, h, body, face_defs)


def word_building_inner():
    out = cloud(90, 110, 0.45) + cloud(470, 70, 0.35)
    # Ground band; stays calm so that a label can sit on it.
    out += ('<path d="M20 418 C160 392 300 400 420 412 C520 422 580 404 620 400 L620 484 L20 484 Z" '
            'fill="#6CC24A"/>\n')
    out += '<path d="M20 450 C200 432 420 446 620 436 L620 484 L20 484 Z" fill="#56AE38"/>\n'
    # Crane tower: a lattice of two rails with cross braces.
    tx, tw, top, bottom = 150, 56, 150, 420
    out += f'<rect x="{tx - 14}" y="{bottom - 14}" width="{tw + 28}" height="26" rx="8" fill="#8A5A2B"/>\n'
    out += f'<g stroke="#F2A900" stroke-width="12" stroke-linecap="round" fill="none">'
    out += f'<line x1="{tx}" y1="{top}" x2="{tx}" y2="{bottom}"/><line x1="{tx + tw}" y1="{top}" x2="{tx + tw}" y2="{bottom}"/>'
    y = top
    seg = (bottom - top) / 5
    for i in range(5):
        a, b = (tx, tx + tw) if i % 2 == 0 else (tx + tw, tx)
        out += f'<line x1="{a}" y1="{y:.1f}" x2="{b}" y2="{y + seg:.1f}"/>'
        y += seg
    out += '</g>\n'
    # Jib with counterweight, cab and trolley.
    out += ('<path d="M178 70 L120 128 M178 70 L470 128" stroke="#F2A900" stroke-width="8" '
            'stroke-linecap="round" fill="none"/>\n')
    out += '<rect x="60" y="120" width="470" height="30" rx="15" fill="#FFC928" stroke="#F2A900" stroke-width="6"/>\n'
    out += '<rect x="50" y="112" width="70" height="56" rx="12" fill="#7C55D8"/>\n'
    out += '<rect x="136" y="150" width="84" height="66" rx="14" fill="#FF7B6B"/>\n'
    out += '<rect x="150" y="162" width="40" height="30" rx="8" fill="#D9F3FF"/>\n'
    out += '<rect x="166" y="56" width="24" height="70" rx="8" fill="#FFC928" stroke="#F2A900" stroke-width="5"/>\n'
    out += '<rect x="410" y="146" width="52" height="24" rx="8" fill="#5A5F8C"/>\n'
    # Cable, hook and the letter tile it lifts.
    out += '<line x1="436" y1="168" x2="436" y2="236" stroke="#4A4F7A" stroke-width="6" stroke-linecap="round"/>\n'
    out += ('<path d="M436 236 L380 276 M436 236 L492 276" stroke="#4A4F7A" stroke-width="5" '
            'stroke-linecap="round" fill="none"/>\n')
    out += '<circle cx="436" cy="236" r="10" fill="#4A4F7A"/>\n'
    out += '<g transform="rotate(-6 436 336)">\n'
    out += '<rect x="366" y="276" width="140" height="132" rx="24" fill="#E5513F"/>\n'
    out += '<rect x="366" y="270" width="140" height="128" rx="24" fill="#FF7B6B" stroke="#FFFFFF" stroke-width="7"/>\n'
    out += ('<path d="M404 372 L436 296 L468 372 M416 346 L456 346" fill="none" stroke="#FFFFFF" '
            'stroke-width="15" stroke-linecap="round" stroke-linejoin="round"/>\n')
    out += '</g>\n'
    return out


def jar(x, y, w, h, lid, fill_col, fill_h):
    # A glass jar: body, content, shine and a coloured lid.
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{w * 0.22:.1f}" fill="#EAF8FF" opacity="0.75"/>'
            f'<rect x="{x + 8}" y="{y + h - fill_h}" width="{w - 16}" height="{fill_h - 8}" rx="{w * 0.16:.1f}" fill="{fill_col}"/>'
            f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{w * 0.22:.1f}" fill="none" stroke="#FFFFFF" stroke-width="7"/>'
            f'<rect x="{x + w * 0.14:.1f}" y="{y + 26}" width="{w * 0.1:.1f}" height="{h * 0.45:.1f}" rx="{w * 0.05:.1f}" fill="#FFFFFF" opacity="0.8"/>'
            f'<rect x="{x - 8}" y="{y - 30}" width="{w + 16}" height="40" rx="14" fill="{lid}" stroke="#FFFFFF" stroke-width="5"/>\n')


def sorting_inner():
    out = ""
    # Cork board in the top right corner with pinned notes.
    out += '<rect x="300" y="40" width="300" height="230" rx="26" fill="#B9783D"/>\n'
    out += '<rect x="318" y="58" width="264" height="194" rx="16" fill="#E2B072"/>\n'
    for cx, cy, r in [(350, 240, 5), (430, 80, 4), (560, 150, 5), (470, 230, 4), (340, 120, 4), (530, 70, 3)]:
        out += f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#C98E4E"/>'
    out += "\n"
    notes = [(340, 86, -6, "#FFFFFF", "#FF7B6B"), (460, 78, 5, "#FFF3A6", "#43A047"),
             (360, 170, 4, "#DFF3FF", "#FFC928"), (478, 164, -5, "#FFFFFF", "#7E55D8")]
    for x, y, rot, paper, tack in notes:
        out += (f'<g transform="rotate({rot} {x + 50} {y + 35})">'
                f'<rect x="{x}" y="{y}" width="100" height="68" rx="10" fill="{paper}"/>'
                f'<rect x="{x + 16}" y="{y + 30}" width="68" height="9" rx="4.5" fill="#C7CCE0"/>'
                f'<rect x="{x + 16}" y="{y + 46}" width="46" height="9" rx="4.5" fill="#C7CCE0"/>'
                f'<circle cx="{x + 50}" cy="{y + 10}" r="11" fill="{tack}" stroke="#FFFFFF" stroke-width="3"/>'
                f'</g>\n')
    # Floor and three jars of different colours in front.
    out += '<path d="M20 430 C200 418 440 422 620 412 L620 484 L20 484 Z" fill="#6A46C4"/>\n'
    out += jar(58, 250, 140, 190, "#FF7B6B", "#FFB4A8", 70)
    out += jar(232, 300, 130, 140, "#FFC928", "#FFE58A", 56)
    out += jar(398, 290, 150, 150, "#43A047", "#A6E38C", 84)
    # Small word cards inside the jars.
    for x, y, rot, c in [(90, 370, -12, "#FFFFFF"), (118, 396, 8, "#FFF3A6"), (262, 402, -6, "#FFFFFF"),
                         (430, 376, 10, "#FFFFFF"), (470, 398, -8, "#DFF3FF")]:
        out += (f'<rect x="{x}" y="{y}" width="56" height="24" rx="6" fill="{c}" '
                f'transform="rotate({rot} {x + 28} {y + 12})"/>')
    out += "\n"
    return out


# ---------------------------------------------------------------- popover

def info_popover():
    w, h = 1200, 800
    defs = lin_user("paper", [(0, "#FFFFFF"), (1, "#FFF8E6")], 0, 0, 0, 800)
    body = ('<rect x="24" y="40" width="1160" height="752" rx="64" fill="#2B1A66" opacity="0.22"/>\n'
            '<rect x="14" y="14" width="1166" height="756" rx="60" fill="url(#paper)" stroke="#7E55D8" stroke-width="16"/>\n'
            '<rect x="50" y="50" width="1094" height="684" rx="40" fill="none" stroke="#D9CCF8" '
            'stroke-width="6" stroke-dasharray="1 22" stroke-linecap="round"/>\n')
    # Confetti in the corners, clear of the text area in the middle.
    confetti = [(95, 110, "c", "#FF7B6B", 14), (150, 80, "s", "#FFC928", 22), (88, 180, "c", "#43A047", 9),
                (1100, 110, "s", "#FFC928", 22), (1045, 82, "c", "#3DB2F0", 12), (1110, 180, "c", "#FF7B6B", 9),
                (95, 690, "s", "#3DB2F0", 20), (160, 710, "c", "#FFC928", 10), (88, 620, "c", "#7E55D8", 9),
                (1105, 690, "c", "#43A047", 14), (1040, 712, "s", "#FF7B6B", 18), (1112, 620, "c", "#FFC928", 9)]
    for x, y, kind, c, r in confetti:
        if kind == "c":
            body += f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c}"/>'
        else:
            body += (f'<polygon points="{pts_str(star_points(x, y, r, r * 0.45))}" fill="{c}" '
                     f'stroke="{c}" stroke-width="5" stroke-linejoin="round"/>')
    body += "\n"
    return svg(w, h, body, defs)


# ---------------------------------------------------------------- level buttons

LEVEL = {
    # state: (face top, face bottom, pressed top, pressed bottom, border, base)
    "NotStarted": ("#FFFFFF", "#EEF6FF", "#D6ECFB", "#BFE1F7", "#3DB2F0", "#1F86C8"),
    "Started": ("#FFF6C2", "#FFE98A", "#FFE27A", "#FFD23F", "#FFB000", "#C98400"),
    "Complete": ("#E3F9D6", "#C4EEAD", "#BDEBA3", "#9ADB7C", "#43A047", "#2A7A2F"),
}


def half_star(cx, cy, ro, ri):
    pts = star_points(cx, cy, ro, ri)
    # Points 0 (top) and 5 (bottom inner) lie on the vertical centre line.
    return [pts[0], pts[9], pts[8], pts[7], pts[6], pts[5]]


def level_button(state, pressed):
    top, bottom, ptop, pbottom, border, base = LEVEL[state]
    dy = 6 if pressed else 0
    defs = lin("face", ptop if pressed else top, pbottom if pressed else bottom)
    body = (f'<rect x="6" y="20" width="288" height="194" rx="40" fill="{base}"/>\n'
            f'<g transform="translate(0 {dy})">\n'
            f'<rect x="11" y="11" width="278" height="186" rx="36" fill="url(#face)" stroke="{border}" stroke-width="10"/>\n'
            f'<rect x="34" y="24" width="232" height="14" rx="7" fill="#FFFFFF" opacity="{0.35 if pressed else 0.6}"/>\n')
    cx, cy = 50, 51
    if state == "Started":
        body += (f'<circle cx="{cx}" cy="{cy}" r="35" fill="#FFFFFF" stroke="{border}" stroke-width="5"/>\n'
                 f'<polygon points="{pts_str(star_points(cx, cy + 2, 26, 11))}" fill="#FFF1C4" '
                 f'stroke="#FFF1C4" stroke-width="4" stroke-linejoin="round"/>\n'
                 f'<polygon points="{pts_str(half_star(cx, cy + 2, 26, 11))}" fill="#FF9F1A" '
                 f'stroke="#FF9F1A" stroke-width="4" stroke-linejoin="round"/>\n'
                 f'<polygon points="{pts_str(star_points(cx, cy + 2, 26, 11))}" fill="none" '
                 f'stroke="#FF9F1A" stroke-width="4" stroke-linejoin="round"/>\n')
    elif state == "Complete":
        body += (f'<circle cx="{cx}" cy="{cy}" r="36" fill="{border}" stroke="#FFFFFF" stroke-width="5"/>\n'
                 f'<polygon points="{pts_str(star_points(cx, cy + 2, 27, 12))}" fill="#FFD23F" '
                 f'stroke="#FFD23F" stroke-width="5" stroke-linejoin="round"/>\n'
                 f'<path d="M224 50 L238 64 L264 34" fill="none" stroke="{border}" stroke-width="10" '
                 f'stroke-linecap="round" stroke-linejoin="round"/>\n')
    body += '</g>\n'
    return svg(300, 220, body, defs)


def main():
    write("Shared/NavigationBar.svg", navigation_bar())
    for name, colour, icon in [("Shared/HomeButton", "coral", house_icon),
                               ("Shared/HelpButton", "yellow", help_icon),
                               ("Home/InfoButton", "purple", info_icon),
                               ("Home/InfoDismissButton", "green", check_icon),
                               ("LevelChoice/PreviousPageButton", "blue", arrow_icon(-1)),
                               ("LevelChoice/NextPageButton", "blue", arrow_icon(1))]:
        write(name + ".svg", round_button(colour, icon, False))
        write(name + "_Pressed.svg", round_button(colour, icon, True))
    write("Home/Background.svg", home_background())
    write("LevelChoice/Background.svg", choice_background())
    write("LevelChoice/TeacherMark.svg", teacher_mark())
    write("LevelChoice/PageDot.svg", page_dot(False))
    write("LevelChoice/PageDot_Shown.svg", page_dot(True))
    wb_defs = lin("face", "#62CBFA", "#2C9EE6")
    so_defs = lin("face", "#B18EF5", "#8660DE")
    for pressed in (False, True):
        suffix = "_Pressed" if pressed else ""
        write(f"Home/WordBuildingButton{suffix}.svg",
              card(word_building_inner(), wb_defs, "url(#face)", "#1B6FB8", pressed))
        write(f"Home/SortingButton{suffix}.svg",
              card(sorting_inner(), so_defs, "url(#face)", "#4E2F9A", pressed))
        for state in LEVEL:
            write(f"LevelChoice/LevelButton_{state}{suffix}.svg", level_button(state, pressed))
    write("Home/InfoPopover.svg", info_popover())
    # Each game screen keeps its art in a module of its own beside this one
    # (art_<screen>.py with a main() that calls write), so screens can grow
    # their pictures without touching each other's.
    here = os.path.dirname(os.path.abspath(__file__))
    sys.path.insert(0, here)
    for path in sorted(glob.glob(os.path.join(here, "art_*.py"))):
        importlib.import_module(os.path.splitext(os.path.basename(path))[0]).main()


if __name__ == "__main__":
    main()
