#!/usr/bin/env python3
"""Gathers the web site in the build folder: the page shell, the app's
wasm (already linked there), the SVG pictures, Andika as Latin-subset WOFF2
with its metrics, and the speech clips with their manifest (Ogg Opus and the
AAC copies where a native build made them). Writes the service worker with
the list of files kept for offline use and a version that changes with them,
and a brotli and a gzip copy of every text file (FILE.br, FILE.gz) for a
server that sends them by Accept-Encoding (web/serve.py). Files already up to
date are left alone, so a rebuild costs little."""

import argparse
import gzip
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import urllib.parse
from pathlib import Path

FONTS = {"Andika": "Andika-Regular.ttf", "Andika-Bold": "Andika-Bold.ttf"}
# Latin-1, the typographic quotes and dashes, bullet, ellipsis, euro, trade mark.
UNICODES = "U+0020-007E,U+00A0-00FF,U+0131,U+0152-0153,U+02C6,U+02DA,U+02DC,U+2013-2014,U+2018-201A," \
           "U+201C-201E,U+2022,U+2026,U+2039-203A,U+20AC,U+2122"


def fresh(target: Path, source: Path) -> bool:
    return target.is_file() and target.stat().st_mtime >= source.stat().st_mtime


def copy_if_newer(source: Path, target: Path):
    if fresh(target, source) and target.stat().st_size == source.stat().st_size:
        return
    target.parent.mkdir(parents=True, exist_ok=True)
    shutil.copy2(source, target)


def font_metrics(path: Path):
    """Ascent and line spacing per unit of size from the font's head and hhea
    tables, as the native text renderer sets lines."""
    data = path.read_bytes()
    tables = {}
    count = struct.unpack(">H", data[4:6])[0]
    for i in range(count):
        tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        tables[tag.decode("latin-1")] = offset
    units = struct.unpack(">H", data[tables["head"] + 18:tables["head"] + 20])[0]
    ascender, descender, line_gap = struct.unpack(">hhh", data[tables["hhea"] + 4:tables["hhea"] + 10])
    return {"ascent": ascender / units, "spacing": (ascender - descender + line_gap) / units}


def make_fonts(font_dir: Path, out: Path, pyftsubset: str):
    table = {}
    for name, file in FONTS.items():
        source = font_dir / file
        if not source.is_file():
            raise SystemExit(f"make_site: font {source} not found (Debian package fonts-sil-andika)")
        target = out / "fonts" / (Path(file).stem + ".woff2")
        if not fresh(target, source):
            target.parent.mkdir(parents=True, exist_ok=True)
            subprocess.run([pyftsubset, str(source), f"--unicodes={UNICODES}", "--flavor=woff2",
                            "--layout-features=kern,liga,calt,ccmp,locl,mark,mkmk",
                            f"--output-file={target}"], check=True)
        table[name] = {"file": "fonts/" + target.name, **font_metrics(source)}
    write_if_changed(out / "fonts" / "fonts.json", json.dumps(table, indent=1, sort_keys=True) + "\n")


def write_if_changed(path: Path, text: str):
    if path.is_file() and path.read_text(encoding="utf-8") == text:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


def copy_art(art: Path, out: Path):
    for source in sorted(art.rglob("*.svg")):
        copy_if_newer(source, out / "art" / source.relative_to(art))


def copy_clips(assets: Path, out: Path):
    manifest = assets / "speech" / "manifest.tsv"
    if not manifest.is_file():
        print(f"make_site: no speech clips in {assets} (build the default preset first): the site is silent",
              file=sys.stderr)
        return 0, 0
    copy_if_newer(manifest, out / "speech" / "manifest.tsv")
    clips = aac = 0
    for line in manifest.read_text(encoding="utf-8").splitlines():
        fields = line.split("\t")
        if line.startswith("#") or len(fields) < 2:
            continue
        relative = Path(fields[1])
        # The manifest's rows were checked by the clip store's rules when
        # made; a row that would leave the folder is not copied.
        if relative.is_absolute() or ".." in relative.parts:
            continue
        source = assets / relative
        if source.is_file():
            copy_if_newer(source, out / relative)
            clips += 1
        copy = source.with_suffix(".m4a")
        if copy.is_file():
            copy_if_newer(copy, out / relative.with_suffix(".m4a"))
            aac += 1
    return clips, aac


def clip_files(out: Path):
    return sorted(p for folder in ("speech", "weeks") for p in (out / folder).rglob("*")
                  if p.suffix in (".opus", ".ogg", ".m4a"))


def packs_in(place: Path):
    """A folder that is a week pack (it holds weeks.txt), or the packs among its subfolders, by name."""
    if (place / "weeks.txt").is_file():
        return [place]
    return sorted(p for p in place.iterdir() if p.is_dir() and (p / "weeks.txt").is_file()) if place.is_dir() else []


def copy_week_packs(place, out: Path, transcoder):
    """Copies the teacher's week packs into weeks/<name>/ with AAC copies of their clips, writes beside each
    a clip list whose files are named from the site (weeks/<name>/clips.tsv) and lists them in
    weeks/index.json, which the page reads (an empty list without packs, so the page asks for nothing
    that is not there)."""
    target = out / "weeks"
    packs = packs_in(place) if place else []
    index = []
    for pack in packs:
        name = "".join(c if c.isalnum() or c in "-_" else "_" for c in pack.name) or "pack"
        while any(entry["folder"] == "weeks/" + name for entry in index):
            name += "_"
        site = target / name
        copy_if_newer(pack / "weeks.txt", site / "weeks.txt")
        manifest = pack / "speech" / "manifest.tsv"
        rows = []
        if manifest.is_file():
            copy_if_newer(manifest, site / "speech" / "manifest.tsv")
            for line in manifest.read_text(encoding="utf-8").splitlines():
                fields = line.split("\t")
                if line.startswith("#") or len(fields) != 3:
                    continue
                relative = Path(fields[1])
                if relative.is_absolute() or ".." in relative.parts or not (pack / relative).is_file():
                    continue
                copy_if_newer(pack / relative, site / relative)
                rows.append("\t".join([fields[0], f"weeks/{name}/{relative.as_posix()}", fields[2]]))
        if transcoder and rows:
            subprocess.run([sys.executable, str(transcoder), "--assets", str(site)], check=True)
        write_if_changed(site / "clips.tsv", "# Word Study clip manifest: name<TAB>file<TAB>seconds\n" +
                         "".join(row + "\n" for row in rows))
        index.append({"folder": f"weeks/{name}", "weeks": f"weeks/{name}/weeks.txt",
                      "clips": f"weeks/{name}/clips.tsv"})
    # Packs no longer given leave the site.
    target.mkdir(parents=True, exist_ok=True)
    for folder in target.iterdir():
        if folder.is_dir() and not any(entry["folder"] == "weeks/" + folder.name for entry in index):
            shutil.rmtree(folder)
    write_if_changed(target / "index.json", json.dumps({"packs": index}, indent=1) + "\n")
    return index


def write_page(shell: Path, art: Path, out: Path):
    """index.html with the page's style and the loading screen's icon in it,
    so the loading screen is drawn from the page alone, a round trip sooner
    on a slow link than with files of their own."""
    icon = (art / "Icon" / "wordstudy.svg").read_text(encoding="utf-8").strip()
    # Percent-encoded rather than base64: a third smaller once compressed.
    icon_url = "data:image/svg+xml," + urllib.parse.quote(" ".join(icon.split()), safe=" /=:;,'()!*")
    page = (shell / "index.html").read_text(encoding="utf-8")
    style = (shell / "app.css").read_text(encoding="utf-8").strip()
    write_if_changed(out / "index.html",
                     page.replace("@WS_PAGE_STYLE@", style).replace("@WS_ICON_DATA_URL@", icon_url))


def write_service_worker(shell: Path, out: Path, packs):
    kept = ["index.html", "app.js", "manifest.webmanifest", "wordstudy.js", "wordstudy.wasm",
            "speech/manifest.tsv", "icons/icon-192.png", "icons/icon-512.png", "icons/maskable-512.png",
            "icons/apple-touch-icon.png"]
    kept += ["weeks/index.json"] + [p[key] for p in packs for key in ("weeks", "clips")]
    kept += sorted(str(p.relative_to(out)) for p in (out / "fonts").glob("*") if p.suffix not in (".br", ".gz"))
    kept += sorted(str(p.relative_to(out)) for p in (out / "art").rglob("*.svg"))
    kept = [name for name in kept if (out / name).is_file()]
    digest = hashlib.sha256()
    for name in kept:
        digest.update(name.encode())
        digest.update((out / name).read_bytes())
    # The clips' own version: a build that changes no clip keeps the clips
    # a browser has already fetched.
    clip_digest = hashlib.sha256()
    for path in clip_files(out):
        clip_digest.update(str(path.relative_to(out)).encode())
        clip_digest.update(path.read_bytes())
    manifests = [name for name in ["speech/manifest.tsv"] + [p["clips"] for p in packs] if (out / name).is_file()]
    template = (shell / "sw.js").read_text(encoding="utf-8")
    text = template.replace("@WS_SITE_VERSION@", digest.hexdigest()[:16]) \
        .replace("@WS_CLIP_VERSION@", clip_digest.hexdigest()[:16]) \
        .replace("@WS_SITE_PRECACHE@", json.dumps(["./"] + kept)) \
        .replace("@WS_CLIP_MANIFESTS@", json.dumps(manifests))
    write_if_changed(out / "sw.js", text)


THEME = "#17325c"
# Chromium's install sheet shows these; one wide, one narrow, home screen.
SCREENSHOTS = {"wide": (1334, 750), "narrow": (750, 1334)}


def make_icons(art: Path, out: Path, rsvg: str):
    """PNG icons from the app's SVG icon: plain at 192 and 512 pixels, and a
    maskable one and the apple-touch-icon with the icon inside the safe zone
    (the middle 80 %) on the theme colour, since those are cut to a shape or
    shown without transparency."""
    source = art / "Icon" / "wordstudy.svg"
    icons = out / "icons"
    icons.mkdir(parents=True, exist_ok=True)
    text = source.read_text(encoding="utf-8")
    inner = text[text.index(">", text.index("<svg")) + 1:text.rindex("</svg>")]
    view_box = text[text.index('viewBox="') + 9:].split('"', 1)[0]
    padded = (f'<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">'
              f'<rect width="512" height="512" fill="{THEME}"/>'
              f'<svg x="51.2" y="51.2" width="409.6" height="409.6" viewBox="{view_box}">{inner}</svg></svg>\n')
    padded_svg = icons / "padded.svg"
    write_if_changed(padded_svg, padded)
    for name, svg, size in [("icon-192.png", source, 192), ("icon-512.png", source, 512),
                            ("maskable-512.png", padded_svg, 512), ("apple-touch-icon.png", padded_svg, 180)]:
        target = icons / name
        if not fresh(target, svg):
            subprocess.run([rsvg, "-w", str(size), "-h", str(size), "-o", str(target), str(svg)], check=True)
    padded_svg.unlink()


def make_screenshots(native: Path, assets: Path, out: Path):
    """The manifest's screenshots, the home screen drawn by the native app's
    headless driver; none (said once) without a native build."""
    shots = out / "screenshots"
    if not native.is_file():
        print(f"make_site: no native app at {native}: the manifest lists no screenshots", file=sys.stderr)
        return []
    shots.mkdir(parents=True, exist_ok=True)
    made = []
    for name, (width, height) in SCREENSHOTS.items():
        target = shots / f"{name}.png"
        if not fresh(target, native):
            script = shots / f"{name}.txt"
            script.write_text(f"wait 2\nscreenshot {target}\n", encoding="utf-8")
            subprocess.run([str(native), "--headless", "--seed", "1", "--size", f"{width}x{height}", "--script",
                            str(script)], check=True, stdout=subprocess.DEVNULL,
                           env={**os.environ, "WS_ASSET_DIR": str(assets)})
            script.unlink()
        made.append({"src": f"screenshots/{name}.png", "sizes": f"{width}x{height}", "type": "image/png",
                     "form_factor": name, "label": "Word Study's home screen"})
    return made


def write_manifest(shell: Path, out: Path, screenshots):
    manifest = json.loads((shell / "manifest.webmanifest").read_text(encoding="utf-8"))
    manifest["screenshots"] = screenshots
    write_if_changed(out / "manifest.webmanifest", json.dumps(manifest, indent=1) + "\n")


# Text (and wasm) compresses well; pictures, fonts and clips are compressed already.
COMPRESSED_SUFFIXES = {".wasm", ".js", ".svg", ".html", ".css", ".json", ".webmanifest", ".tsv"}


def compress_site(out: Path, brotli: str):
    for source in sorted(out.rglob("*")):
        if source.suffix not in COMPRESSED_SUFFIXES or not source.is_file():
            continue
        gz = source.with_name(source.name + ".gz")
        if not fresh(gz, source):
            # No name or time in the header, so the copy depends on the bytes alone.
            gz.write_bytes(gzip.compress(source.read_bytes(), compresslevel=9, mtime=0))
        br = source.with_name(source.name + ".br")
        if not fresh(br, source):
            subprocess.run([brotli, "--quality=11", "--force", "--no-copy-stat", f"--output={br}", str(source)],
                           check=True)
            # Readable by a server that runs as another user, as the gzip copy is.
            br.chmod(0o644)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True, type=Path)
    parser.add_argument("--shell", required=True, type=Path)
    parser.add_argument("--art", required=True, type=Path)
    parser.add_argument("--clips", required=True, type=Path, help="asset folder of a native build")
    parser.add_argument("--fonts", required=True, type=Path)
    parser.add_argument("--pyftsubset", default="pyftsubset")
    parser.add_argument("--brotli", default="brotli")
    parser.add_argument("--rsvg", default="rsvg-convert")
    parser.add_argument("--native", type=Path, help="the native app, whose headless driver makes the screenshots")
    parser.add_argument("--weeks", type=Path, help="a folder of teacher's week packs (or one pack) to put in the site")
    parser.add_argument("--transcoder", type=Path, help="transcode_clips.py, for the packs' AAC copies")
    args = parser.parse_args()
    if not (args.out / "wordstudy.wasm").is_file():
        raise SystemExit(f"make_site: {args.out / 'wordstudy.wasm'} missing: the app is not linked")
    write_page(args.shell, args.art, args.out)
    # The page's loading bar counts the wasm's bytes against its size.
    write_if_changed(args.out / "app.js", (args.shell / "app.js").read_text(encoding="utf-8").replace(
        "@WS_WASM_BYTES@", str((args.out / "wordstudy.wasm").stat().st_size)))
    copy_art(args.art, args.out)
    make_icons(args.art, args.out, args.rsvg)
    write_manifest(args.shell, args.out,
                   make_screenshots(args.native, args.art.parent, args.out) if args.native else [])
    make_fonts(args.fonts, args.out, args.pyftsubset)
    clips, aac = copy_clips(args.clips, args.out)
    packs = copy_week_packs(args.weeks, args.out, args.transcoder)
    write_service_worker(args.shell, args.out, packs)
    compress_site(args.out, args.brotli)
    print(f"make_site: {args.out} with {clips} clips ({aac} AAC copies)"
          + (f" and {len(packs)} week pack{'s' if len(packs) != 1 else ''}" if packs else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
