#!/usr/bin/env python3
"""Writes a listening page: the clips a person should hear, with a form to
say of each whether it sounds right, in about ten minutes.

The recogniser of score_speech.py is an instrument; only a person can tell
whether a word sounds right to a child. The page, written into the folder
given (it holds the page and a copy of every clip it plays, so that it can be
opened anywhere and sent on), groups the clips by what to listen for:

  the whole voice    the cues and hints: the general cues, each week's
                     wrong-jar cue and the two hints of one word;
  changed words      every word whose lexicon entry changed since the voice
                     change, the clip from before the voice change beside
                     today's;
  abrupt starts      the words cut from a carrier phrase whose clip rises to
                     full level within a few milliseconds (it can click);
  not mended         the clips heard right before the voice change and wrong
                     now (from two reports of score_speech.py --report).

Each clip shows its word, week, activity and spelling pattern, and three
choices, "right", "wrong" and "unsure", with a note. The page's "Save my
answers" link downloads them as a small text file to send back; nothing
leaves the page otherwise and no server is needed. The clips are Ogg Opus,
which Firefox and Chrome play.

The clips from before the voice change (flite rms replaced festival's
us-slt-hts in commit VOICE_CHANGE) are made when --old-assets is not given:
the generator and lexicon of the commit before it are taken from git into a
scratch folder (tempfile's, under /tmp) and say the page's clips with
festival, as that commit did; festival with us-slt-hts must be installed
(scripts/setup installs it). The changed words are those whose entry in
--lexicon differs from the one of the voice change's commit (or of
--since-lexicon).

Usage:
  listening_page.py --out /tmp/listening --cliplist build/default/tools/ws_cliplist \\
      --patterns build/default/tools/ws_wordpatterns --cues assets/speech/cues.txt \\
      --lexicon assets/speech/lexicon.txt --assets build/default/assets \\
      --leveller build/default/tools/ws_level \\
      [--before-report old.tsv --after-report now.tsv] [--old-assets DIR] [--since-lexicon FILE]
"""

import argparse
import html
import math
import os
import shutil
import subprocess
import sys
import tempfile
from array import array

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_speech as speech  # noqa: E402
import score_speech as listening  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The commit that gave the app flite's rms voice; the one before it spoke with festival.
VOICE_CHANGE = "e5f998a"
ANSWERS = ("right", "wrong", "unsure")
# A carrier word whose clip rises from the start of its sound to within
# 10 dB of its loudest millisecond faster than this is listed as abrupt; a
# word said alone rises over about 20 ms.
ABRUPT_RISE_MS = 15.0
# The general cues that name a week are alike: one of them stands for all.
WEEK_NAME = "QV_Name_Week_"
LEVEL_KINDS = {"LXC": "word building", "Closed": "jars", "Open": "cork board"}


class PageError(Exception):
    pass


def run(command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        raise PageError("%s failed: %s" % (os.path.basename(command[0]), result.stderr.strip()[-2000:]))
    return result.stdout


def clip_list(cliplist, cues):
    """[(name, kind, text)] of every clip."""
    return [tuple(line.split("\t")) for line in run([cliplist, cues]).splitlines()]


def word_patterns(program):
    """word -> [(activity, week, pattern)], as ws_wordpatterns prints them."""
    patterns = {}
    for line in run([program]).splitlines():
        activity, week, word, pattern = line.split("\t")
        patterns.setdefault(word, []).append((activity, int(week), pattern))
    return patterns


def where_said(word, patterns):
    """"week 4, jars: igh; week 11, word building: s + igh"."""
    return "; ".join("week %d, %s%s" % (week, LEVEL_KINDS[activity], ": " + pattern if pattern else "")
                     for activity, week, pattern in patterns.get(word, []))


def described(entry):
    """What a lexicon entry does to its word, in a few words: "after \"The word\", 0.14 s lead"."""
    if entry is None:
        return "as the voice says it"
    parts = []
    if entry.syllables:
        parts.append("phones " + " ".join(p for syllable, _ in entry.syllables for p in syllable))
    if entry.rate:
        parts.append("rate %g" % entry.rate)
    if entry.carrier:
        parts.append("cut from \"%s ...\"" % entry.carrier.replace("{word}", "").strip(" ."))
    for value, what in ((entry.lead, "lead"), (entry.fade_in, "fade-in"), (entry.fade_out, "fade-out")):
        if value is not None:
            parts.append("%s %g s" % (what, value))
    parts += [speech.format_shaping(change) for change in entry.shaping]
    return ", ".join(parts)


def changed_words(before, now):
    """The words whose lexicon entry differs between two lexicons (or is in one only)."""
    return sorted(w for w in set(before) | set(now) if before.get(w) != now.get(w))


def lexicon_at(commit, workdir):
    path = os.path.join(workdir, "lexicon-%s.txt" % commit.replace("~", "-"))
    with open(path, "w", encoding="utf-8") as f:
        f.write(run(["git", "-C", REPO, "show", "%s:assets/speech/lexicon.txt" % commit]))
    return path


def rise_ms(path):
    """Milliseconds from the start of a clip's sound (its first millisecond
    within 40 dB of its loudest) to its first millisecond within 10 dB of it."""
    raw = subprocess.run(["opusdec", "--quiet", "--rate", "16000", path, "-"], capture_output=True,
                         check=True).stdout
    samples = array("h", raw)
    if sys.byteorder == "big":
        samples.byteswap()
    window = 16
    levels = [math.sqrt(sum(s * s for s in samples[i:i + window]) / window)
              for i in range(0, len(samples) - window, window)]
    loudest = max(levels, default=0.0)
    if loudest <= 0:
        return None
    start = next(i for i, v in enumerate(levels) if v >= loudest * 10 ** (-40 / 20))
    full = next(i for i, v in enumerate(levels) if v >= loudest * 10 ** (-10 / 20))
    return float(full - start)


def make_old_clips(clips, leveller, workdir):
    """An asset folder of `clips` said as before the voice change."""
    source = os.path.join(workdir, "before-voice-change")
    os.makedirs(source)
    archive = subprocess.run(["git", "-C", REPO, "archive", VOICE_CHANGE + "~1", "tools/generate_speech.py",
                              "assets/speech/lexicon.txt"], capture_output=True, check=True).stdout
    subprocess.run(["tar", "-x", "-C", source], input=archive, check=True)
    listed = os.path.join(workdir, "old-clips.tsv")
    with open(listed, "w", encoding="utf-8") as f:
        f.write("".join("%s\t%s\t%s\n" % clip for clip in clips))
    out = os.path.join(workdir, "old-assets")
    run([sys.executable, os.path.join(source, "tools", "generate_speech.py"), "--engine", "festival",
         "--clips", listed, "--lexicon", os.path.join(source, "assets", "speech", "lexicon.txt"),
         "--leveller", leveller, "--out", out])
    return out


def manifest(assets):
    """clip name -> its file, from an asset folder's speech/manifest.tsv."""
    files = {}
    with open(os.path.join(assets, "speech", "manifest.tsv"), encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 3 and not line.startswith("#"):
                files[fields[0]] = os.path.join(assets, fields[1])
    return files


class Item:
    """One clip to hear: its group, name, what it says, where it is said and a remark."""

    def __init__(self, group, name, text, where="", remark=""):
        self.group, self.name, self.text, self.where, self.remark = group, name, text, where, remark


def choose_items(clips, patterns, changed, worse, lexicon, new_files):
    """The page's items, in its order of groups."""
    speech_clips = [(n, t) for n, k, t in clips if k == "speech"]
    word_clip = {}
    for name, text in speech_clips:
        match = listening.WORD_CLIP.match(name)
        if match:
            word_clip.setdefault(match.group(3), name)
    items = []
    week_named = False
    hinted = first_hint_word(speech_clips)
    for name, text in speech_clips:
        general = name.startswith("Audio/General/")
        if general and WEEK_NAME in name:
            if week_named:
                continue
            week_named = True
        hint = "_WA1_" in name or "_WA2_" in name
        if general or "Wrong_Answer" in name or (hint and name.endswith("_" + hinted)):
            items.append(Item("voice", name, text))
    for word in changed:
        if word in word_clip:
            items.append(Item("changed", word_clip[word], word, where_said(word, patterns),
                              "now " + described(lexicon.get(word))))
    for word in sorted(w for w, entry in lexicon.items() if entry.carrier):
        name = word_clip.get(word)
        if name:
            rise = rise_ms(new_files[name])
            if rise is not None and rise < ABRUPT_RISE_MS:
                items.append(Item("abrupt", name, word, where_said(word, patterns),
                                  "rises to full level in %.0f ms" % rise))
    for measure, name, heard in worse:
        word = listening.WORD_CLIP.match(name).group(3)
        items.append(Item("worse", name, word, where_said(word, patterns),
                          "the recogniser heard \"%s\" (%s measure)" % (heard, measure)))
    return items


def first_hint_word(speech_clips):
    """The word of the first word-building hint: its two hints stand for all."""
    for name, _ in speech_clips:
        if "_WA1_80_" in name:
            return name.rsplit("_", 1)[1]
    return ""


GROUPS = [
    ("voice", "The whole voice: cues and hints",
     "The app's one voice in its sentences. Is every word clear and natural, at a pace a six-year-old follows?"),
    ("changed", "Words changed since the voice change",
     "Before (the voice before) and now. Is the word now the word, with the vowel its spelling pattern teaches?"),
    ("abrupt", "Words that start abruptly",
     "Cut from a short phrase, these rise to full level very fast. Does the start click or sound cut off?"),
    ("worse", "Words the recogniser hears worse than before",
     "Heard right before the voice change and wrong now by the recogniser. Does a person hear the word?"),
]

SCRIPT = """
function answers() {
  var lines = ["# Word Study listening answers: group<TAB>clip<TAB>word<TAB>answer<TAB>note"];
  document.querySelectorAll("tr[data-clip]").forEach(function (row) {
    var picked = row.querySelector("input[type=radio]:checked");
    var note = row.querySelector("input[type=text]").value.replace(/[\\t\\n]/g, " ");
    lines.push([row.dataset.group, row.dataset.clip, row.dataset.word, picked ? picked.value : "-",
                note].join("\\t"));
  });
  return lines.join("\\n") + "\\n";
}
function save(link) {
  link.href = URL.createObjectURL(new Blob([answers()], {type: "text/plain"}));
}
"""


def page_html(items, old_files):
    out = ["<!DOCTYPE html>", '<html lang="en"><head><meta charset="utf-8">',
           '<meta name="viewport" content="width=device-width, initial-scale=1">',
           "<title>Word Study: listening</title><style>",
           "body{font-family:sans-serif;margin:1em auto;max-width:60em;padding:0 1em}",
           "td{padding:.3em .5em;vertical-align:middle}tr:nth-child(even){background:#f2f2f2}",
           "audio{height:2em;width:12em}.where{color:#555;font-size:90%}",
           "label{display:block;white-space:nowrap;padding:.1em 0}</style></head><body>",
           "<h1>Word Study: does the voice sound right?</h1>",
           "<p>Play each clip (headphones help), pick right, wrong or unsure, and add a note where it helps "
           "(\"sounds like pride\"). At the end, save your answers and send the file back.</p>"]
    for group, title, question in GROUPS:
        rows = [i for i in items if i.group == group]
        out.append('<h2 id="%s">%s (%d)</h2><p>%s</p>' % (group, html.escape(title), len(rows),
                                                         html.escape(question)))
        if not rows:
            out.append("<p><em>None in this kit.</em></p>")
            continue
        out.append("<table><tr><th>says</th><th>before</th><th>now</th><th>answer</th><th>note</th></tr>")
        for number, item in enumerate(rows):
            key = "%s-%d" % (group, number)
            old = ('<audio controls preload="none" src="%s"></audio>' % html.escape(clip_path("old", item.name))
                   if item.name in old_files else "")
            choices = "".join('<label><input type="radio" name="%s" value="%s">%s</label>' % (key, a, a)
                              for a in ANSWERS)
            detail = "; ".join(x for x in (item.where, item.remark) if x)
            out.append('<tr data-group="%s" data-clip="%s" data-word="%s"><td><b>%s</b>%s</td><td>%s</td>'
                       '<td><audio controls preload="none" src="%s"></audio></td><td>%s</td>'
                       '<td><input type="text" aria-label="note"></td></tr>'
                       % (group, html.escape(item.name), html.escape(item.text), html.escape(item.text),
                          '<br><span class="where">%s</span>' % html.escape(detail) if detail else "", old,
                          html.escape(clip_path("new", item.name)), choices))
        out.append("</table>")
    out += ['<p><a download="listening-answers.txt" href="#" onclick="save(this)">Save my answers</a> '
            "(a text file, listening-answers.txt, to send back)</p>",
            "<script>%s</script></body></html>" % SCRIPT]
    return "\n".join(out) + "\n"


def clip_path(which, name):
    return "clips/%s/%s.opus" % (which, name)


def write_page(args):
    clips = clip_list(args.cliplist, args.cues)
    patterns = word_patterns(args.patterns)
    lexicon = speech.read_lexicon(args.lexicon)
    new_files = manifest(args.assets)
    with tempfile.TemporaryDirectory() as workdir:
        since = speech.read_lexicon(args.since_lexicon or lexicon_at(VOICE_CHANGE, workdir))
        worse = []
        if args.before_report and args.after_report:
            worse = listening.heard_worse(listening.read_report(args.before_report),
                                          listening.read_report(args.after_report))
        items = choose_items(clips, patterns, changed_words(since, lexicon), worse, lexicon, new_files)
        missing = sorted({i.name for i in items} - set(new_files))
        if missing:
            raise PageError("not in %s's manifest: %s (build the speech_clips target)"
                            % (args.assets, ", ".join(missing)))
        if args.old_assets:
            old_files = manifest(args.old_assets)
        else:
            wanted = {i.name for i in items}
            old_files = manifest(make_old_clips([c for c in clips if c[0] in wanted], args.leveller, workdir))
        old_files = {n: f for n, f in old_files.items() if os.path.exists(f)}
        os.makedirs(args.out, exist_ok=True)
        for item in items:
            for which, files in (("new", new_files), ("old", old_files)):
                if item.name in files:
                    target = os.path.join(args.out, clip_path(which, item.name))
                    os.makedirs(os.path.dirname(target), exist_ok=True)
                    shutil.copyfile(files[item.name], target)
        with open(os.path.join(args.out, "index.html"), "w", encoding="utf-8") as f:
            f.write(page_html(items, old_files))
    counts = ", ".join("%d %s" % (sum(i.group == g for i in items), g) for g, _, _ in GROUPS)
    print("listening page: %s (%s)" % (os.path.join(args.out, "index.html"), counts))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="the folder to write the page and its clips into")
    parser.add_argument("--cliplist", required=True, help="the ws_cliplist program")
    parser.add_argument("--patterns", required=True, help="the ws_wordpatterns program")
    parser.add_argument("--cues", required=True, help="the cue file")
    parser.add_argument("--lexicon", required=True, help="today's lexicon")
    parser.add_argument("--assets", required=True, help="the asset folder of today's clips")
    parser.add_argument("--leveller", help="the ws_level program (to make the clips from before the voice change)")
    parser.add_argument("--old-assets", help="an asset folder of the clips from before the voice change")
    parser.add_argument("--since-lexicon", help="the lexicon to tell changed words by (default: the voice change's)")
    parser.add_argument("--before-report", help="a score_speech.py report of the clips before the voice change")
    parser.add_argument("--after-report", help="a score_speech.py report of today's clips")
    args = parser.parse_args()
    if not args.old_assets and not args.leveller:
        parser.error("--leveller is needed to make the clips from before the voice change (or give --old-assets)")
    if bool(args.before_report) != bool(args.after_report):
        parser.error("--before-report and --after-report go together")
    if os.path.realpath(args.out).startswith(REPO + os.sep):
        parser.error("--out must be outside the source tree: the page and its clips are not kept in it")
    try:
        write_page(args)
    except (PageError, listening.ScoreError, speech.GenerationError, subprocess.CalledProcessError) as error:
        print("listening_page: error: %s" % error, file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
