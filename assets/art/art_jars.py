"""Pictures of the closed sort (screen 4): the pantry wall and counter, the
word tiles and their slots on a tray, glass jars with coloured lids and the
tiles that fill them, the jar labels, the completion banner and the restart
buttons. Sizes are design units; every picture's size is the size the screen
draws it at."""
import math

from generate import check_icon, cross_icon, lin, pts_str, restart_icon, round_button, star_points, svg, write

# name: (face, light face, dark rim)
JAR_COLOURS = {
    "Coral": ("#FF7B6B", "#FFB4A8", "#D24C3A"),
    "Yellow": ("#FFC928", "#FFE27A", "#C99500"),
    "Green": ("#43A047", "#8EDC6E", "#2E7D32"),
    "Blue": ("#3DB2F0", "#8FD3F8", "#1B78C0"),
    "Purple": ("#7E55D8", "#B497F5", "#5A37B0"),
}

JAR_W, JAR_H = 340, 700


def background():
    w, h = 2732, 1536
    defs = lin("wall", "#E8F7FF", "#C9EBFC")
    defs += lin("top", "#EDB474", "#D9974F")
    defs += lin("front", "#B9783D", "#9C6130")
    body = f'<rect x="0" y="0" width="{w}" height="{h}" fill="url(#wall)"/>\n'
    # Soft stripes of wallpaper, each stripe a flat colour.
    for x in range(0, w, 240):
        body += f'<rect x="{x + 120}" y="0" width="120" height="1440" fill="#FFFFFF" opacity="0.22"/>'
    body += "\n"
    # A row of little dots between the stripes.
    for x in range(60, w, 240):
        for y in range(260, 1400, 160):
            body += f'<circle cx="{x}" cy="{y + (40 if (x // 240) % 2 else 0)}" r="9" fill="#A9DDF7"/>'
    body += "\n"
    # The counter the jars stand on: its top seen from above, then its front.
    body += f'<rect x="0" y="1440" width="{w}" height="64" fill="url(#top)"/>\n'
    body += f'<rect x="0" y="1440" width="{w}" height="8" fill="#F6CB93"/>\n'
    body += f'<rect x="0" y="1500" width="{w}" height="{h - 1500}" fill="url(#front)"/>\n'
    for x in range(180, w, 420):
        body += f'<rect x="{x}" y="1508" width="6" height="28" rx="3" fill="#8A5429"/>'
    body += "\n"
    return svg(w, h, body, defs)


def words_panel():
    w, h = 1960, 486
    body = (f'<rect x="6" y="16" width="{w - 12}" height="{h - 20}" rx="46" fill="#8CC7E8"/>\n'
            f'<rect x="6" y="4" width="{w - 12}" height="{h - 20}" rx="46" fill="#F4FBFF" '
            f'stroke="#FFFFFF" stroke-width="8"/>\n'
            f'<rect x="30" y="28" width="{w - 60}" height="{h - 68}" rx="32" fill="none" '
            f'stroke="#BFE3F7" stroke-width="5" stroke-dasharray="18 14"/>\n')
    return svg(w, h, body)


def word_slot():
    w, h = 300, 140
    body = (f'<rect x="8" y="10" width="{w - 16}" height="{h - 20}" rx="28" fill="#E3F2FB" '
            f'stroke="#A9D3EE" stroke-width="5" stroke-dasharray="16 10"/>\n')
    return svg(w, h, body)


def word_tile():
    w, h = 300, 140
    defs = lin("face", "#FFFFFF", "#EEF8FF")
    body = (f'<rect x="4" y="16" width="{w - 8}" height="{h - 18}" rx="28" fill="#1E90DC"/>\n'
            f'<rect x="4" y="4" width="{w - 8}" height="{h - 20}" rx="28" fill="url(#face)" '
            f'stroke="#3DB2F0" stroke-width="6"/>\n'
            f'<rect x="24" y="14" width="90" height="12" rx="6" fill="#FFFFFF"/>\n')
    return svg(w, h, body, defs)


def jar_body_path():
    # The outline of the glass: a neck at the top, round shoulders, straight
    # sides and a rounded bottom.
    return ("M70 96 L270 96 L270 118 C270 150 330 150 330 200 L330 630 "
            "C330 668 304 690 266 690 L74 690 C36 690 10 668 10 630 L10 200 "
            "C10 150 70 150 70 118 Z")


def jar_back():
    defs = lin("glass", "#F2FBFF", "#D3EEFB")
    body = (f'<ellipse cx="170" cy="690" rx="168" ry="12" fill="#5A7A90" opacity="0.25"/>\n'
            f'<path d="{jar_body_path()}" fill="url(#glass)" opacity="0.72"/>\n'
            # The back of the rim, seen through the open mouth.
            f'<ellipse cx="170" cy="70" rx="112" ry="16" fill="#BFE3F7"/>\n'
            f'<rect x="58" y="60" width="224" height="40" rx="14" fill="#E9F7FF" stroke="#FFFFFF" '
            f'stroke-width="6"/>\n')
    return svg(JAR_W, JAR_H, body, defs)


def jar_front():
    body = (f'<path d="{jar_body_path()}" fill="none" stroke="#FFFFFF" stroke-width="9" '
            f'stroke-linejoin="round"/>\n'
            f'<path d="{jar_body_path()}" fill="none" stroke="#9CCFEA" stroke-width="3" '
            f'stroke-linejoin="round" transform="translate(0 4)"/>\n'
            # Shine on the glass, left of the middle where no label sits.
            '<rect x="34" y="300" width="20" height="300" rx="10" fill="#FFFFFF" opacity="0.6"/>\n'
            '<rect x="34" y="228" width="20" height="46" rx="10" fill="#FFFFFF" opacity="0.6"/>\n'
            '<path d="M98 140 C80 150 60 160 56 186" fill="none" stroke="#FFFFFF" stroke-width="9" '
            'stroke-linecap="round" opacity="0.7"/>\n')
    return svg(JAR_W, JAR_H, body)


def jar_tile(face, rim):
    # A strip of the jar's colour that the app writes a sorted word on: pale
    # enough for dark letters, its rim in the jar's own colour.
    w, h = 262, 46
    body = (f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="14" fill="{face}" '
            f'stroke="{rim}" stroke-width="3"/>\n')
    return svg(w, h, body)


def jar_word_card(face, rim):
    # The card that lies on top of a jar's tiles where only the word sorted
    # last is written on the jar: wider than the glass, in the jar's colour.
    w, h = 400, 130
    body = (f'<rect x="4" y="12" width="{w - 8}" height="{h - 14}" rx="30" fill="{rim}"/>\n'
            f'<rect x="4" y="4" width="{w - 8}" height="{h - 16}" rx="30" fill="{face}" '
            f'stroke="#FFFFFF" stroke-width="6"/>\n')
    return svg(w, h, body)


def paler(colour, amount):
    # The colour moved `amount` of the way to white.
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#" + "".join(f"{round(c + (255 - c) * amount):02X}" for c in (r, g, b))


def lid(face, light, rim):
    w, h = 310, 112
    defs = lin("cap", light, face)
    body = (f'<rect x="14" y="34" width="{w - 28}" height="74" rx="20" fill="{rim}"/>\n'
            f'<rect x="6" y="20" width="{w - 12}" height="80" rx="22" fill="url(#cap)" '
            f'stroke="#FFFFFF" stroke-width="6"/>\n')
    # Ridges of a screw cap.
    for x in range(40, w - 30, 26):
        body += f'<rect x="{x}" y="40" width="8" height="46" rx="4" fill="{rim}" opacity="0.35"/>'
    body += "\n"
    body += f'<rect x="34" y="28" width="120" height="12" rx="6" fill="#FFFFFF" opacity="0.55"/>\n'
    return svg(w, h, body, defs)


def jar_label(face, rim):
    # Paper with a rim in the jar's colour, so each jar reads as its own
    # before its lid shows.
    w, h = 250, 112
    body = (f'<rect x="6" y="12" width="{w - 12}" height="{h - 16}" rx="24" fill="{rim}"/>\n'
            f'<rect x="6" y="4" width="{w - 12}" height="{h - 16}" rx="24" fill="#FFFDF3" '
            f'stroke="{face}" stroke-width="7"/>\n')
    return svg(w, h, body)


def banner():
    w, h = 1240, 400
    defs = lin("band", "#FF9A88", "#F2604C")
    body = ""
    # Ribbon tails behind the band, folded under it.
    for side in (-1, 1):
        cx = w / 2 + side * 520
        tail = [(cx - side * 60, 150), (cx + side * 110, 150), (cx + side * 60, 225),
                (cx + side * 110, 300), (cx - side * 60, 300)]
        body += f'<polygon points="{pts_str(tail)}" fill="#C9432F" stroke="#C9432F" stroke-width="8" stroke-linejoin="round"/>\n'
    body += (f'<rect x="120" y="100" width="{w - 240}" height="210" rx="40" fill="#B23A2C"/>\n'
             f'<rect x="120" y="86" width="{w - 240}" height="210" rx="40" fill="url(#band)" '
             f'stroke="#FFFFFF" stroke-width="8"/>\n')
    # Stars and confetti around the band.
    for cx, cy, r, col in [(150, 56, 34, "#FFD23F"), (1090, 52, 30, "#FFD23F"), (620, 40, 26, "#FFFFFF"),
                           (70, 330, 24, "#B497F5"), (1180, 340, 26, "#7DCB55"), (360, 360, 20, "#FFD23F"),
                           (900, 366, 22, "#3DB2F0")]:
        body += (f'<polygon points="{pts_str(star_points(cx, cy, r, r * 0.45))}" fill="{col}" '
                 f'stroke="{col}" stroke-width="4" stroke-linejoin="round"/>')
    body += "\n"
    pieces = [(300, 40, 20, "#3DB2F0"), (420, 70, -30, "#7DCB55"), (800, 60, 45, "#B497F5"),
              (960, 30, -15, "#FF7B6B"), (230, 360, 35, "#7E55D8"), (520, 380, -40, "#43A047"),
              (760, 356, 25, "#FF7B6B"), (1040, 380, -20, "#FFC928"), (40, 200, 15, "#FFC928"),
              (1200, 210, -35, "#3DB2F0")]
    for x, y, rot, col in pieces:
        body += (f'<rect x="{x - 14}" y="{y - 7}" width="28" height="14" rx="4" fill="{col}" '
                 f'transform="rotate({rot} {x} {y})"/>')
    body += "\n"
    return svg(w, h, body, defs)


def main():
    write("Jars/Background.svg", background())
    write("Jars/WordsPanel.svg", words_panel())
    write("Jars/WordSlot.svg", word_slot())
    write("Jars/WordTile.svg", word_tile())
    write("Jars/JarBack.svg", jar_back())
    write("Jars/JarFront.svg", jar_front())
    write("Jars/Banner.svg", banner())
    for name, (face, light, rim) in JAR_COLOURS.items():
        write(f"Jars/JarTile_{name}.svg", jar_tile(light, face))
        write(f"Jars/JarTile_{name}_Light.svg", jar_tile(paler(light, 0.55), face))
        write(f"Jars/JarWordCard_{name}.svg", jar_word_card(paler(light, 0.3), face))
        write(f"Jars/Lid_{name}.svg", lid(face, light, rim))
        write(f"Jars/JarLabel_{name}.svg", jar_label(face, rim))
    for name, colour, icon in [("Jars/RestartButton", "purple", restart_icon),
                               ("Jars/ConfirmButton", "green", check_icon),
                               ("Jars/CancelButton", "coral", cross_icon)]:
        write(name + ".svg", round_button(colour, icon, False))
        write(name + "_Pressed.svg", round_button(colour, icon, True))
