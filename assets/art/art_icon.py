"""Writes the app's icon: a letter tile lifted by a crane hook over a jar,
on the sky-blue rounded square that desktops show in their menus.

It must still read at 16 x 16 pixels, so it keeps to three big shapes: the
square, the coral tile with its letter and the jar; the hook and the
highlights only add detail at larger sizes.
"""
from generate import lin, svg, write


def icon():
    defs = lin("sky", "#62CBFA", "#1E90DC") + lin("tile", "#FF9A88", "#F2604C")
    body = ""
    # The square stands on a darker base, like the shell's buttons.
    body += '<rect x="24" y="40" width="464" height="456" rx="104" fill="#1B6FB8"/>\n'
    body += '<rect x="24" y="20" width="464" height="456" rx="104" fill="url(#sky)"/>\n'
    body += ('<ellipse cx="170" cy="92" rx="120" ry="42" fill="#FFFFFF" opacity="0.22" '
             'transform="rotate(-18 170 92)"/>\n')
    # Ground and the jar on it, with two word cards inside.
    body += '<path d="M24 388 C160 366 330 372 488 360 L488 372 C488 430 446 476 388 476 L124 476 C68 476 24 432 24 376 Z" fill="#6CC24A"/>\n'
    body += '<rect x="300" y="268" width="150" height="170" rx="34" fill="#EAF8FF"/>\n'
    body += '<rect x="312" y="346" width="126" height="80" rx="24" fill="#A6E38C"/>\n'
    body += '<rect x="326" y="356" width="66" height="26" rx="7" fill="#FFFFFF" transform="rotate(-10 359 369)"/>\n'
    body += '<rect x="350" y="390" width="66" height="26" rx="7" fill="#FFF3A6" transform="rotate(8 383 403)"/>\n'
    body += '<rect x="300" y="268" width="150" height="170" rx="34" fill="none" stroke="#FFFFFF" stroke-width="9"/>\n'
    body += '<rect x="318" y="290" width="14" height="70" rx="7" fill="#FFFFFF"/>\n'
    body += '<rect x="288" y="236" width="174" height="44" rx="16" fill="#FFC928" stroke="#FFFFFF" stroke-width="7"/>\n'
    # Hook and cable from the top edge.
    body += '<line x1="176" y1="20" x2="176" y2="96" stroke="#4A4F7A" stroke-width="12" stroke-linecap="round"/>\n'
    body += ('<path d="M176 96 L118 136 M176 96 L234 136" stroke="#4A4F7A" stroke-width="10" '
             'stroke-linecap="round" fill="none"/>\n')
    body += '<circle cx="176" cy="96" r="16" fill="#4A4F7A"/>\n'
    # The letter tile: an "A" drawn as strokes, no text.
    body += '<g transform="rotate(-7 176 246)">\n'
    body += '<rect x="76" y="146" width="200" height="206" rx="40" fill="#C9402F"/>\n'
    body += '<rect x="76" y="134" width="200" height="200" rx="40" fill="url(#tile)" stroke="#FFFFFF" stroke-width="11"/>\n'
    body += ('<path d="M124 296 L176 170 L228 296 M144 252 L208 252" fill="none" stroke="#FFFFFF" '
             'stroke-width="26" stroke-linecap="round" stroke-linejoin="round"/>\n')
    body += '</g>\n'
    return svg(512, 512, body, defs)


def main():
    write("Icon/wordstudy.svg", icon())
