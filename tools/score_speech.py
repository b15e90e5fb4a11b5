#!/usr/bin/env python3
"""Scores how clearly the word clips say their words: a repeatable listening test.

An offline speech recogniser (pocketsphinx with its US English model, from
Debian) hears each word clip of the built asset folder and picks one word
among all the words of the clip's own level (the same week and activity), as
a child choosing between the week's words would. A clip is heard right when
the recogniser picks its own word.

A word said the same way as another of its level (the recogniser's
dictionary decides) counts as heard right: "knew" for "new" is no fault of
the clip.

The recogniser's dictionary holds the standard pronunciations of the words
(its own CMU dictionary, and a few entries below for words it lacks), never
the synthesiser's lexicon, so the test measures the clips against the words
and not against themselves.

Usage:
  score_speech.py --cliplist build/default/tools/ws_cliplist --cues assets/speech/cues.txt \\
                  --assets build/default/assets [--report scores.tsv] [--words hope help]
Prints the misheard clips grouped by level and the share heard right;
--report writes one line per clip (name, word, word heard); --expect-right
fails when any clip is misheard (the tests run it on a few words).
Needs the Debian packages pocketsphinx-en-us, python3-pocketsphinx and
opus-tools; it runs itself with the system's Python when another one is first
on the path.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
from collections import defaultdict
from multiprocessing import Pool

SYSTEM_PYTHON = "/usr/bin/python3"
MODEL_DIR = "/usr/share/pocketsphinx/model/en-us"
SAMPLE_RATE = 16000
WORD_CLIP = re.compile(r"^(Audio/.*)/QV_(LXC_W\d+_60|Closed_W\d+_130|Open_W\d+_170)_([a-z']+)$")

# Words of the content that the recogniser's dictionary lacks, in its phones.
EXTRA_PRONUNCIATIONS = {
    "bendable": "B EH N D AH B AH L",
    "fearfully": "F IH R F AH L IY",
    "fearlessly": "F IH R L AH S L IY",
    "forgetfully": "F ER G EH T F AH L IY",
    "gladness": "G L AE D N AH S",
    "moveable": "M UW V AH B AH L",
    "reheat": "R IY HH IY T",
    "reheating": "R IY HH IY T IH NG",
    "retile": "R IY T AY L",
    "slurping": "S L ER P IH NG",
    "soreness": "S AO R N AH S",
    "tidiness": "T AY D IY N AH S",
    "unenjoyable": "AH N EH N JH OY AH B AH L",
    "uselessly": "Y UW S L AH S L IY",
}


class ScoreError(Exception):
    pass


def import_recogniser():
    try:
        from pocketsphinx import Decoder  # noqa: F401
    except ImportError:
        if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) and os.path.exists(SYSTEM_PYTHON):
            os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv)
        raise ScoreError("the recogniser is missing: install the Debian packages pocketsphinx-en-us "
                         "and python3-pocketsphinx")


def listed_word_clips(cliplist, cues):
    """level -> [(clip name, word)] for every word clip of the clip list."""
    result = subprocess.run([cliplist, cues], capture_output=True, text=True)
    if result.returncode != 0:
        raise ScoreError("ws_cliplist failed: " + result.stderr.strip())
    levels = defaultdict(list)
    for line in result.stdout.splitlines():
        name = line.split("\t")[0]
        match = WORD_CLIP.match(name)
        if match:
            levels[match.group(1) + "/" + match.group(2)].append((name, match.group(3)))
    return levels


def word_clips_of_list(cliplist, cues):
    """level -> the set of its words."""
    return {level: {w for _, w in clips} for level, clips in listed_word_clips(cliplist, cues).items()}


def word_clips(cliplist, cues, manifest):
    """level -> [(clip name, word, clip file)] for every word clip of the manifest."""
    files = {}
    with open(manifest, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 3 and not line.startswith("#"):
                files[fields[0]] = fields[1]
    levels = {}
    for level, clips in listed_word_clips(cliplist, cues).items():
        for name, _ in clips:
            if name not in files:
                raise ScoreError("clip %s is not in the manifest: build the speech_clips target" % name)
        levels[level] = [(name, word, files[name]) for name, word in clips]
    return levels


def write_dictionary(words, path):
    """Writes the recogniser's pronunciations of `words` (every variant it
    knows) to `path`; returns word -> the other words said the same way, which
    count as heard right (a child cannot tell "knew" from "new" either)."""
    wanted = set(words)
    lines = []
    spoken = defaultdict(set)  # phones -> words
    with open(os.path.join(MODEL_DIR, "cmudict-en-us.dict"), encoding="utf-8") as f:
        for line in f:
            head, _, phones = line.strip().partition(" ")
            word = re.sub(r"\(\d+\)$", "", head)
            if word in wanted:
                lines.append(line.strip())
                spoken[phones.strip()].add(word)
    found = {w for words_said in spoken.values() for w in words_said}
    for word in sorted(wanted - found):
        if word not in EXTRA_PRONUNCIATIONS:
            raise ScoreError("no pronunciation for %r: add it to EXTRA_PRONUNCIATIONS" % word)
        lines.append("%s %s" % (word, EXTRA_PRONUNCIATIONS[word]))
        spoken[EXTRA_PRONUNCIATIONS[word]].add(word)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    homophones = defaultdict(set)
    for words_said in spoken.values():
        for word in words_said:
            homophones[word] |= words_said - {word}
    return homophones


def grammar(words):
    return "#JSGF V1.0;\ngrammar level;\npublic <word> = %s;\n" % " | ".join(sorted(set(words)))


_decoder = None


def start_worker(dictionary):
    global _decoder
    from pocketsphinx import Decoder
    config = Decoder.default_config()
    config.set_string("-hmm", os.path.join(MODEL_DIR, "en-us"))
    config.set_string("-dict", dictionary)
    config.set_string("-logfn", os.devnull)
    # Each clip measured by itself: by default the cepstral mean and the noise
    # estimate carry over from the clips decoded before, and the scores would
    # depend on the order.
    config.set_string("-cmn", "batch")
    config.set_boolean("-remove_noise", False)
    _decoder = Decoder(config)


def decode(audio, words):
    """(word picked, path score) among `words`, or (None, None)."""
    _decoder.set_jsgf_string("level", grammar(words))
    _decoder.set_search("level")
    _decoder.start_utt()
    _decoder.process_raw(audio, False, True)
    _decoder.end_utt()
    hyp = _decoder.hyp()
    if hyp is None or not hyp.hypstr.strip():
        return None, None
    return hyp.hypstr.strip().split()[0], hyp.best_score


def decode_clip(path):
    """The clip's samples as the recogniser takes them: raw 16-bit mono at 16 kHz."""
    return subprocess.run(["opusdec", "--quiet", "--rate", str(SAMPLE_RATE), path, "-"],
                          capture_output=True, check=True).stdout


def score_audio(audio, word, level_words, homophones):
    """The word of the level the recogniser hears; a homophone of the word counts as the word."""
    heard, _ = decode(audio, level_words)
    if heard in homophones.get(word, ()):
        heard = word
    return heard or "-"


def score_clip(item):
    name, word, path, level_words, homophones = item
    return name, word, score_audio(decode_clip(path), word, level_words, homophones)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cliplist", required=True, help="the ws_cliplist program")
    parser.add_argument("--cues", required=True, help="the cue file")
    parser.add_argument("--assets", required=True, help="the asset folder holding speech/manifest.tsv")
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 2))
    parser.add_argument("--report", help="write name, word and word heard of every clip here")
    parser.add_argument("--words", nargs="+", help="score only the clips of these words")
    parser.add_argument("--among", choices=("level", "all"), default="level",
                        help="the words to pick from: the clip's level (the game's choice) or every word of "
                             "the content (a harder test that shows weaknesses the level hides)")
    parser.add_argument("--expect-right", action="store_true", help="exit with status 1 when a clip is misheard")
    args = parser.parse_args()
    try:
        import_recogniser()
        levels = word_clips(args.cliplist, args.cues, os.path.join(args.assets, "speech", "manifest.tsv"))
        with tempfile.TemporaryDirectory() as workdir:
            dictionary = os.path.join(workdir, "words.dict")
            homophones = write_dictionary({w for clips in levels.values() for _, w, _ in clips}, dictionary)
            items = []
            every_word = sorted({w for clips in levels.values() for _, w, _ in clips})
            for level, clips in sorted(levels.items()):
                level_words = every_word if args.among == "all" else sorted({w for _, w, _ in clips})
                for name, word, file in clips:
                    if not args.words or word in args.words:
                        items.append((name, word, os.path.join(args.assets, file), level_words, homophones))
            with Pool(max(1, args.jobs), initializer=start_worker, initargs=(dictionary,)) as pool:
                results = pool.map(score_clip, items, chunksize=4)
    except ScoreError as error:
        print("score_speech: error: %s" % error, file=sys.stderr)
        sys.exit(1)

    if args.report:
        with open(args.report, "w", encoding="utf-8") as f:
            for name, word, heard in sorted(results):
                f.write("%s\t%s\t%s\n" % (name, word, heard))
    wrong = [r for r in results if r[2] != r[1]]
    by_level = defaultdict(list)
    for name, word, heard in wrong:
        by_level[name.rsplit("_", 1)[0]].append("%s->%s" % (word, heard))
    for level in sorted(by_level):
        print("%s: %s" % (level, ", ".join(sorted(by_level[level]))))
    print("%d of %d word clips heard right (%.1f %%), %d misheard"
          % (len(results) - len(wrong), len(results), 100.0 * (len(results) - len(wrong)) / max(1, len(results)),
             len(wrong)))
    if args.expect_right and wrong:
        sys.exit(1)


if __name__ == "__main__":
    main()
