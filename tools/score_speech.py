#!/usr/bin/env python3
"""Scores how clearly the word clips say their words: a repeatable listening test.

An offline speech recogniser (pocketsphinx with its US English model, from
Debian) hears each word clip of the built asset folder in three ways:

  free    a transcript, with the recogniser's own trigram language model over
          its 72,000 words: the clip is heard right when the transcript is the
          clip's word and nothing else;
  open    one word among the 20,000 most frequent words of that language
          model and all the words of the content, none favoured: an open ear
          that knows nothing of the week;
  closed  one word among the words of the clip's own level (the same week and
          activity), as a child choosing between the week's words would.

The same words said alone by the other voices installed (every English voice
of festival and flite, and espeak-ng: see anchor_voices.py) are scored in the
same run as anchors, and one table gives the share of clips heard right per
voice and measure.

A word said the same way as the clip's word counts as heard right: "knew"
for "new" is no fault of the clip. For the free and open measures that is a
word whose main pronunciation in the recogniser's dictionary is the same; the
closed measure, as it always has, lets any pronunciation of the dictionary
match. The dictionary is the recogniser's stock one (its CMU dictionary, and a
few entries below for words of the content it lacks), never the synthesiser's
lexicon, so the test measures the clips against the words and not against
themselves. In the free measure a transcript of several words is right when
the words spell the clip's word together and the recogniser heard them with
phones that, joined, are a pronunciation of the word: "re read", heard as
R IY and R IY D, is "reread" written as two words, while "be at" for "beat"
(B IY AE T) is not. Words outside the language model (a few compounds of
the content, such as "flowerpot") are transcribed only in that way, as their
parts, by any voice.

Usage:
  score_speech.py --cliplist build/default/tools/ws_cliplist --cues assets/speech/cues.txt \\
                  --assets build/default/assets [--leveller build/default/tools/ws_level]
                  [--report scores.tsv] [--compare old-scores.tsv] [--words hope help]
Prints the table, then the app's misheard clips: the closed misses grouped by
level, and the open misses that most anchors heard right. --leveller adds
each anchor again through the app's levelling and Opus encoder (what the
codec costs). --report writes one line per clip and voice (voice, name, word,
words heard free, open and closed); --compare reads such a report and lists
the app's clips heard right there and wrong now. --anchors none and
--measures closed make it quick; --expect-right fails when any app clip is
misheard in a measure run (the tests run it on a few words).
Deterministic and offline. Needs the Debian packages pocketsphinx-en-us,
python3-pocketsphinx and opus-tools (and for the anchors festival, flite,
espeak-ng); it runs itself with the system's Python when another one is first
on the path. The whole test takes a few minutes on 6 processes.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import wave
from collections import defaultdict
from multiprocessing import Pool

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

SYSTEM_PYTHON = "/usr/bin/python3"
MODEL_DIR = "/usr/share/pocketsphinx/model/en-us"
DICTIONARY = os.path.join(MODEL_DIR, "cmudict-en-us.dict")
LANGUAGE_MODEL = os.path.join(MODEL_DIR, "en-us.lm.bin")
SAMPLE_RATE = 16000
WORD_CLIP = re.compile(r"^(Audio/.*)/QV_(LXC_W\d+_60|Closed_W\d+_130|Open_W\d+_170)_([a-z']+)$")
MEASURES = ("free", "open", "closed")
# The recogniser's fillers (silence and noise), which are no words heard.
FILLER = re.compile(r"^(<.*>|\[.*\])$")
OPEN_VOCABULARY_SIZE = 20000
APP = "app's clips"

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


def stock_pronunciations():
    """word -> its pronunciations in the recogniser's dictionary, the main one first."""
    pronunciations = defaultdict(list)
    with open(DICTIONARY, encoding="utf-8") as f:
        for line in f:
            head, _, phones = line.strip().partition(" ")
            pronunciations[re.sub(r"\(\d+\)$", "", head)].append(" ".join(phones.split()))
    return pronunciations


def with_extra_pronunciations(pronunciations, words):
    """`pronunciations` with EXTRA_PRONUNCIATIONS for the `words` it lacks."""
    missing = sorted(w for w in set(words) if w not in pronunciations)
    for word in missing:
        if word not in EXTRA_PRONUNCIATIONS:
            raise ScoreError("no pronunciation for %r: add it to EXTRA_PRONUNCIATIONS" % word)
        pronunciations[word] = [EXTRA_PRONUNCIATIONS[word]]
    return pronunciations


def write_pronunciations(pronunciations, words, path):
    with open(path, "w", encoding="utf-8") as f:
        for word in sorted(words):
            for number, phones in enumerate(pronunciations[word]):
                f.write("%s %s\n" % (word if number == 0 else "%s(%d)" % (word, number + 1), phones))


def closed_homophones(pronunciations, words):
    spoken = defaultdict(set)  # phones -> words
    for word in words:
        for phones in pronunciations[word]:
            spoken[phones].add(word)
    homophones = defaultdict(set)
    for words_said in spoken.values():
        for word in words_said:
            homophones[word] |= words_said - {word}
    return homophones


def language_model_words():
    """The words of the recogniser's language model, the most frequent first."""
    from pocketsphinx import Decoder, LogMath, NGramModel
    config = Decoder.default_config()
    config.set_string("-logfn", os.devnull)
    model = NGramModel(config, LogMath(), LANGUAGE_MODEL)
    unknown = model.prob(["<unk>"])
    chances = {}
    for word in stock_pronunciations():
        chance = model.prob([word])
        if chance > unknown and re.match(r"^[a-z']+$", word):
            chances[word] = chance
    return sorted(chances, key=lambda w: (-chances[w], w))


def grammar(words):
    return "#JSGF V1.0;\ngrammar level;\npublic <word> = %s;\n" % " | ".join(sorted(set(words)))


_decoder = None


def start_worker(dictionary, open_grammar=None, free=False):
    """One recogniser per process: the closed measure's grammar is set per
    clip; the open measure's grammar and the free measure's language model
    are loaded once, when given."""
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
    if open_grammar:
        _decoder.set_jsgf_file("open", open_grammar)
    if free:
        _decoder.set_lm_file("free", LANGUAGE_MODEL)


def transcribe(audio, search):
    """The words the recogniser hears in `audio` with the search named, fillers
    left out, each as the dictionary entry it was heard as: "read(2)" is the
    second pronunciation of "read"."""
    _decoder.set_search(search)
    _decoder.start_utt()
    _decoder.process_raw(audio, False, True)
    _decoder.end_utt()
    hyp = _decoder.hyp()
    if hyp is None:
        return []
    # The words as the hypothesis spells them, with the pronunciations of the
    # segmentation where it has the same words (the two are traced apart).
    words = [spelling(w) for w in hyp.hypstr.split()]
    entries = [segment.word for segment in _decoder.seg() if not FILLER.match(segment.word)]
    return entries if [spelling(e) for e in entries] == words else words


def spelling(entry):
    """The word of a dictionary entry: "read(2)" -> "read"."""
    return re.sub(r"\(\d+\)$", "", entry)


def decode(audio, words):
    """The word picked among `words`, or None."""
    _decoder.set_jsgf_string("level", grammar(words))
    heard = transcribe(audio, "level")
    return spelling(heard[0]) if heard else None


def decode_clip(path):
    """The clip's samples as the recogniser takes them: raw 16-bit mono at 16 kHz."""
    if path.endswith(".wav"):
        with wave.open(path, "rb") as w:
            if (w.getframerate(), w.getnchannels(), w.getsampwidth()) != (SAMPLE_RATE, 1, 2):
                raise ScoreError("%s: expected 16-bit mono at %d Hz" % (path, SAMPLE_RATE))
            return w.readframes(w.getnframes())
    return subprocess.run(["opusdec", "--quiet", "--rate", str(SAMPLE_RATE), path, "-"],
                          capture_output=True, check=True).stdout


def hear(item):
    """(key, {measure: words heard}) of one recording: the closed measure once per level word list."""
    key, path, measures, level_lists = item
    audio = decode_clip(path)
    heard = {}
    for measure in measures:
        if measure == "closed":
            heard["closed"] = [decode(audio, words) or "-" for words in level_lists]
        else:
            heard[measure] = transcribe(audio, measure)
    return key, heard


class Judge:
    """Whether a word heard is the word said."""

    def __init__(self, pronunciations, homophones):
        self.pronunciations = pronunciations
        self.main = {w: p[0] for w, p in pronunciations.items()}
        self.homophones = homophones

    def closed(self, word, heard):
        return heard == word or heard in self.homophones.get(word, ())

    def phones(self, entry):
        """The phones of a dictionary entry as the recogniser heard it ("read(2)": R IY D)."""
        match = re.match(r"^(.*)\((\d+)\)$", entry)
        word, number = (match.group(1), int(match.group(2))) if match else (entry, 1)
        said = self.pronunciations.get(word, [])
        return said[number - 1] if number <= len(said) else None

    def open(self, word, entries):
        """Right when one word is heard and it is the word, or said as the word
        is mainly said; or when several words are heard that spell the word
        together and were heard with phones that, joined, are a pronunciation
        of the word ("re read" heard as R IY + R IY D for "reread"): the same
        spoken sequence written as two words."""
        heard = [spelling(e) for e in entries]
        if len(heard) == 1:
            return heard[0] == word or self.main.get(heard[0]) == self.main.get(word)
        if len(heard) < 2 or "".join(heard) != word:
            return False
        phones = [self.phones(e) for e in entries]
        return None not in phones and " ".join(phones) in self.pronunciations.get(word, [])


def chosen_voices(anchors, installed):
    """The anchor voices named by --anchors."""
    if anchors == "all":
        return installed
    if anchors == "none":
        return []
    wanted = [a.strip() for a in anchors.split(",")]
    unknown = sorted(set(wanted) - {v.label for v in installed})
    if unknown:
        raise ScoreError("no such voice installed: %s (installed: %s)"
                         % (", ".join(unknown), ", ".join(v.label for v in installed)))
    return [v for v in installed if v.label in wanted]


def score_sources(sources, levels, measures, jobs, workdir, content_words=()):
    """Hears every clip of every source ({label: {clip name: recording}}) in
    `measures`; returns {label: {clip name: (word, {measure: word heard})}}.
    The open measure's words are the common ones, the levels' and
    `content_words` (all the content's, when `levels` holds only some)."""
    clip_word = {name: word for clips in levels.values() for name, word in clips}
    clip_level = {name: sorted({w for _, w in clips}) for clips in levels.values() for name, _ in clips}
    dictionary = os.path.join(workdir, "words.dict")
    pronunciations = with_extra_pronunciations(stock_pronunciations(), set(clip_word.values()) | set(content_words))
    homophones = closed_homophones(pronunciations, set(clip_word.values()))
    judge = Judge(pronunciations, homophones)
    open_grammar = None
    dictionary_words = set(clip_word.values())
    if "open" in measures:
        open_words = (set(language_model_words()[:OPEN_VOCABULARY_SIZE]) | set(clip_word.values())
                      | set(content_words))
        open_grammar = os.path.join(workdir, "open.gram")
        with open(open_grammar, "w", encoding="utf-8") as f:
            f.write("#JSGF V1.0;\ngrammar open;\npublic <word> = %s;\n" % " | ".join(sorted(open_words)))
        dictionary_words |= open_words
    if "free" in measures:
        dictionary_words = set(pronunciations)
    write_pronunciations(pronunciations, dictionary_words, dictionary)

    # One item per recording; a recording said for clips of several levels
    # (an anchor's word) is heard once, and once per level in the closed measure.
    items = {}
    for label, recordings in sources.items():
        for name, path in recordings.items():
            key = (label, path)
            if key not in items:
                items[key] = (key, path, measures, [])
            if clip_level[name] not in items[key][3]:
                items[key][3].append(clip_level[name])
    with Pool(max(1, jobs), initializer=start_worker,
              initargs=(dictionary, open_grammar, "free" in measures)) as pool:
        heard = dict(pool.imap_unordered(hear, sorted(items.values()), chunksize=4))

    results = {}
    for label, recordings in sources.items():
        results[label] = {}
        for name, path in recordings.items():
            word, said = clip_word[name], heard[(label, path)]
            result = {}
            for measure in ("free", "open"):
                if measure in measures:
                    entries = said[measure]
                    right = judge.open(word, entries)
                    result[measure] = word if right else " ".join(spelling(e) for e in entries) or "-"
            if "closed" in measures:
                closed = said["closed"][items[(label, path)][3].index(clip_level[name])]
                result["closed"] = word if judge.closed(word, closed) else closed
            results[label][name] = (word, result)
    return results


def share_right(results, measure):
    right = sum(1 for word, heard in results.values() if heard[measure] == word)
    return 100.0 * right / max(1, len(results))


def print_table(results, measures):
    width = max(len(label) for label in results) + 2
    print("%-*s%s" % (width, "voice", "".join("%9s" % m for m in measures)))
    for label, clips in results.items():
        print("%-*s%s" % (width, label, "".join("%7.1f %%" % share_right(clips, m) for m in measures)))
    print("(%d word clips)" % len(next(iter(results.values()))))


def print_app_misses(results, measures):
    app = results.get(APP)
    if not app:
        return
    if "closed" in measures:
        by_level = defaultdict(list)
        for name, (word, heard) in app.items():
            if heard["closed"] != word:
                by_level[name.rsplit("_", 1)[0]].append("%s->%s" % (word, heard["closed"]))
        for level in sorted(by_level):
            print("closed, %s: %s" % (level, ", ".join(sorted(by_level[level]))))
    anchors = [clips for label, clips in results.items() if label != APP and "Opus" not in label]
    for measure in ("open", "free"):
        if measure not in measures or not anchors:
            continue
        misses = sorted({"%s->%s" % (word, heard[measure].replace(" ", "_"))
                         for name, (word, heard) in app.items() if heard[measure] != word
                         and 2 * sum(a[name][1][measure] == word for a in anchors) > len(anchors)})
        print("%s, misheard by the app's clips and heard right by most anchors: %s"
              % (measure, ", ".join(misses) or "none"))


def write_report(path, results, measures):
    with open(path, "w", encoding="utf-8") as f:
        f.write("# voice\tclip\tword\t%s\n" % "\t".join(measures))
        for label, clips in results.items():
            for name, (word, heard) in sorted(clips.items()):
                f.write("%s\t%s\t%s\t%s\n" % (label, name, word, "\t".join(heard[m] for m in measures)))


def read_report(path, label=APP):
    """{clip name: (word, {measure: words heard})} of one voice in a report written by --report."""
    with open(path, encoding="utf-8") as f:
        lines = [line.rstrip("\n").split("\t") for line in f]
    if not lines or lines[0][0] != "# voice":
        raise ScoreError("%s is no report of this tool" % path)
    columns = lines[0][3:]
    return {fields[1]: (fields[2], dict(zip(columns, fields[3:]))) for fields in lines[1:] if fields[0] == label}


def heard_worse(before, now, measures=MEASURES):
    """[(measure, clip name, words heard now)] of the clips heard right in
    `before` and wrong in `now` (each as read_report returns it)."""
    worse = []
    for name, (word, heard_before) in sorted(before.items()):
        if name not in now:
            continue
        heard = now[name][1]
        for measure in measures:
            if heard_before.get(measure) == word and measure in heard and heard[measure] != word:
                worse.append((measure, name, heard[measure]))
    return worse


def compare(path, results, measures):
    """Prints the app's clips heard right in the report at `path` and wrong now."""
    worse = ["%s %s->%s" % (measure, name.rsplit("/", 1)[1], heard)
             for measure, name, heard in heard_worse(read_report(path), results.get(APP, {}), measures)]
    print("heard worse than in %s: %s" % (path, ", ".join(worse) or "none"))
    return worse


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cliplist", required=True, help="the ws_cliplist program")
    parser.add_argument("--cues", required=True, help="the cue file")
    parser.add_argument("--assets", required=True, help="the asset folder holding speech/manifest.tsv")
    parser.add_argument("--leveller", help="the ws_level program: also score each anchor through the app's codec")
    parser.add_argument("--anchors", default="all",
                        help="the anchor voices: all installed, none, or a comma-separated list such as "
                             "\"flite rms,espeak-ng en-us\"")
    parser.add_argument("--measures", default=",".join(MEASURES),
                        help="comma-separated, of %s" % ", ".join(MEASURES))
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 2))
    parser.add_argument("--report", help="write voice, name, word and words heard of every clip here")
    parser.add_argument("--compare", help="a report of an earlier run: list the app's clips heard worse now")
    parser.add_argument("--words", nargs="+", help="score only the clips of these words")
    parser.add_argument("--expect-right", action="store_true",
                        help="exit with status 1 when an app clip is misheard in a measure run")
    args = parser.parse_args()
    measures = [m for m in MEASURES if m in args.measures.split(",")]
    if not measures or set(args.measures.split(",")) - set(MEASURES):
        parser.error("--measures takes a comma-separated list of %s" % ", ".join(MEASURES))
    try:
        import_recogniser()
        import anchor_voices
        # The closed measure picks among all the words of the level, scored or not.
        levels = word_clips(args.cliplist, args.cues, os.path.join(args.assets, "speech", "manifest.tsv"))
        clip_word = {name: word for clips in levels.values() for name, word, _ in clips
                     if not args.words or word in args.words}
        sources = {APP: {name: os.path.join(args.assets, file) for clips in levels.values()
                         for name, _, file in clips if name in clip_word}}
        voices = chosen_voices(args.anchors, anchor_voices.installed_voices())
        with tempfile.TemporaryDirectory() as workdir:
            recordings = anchor_voices.synthesise(voices, clip_word.values(), workdir, args.jobs)
            for voice in voices:
                said = recordings[voice.label]
                sources[voice.label] = {name: said[word] for name, word in clip_word.items()}
                if args.leveller:
                    encoded = anchor_voices.through_codec(said, args.leveller, args.jobs)
                    sources["%s, Opus %d kb/s" % (voice.label, anchor_voices.speech.OPUS_BITRATE_KBPS)] = \
                        {name: encoded[word] for name, word in clip_word.items()}
            results = score_sources(sources, {level: [(name, word) for name, word, _ in clips]
                                              for level, clips in levels.items()}, measures, args.jobs, workdir)
    except (ScoreError, anchor_voices.speech.GenerationError) as error:
        print("score_speech: error: %s" % error, file=sys.stderr)
        sys.exit(1)

    print_table(results, measures)
    print_app_misses(results, measures)
    if args.report:
        write_report(args.report, results, measures)
    if args.compare:
        try:
            compare(args.compare, results, measures)
        except ScoreError as error:
            print("score_speech: error: %s" % error, file=sys.stderr)
            sys.exit(1)
    wrong = sum(1 for word, heard in results[APP].values() for m in measures if heard[m] != word)
    if args.expect_right and wrong:
        sys.exit(1)


if __name__ == "__main__":
    main()
