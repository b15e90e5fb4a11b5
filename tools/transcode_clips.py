#!/usr/bin/env python3
"""Makes an AAC copy (.m4a) beside every Ogg Opus speech clip of the manifest,
for browsers that cannot decode Opus (older Safari). Only clips whose copy is
missing or older than the clip are made; ffmpeg converts them in batches, the
batches side by side."""

import argparse
import concurrent.futures
import os
import subprocess
import sys
from pathlib import Path

BATCH = 40


def clips_of(folder: Path):
    manifest = folder / "speech" / "manifest.tsv"
    for line in manifest.read_text(encoding="utf-8").splitlines():
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) >= 2 and fields[1].endswith(".opus"):
            yield folder / fields[1]


def convert(batch):
    command = ["ffmpeg", "-v", "error", "-nostdin", "-y"]
    for clip in batch:
        command += ["-i", str(clip)]
    for index, clip in enumerate(batch):
        # Mono speech: 40 kbit/s AAC-LC is plenty.
        command += ["-map", f"{index}:a", "-c:a", "aac", "-aac_coder", "fast", "-b:a", "40k", "-ac", "1",
                    str(clip.with_suffix(".m4a.part")), ]
    # ffmpeg picks the container by the name; the .part names need telling.
    result = subprocess.run(command_with_format(command), capture_output=True, text=True)
    if result.returncode != 0:
        return result.stderr.strip() or f"ffmpeg failed ({result.returncode})"
    for clip in batch:
        os.replace(clip.with_suffix(".m4a.part"), clip.with_suffix(".m4a"))
    return None


def command_with_format(command):
    out = []
    for part in command:
        if part.endswith(".m4a.part"):
            out += ["-f", "mp4"]
        out.append(part)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--assets", required=True, type=Path, help="asset folder holding speech/manifest.tsv")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = parser.parse_args()
    try:
        todo = [clip for clip in clips_of(args.assets)
                if clip.is_file() and (not clip.with_suffix(".m4a").is_file()
                                       or clip.with_suffix(".m4a").stat().st_mtime < clip.stat().st_mtime)]
    except OSError as error:
        print(f"transcode_clips: {error}", file=sys.stderr)
        return 1
    batches = [todo[i:i + BATCH] for i in range(0, len(todo), BATCH)]
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for problem in pool.map(convert, batches):
            if problem:
                failures.append(problem)
    if failures:
        print("transcode_clips: " + "\n".join(failures), file=sys.stderr)
        return 1
    print(f"transcode_clips: {len(todo)} AAC copies made")
    return 0


if __name__ == "__main__":
    sys.exit(main())
