#!/usr/bin/env python3
"""Tries ways of saying words and scores each with the listening test.

Each candidate is a line (or an argument) "word | syllables | rate": the
syllables as in the lexicon ("-" keeps the word's present pronunciation) and
the synthesiser's rate for the word said alone ("-" keeps the default). Every
candidate is synthesised and encoded exactly as the build makes a word clip,
then scored as score_speech.py scores the built clips, against the words of
every level the word belongs to. The word's present pronunciation at the
default rate is always scored first, as the baseline.

Usage:
  try_pronunciations.py --cliplist build/default/tools/ws_cliplist --cues assets/speech/cues.txt \\
      --lexicon assets/speech/lexicon.txt --leveller build/default/tools/ws_level \\
      "hope | hh ow w p 1 | -" "hope | - | 0.7" [--file candidates.txt]
Prints, per candidate, the word each of its levels heard.
"""

import argparse
import os
import sys
import tempfile
from multiprocessing import Pool

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_speech as speech  # noqa: E402
import score_speech as listening  # noqa: E402


def parse_candidate(text):
    parts = [p.strip() for p in text.split("|")]
    if len(parts) != 3 or not parts[0]:
        raise SystemExit("candidate %r: expected word | syllables | rate" % text)
    word, syllables, rate = parts
    entry = None
    if syllables != "-":
        entry = speech.parse_syllables(syllables, "candidate %r" % text)
    return word.lower(), entry, (float(rate) if rate != "-" else None)


def score_item(item):
    word, path, levels, homophones = item
    audio = listening.decode_clip(path)
    return [listening.score_audio(audio, word, level_words, homophones) for level_words in levels]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cliplist", required=True)
    parser.add_argument("--cues", required=True)
    parser.add_argument("--lexicon", required=True)
    parser.add_argument("--leveller", required=True, help="the ws_level program")
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 2))
    parser.add_argument("--file", help="candidates, one a line")
    parser.add_argument("candidates", nargs="*")
    args = parser.parse_args()
    listening.import_recogniser()

    texts = list(args.candidates)
    if args.file:
        with open(args.file, encoding="utf-8") as f:
            texts += [line.strip() for line in f if line.strip() and not line.startswith("#")]
    candidates = [parse_candidate(t) for t in texts]
    lexicon = speech.read_lexicon(args.lexicon)
    baselines = []
    for word, _, _ in candidates:
        if (word, None, None) not in baselines:
            baselines.append((word, None, None))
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
        # The candidates are said in `jobs` festival processes, each set up
        # with the lexicon. A candidate's syllables stay in its process's
        # lexicon, so all candidates of a word go to one process, those
        # keeping the present pronunciation first.
        scripts = [speech.festival_setup(lexicon) for _ in range(max(1, args.jobs))]
        order = sorted(range(len(candidates)), key=lambda i: (candidates[i][0], candidates[i][1] is not None, i))
        process_of = {}
        for index in order:
            word, entry, rate = candidates[index]
            if word not in levels:
                raise SystemExit("try_pronunciations: %r is no word of the content" % word)
            number = process_of.setdefault(word, len(process_of) % len(scripts))
            present = lexicon.get(word, (None,))[0]
            scripts[number] += speech.festival_word_lines(word, entry if entry is not None else present, rate,
                                                          os.path.join(workdir, "%d.wav" % index))
        processes = [speech.run_festival(lines, workdir, "try%d" % n) for n, lines in enumerate(scripts)]
        for process in processes:
            _, err = process.communicate()
            if process.returncode != 0:
                raise SystemExit("festival failed: " + err.strip()[-2000:])
        items = []
        for index, (word, _, _) in enumerate(candidates):
            wav = os.path.join(workdir, "%d.wav" % index)
            out = os.path.join(workdir, "%d.opus" % index)
            speech.encode(wav, out, True, args.leveller)
            items.append((word, out, levels[word]))
        dictionary = os.path.join(workdir, "words.dict")
        homophones = listening.write_dictionary(set(levels), dictionary)
        with Pool(max(1, args.jobs), initializer=listening.start_worker, initargs=(dictionary,)) as pool:
            results = pool.map(score_item, [item + (homophones,) for item in items])

    for (word, entry, rate), heard in zip(candidates, results):
        said = " / ".join(" ".join(p) + " %d" % s for p, s in entry) if entry else "(as now)"
        print("%-12s %-34s rate %-5s heard right %d/%d (%s)"
              % (word, said, rate if rate else "-", sum(h == word for h in heard), len(heard), ", ".join(heard)))


if __name__ == "__main__":
    main()
