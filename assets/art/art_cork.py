"""Pictures of the open-sort screen: the cork board, its slots, the home tray,
paper word cards, five tacks, the buttons and the popovers' pictures."""
import math

from generate import arrow_icon, check_icon, cloud, cross_icon, lin, lin_user, restart_icon, round_button, svg, write

# The popover cards, at the sizes the screen gives them.
POPOVER_CARDS = {
    "CategoriesCard": (1560, 880),
    "GoodJobCard": (1200, 980),
    "RestartCard": (1240, 640),
}

# Tack colours: (face, darker rim).
TACKS = {
    "Red": ("#FF5A4A", "#C2302A"),
    "Blue": ("#3DA5F0", "#1B6FB8"),
    "Green": ("#5CC348", "#2E8A2F"),
    "Orange": ("#FFA126", "#C76A00"),
    "Magenta": ("#E04DC4", "#A0288A"),
}


def background():
    # A calm classroom wall with a wooden rail and a floor strip; the board
    # and the tray cover its middle.
    w, h = 2732, 1536
    defs = (lin_user("wall", [(0, "#BEE6FB"), (1, "#E6F6FF")], 0, 0, 0, 1300)
            + lin_user("floor", [(0, "#E7B77A"), (1, "#C98E4E")], 0, 1420, 0, 1536))
    body = f'<rect x="0" y="0" width="{w}" height="{h}" fill="url(#wall)"/>\n'
    # Soft stripes on the wall.
    for i in range(0, w, 120):
        body += f'<rect x="{i}" y="0" width="60" height="1420" fill="#FFFFFF" opacity="0.16"/>'
    body += "\n"
    body += cloud(120, 420, 0.6, "#F2FAFF") + cloud(2520, 380, 0.55, "#F2FAFF")
    body += '<rect x="0" y="1400" width="2732" height="26" fill="#A8673A"/>\n'
    body += f'<rect x="0" y="1426" width="{w}" height="110" fill="url(#floor)"/>\n'
    for x in range(0, w, 180):
        body += f'<rect x="{x}" y="1426" width="6" height="110" fill="#B97C42" opacity="0.6"/>'
    body += "\n"
    return svg(w, h, body, defs)


def cork_board(rim=34, base=14):
    # A cork panel in a wooden frame, speckled; the slots are drawn by the app.
    # On a phone the board fills the screen's width, and upright on a tablet
    # it shares the height with the tray: a narrower frame.
    w, h = 1208, 1144
    defs = (lin("wood", "#C98A4B", "#A0652F")
            + lin("cork", "#E6B778", "#D9A263"))
    inner = (rim, rim, w - 2 * rim, h - 2 * rim - base)
    body = (f'<rect x="10" y="{8 + base}" width="{w - 20}" height="{h - 8 - base}" rx="44" fill="#7A4A20"/>\n'
            f'<rect x="0" y="0" width="{w}" height="{h - base}" rx="44" fill="url(#wood)"/>\n'
            f'<rect x="10" y="8" width="{w - 20}" height="16" rx="8" fill="#FFFFFF" opacity="0.25"/>\n'
            f'<rect x="{inner[0]}" y="{inner[1]}" width="{inner[2]}" height="{inner[3]}" rx="22" '
            f'fill="url(#cork)"/>\n'
            f'<rect x="{inner[0]}" y="{inner[1]}" width="{inner[2]}" height="{inner[3]}" rx="22" fill="none" '
            f'stroke="#8C5628" stroke-width="6"/>\n')
    # Speckles of cork, on a fixed pattern so the picture is the same each run.
    dots = ""
    for i in range(420):
        x = 50 + (i * 337) % (w - 100)
        y = 50 + (i * 211 + (i // 7) * 53) % (h - 120)
        r = 3 + (i * 7) % 5
        colour = "#C98E4E" if i % 3 else "#F1CA92"
        dots += f'<circle cx="{x}" cy="{y}" r="{r}" fill="{colour}"/>'
    body += dots + "\n"
    return svg(w, h, body, defs)


def board_slot():
    # Where a word can be pinned: a dashed outline on the cork with a tack hole.
    w, h = 340, 140
    body = (f'<rect x="8" y="8" width="{w - 16}" height="{h - 16}" rx="22" fill="#C98E4E" opacity="0.35"/>\n'
            f'<rect x="8" y="8" width="{w - 16}" height="{h - 16}" rx="22" fill="none" stroke="#FFF4DE" '
            f'stroke-width="6" stroke-dasharray="18 14" stroke-linecap="round"/>\n'
            f'<circle cx="{w / 2}" cy="29" r="9" fill="#9C6634"/>\n')
    return svg(w, h, body)


def home_tray(w=740, h=1290):
    # A soft blue tray the words wait on, and come back to. Upright on a
    # tablet it lies across the screen: drawn at that size, its rim and
    # corners stay even.
    defs = lin("tray", "#FFFFFF", "#E8F4FF")
    body = (f'<rect x="10" y="26" width="{w - 20}" height="{h - 26}" rx="56" fill="#1F86C8"/>\n'
            f'<rect x="0" y="0" width="{w}" height="{h - 16}" rx="56" fill="url(#tray)" stroke="#3DB2F0" '
            f'stroke-width="12"/>\n'
            f'<rect x="40" y="30" width="{w - 80}" height="14" rx="7" fill="#FFFFFF" opacity="0.8"/>\n')
    return svg(w, h, body, defs)


def home_slot():
    # The place a word lives in the tray; shows while the word is on the board.
    w, h = 340, 140
    body = (f'<rect x="10" y="10" width="{w - 20}" height="{h - 20}" rx="24" fill="#D6ECFB"/>\n'
            f'<rect x="10" y="10" width="{w - 20}" height="{h - 20}" rx="24" fill="none" stroke="#9FD2F2" '
            f'stroke-width="5" stroke-dasharray="16 12" stroke-linecap="round"/>\n')
    return svg(w, h, body)


def word_card():
    # A paper card with a folded corner; the word is drawn by the app.
    w, h = 340, 140
    defs = lin("paper", "#FFFFFF", "#FFF8E6")
    body = (f'<rect x="8" y="14" width="{w - 14}" height="{h - 16}" rx="20" fill="#7C5A2E" opacity="0.3"/>\n'
            f'<path d="M20 4 L{w - 44} 4 L{w - 6} 42 L{w - 6} {h - 24} Q{w - 6} {h - 8} {w - 22} {h - 8} '
            f'L20 {h - 8} Q4 {h - 8} 4 {h - 24} L4 20 Q4 4 20 4 Z" fill="url(#paper)" stroke="#E0CFA8" '
            f'stroke-width="4"/>\n'
            f'<path d="M{w - 44} 4 L{w - 44} 30 Q{w - 44} 42 {w - 32} 42 L{w - 6} 42 Z" fill="#EAD9B0"/>\n'
            f'<line x1="28" y1="{h - 30}" x2="{w - 28}" y2="{h - 30}" stroke="#BFE1F7" stroke-width="4" '
            f'stroke-linecap="round"/>\n')
    return svg(w, h, body, defs)


def tack(face, rim):
    # A round push pin seen from above, with a shine.
    body = (f'<circle cx="27" cy="29" r="21" fill="#000000" opacity="0.2"/>\n'
            f'<circle cx="25" cy="25" r="21" fill="{rim}"/>\n'
            f'<circle cx="25" cy="23" r="17" fill="{face}"/>\n'
            f'<ellipse cx="19" cy="16" rx="7" ry="5" fill="#FFFFFF" opacity="0.6" transform="rotate(-30 19 16)"/>\n')
    return svg(50, 50, body)


def radio_button(selected):
    # A category card: a round mark in the top-left corner, filled when
    # chosen; the picture and the caption are laid on by the app.
    w, h = 300, 420
    rim = "#7E55D8" if selected else "#C9D6E8"
    face = "#F4EEFF" if selected else "#FFFFFF"
    base = "#4E2F9A" if selected else "#9AA9C2"
    body = (f'<rect x="6" y="22" width="{w - 12}" height="{h - 24}" rx="40" fill="{base}"/>\n'
            f'<rect x="8" y="8" width="{w - 16}" height="{h - 22}" rx="38" fill="{face}" stroke="{rim}" '
            f'stroke-width="{12 if selected else 8}"/>\n'
            f'<circle cx="52" cy="52" r="26" fill="#FFFFFF" stroke="{rim}" stroke-width="7"/>\n')
    if selected:
        body += ('<circle cx="52" cy="52" r="15" fill="#7E55D8"/>\n'
                 '<path d="M41 52 L49 60 L64 44" fill="none" stroke="#FFFFFF" stroke-width="6" '
                 'stroke-linecap="round" stroke-linejoin="round"/>\n')
    return svg(w, h, body)


def category_sounds():
    # An ear with sound waves.
    body = ('<path d="M92 40 C140 34 170 72 166 110 C162 140 136 146 132 170 C128 196 104 204 88 190" '
            'fill="#FFC9A8" stroke="#D9896A" stroke-width="8" stroke-linecap="round"/>\n'
            '<path d="M104 84 C124 80 138 98 132 114 C128 124 116 124 114 136" fill="none" stroke="#D9896A" '
            'stroke-width="8" stroke-linecap="round"/>\n')
    for i, r in enumerate((30, 56, 82)):
        body += (f'<path d="M{40 - i * 4} {110 - r * 0.7:.1f} Q{40 - r * 0.5 - i * 4:.1f} 110 {40 - i * 4} {110 + r * 0.7:.1f}" '
                 f'fill="none" stroke="#3DB2F0" stroke-width="9" stroke-linecap="round" '
                 f'transform="translate({i * 4 + 10} 0)"/>\n')
    return svg(220, 220, body)


def category_letters():
    # Three letter blocks; the letters are shapes, not text.
    body = ""
    blocks = [(18, 110, "#FF7B6B", "#D24C3A"), (118, 110, "#3DB2F0", "#1E90DC"), (68, 20, "#FFC928", "#E8A300")]
    for x, y, face, rim in blocks:
        body += (f'<rect x="{x}" y="{y + 8}" width="86" height="86" rx="16" fill="{rim}"/>'
                 f'<rect x="{x}" y="{y}" width="86" height="86" rx="16" fill="{face}" stroke="#FFFFFF" stroke-width="5"/>\n')
    # A, B and C drawn with strokes.
    body += ('<path d="M42 176 L61 128 L80 176 M49 160 L73 160" fill="none" stroke="#FFFFFF" stroke-width="10" '
             'stroke-linecap="round" stroke-linejoin="round"/>\n'
             '<path d="M146 128 L146 176 M146 128 L160 128 Q176 128 176 140 Q176 151 160 151 L146 151 '
             'M160 151 Q180 151 180 164 Q180 176 162 176 L146 176" fill="none" stroke="#FFFFFF" '
             'stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>\n'
             '<path d="M130 46 Q116 36 104 42 Q90 50 92 64 Q94 80 110 84 Q122 86 130 78" fill="none" '
             'stroke="#FFFFFF" stroke-width="10" stroke-linecap="round"/>\n')
    return svg(220, 220, body)


def category_meaning():
    # A glowing light bulb: what the words mean.
    body = ''
    for i in range(8):
        a = -math.pi + i * math.pi / 7
        x1, y1 = 110 + 78 * math.cos(a), 92 + 78 * math.sin(a)
        x2, y2 = 110 + 100 * math.cos(a), 92 + 100 * math.sin(a)
        body += (f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="#FFC928" '
                 f'stroke-width="9" stroke-linecap="round"/>')
    body += ('\n<circle cx="110" cy="92" r="60" fill="#FFE27A" stroke="#F2A900" stroke-width="7"/>\n'
             '<path d="M86 140 L134 140 L128 166 L92 166 Z" fill="#FFE27A" stroke="#F2A900" stroke-width="6" '
             'stroke-linejoin="round"/>\n'
             '<rect x="88" y="166" width="44" height="16" rx="6" fill="#8C96B8"/>\n'
             '<rect x="92" y="184" width="36" height="14" rx="6" fill="#6B7597"/>\n'
             '<ellipse cx="90" cy="72" rx="14" ry="20" fill="#FFFFFF" opacity="0.6" transform="rotate(30 90 72)"/>\n')
    return svg(220, 220, body)


def category_length():
    # A ruler beside a short and a long word card.
    body = ('<g transform="rotate(-12 110 110)">'
            '<rect x="14" y="150" width="192" height="46" rx="10" fill="#FFD23F" stroke="#E8A300" stroke-width="5"/>')
    for i in range(9):
        x = 30 + i * 20
        tall = 20 if i % 2 == 0 else 12
        body += f'<line x1="{x}" y1="152" x2="{x}" y2="{152 + tall}" stroke="#8A5A00" stroke-width="4"/>'
    body += '</g>\n'
    body += ('<rect x="20" y="30" width="90" height="44" rx="10" fill="#FFFFFF" stroke="#FF7B6B" stroke-width="6"/>\n'
             '<rect x="20" y="88" width="180" height="44" rx="10" fill="#FFFFFF" stroke="#43A047" stroke-width="6"/>\n'
             '<rect x="36" y="48" width="56" height="9" rx="4.5" fill="#C7CCE0"/>\n'
             '<rect x="36" y="106" width="146" height="9" rx="4.5" fill="#C7CCE0"/>\n')
    return svg(220, 220, body)


def pencil():
    # A tall yellow pencil, tip down, with a smile on its side.
    w, h = 150, 560
    defs = lin("body", "#FFD23F", "#F2A900", 0, 0, 1, 0)
    body = (f'<rect x="35" y="18" width="80" height="46" rx="16" fill="#FF8FA3"/>\n'
            f'<rect x="31" y="60" width="88" height="36" fill="#B7C2D6"/>\n'
            f'<line x1="31" y1="72" x2="119" y2="72" stroke="#8C96B8" stroke-width="5"/>\n'
            f'<line x1="31" y1="84" x2="119" y2="84" stroke="#8C96B8" stroke-width="5"/>\n'
            f'<rect x="31" y="96" width="88" height="330" fill="url(#body)"/>\n'
            f'<rect x="58" y="96" width="14" height="330" fill="#FFFFFF" opacity="0.35"/>\n'
            f'<polygon points="31,426 119,426 75,530" fill="#F6D7A7"/>\n'
            f'<polygon points="61,497 89,497 75,530" fill="#3D3D5C"/>\n'
            f'<circle cx="60" cy="230" r="7" fill="#3D3D5C"/><circle cx="92" cy="230" r="7" fill="#3D3D5C"/>\n'
            f'<path d="M58 256 Q76 276 94 256" fill="none" stroke="#3D3D5C" stroke-width="6" stroke-linecap="round"/>\n'
            f'<circle cx="50" cy="250" r="7" fill="#FF8A7A" opacity="0.7"/><circle cx="102" cy="250" r="7" fill="#FF8A7A" opacity="0.7"/>\n')
    return svg(w, h, body, defs)


def popover_card(w, h):
    # Drawn at each popover's own size, so the rim and corners stay even.
    defs = lin_user("paper", [(0, "#FFFFFF"), (1, "#FFF8E6")], 0, 0, 0, h)
    body = (f'<rect x="24" y="40" width="{w - 40}" height="{h - 48}" rx="64" fill="#2B1A66" opacity="0.22"/>\n'
            f'<rect x="14" y="14" width="{w - 34}" height="{h - 44}" rx="60" fill="url(#paper)" stroke="#7E55D8" '
            f'stroke-width="16"/>\n'
            f'<rect x="50" y="50" width="{w - 106}" height="{h - 116}" rx="40" fill="none" stroke="#D9CCF8" '
            f'stroke-width="6" stroke-dasharray="1 22" stroke-linecap="round"/>\n')
    for x, y, c, r in [(95, 100, "#FF7B6B", 12), (w - 100, 100, "#FFC928", 14), (95, h - 110, "#3DB2F0", 12),
                       (w - 95, h - 110, "#43A047", 12)]:
        body += f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c}"/>'
    body += "\n"
    return svg(w, h, body, defs)


# Icons drawn on the round buttons of the shared style.

def categories_icon(face):
    # Three small stacks of cards: words in groups.
    out = ""
    for x, y in [(34, 52), (80, 52), (57, 88)]:
        out += (f'<rect x="{x + 4}" y="{y - 6}" width="36" height="26" rx="6" fill="#FFFFFF" opacity="0.6"/>'
                f'<rect x="{x}" y="{y}" width="36" height="26" rx="6" fill="#FFFFFF"/>'
                f'<rect x="{x + 7}" y="{y + 10}" width="22" height="6" rx="3" fill="{face}"/>')
    return out + "\n"


def next_icon(face):
    return ('<path d="M48 73 L100 73 M78 48 L103 73 L78 98" fill="none" stroke="#FFFFFF" stroke-width="15" '
            'stroke-linecap="round" stroke-linejoin="round"/>\n')


def scroll_icon(direction):
    # The level choice's fat arrow turned to point up (-1) or down (1).
    def icon(face):
        return f'<g transform="rotate({90 * direction} 77 73)">\n{arrow_icon(1)(face)}</g>\n'
    return icon


def main():
    write("Cork/Background.svg", background())
    write("Cork/Board.svg", cork_board())
    write("Cork/PhoneBoard.svg", cork_board(rim=14, base=8))
    write("Cork/BoardSlot.svg", board_slot())
    write("Cork/HomeTray.svg", home_tray())
    write("Cork/WideTray.svg", home_tray(1454, 590))
    write("Cork/HomeSlot.svg", home_slot())
    write("Cork/WordCard.svg", word_card())
    for name, (face, rim) in TACKS.items():
        write(f"Cork/{name}Tack.svg", tack(face, rim))
    write("Cork/RadioButton.svg", radio_button(False))
    write("Cork/RadioButton_Selected.svg", radio_button(True))
    write("Cork/CategorySounds.svg", category_sounds())
    write("Cork/CategoryLetters.svg", category_letters())
    write("Cork/CategoryMeaning.svg", category_meaning())
    write("Cork/CategoryLength.svg", category_length())
    write("Cork/Pencil.svg", pencil())
    for name, (w, h) in POPOVER_CARDS.items():
        write(f"Cork/{name}.svg", popover_card(w, h))
    for name, colour, icon in [("Cork/RestartButton", "purple", restart_icon),
                               ("Cork/CategoriesButton", "blue", categories_icon),
                               ("Cork/NextButton", "green", next_icon),
                               ("Cork/CloseButton", "green", check_icon),
                               ("Cork/ConfirmButton", "green", check_icon),
                               ("Cork/CancelButton", "coral", cross_icon),
                               ("Cork/BoardUpButton", "blue", scroll_icon(-1)),
                               ("Cork/BoardDownButton", "blue", scroll_icon(1))]:
        write(name + ".svg", round_button(colour, icon, False))
        write(name + "_Pressed.svg", round_button(colour, icon, True))
