#!/usr/bin/env python3
"""Tries ways of saying words and scores each with the listening test.

Each candidate is a line (or an argument) "word | syllables | rate
[| carrier or alone [lead=S] [fade-in=S] [fade-out=S] [length=N:F] [hold=N:S]
[end-fade=S]]": the syllables as in the lexicon ("-"
keeps the word's present pronunciation), the synthesiser's rate for the word
said alone ("-" keeps the present one) and, with "carrier" (or another
carrier of the lexicon, such as "carrier-the-word"), the word said at the end
of that carrier phrase and cut out of it ("alone": not, whatever the lexicon
says), the silence kept before the word, the fade-in of its cut, the fade-out
of its end and the shaping of its phones, as in the lexicon. Every
candidate is synthesised and encoded exactly as the build makes a word clip,
then scored as score_speech.py scores the built clips, against the words of
every level the word belongs to. The word's present pronunciation at the
default rate is always scored first, as the baseline.

Usage:
  try_pronunciations.py --cliplist build/default/tools/ws_cliplist --cues assets/speech/cues.txt \\
      --lexicon assets/speech/lexicon.txt --leveller build/default/tools/ws_level \\
      "hope | hh ow w p 1 | -" "hope | - | 0.7" [--file candidates.txt]
Prints, per candidate, the word each of its levels heard, and the word heard
in the open and free measures. With --variants, the standard variants of
each named word are tried (see VOWEL_VARIANTS; with flite, which tells no
syllables, only the rates and the carrier); with
--choose, the best candidate of each word is printed as a lexicon line.
"""

import argparse
import os
import re
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from multiprocessing import Pool

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_speech as speech  # noqa: E402
import score_speech as listening  # noqa: E402


def parse_candidate(text):
    """(word, syllables or None, rate or None, carrier phrase, "" for alone or None,
    ((timed setting, seconds), ...)); None and a timed setting left out keep the present setting."""
    parts = [p.strip() for p in text.split("|")]
    if len(parts) not in (3, 4) or not parts[0]:
        raise SystemExit("candidate %r: expected word | syllables | rate [| carrier or alone [lead=SECONDS]]" % text)
    word, syllables, rate = parts[:3]
    entry = None
    if syllables != "-":
        entry = speech.parse_syllables(syllables, "candidate %r" % text)
    carrier, timed, shaping = None, {}, None
    for setting in (parts[3].split() if len(parts) == 4 else []):
        name, _, value = setting.partition("=")
        if name in speech.SHAPING_RANGES:
            shaping = (shaping or ()) + (speech.parse_shaping(setting, "candidate %r" % text),)
        elif setting in speech.CARRIERS or setting == "alone":
            carrier = speech.CARRIERS.get(setting, "")
        elif name in speech.TIMED_SETTINGS and value:
            limits, what = speech.TIMED_SETTINGS[name]
            timed[name] = speech.setting_number(value, limits, "candidate %r" % text, setting, what)
        else:
            raise SystemExit("candidate %r: the last field holds a carrier (%s) or \"alone\", %s and %s"
                             % (text, ", ".join(sorted(speech.CARRIERS)),
                                ", ".join("%s=SECONDS" % t for t in speech.TIMED_SETTINGS),
                                ", ".join(sorted(speech.SHAPING_RANGES))))
    if shaping:
        timed["shaping"] = shaping
    return word.lower(), entry, (float(rate) if rate != "-" else None), carrier, tuple(sorted(timed.items()))


# The standard variants of --variants: each replaces one vowel by a form
# that lengthens it or rounds off its glide, the weaknesses the listening
# test found in this voice (/oU/ heard fronted, r-coloured and rounded vowels
# heard as their neighbours). Stressless prefixes get a stress.
VOWEL_VARIANTS = {
    "ow": [["ow", "w"], ["ax", "w"]],
    "er": [["er", "r"]],
    "uw": [["uw", "w"]],
    "oy": [["oy", "y"], ["oy", "iy"]],
    "ay": [["ay", "iy"]],
    "ao": [["ao", "ao"]],
    "iy": [["iy", "iy"]],
    "ey": [["ey", "iy"]],
}
VARIANT_RATES = (0.72, 0.95)
PREFIXES = ("re", "un", "pre", "dis", "de", "pro")


def format_syllables(syllables):
    return " / ".join(" ".join(phones) + " %d" % stress for phones, stress in syllables)


def present_syllables(words, lexicon, workdir):
    """word -> syllables the synthesiser says now (the lexicon's, else its own)."""
    lines = speech.festival_setup(lexicon)
    for word in words:
        lines.append("(format t \"%%s %%l\\n\" %s (lex.lookup %s nil))"
                     % (speech.scheme_string(word), speech.scheme_string(word)))
    process = speech.run_festival(lines, workdir, "lookup")
    out, err = process.communicate()
    if process.returncode != 0:
        raise SystemExit("festival failed: " + err.strip()[-2000:])
    result = {}
    for line in out.splitlines():
        match = re.match(r'^(\S+) \("[^"]*" \S+ \((.*)\)\)$', line)
        if match:
            result[match.group(1)] = [(p.split(), int(st)) for p, st in
                                      re.findall(r"\(\(([a-z ]+)\) (\d)\)", match.group(2))]
    return result


def variants(word, syllables):
    """Candidate lines for `word`: the standard vowel variants, and the rates."""
    lines = ["%s | - | %s" % (word, rate) for rate in VARIANT_RATES] + ["%s | - | - | carrier" % word]
    for i, (phones, _) in enumerate(syllables):
        for j, phone in enumerate(phones):
            for replacement in VOWEL_VARIANTS.get(phone, []):
                changed = [(list(p), st) for p, st in syllables]
                changed[i] = (phones[:j] + replacement + phones[j + 1:], syllables[i][1])
                lines.append("%s | %s | -" % (word, format_syllables(changed)))
    if len(syllables) > 1 and syllables[0][1] == 0 and word.startswith(PREFIXES):
        lines.append("%s | %s | -" % (word, format_syllables([(syllables[0][0], 1)] + syllables[1:])))
    return lines


def settings_of(candidate, lexicon):
    """The lexicon Entry a candidate is said with: its own settings, else the lexicon's present ones."""
    word, entry, rate, carrier, timed = candidate
    present = lexicon.get(word, speech.Entry(None, word))
    timed = dict(timed)
    return speech.Entry(entry if entry is not None else present.syllables, word,
                        rate if rate is not None else present.rate,
                        (carrier or None) if carrier is not None else present.carrier,
                        timed.get("lead", present.lead), timed.get("fade-in", present.fade_in),
                        timed.get("fade-out", present.fade_out), timed.get("shaping", present.shaping))


def say_with_festival(candidates, lexicon, workdir, jobs):
    """Says each candidate into workdir/<index>.wav in `jobs` festival
    processes, each set up with the lexicon. A candidate's syllables stay in
    its process's lexicon, so all candidates of a word go to one process,
    those keeping the present pronunciation first."""
    scripts = [speech.festival_setup(lexicon) for _ in range(max(1, jobs))]
    order = sorted(range(len(candidates)), key=lambda i: (candidates[i][0], candidates[i][1] is not None, i))
    process_of = {}
    for index in order:
        word = candidates[index][0]
        number = process_of.setdefault(word, len(process_of) % len(scripts))
        said = settings_of(candidates[index], lexicon)
        scripts[number] += speech.festival_word_lines(word, said.syllables, said.rate, said.carrier,
                                                      os.path.join(workdir, "%d.wav" % index))
    processes = [speech.run_festival(lines, workdir, "try%d" % n) for n, lines in enumerate(scripts)]
    for process in processes:
        _, err = process.communicate()
        if process.returncode != 0:
            raise SystemExit("festival failed: " + err.strip()[-2000:])


def say_with_flite(candidates, lexicon, workdir, jobs):
    """Says each candidate into workdir/<index>.wav with flite, its own lexicon addenda each."""
    def one(index):
        word = candidates[index][0]
        own = dict(lexicon)
        own[word] = settings_of(candidates[index], lexicon)
        addenda = os.path.join(workdir, "%d.addenda" % index)
        speech.flite_addenda(own, addenda)
        speech.flite_say(word, os.path.join(workdir, "%d.wav" % index), own, addenda)

    with ThreadPoolExecutor(max(1, jobs)) as pool:
        list(pool.map(one, range(len(candidates))))


def hear_candidates(candidates, clips, levels, workdir, jobs):
    """Per candidate: (the word heard among the words of each of its levels, heard open, heard free)."""
    words = {c[0] for c in candidates}
    level_clips = {"%s@%d" % (word, number): [("%s@%d/%s" % (word, number, w), w) for w in level_words]
                   for word in words for number, level_words in enumerate(levels[word])}
    sources = {index: {"%s@%d/%s" % (c[0], number, c[0]): clip for number in range(len(levels[c[0]]))}
               for index, (c, clip) in enumerate(zip(candidates, clips))}
    scored = listening.score_sources(sources, level_clips, listening.MEASURES, jobs, workdir, content_words=levels)
    results = []
    for index, candidate in enumerate(candidates):
        heard = [h for _, h in (scored[index][name] for name in sorted(sources[index]))]
        results.append(([h["closed"] for h in heard], heard[0]["open"], heard[0]["free"]))
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cliplist", required=True)
    parser.add_argument("--cues", required=True)
    parser.add_argument("--lexicon", required=True)
    parser.add_argument("--leveller", required=True, help="the ws_level program")
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 2))
    parser.add_argument("--engine", choices=("auto", "festival", "flite"), default="auto",
                        help="the synthesiser, as for generate_speech.py")
    parser.add_argument("--file", help="candidates, one a line")
    parser.add_argument("--variants", nargs="+", metavar="WORD",
                        help="try the standard variants of these words (vowel forms, rates, prefix stress)")
    parser.add_argument("--choose", action="store_true",
                        help="print, per word, the lexicon line of the candidate heard right most often, "
                             "where it beats the present pronunciation")
    parser.add_argument("candidates", nargs="*")
    args = parser.parse_args()
    listening.import_recogniser()

    texts = list(args.candidates)
    if args.file:
        with open(args.file, encoding="utf-8") as f:
            texts += [line.strip() for line in f if line.strip() and not line.startswith("#")]
    lexicon = speech.read_lexicon(args.lexicon)
    engine = speech.choose_engine(args.engine)
    if args.variants:
        # Only festival tells a word's syllables; with flite the variants are the rates and the carrier.
        present = {}
        if engine == "festival":
            with tempfile.TemporaryDirectory() as workdir:
                present = present_syllables(args.variants, lexicon, workdir)
        for word in args.variants:
            texts += variants(word, present.get(word, []))
    candidates = [parse_candidate(t) for t in texts]
    baselines = []
    for candidate in candidates:
        if (candidate[0], None, None, None, ()) not in baselines:
            baselines.append((candidate[0], None, None, None, ()))
    candidates = baselines + [c for c in candidates if c not in baselines]

    # The levels of each word: all the words said in the same folder and activity.
    levels = {}
    try:
        clip_levels = listening.word_clips_of_list(args.cliplist, args.cues)
    except listening.ScoreError as error:
        raise SystemExit("try_pronunciations: %s" % error)
    for level_words in clip_levels.values():
        for word in level_words:
            levels.setdefault(word, []).append(sorted(level_words))

    with tempfile.TemporaryDirectory() as workdir:
        for word in {c[0] for c in candidates}:
            if word not in levels:
                raise SystemExit("try_pronunciations: %r is no word of the content" % word)
        if engine == "festival":
            say_with_festival(candidates, lexicon, workdir, args.jobs)
        else:
            say_with_flite(candidates, lexicon, workdir, args.jobs)

        def encode(index):
            out = os.path.join(workdir, "%d.opus" % index)
            said = settings_of(candidates[index], lexicon)
            speech.encode(os.path.join(workdir, "%d.wav" % index), out, True, args.leveller,
                          *speech.trim_settings(said.respelling, {said.respelling: said}))
            return out

        with ThreadPoolExecutor(max(1, args.jobs)) as pool:
            clips = list(pool.map(encode, range(len(candidates))))
        results = hear_candidates(candidates, clips, levels, workdir, args.jobs)

    best = {}
    carrier_names = {text: name for name, text in speech.CARRIERS.items()}
    for (word, entry, rate, carrier, timed), (heard, heard_open, heard_free) in zip(candidates, results):
        trim = [" ".join(speech.format_shaping(c) for c in value) if name == "shaping" else "%s=%g" % (name, value)
                for name, value in timed]
        said = " ".join([format_syllables(entry) if entry else "(as now)"]
                        + (["in " + carrier_names[carrier]] if carrier else []) + trim)
        right = sum(h == word for h in heard)
        print("%-12s %-34s rate %-5s closed %d/%d (%s), open: %s, free: %s"
              % (word, said, rate if rate else "-", right, len(heard), ", ".join(heard), heard_open, heard_free))
        # The present pronunciation comes first and wins ties; then a rate
        # alone, which changes the least.
        key = (right, heard_open == word, heard_free == word)
        if word not in best or key > best[word][0]:
            best[word] = (key, entry, rate, carrier, trim)
    if args.choose:
        for word, (_, entry, rate, carrier, trim) in sorted(best.items()):
            if entry is None and rate is None and carrier is None and not trim:
                continue
            settings = " ".join(([str(rate)] if rate else []) + ([carrier_names[carrier]] if carrier else []) + trim)
            line = "%s | %s | -" % (word, format_syllables(entry) if entry else "-")
            print("choose: " + line + (" | " + settings if settings else ""))


if __name__ == "__main__":
    main()
