#!/usr/bin/env python3
"""Pictures of the word-building screens (12, 16 and 20 words): the city and
harbour backgrounds, buildings, windows, tiles, build area, buttons, the
plane, and the harbour ending's ship, crane, seal, waves, splashes and
great-work star. Sizes are design units and match the screen design."""
import math

from generate import (ROUND, check_icon, cloud, cross_icon, flower, lin, lin_user, pts_str, round_button, star_points,
                      svg, tree, write)

SOFT = "#FFFFFF"
STREET_Y = 698  # the street line, from the top of a 1536-unit screen


def skyline(y, colour, seed):
    # Distant towers: plain blocks of varying height along the street line.
    out = ""
    x = 0
    i = seed
    while x < 2732:
        w = 90 + (i * 37) % 80
        h = 140 + (i * 53) % 170
        out += f'<rect x="{x}" y="{y - h}" width="{w}" height="{h + 4}" rx="8" fill="{colour}"/>\n'
        x += w + 10 + (i * 17) % 30
        i += 1
    return out


def city_background():
    w, h = 2732, 1536
    defs = (lin_user("sky", [(0, "#7FCBF5"), (0.6, "#BFE8FF"), (1, "#E6F7FF")], 0, 0, 0, STREET_Y)
            + lin_user("ground", [(0, "#EADFC8"), (1, "#D9CBAE")], 0, STREET_Y, 0, h))
    body = f'<rect x="0" y="0" width="{w}" height="{STREET_Y}" fill="url(#sky)"/>\n'
    body += cloud(260, 300, 0.9, SOFT) + cloud(2320, 260, 0.8, SOFT) + cloud(1300, 230, 0.5, SOFT)
    body += skyline(STREET_Y, "#A9D3EE", 3)
    body += f'<rect x="0" y="{STREET_Y}" width="{w}" height="{h - STREET_Y}" fill="url(#ground)"/>\n'
    # Pavement and a kerb along the street line.
    body += f'<rect x="0" y="{STREET_Y - 6}" width="{w}" height="26" fill="#B9AD95"/>\n'
    for x in range(0, w, 120):
        body += f'<rect x="{x}" y="{STREET_Y + 20}" width="112" height="10" rx="5" fill="#CBBE9F"/>\n'
    return svg(w, h, body, defs)


def harbour_background():
    w, h = 2732, 1536
    defs = (lin_user("sky", [(0, "#7FCBF5"), (0.6, "#BFE8FF"), (1, "#E6F7FF")], 0, 0, 0, STREET_Y)
            + lin_user("quay", [(0, "#E2D6BC"), (1, "#CDBE9E")], 0, STREET_Y, 0, 1130)
            + lin_user("sea", [(0, "#4FB3E8"), (1, "#1F7FC4")], 0, 1130, 0, h))
    body = f'<rect x="0" y="0" width="{w}" height="{STREET_Y}" fill="url(#sky)"/>\n'
    body += cloud(260, 300, 0.9, SOFT) + cloud(2320, 260, 0.8, SOFT) + cloud(1300, 230, 0.5, SOFT)
    body += skyline(STREET_Y, "#A9D3EE", 7)
    body += f'<rect x="0" y="{STREET_Y - 6}" width="{w}" height="{1130 - STREET_Y + 6}" fill="url(#quay)"/>\n'
    body += f'<rect x="0" y="1118" width="{w}" height="24" fill="#9C8C6E"/>\n'
    body += f'<rect x="0" y="1136" width="{w}" height="{h - 1136}" fill="url(#sea)"/>\n'
    for row, y in enumerate(range(1190, h, 90)):
        for x in range(-60 + (row % 2) * 90, w, 180):
            body += (f'<path d="M{x} {y} q45 -22 90 0" fill="none" stroke="#9FDCFB" stroke-width="8" '
                     f'stroke-linecap="round"/>\n')
    # Bollards along the quay edge.
    for x in range(150, w, 420):
        body += f'<rect x="{x}" y="1086" width="34" height="36" rx="10" fill="#5B5B66"/>\n'
    return svg(w, h, body, defs)


BUILDINGS = [
    # face top, face bottom, rim, roof
    ("#F49A7E", "#E27A5E", "#B9553C", "#8E3E2A"),
    ("#8FB8E8", "#6E9AD6", "#4C73AE", "#39598A"),
    ("#F6C95E", "#E9AE3C", "#B9851F", "#8E6413"),
    ("#A3D98A", "#7DC265", "#4F9A3E", "#3A752D"),
    ("#C3A4EE", "#A282DE", "#7458B4", "#56408A"),
]


# The two cities: the tablets' (windows 236 x 70, a word's em 40 units) and
# the phones' (windows 540 x 124, em 96), whose words read as large on a
# phone as the tablets' do on a tablet. The screen design uses the same sizes.
TABLET_CITY = dict(w=236, h=70, gap=16, pad=20, top=50, bottom=30)
PHONE_CITY = dict(w=540, h=124, gap=14, pad=20, top=44, bottom=26)


def building(k, rows, city=TABLET_CITY):
    w = city["w"] + 2 * city["pad"]
    h = city["top"] + city["bottom"] + rows * city["h"] + (rows - 1) * city["gap"]
    top, bottom, rim, roof = BUILDINGS[k]
    defs = lin("face", top, bottom)
    body = (f'<rect x="0" y="14" width="{w}" height="{h - 14}" rx="14" fill="{rim}"/>\n'
            f'<rect x="7" y="20" width="{w - 14}" height="{h - 27}" rx="10" fill="url(#face)"/>\n'
            f'<rect x="-1" y="6" width="{w + 2}" height="26" rx="9" fill="{roof}"/>\n')
    # A rooftop detail of its own: a water tank, an antenna or a sign board.
    if k % 3 == 0:
        body += (f'<rect x="{w - 92}" y="-40" width="56" height="48" rx="10" fill="{roof}"/>\n')
    elif k % 3 == 1:
        body += (f'<rect x="{w // 2 - 4}" y="-54" width="8" height="62" fill="{roof}"/>'
                 f'<circle cx="{w // 2}" cy="-56" r="10" fill="#FF6B5B"/>\n')
    # Window sills below every window; the windows themselves are drawn by the app.
    for r in range(rows):
        y = city["top"] + r * (city["h"] + city["gap"]) + city["h"]
        body += f'<rect x="18" y="{y}" width="{w - 36}" height="9" rx="4" fill="{rim}" opacity="0.55"/>\n'
    return svg(w, h, body, defs)


def window_pane(city=TABLET_CITY):
    # White, so that the app tints each window and its finished-word panel alike.
    w, h = city["w"], city["h"]
    r = 14 if h < 100 else 20
    body = (f'<rect x="0" y="0" width="{w}" height="{h}" rx="{r}" fill="#D8D8D8"/>\n'
            f'<rect x="6" y="6" width="{w - 12}" height="{h - 12}" rx="{r - 4}" fill="#FFFFFF"/>\n'
            f'<rect x="14" y="10" width="{w - 28}" height="12" rx="6" fill="#FFFFFF" opacity="0.9"/>\n')
    return svg(w, h, body)


def city_width(buildings, city):
    return buildings * (city["w"] + 2 * city["pad"]) + (buildings - 1) * 30


def dots(width):
    # A string of coloured lights hanging across the city.
    h = 60
    colours = ["#FF6B5B", "#FFC928", "#43A047", "#3DB2F0", "#7E55D8"]
    body = (f'<path d="M10 14 Q{width / 4:.0f} 40 {width / 2:.0f} 16 Q{3 * width / 4:.0f} 40 {width - 10} 14" '
            f'fill="none" stroke="#5A6475" stroke-width="4"/>\n')
    n = int(width // 70)
    for i in range(n + 1):
        t = i / n
        x = 10 + t * (width - 20)
        # Height on the two sagging halves of the string.
        u = (t * 2) % 1 if t < 1 else 1
        y = 14 + 26 * 4 * u * (1 - u) * 0.75 + 6
        body += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="11" fill="{colours[i % len(colours)]}"/>\n'
    return svg(int(width), h, body)


def plane():
    # A propeller plane facing left, the way it flies off.
    w, h = 300, 138
    defs = lin("body", "#FF8A73", "#E85A43")
    body = ('<ellipse cx="165" cy="72" rx="120" ry="34" fill="url(#body)"/>\n'
            '<path d="M250 60 L292 18 L300 24 L282 78 Z" fill="#E85A43"/>\n'
            '<path d="M150 70 L205 128 L232 128 L205 70 Z" fill="#C9452F"/>\n'
            '<path d="M150 64 L200 10 L226 10 L204 64 Z" fill="#F2604C"/>\n'
            '<ellipse cx="96" cy="60" rx="26" ry="16" fill="#CFEFFF" stroke="#FFFFFF" stroke-width="4"/>\n'
            '<circle cx="140" cy="66" r="10" fill="#FFFFFF" opacity="0.8"/>'
            '<circle cx="172" cy="66" r="10" fill="#FFFFFF" opacity="0.8"/>'
            '<circle cx="204" cy="66" r="10" fill="#FFFFFF" opacity="0.8"/>\n'
            '<circle cx="44" cy="72" r="12" fill="#5A6475"/>\n'
            '<ellipse cx="40" cy="72" rx="8" ry="54" fill="#8A94A6" opacity="0.8"/>\n')
    return svg(w, h, body, defs)


def build_area():
    w, h = 1400, 176
    defs = lin("board", "#FFFFFF", "#EAF4FC")
    body = (f'<rect x="0" y="10" width="{w}" height="{h - 10}" rx="40" fill="#1E90DC"/>\n'
            f'<rect x="6" y="4" width="{w - 12}" height="{h - 18}" rx="36" fill="url(#board)" '
            f'stroke="#3DB2F0" stroke-width="8"/>\n'
            # The play button's place at the left end.
            f'<circle cx="114" cy="{(h - 10) / 2:.0f}" r="92" fill="#D4ECFB"/>\n'
            # Where the word grows: a dashed base line.
            f'<line x1="240" y1="{h - 40}" x2="{w - 50}" y2="{h - 40}" stroke="#A9D3EE" stroke-width="6" '
            f'stroke-dasharray="22 16" stroke-linecap="round"/>\n')
    return svg(w, h, body, defs)


def speaker_icon(face):
    return ('<g>'
            '<polygon points="40,60 60,60 86,38 86,108 60,86 40,86" fill="#FFFFFF" stroke="#FFFFFF" '
            'stroke-width="6" stroke-linejoin="round"/>'
            '<path d="M98 56 Q110 73 98 90" fill="none" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round"/>'
            '<path d="M108 44 Q128 73 108 102" fill="none" stroke="#FFFFFF" stroke-width="8" '
            'stroke-linecap="round"/>'
            '</g>\n')


def circular_arrow(cx, cy, r, width, colour, head):
    # A stroked arc turning clockwise from -70 to 210 degrees, its head at
    # the end along the arc's direction.
    a0, a1 = math.radians(-70), math.radians(210)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    tx, ty = -math.sin(a1), math.cos(a1)
    nx, ny = math.cos(a1), math.sin(a1)
    tip = (x1 + tx * head, y1 + ty * head)
    left = (x1 + nx * head * 0.85, y1 + ny * head * 0.85)
    right = (x1 - nx * head * 0.85, y1 - ny * head * 0.85)
    return (f'<path d="M{x0:.1f} {y0:.1f} A{r} {r} 0 1 1 {x1:.1f} {y1:.1f}" fill="none" stroke="{colour}" '
            f'stroke-width="{width}" stroke-linecap="round"/>'
            f'<polygon points="{pts_str([tip, left, right])}" fill="{colour}" stroke="{colour}" '
            f'stroke-width="{width * 0.4:.0f}" stroke-linejoin="round"/>\n')


def restart_icon(face):
    return circular_arrow(75, 75, 30, 12, "#FFFFFF", 22)


def tiles_tray(columns, rows):
    w = columns * 256 + (columns - 1) * 30 + 92
    h = rows * 146 + (rows - 1) * 30 + 80
    body = (f'<rect x="0" y="12" width="{w}" height="{h - 12}" rx="44" fill="#B98A52"/>\n'
            f'<rect x="6" y="4" width="{w - 12}" height="{h - 18}" rx="40" fill="#E8C48E" '
            f'stroke="#F6DDB3" stroke-width="6"/>\n')
    return svg(w, h, body)


def tile():
    w, h = 256, 146
    defs = lin("face", "#FFFFFF", "#FFF4D9")
    body = (f'<rect x="8" y="14" width="{w - 16}" height="{h - 16}" rx="26" fill="#D9A441"/>\n'
            f'<rect x="8" y="4" width="{w - 16}" height="{h - 18}" rx="26" fill="url(#face)" '
            f'stroke="#F2B940" stroke-width="6"/>\n')
    return svg(w, h, body, defs)


def restart_card():
    w, h = 1100, 640
    body = (f'<rect x="0" y="14" width="{w}" height="{h - 14}" rx="60" fill="#4E2F9A"/>\n'
            f'<rect x="8" y="6" width="{w - 16}" height="{h - 22}" rx="54" fill="#FFF8E8" '
            f'stroke="#7E55D8" stroke-width="10"/>\n'
            f'<rect x="40" y="38" width="{w - 80}" height="{h - 86}" rx="36" fill="none" stroke="#B497F5" '
            f'stroke-width="5" stroke-dasharray="4 14" stroke-linecap="round"/>\n')
    # A large circular arrow: "again?" told without words.
    body += circular_arrow(w / 2, 150, 76, 30, "#7E55D8", 54)
    return svg(w, h, body)


def crane():
    # A harbour crane: a lattice tower and a jib with a hook and a crate.
    w, h = 330, 760
    y = "#FFC928"
    d = "#D39A00"
    body = f'<rect x="70" y="{h - 40}" width="150" height="40" rx="10" fill="#5A6475"/>\n'
    body += f'<rect x="110" y="120" width="70" height="{h - 160}" fill="none" stroke="{y}" stroke-width="14"/>\n'
    for yy in range(120, h - 60, 70):
        body += (f'<path d="M110 {yy} L180 {yy + 70} M180 {yy} L110 {yy + 70}" stroke="{d}" stroke-width="8"/>\n')
    body += f'<rect x="20" y="96" width="300" height="30" rx="8" fill="{y}"/>\n'
    body += f'<rect x="150" y="60" width="70" height="52" rx="10" fill="#FF7B6B"/>'
    body += f'<rect x="162" y="70" width="30" height="22" rx="5" fill="#CFEFFF"/>\n'
    body += '<line x1="60" y1="126" x2="60" y2="300" stroke="#5A6475" stroke-width="5"/>\n'
    body += '<path d="M60 300 q0 22 -16 22" fill="none" stroke="#5A6475" stroke-width="7" stroke-linecap="round"/>\n'
    body += '<rect x="14" y="318" width="92" height="76" rx="10" fill="#43A047" stroke="#2E7D32" stroke-width="6"/>\n'
    return svg(w, h, body)


def ship():
    # A little cargo ship facing left, the way it sails off.
    w, h = 420, 300
    body = ('<path d="M10 170 L410 170 L370 270 L60 270 Z" fill="#F2604C"/>\n'
            '<path d="M20 196 L402 196 L396 212 L26 212 Z" fill="#FFFFFF" opacity="0.9"/>\n'
            '<rect x="190" y="90" width="150" height="82" rx="12" fill="#FFFFFF"/>\n'
            '<circle cx="226" cy="128" r="14" fill="#3DB2F0"/><circle cx="266" cy="128" r="14" fill="#3DB2F0"/>'
            '<circle cx="306" cy="128" r="14" fill="#3DB2F0"/>\n'
            '<rect x="270" y="30" width="46" height="64" rx="8" fill="#FFC928"/>\n'
            '<rect x="270" y="30" width="46" height="16" rx="6" fill="#5A6475"/>\n'
            '<rect x="60" y="120" width="110" height="52" rx="8" fill="#7E55D8"/>\n'
            '<rect x="90" y="84" width="70" height="38" rx="8" fill="#43A047"/>\n')
    return svg(w, h, body)


def waves():
    w, h = 2732, 300
    defs = lin("sea", "#4FB3E8", "#1F7FC4")
    d = "M0 60"
    for x in range(0, w, 120):
        d += f" Q{x + 60} 10 {x + 120} 60"
    d += f" L{w} {h} L0 {h} Z"
    body = f'<path d="{d}" fill="url(#sea)"/>\n'
    for x in range(30, w, 240):
        body += (f'<path d="M{x} 130 q50 -26 100 0" fill="none" stroke="#BFEAFF" stroke-width="10" '
                 f'stroke-linecap="round"/>\n')
    return svg(w, h, body, defs)


def seal():
    w, h = 330, 260
    body = ('<ellipse cx="165" cy="236" rx="160" ry="26" fill="#FFFFFF"/>\n'
            '<path d="M70 226 C70 140 120 90 170 90 C230 90 260 150 270 226 Z" fill="#8A94A6"/>\n'
            '<circle cx="170" cy="92" r="56" fill="#9AA4B6"/>\n'
            '<circle cx="150" cy="84" r="9" fill="#26303F"/><circle cx="190" cy="84" r="9" fill="#26303F"/>\n'
            '<ellipse cx="170" cy="106" rx="16" ry="11" fill="#C9D0DC"/>'
            '<circle cx="170" cy="100" r="6" fill="#26303F"/>\n'
            '<path d="M90 200 q-40 10 -50 -16" fill="none" stroke="#8A94A6" stroke-width="20" stroke-linecap="round"/>\n'
            '<circle cx="170" cy="20" r="22" fill="#FF6B5B"/>'
            '<path d="M150 14 q20 -16 40 0" fill="none" stroke="#FFFFFF" stroke-width="6"/>\n')
    return svg(w, h, body)


def splash(variant):
    w, h = 230, 210
    body = ""
    drops = [(115, 60, 30), (60, 100, 22), (170, 96, 24), (30, 150, 16), (200, 150, 16), (115, 20, 14)]
    if variant == 2:
        drops = [(115, 80, 34), (54, 120, 20), (176, 116, 22), (84, 40, 14), (150, 36, 16)]
    for x, y, r in drops:
        body += f'<ellipse cx="{x}" cy="{y}" rx="{r}" ry="{r * 1.3:.0f}" fill="#BFEAFF"/>\n'
    body += '<ellipse cx="115" cy="190" rx="105" ry="22" fill="#7FCBF5"/>\n'
    return svg(w, h, body)


def great_work():
    # A beaming gold star with a ribbon and confetti: great work, told without words.
    w, h = 760, 640
    defs = lin("gold", "#FFE27A", "#FFB300")
    body = ('<path d="M250 470 L190 630 L270 590 L310 640 L350 490 Z" fill="#F2604C"/>\n'
            '<path d="M510 470 L570 630 L490 590 L450 640 L410 490 Z" fill="#3DB2F0"/>\n')
    body += (f'<polygon points="{pts_str(star_points(380, 300, 280, 130))}" fill="url(#gold)" '
             f'stroke="#FFFFFF" stroke-width="22" stroke-linejoin="round"/>\n')
    body += ('<circle cx="330" cy="280" r="20" fill="#6B3E00"/><circle cx="430" cy="280" r="20" fill="#6B3E00"/>\n'
             '<path d="M320 340 Q380 400 440 340" fill="none" stroke="#6B3E00" stroke-width="16" '
             'stroke-linecap="round"/>\n'
             '<circle cx="290" cy="330" r="18" fill="#FF9A88" opacity="0.7"/>'
             '<circle cx="470" cy="330" r="18" fill="#FF9A88" opacity="0.7"/>\n')
    confetti = [(60, 80, "#FF6B5B"), (700, 110, "#43A047"), (90, 420, "#7E55D8"), (680, 430, "#FFC928"),
                (160, 30, "#3DB2F0"), (610, 30, "#F2604C"), (30, 250, "#FFC928"), (730, 260, "#7E55D8")]
    for x, y, c in confetti:
        body += f'<rect x="{x - 14}" y="{y - 8}" width="28" height="16" rx="5" fill="{c}" transform="rotate(30 {x} {y})"/>\n'
    return svg(w, h, body, defs)


def park(w, h):
    # The park in front of the city, where the tiles stood upright: a lawn
    # whose back edge rolls under the build area, trees along it, a path
    # curving off to the left edge (the way the plane flew), a pond with a
    # fountain, a bench and flower beds. The bottom-right corner, where the
    # restart button stands, is plain grass.
    k = h / 1240
    defs = (lin_user("lawn", [(0, "#A6E07F"), (1, "#7DCB55")], 0, 0, 0, h)
            + lin_user("pond", [(0, "#7FD0F7"), (1, "#3DA6E6")], 0, 0, 0, h))
    top = 70 * k
    body = (f'<path d="M0 {top + 40 * k:.0f} C{w * 0.2:.0f} {top - 30 * k:.0f} {w * 0.4:.0f} {top + 30 * k:.0f} '
            f'{w * 0.55:.0f} {top:.0f} C{w * 0.72:.0f} {top - 30 * k:.0f} {w * 0.88:.0f} {top + 20 * k:.0f} '
            f'{w} {top - 10 * k:.0f} L{w} {h} L0 {h} Z" fill="url(#lawn)"/>\n')
    # Trees along the back, smaller further off, and two large ones in front.
    for x, y, sc, leaf, leaf2 in [(0.08, 250, 0.75, "#3FA93A", "#62C955"), (0.3, 215, 0.6, "#4CB944", "#6ED35C"),
                                  (0.52, 230, 0.7, "#3FA93A", "#62C955"), (0.74, 205, 0.55, "#4CB944", "#6ED35C"),
                                  (0.93, 240, 0.72, "#3FA93A", "#62C955")]:
        body += tree(w * x, y * k, sc * k, leaf, leaf2)
    # The path from the bottom edge, curving off to the left.
    pw = 110 * k
    body += (f'<path d="M{w * 0.46:.0f} {h + 10} C{w * 0.5:.0f} {h * 0.72:.0f} {w * 0.3:.0f} {h * 0.5:.0f} '
             f'{-10} {h * 0.44:.0f}" fill="none" stroke="#CDBE9F" stroke-width="{pw + 16 * k:.0f}" '
             f'stroke-linecap="round"/>\n'
             f'<path d="M{w * 0.46:.0f} {h + 10} C{w * 0.5:.0f} {h * 0.72:.0f} {w * 0.3:.0f} {h * 0.5:.0f} '
             f'{-10} {h * 0.44:.0f}" fill="none" stroke="#F3E6C4" stroke-width="{pw:.0f}" stroke-linecap="round"/>\n')
    # The pond and its fountain on the right.
    px, py = w * 0.72, h * 0.5
    body += (f'<ellipse cx="{px:.0f}" cy="{py + 12 * k:.0f}" rx="{260 * k:.0f}" ry="{110 * k:.0f}" fill="#5DB43C"/>\n'
             f'<ellipse cx="{px:.0f}" cy="{py:.0f}" rx="{240 * k:.0f}" ry="{96 * k:.0f}" fill="url(#pond)" '
             f'stroke="#E9F7FF" stroke-width="{10 * k:.0f}"/>\n')
    for dx, dy, r in [(0, -120, 26), (-34, -84, 20), (34, -84, 20), (-60, -40, 16), (60, -40, 16), (0, -170, 16)]:
        body += (f'<ellipse cx="{px + dx * k:.0f}" cy="{py + dy * k:.0f}" rx="{r * k:.0f}" ry="{r * 1.3 * k:.0f}" '
                 f'fill="#BFEAFF"/>\n')
    body += (f'<ellipse cx="{px:.0f}" cy="{py - 10 * k:.0f}" rx="{70 * k:.0f}" ry="{22 * k:.0f}" fill="#9FDCFB"/>\n')
    # A bench beside the path, seen from the front: its posts behind the
    # back rails and the seat.
    bx, by = w * 0.03, h * 0.6
    for lx in (24, 156):
        body += (f'<rect x="{bx + lx * k:.0f}" y="{by - 70 * k:.0f}" width="{20 * k:.0f}" height="{130 * k:.0f}" '
                 f'rx="{6 * k:.0f}" fill="#8E5424"/>\n')
    for ry, rh in ((-70, 22), (-38, 22), (0, 28)):
        body += (f'<rect x="{bx:.0f}" y="{by + ry * k:.0f}" width="{200 * k:.0f}" height="{rh * k:.0f}" '
                 f'rx="{10 * k:.0f}" fill="#C9772F"/>\n')
    # Flower beds, in front.
    for cx, cy, rx, colours in [(0.2, 0.84, 190, ("#FF7B6B", "#FFFFFF", "#9C6ADE")),
                                (0.68, 0.78, 150, ("#FFD23F", "#FF7B6B", "#FFFFFF"))]:
        body += (f'<ellipse cx="{w * cx:.0f}" cy="{h * cy:.0f}" rx="{rx * k:.0f}" ry="{56 * k:.0f}" '
                 f'fill="#5DB43C"/>\n')
        for i, c in enumerate(colours * 2):
            fx = w * cx + (i - 2.5) * rx * k / 3.2
            body += flower(fx, h * cy - (34 + 14 * (i % 2)) * k, c, 1.3 * k)
    return svg(w, int(h), body, defs)


def main():
    write("Lexicrane/CityBackground.svg", city_background())
    write("Lexicrane/HarbourBackground.svg", harbour_background())
    # The tablets' city: three to five floors (five upright, in four
    # buildings); the phones' shows one to ten floors of a page at a time.
    for k in range(5):
        for rows in (3, 4, 5):
            write(f"Lexicrane/Building{k + 1}_{rows}.svg", building(k, rows))
        for rows in range(1, 11):
            write(f"Lexicrane/PhoneBuilding{k + 1}_{rows}.svg", building(k, rows, PHONE_CITY))
    write("Lexicrane/Window.svg", window_pane())
    write("Lexicrane/PhoneWindow.svg", window_pane(PHONE_CITY))
    for b in (4, 5):
        write(f"Lexicrane/Dots{b}.svg", dots(city_width(b, TABLET_CITY) + 120))
    for b in (2, 3, 4, 5):
        write(f"Lexicrane/PhoneDots{b}.svg", dots(city_width(b, PHONE_CITY) + 120))
    write("Lexicrane/Plane.svg", plane())
    write("Lexicrane/BuildArea.svg", build_area())
    # Every tray the layouts use: five or six columns of three rows at most
    # in landscape, fewer and longer columns upright.
    for columns in (3, 4, 5, 6, 7, 8, 9):
        for rows in (1, 2, 3, 4, 5, 6):
            write(f"Lexicrane/TilesTray{columns}x{rows}.svg", tiles_tray(columns, rows))
    write("Lexicrane/Tile.svg", tile())
    for name, colour, icon in [("PlayButton", "green", speaker_icon), ("RestartButton", "purple", restart_icon),
                               ("ConfirmButton", "green", check_icon), ("CancelButton", "coral", cross_icon)]:
        write(f"Lexicrane/{name}.svg", round_button(colour, icon, False))
        write(f"Lexicrane/{name}_Pressed.svg", round_button(colour, icon, True))
    # The play button of a complete level, which speaks no more words.
    write("Lexicrane/PlayButton_Off.svg", round_button("grey", speaker_icon, True))
    write("Lexicrane/RestartPopover.svg", restart_card())
    write("Lexicrane/Crane.svg", crane())
    write("Lexicrane/Ship.svg", ship())
    write("Lexicrane/Waves.svg", waves())
    write("Lexicrane/Seal.svg", seal())
    write("Lexicrane/Splash1.svg", splash(1))
    write("Lexicrane/Splash2.svg", splash(2))
    write("Lexicrane/GreatWork.svg", great_work())
    # The park where the tiles stood, upright: the phones' between the
    # bottom edge and the build area, and the tablets' lower one.
    write("Lexicrane/Park.svg", park(1536, 1240))
    write("Lexicrane/TabletPark.svg", park(1536, 720))


if __name__ == "__main__":
    main()
