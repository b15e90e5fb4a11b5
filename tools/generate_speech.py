#!/usr/bin/env python3
"""Generates every speech clip of the app and the manifest the clip store reads.

The clip list (resource name, kind, text) comes from ws_cliplist, which reads
the cue file and the compiled content tables. Each clip is synthesised
offline in the app's one voice (flite's rms: of the voices Debian ships, the
one a listening test hears clearest, see score_speech.py), trimmed to its
speech with short margins, resampled to 22.05 kHz mono, brought to one
perceived loudness (ws_level: integrated loudness after ITU-R BS.1770, true
peaks limited under a ceiling) and encoded as Ogg Opus. The sound effects are
levelled to the same loudness as the speech, so that neither shouts over the
other. Only clips whose text or synthesis
settings changed since the last run are made again: a hash per clip is kept
beside the clips.

Output, below the asset folder given with --out:
  speech/manifest.tsv        name <TAB> file (relative to the asset folder) <TAB> seconds
  speech/Audio/.../NAME.opus one file per clip, named after its resource name
  speech/cache.tsv           the hash each clip was made from

Only the Python standard library is used.
"""

import argparse
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import wave
from array import array
from collections import namedtuple
from concurrent.futures import ThreadPoolExecutor, as_completed

# Bump when the processing below changes, so that every clip is made again.
PIPELINE_VERSION = 4

FESTIVAL_VOICE = "cmu_us_slt_arctic_hts"
# The HTS engine's own speed parameter; festival's Duration_Stretch has no
# effect on HTS voices. Below 1 is slower.
FESTIVAL_HTS_RATE = 0.83
# The app's voice. festival's slt (above) is said with --engine festival only.
FLITE_VOICE = "rms"
# Speeds (flite's duration stretch is their inverse; below 1 is slower): of
# sentences, a little slower than festival's slt spoke them (cues about 10 %,
# hints about 15 % longer), and of a word said alone (unless the lexicon gives
# it a rate of its own): the voice's own pace, as long as slt's words were.
FLITE_RATE = 0.85
FLITE_WORD_RATE = 1.0

LEAD_MARGIN = 0.080  # seconds kept before the first sound (a lexicon entry may keep more)
TAIL_MARGIN = 0.120  # and after the last: tighter cuts clip soft /f/ and /h/
SILENCE_BELOW_PEAK_DB = 40.0
# A word marked with a carrier in the lexicon is said alone as the last word
# of that phrase, whose end of sentence gives it a clearer, falling
# intonation; the phrase before the word is cut off. "carrier" is the first;
# the others lead into the word differently, which changes how the voice
# starts it.
CARRIERS = {
    "carrier": "Say {word}.",
    "carrier-the-word": "The word {word}.",
    "carrier-now": "Now {word}.",
}
CARRIER_TEXT = CARRIERS["carrier"]
CARRIER_FADE_IN = 0.010
# The silence a lexicon entry may keep before its word, the fade-in it may
# give the cut start of a word said in a carrier, and the fade-out it may give
# the end of its clip (the tail of silence included), in seconds. A cut that
# falls where the voice is already sounding (a word starting with a vowel or
# an r) would otherwise start the word at full level within a few
# milliseconds, where the word said alone rises over about 20; a softer end
# keeps a final sound from being heard as followed by a stop.
LEAD_RANGE = (0.04, 0.30)
FADE_IN_RANGE = (0.005, 0.05)
FADE_OUT_RANGE = (0.13, 0.40)
# Every clip, speech and effect, is made this loud; the median clip was about
# this loud when clips were normalised by their peaks, so the app's overall
# level stays where it was.
LOUDNESS_LUFS = -18.0
# True peaks stay below this, leaving room for the encoder's overshoot.
TRUE_PEAK_CEILING_DBTP = -1.5
# A clip whose loudness the encoder moved further than this is levelled again.
ENCODED_LOUDNESS_TOLERANCE_LU = 0.4
SAMPLE_RATE = 22050
HIGH_PASS_HZ = 40
# The recogniser of the listening test hears no loss from the codec from
# about here on (at 24 kbit/s the words were heard right less often); the
# whole set stays near 7 MB for the browser's background download.
OPUS_BITRATE_KBPS = 32

NAME_PATTERN = re.compile(r"^[A-Za-z0-9_-]+(/[A-Za-z0-9_-]+)*$")

# Synthesised sound effects: each is a list of sox "-n" generator arguments,
# one per segment, joined end to end.
EFFECTS = {
    # A whirring propeller: filtered noise pulsed at the blade rate, speeding up.
    "propeller": [
        ["synth", "3.0", "brownnoise", "tremolo", "16", "85", "lowpass", "900",
         "fade", "q", "0.4", "3.0", "0.9"],
    ],
    # A low ship's horn, then a splash of water.
    "horn-splash": [
        ["synth", "1.3", "sawtooth", "110", "lowpass", "700", "fade", "h", "0.08", "1.3", "0.35"],
        ["synth", "0.35", "sine", "0", "vol", "0"],
        ["synth", "1.1", "whitenoise", "lowpass", "2500", "highpass", "200",
         "fade", "q", "0.02", "1.1", "1.0"],
    ],
    # Two bright notes.
    "chime": [
        ["synth", "0.09", "sine", "1046.5", "fade", "h", "0.005", "0.09", "0.04"],
        ["synth", "0.22", "sine", "1568", "fade", "h", "0.005", "0.22", "0.18"],
    ],
    # A rising arpeggio, the last note held.
    "fanfare": [
        ["synth", "0.14", "triangle", "523.25", "fade", "h", "0.01", "0.14", "0.05"],
        ["synth", "0.14", "triangle", "659.25", "fade", "h", "0.01", "0.14", "0.05"],
        ["synth", "0.14", "triangle", "783.99", "fade", "h", "0.01", "0.14", "0.05"],
        ["synth", "0.7", "triangle", "1046.5", "fade", "h", "0.01", "0.7", "0.5"],
    ],
}


class GenerationError(Exception):
    pass


def say(line):
    print("speech: " + line, flush=True)


# ---------------------------------------------------------------- inputs

def read_clip_list(cliplist, cues, clips_file=None):
    """The clips to make: ws_cliplist's list, or the same lines from a file (a week pack's)."""
    if clips_file:
        with open(clips_file, encoding="utf-8") as f:
            listing = f.read()
    else:
        result = subprocess.run([cliplist, cues], capture_output=True, text=True)
        if result.returncode != 0:
            raise GenerationError("ws_cliplist failed: " + result.stderr.strip())
        listing = result.stdout
    clips = []
    for number, line in enumerate(listing.splitlines(), 1):
        fields = line.split("\t")
        if len(fields) != 3 or fields[1] not in ("speech", "effect"):
            raise GenerationError("clip list line %d is malformed: %r" % (number, line))
        name, kind, text = fields
        if not NAME_PATTERN.match(name):
            raise GenerationError("clip list line %d: unsafe clip name %r" % (number, name))
        if kind == "effect" and text not in EFFECTS:
            raise GenerationError("clip %s names the unknown effect %r (known: %s)"
                                  % (name, text, ", ".join(sorted(EFFECTS))))
        clips.append((name, kind, text))
    return clips


def parse_syllables(text, where):
    """"hh ow 1 / p ax 0" -> [(["hh", "ow"], 1), (["p", "ax"], 0)]"""
    syllables = []
    for syllable in text.split("/"):
        phones = syllable.split()
        # flite's lexicon has no secondary stress, and leaves out a vowel marked with it.
        if phones and phones[-1] == "2":
            raise GenerationError("%s: secondary stress (2) in %r: flite knows none, mark the syllable 1 or 0"
                                  % (where, syllable.strip()))
        if len(phones) < 2 or phones[-1] not in ("0", "1") \
                or not all(re.match(r"^[a-z]+$", p) for p in phones[:-1]):
            raise GenerationError("%s: bad syllable %r" % (where, syllable.strip()))
        syllables.append((phones[:-1], int(phones[-1])))
    return syllables


class Entry(namedtuple("Entry", "syllables respelling rate carrier lead fade_in fade_out shaping")):
    """A word of the lexicon: its syllables (None: the synthesiser's own),
    its respelling, and for the word said alone its rate, its carrier phrase,
    the silence kept before it, the fade-in of its cut from the carrier, the
    fade-out of its end (each None: the default, no fade-out) and the shaping
    of its phones (a tuple of Shaping, applied to flite's recording)."""

    def __new__(cls, syllables, respelling, rate=None, carrier=None, lead=None, fade_in=None, fade_out=None,
                shaping=()):
        return super().__new__(cls, syllables, respelling, rate, carrier, lead, fade_in, fade_out, tuple(shaping))


# A change of one phone of a word said alone, made to the synthesiser's
# recording at the phone's times: "length" says the phone `amount` times as
# long (its pitch kept), "hold" keeps `amount` seconds of silence after it (a
# closure held longer before what follows), "end-fade" fades the word's last
# phone out over its last `amount` seconds and silences what the voice says
# after it. `phone` counts the word's phones from 1 (0 for end-fade).
Shaping = namedtuple("Shaping", "kind phone amount")
SHAPING_RANGES = {"length": (0.5, 1.5), "hold": (0.01, 0.1), "end-fade": (0.02, 0.2)}


def read_lexicon(path):
    """word -> its Entry"""
    entries = {}
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            where = "%s line %d" % (path, number)
            parts = [p.strip() for p in line.split("|")]
            if len(parts) not in (3, 4) or not re.match(r"^[a-z']+$", parts[0].lower()):
                raise GenerationError("%s: expected word | syllables | respelling [| settings]" % where)
            word, syllables_text, respelling = parts[:3]
            syllables = None if syllables_text == "-" else parse_syllables(syllables_text, where)
            rate, carrier, timed, shaping = None, None, {}, []
            for setting in (parts[3].split() if len(parts) == 4 else []):
                name, _, value = setting.partition("=")
                if name in SHAPING_RANGES:
                    shaping.append(parse_shaping(setting, where))
                elif setting in CARRIERS and carrier is None:
                    carrier = CARRIERS[setting]
                elif name in TIMED_SETTINGS and value and name not in timed:
                    limits, what = TIMED_SETTINGS[name]
                    timed[name] = setting_number(value, limits, where, setting, what)
                elif rate is None and not setting.startswith(("carrier",) + tuple(TIMED_SETTINGS)):
                    rate = setting_number(setting, (0.4, 1.5), where, setting, "rate")
                else:
                    raise GenerationError("%s: %r is not one rate, carrier (%s), %s or %s"
                                          % (where, setting, ", ".join(sorted(CARRIERS)),
                                             ", ".join("%s=SECONDS" % t for t in TIMED_SETTINGS),
                                             ", ".join(sorted(SHAPING_RANGES))))
            if "fade-in" in timed and carrier is None:
                raise GenerationError("%s: a fade-in is for a word cut from a carrier" % where)
            if syllables is None and rate is None and carrier is None and not timed and not shaping:
                raise GenerationError("%s: the entry changes nothing" % where)
            entries[word.lower()] = Entry(syllables, respelling if respelling != "-" else word, rate, carrier,
                                          timed.get("lead"), timed.get("fade-in"), timed.get("fade-out"), shaping)
    return entries


def format_shaping(change):
    """The lexicon's form of a Shaping: "length=2:0.7", "end-fade=0.12"."""
    if change.kind == "end-fade":
        return "end-fade=%g" % change.amount
    return "%s=%d:%g" % (change.kind, change.phone, change.amount)


def parse_shaping(setting, where):
    """"length=2:0.7" -> Shaping("length", 2, 0.7); "end-fade=0.12" -> Shaping("end-fade", 0, 0.12)."""
    name, _, value = setting.partition("=")
    phone, _, amount = value.rpartition(":")
    low, high = SHAPING_RANGES[name]
    try:
        number, seconds = (int(phone) if phone else 0), float(amount)
    except ValueError:
        number, seconds = None, None
    if number is None or (number < 1) != (name == "end-fade") or not low <= seconds <= high:
        form = "end-fade=SECONDS" if name == "end-fade" else "%s=PHONE:%s" % (
            name, "FACTOR" if name == "length" else "SECONDS")
        raise GenerationError("%s: %r is not %s (phones counted from 1), with %g to %g"
                              % (where, setting, form, low, high))
    return Shaping(name, number, seconds)


# The settings of a lexicon entry given in seconds: name -> (limits, what).
TIMED_SETTINGS = {
    "lead": (LEAD_RANGE, "lead (seconds)"),
    "fade-in": (FADE_IN_RANGE, "fade-in (seconds)"),
    "fade-out": (FADE_OUT_RANGE, "fade-out (seconds)"),
}


def setting_number(text, limits, where, setting, what):
    try:
        value = float(text)
    except ValueError:
        value = None
    if value is None or not limits[0] <= value <= limits[1]:
        raise GenerationError("%s: %r is not a %s from %g to %g" % (where, setting, what, limits[0], limits[1]))
    return value


def words_of(text):
    return set(re.findall(r"[a-z']+", text.lower()))


# ---------------------------------------------------------------- engines

def scheme_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def festival_setup(lexicon):
    lines = ["(voice_%s)" % FESTIVAL_VOICE, set_rate_line(FESTIVAL_HTS_RATE)]
    for word, entry in sorted(lexicon.items()):
        if entry.syllables is not None:
            lines.append(lexicon_entry_line(word, entry.syllables))
    # Utterance does not evaluate its text argument, hence the eval.
    lines.append("(define (ws_say text file)"
                 " (let ((u (eval (list 'Utterance 'Text text))))"
                 " (utt.synth u) (utt.save.wave u file 'riff)))")
    # The same, and the start of the last word in seconds into FILE.start.
    lines.append("(define (ws_say_last text file)"
                 " (let ((u (eval (list 'Utterance 'Text text))) (fd nil))"
                 " (utt.synth u) (utt.save.wave u file 'riff)"
                 " (set! fd (fopen (string-append file \".start\") \"w\"))"
                 " (format fd \"%f\\n\" (item.feat (car (last (utt.relation.items u 'Word))) \"word_start\"))"
                 " (fclose fd)))")
    return lines


def lexicon_entry_line(word, syllables):
    body = " ".join("((%s) %d)" % (" ".join(phones), stress) for phones, stress in syllables)
    return "(lex.add.entry '(%s nil (%s)))" % (scheme_string(word), body)


def set_rate_line(rate):
    return '(set! hts_engine_params (append %s::hts_engine_params (list (list "-r" %s))))' % (FESTIVAL_VOICE, rate)


def alone_entry(text, lexicon):
    """The lexicon's entry of a clip that says one word of the lexicon alone, else None."""
    words = re.findall(r"[A-Za-z']+", text)
    return lexicon.get(words[0].lower()) if len(words) == 1 else None


def alone_settings(text, lexicon):
    """(rate or None, carrier phrase or None) of a clip that says one word of the lexicon alone."""
    entry = alone_entry(text, lexicon)
    return (entry.rate, entry.carrier) if entry else (None, None)


def trim_settings(text, lexicon):
    """(lead, fade-in, fade-out or None) of a clip saying `text`: the silence
    kept before its speech, the fade-in of a start cut from a carrier and the
    fade-out of its end."""
    entry = alone_entry(text, lexicon)
    if not entry:
        return LEAD_MARGIN, CARRIER_FADE_IN, None
    return (entry.lead if entry.lead is not None else LEAD_MARGIN,
            entry.fade_in if entry.fade_in is not None else CARRIER_FADE_IN, entry.fade_out)


def say_word_lines(text, file, rate, carrier):
    """Says `text` into `file` at `rate` (None: the default), in the carrier phrase (None: alone)."""
    if carrier:
        say_line = "(ws_say_last %s %s)" % (scheme_string(carrier.replace("{word}", text)), scheme_string(file))
    else:
        say_line = "(ws_say %s %s)" % (scheme_string(text), scheme_string(file))
    if rate is None:
        return [say_line]
    return [set_rate_line(rate), say_line, set_rate_line(FESTIVAL_HTS_RATE)]


def festival_say_lines(text, file, lexicon):
    """Says `text` into `file`, with the settings of its word when it is one word of the lexicon."""
    rate, carrier = alone_settings(text, lexicon)
    return say_word_lines(text, file, rate, carrier)


def festival_word_lines(word, syllables, rate, carrier, file):
    """Says `word` alone into `file` with the given syllables, rate (None: the default) and carrier."""
    lines = [lexicon_entry_line(word, syllables)] if syllables else []
    return lines + say_word_lines(word, file, rate, carrier)


def run_festival(script_lines, workdir, tag):
    path = os.path.join(workdir, "batch-%s.scm" % tag)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(script_lines) + "\n")
    return subprocess.Popen(["festival", "--batch", path], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)


def festival_works():
    if shutil.which("festival") is None:
        return False
    probe = subprocess.run(["festival", "--batch", "(begin (voice_%s) (print 'voice-ok))" % FESTIVAL_VOICE],
                           capture_output=True, text=True)
    return "voice-ok" in probe.stdout


def flite_works():
    if shutil.which("flite") is None:
        return False
    probe = subprocess.run(["flite", "-lv"], capture_output=True, text=True)
    return FLITE_VOICE in (probe.stdout + probe.stderr).split()


def respell(text, lexicon):
    def replace(match):
        entry = lexicon.get(match.group(0).lower())
        return entry[1] if entry else match.group(0)
    return re.sub(r"[A-Za-z']+", replace, text)


def engine_settings(engine):
    if engine == "festival":
        return {"engine": "festival", "voice": FESTIVAL_VOICE, "rate": FESTIVAL_HTS_RATE}
    return {"engine": "flite", "voice": FLITE_VOICE, "rate": FLITE_RATE, "word_rate": FLITE_WORD_RATE}


def lookup(words, lexicon_path, engine="auto"):
    """Prints two lines a word: the lexicon's entry, and the phones the
    synthesiser actually says for the word spoken alone."""
    lexicon = read_lexicon(lexicon_path)
    if choose_engine(engine) == "flite":
        with tempfile.TemporaryDirectory() as workdir:
            addenda = os.path.join(workdir, "addenda.txt")
            flite_addenda(lexicon, addenda)
            for word in words:
                entry = lexicon.get(word.lower(), (None,))[0]
                phones = run(["flite", "-voice", FLITE_VOICE, "-add_lex", addenda, "-ps", "-t", word, "none"])
                print("%s lexicon: %s" % (word, " / ".join(" ".join(p) + " %d" % st for p, st in entry)
                                          if entry else "-"))
                print("%s says: %s" % (word, " ".join(p for p in phones.split() if p != "pau")))
        return
    if not festival_works():
        raise GenerationError("festival with the voice %s is not installed "
                              "(Debian packages festival and festvox-us-slt-hts)" % FESTIVAL_VOICE)
    lines = festival_setup(lexicon)
    for word in words:
        lines.append("(format t \"%%s lexicon: %%l\\n\" %s (lex.lookup %s nil))"
                     % (scheme_string(word), scheme_string(word)))
        lines.append("(format t \"%%s says:\" %s)" % scheme_string(word))
        lines.append("(let ((u (eval (list 'Utterance 'Text %s)))) (utt.synth u)"
                     " (mapcar (lambda (s) (if (not (string-equal (item.name s) \"pau\"))"
                     " (format t \" %%s\" (item.name s)))) (utt.relation.items u 'Segment)))"
                     % scheme_string(word))
        lines.append("(format t \"\\n\")")
    with tempfile.TemporaryDirectory() as workdir:
        process = run_festival(lines, workdir, "lookup")
        out, err = process.communicate()
    if process.returncode != 0:
        raise GenerationError("festival failed: " + err.strip())
    sys.stdout.write(out)


# ---------------------------------------------------------------- audio processing

def speech_bounds(path, from_seconds=0.0, lead=LEAD_MARGIN):
    """Sample range to keep: the speech plus margins (`lead` seconds before
    it), from the 16-bit wave, nothing before `from_seconds`."""
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise GenerationError("%s: expected 16-bit samples" % path)
        rate = w.getframerate()
        channels = w.getnchannels()
        samples = array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        samples.byteswap()
    frames = len(samples) // channels
    if frames == 0:
        raise GenerationError("%s: the synthesiser produced no sound" % path)
    peak = max(max(samples), -min(samples))
    threshold = max(peak * 10 ** (-SILENCE_BELOW_PEAK_DB / 20), 16)
    skip = min(int(from_seconds * rate) * channels, len(samples) - 1)
    first = next((i for i, s in enumerate(samples) if i >= skip and abs(s) >= threshold), skip) // channels
    last = (len(samples) - 1 - next(i for i, s in enumerate(reversed(samples)) if abs(s) >= threshold)) // channels
    start = max(skip // channels, first - int(lead * rate))
    end = min(frames, last + 1 + int(TAIL_MARGIN * rate))
    return start, end


def encode(wav_path, out_path, trim, leveller, lead=LEAD_MARGIN, fade_in=CARRIER_FADE_IN, fade_out=None):
    """wav -> (trim, `lead` seconds kept before the speech, a carrier's cut
    faded in over `fade_in`, the last `fade_out` seconds faded out) -> 22.05
    kHz mono float -> levelled -> Ogg Opus."""
    resampled = wav_path + ".mono.wav"
    levelled = wav_path + ".level.wav"
    sox = ["sox", "-V1", wav_path, "-e", "floating-point", "-b", "32", resampled]
    if trim:
        # A word said at the end of a carrier phrase starts where the
        # synthesiser says it does; the phrase before it is cut off, faded in
        # so that the cut does not click, and the lead is put back.
        start_file = wav_path + ".start"
        word_start = 0.0
        if os.path.exists(start_file):
            with open(start_file, encoding="utf-8") as f:
                word_start = float(f.read().split()[0])
        start, end = speech_bounds(wav_path, word_start, lead)
        sox += ["trim", "%ds" % start, "=%ds" % end]
        if word_start > 0:
            sox += ["fade", "h", str(fade_in), "pad", str(lead)]
        if fade_out:
            sox += ["fade", "h", "0", "-0", str(fade_out)]
    # The high pass takes out the offset and rumble below hearing (there is
    # some in the noise effects): the encoder drops them, and the peaks
    # measured before encoding would no longer hold after it.
    run(sox + ["channels", "1", "highpass", str(HIGH_PASS_HZ), "rate", "-v", str(SAMPLE_RATE)])
    levels = run([leveller, str(LOUDNESS_LUFS), str(TRUE_PEAK_CEILING_DBTP), resampled, levelled]).split()
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    partial = out_path + ".part"
    run(["opusenc", "--quiet", "--bitrate", str(OPUS_BITRATE_KBPS), "--padding", "0", levelled, partial])
    # The encoder can take loudness away, mostly from long hisses (the
    # loudness weighting counts their highs most): the clip as decoded is
    # measured, and one that moved is levelled again by the difference.
    heard = encoded_loudness(partial, wav_path + ".decoded.wav", leveller)
    if abs(heard - LOUDNESS_LUFS) > ENCODED_LOUDNESS_TOLERANCE_LU:
        levels = run([leveller, str(2 * LOUDNESS_LUFS - heard), str(TRUE_PEAK_CEILING_DBTP), resampled,
                      levelled]).split()
        run(["opusenc", "--quiet", "--bitrate", str(OPUS_BITRATE_KBPS), "--padding", "0", levelled, partial])
        levels[1] = str(encoded_loudness(partial, wav_path + ".decoded.wav", leveller))
    os.replace(partial, out_path)
    # Output loudness, and whether peaks had to be limited.
    return ogg_opus_seconds(out_path), float(levels[1]), levels[3] == "1"


def encoded_loudness(opus, decoded, leveller):
    """Integrated loudness of an Ogg Opus clip as it decodes."""
    run(["opusdec", "--quiet", "--float", opus, decoded])
    return float(run([leveller, str(LOUDNESS_LUFS), str(TRUE_PEAK_CEILING_DBTP), decoded,
                      decoded + ".level.wav"]).split()[0])


def ogg_opus_seconds(path):
    """Playback length of an Ogg Opus file: last granule position less the pre-skip, at 48 kHz."""
    with open(path, "rb") as f:
        data = f.read()
    head = data.find(b"OpusHead")
    if not data.startswith(b"OggS") or head < 0:
        raise GenerationError("%s is not an Ogg Opus file" % path)
    pre_skip = struct.unpack_from("<H", data, head + 10)[0]
    granule = -1
    position = 0
    while True:
        position = data.find(b"OggS", position)
        if position < 0 or position + 27 > len(data):
            break
        page_granule = struct.unpack_from("<q", data, position + 6)[0]
        if page_granule >= 0:
            granule = page_granule
        segments = data[position + 26]
        body = sum(data[position + 27: position + 27 + segments])
        position += 27 + segments + body
    if granule <= pre_skip:
        raise GenerationError("%s holds no audio" % path)
    return (granule - pre_skip) / 48000.0


def make_effect(name, wav_path, workdir):
    parts = []
    for index, segment in enumerate(EFFECTS[name]):
        part = os.path.join(workdir, "%s-%d.wav" % (os.path.basename(wav_path), index))
        run(["sox", "-V1", "-n", "-r", "32000", "-c", "1", "-b", "16", part] + segment)
        parts.append(part)
    run(["sox", "-V1"] + parts + [wav_path])


def run(command):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        raise GenerationError("%s failed: %s" % (command[0], result.stderr.strip()))
    return result.stdout


# ---------------------------------------------------------------- generation

def leveller_version(leveller):
    return run([leveller, "--version"]).strip()


def clip_hash(kind, text, settings, lexicon):
    level = [HIGH_PASS_HZ, LOUDNESS_LUFS, TRUE_PEAK_CEILING_DBTP, settings["leveller"], OPUS_BITRATE_KBPS,
             ENCODED_LOUDNESS_TOLERANCE_LU]
    if kind == "effect":
        key = [PIPELINE_VERSION, level, "effect", text, EFFECTS[text]]
    else:
        used = {w: lexicon[w] for w in sorted(words_of(text)) if w in lexicon}
        key = [PIPELINE_VERSION, level, settings, text, used]
        if any(entry.carrier for entry in used.values()):
            key.append([CARRIER_FADE_IN])
    return hashlib.sha256(json.dumps(key, sort_keys=True).encode()).hexdigest()[:20]


def read_cache(path):
    cache = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                fields = line.rstrip("\n").split("\t")
                if len(fields) == 3:
                    try:
                        cache[fields[0]] = (fields[1], float(fields[2]))
                    except ValueError:
                        pass
    return cache


def write_atomically(path, lines):
    partial = path + ".part"
    with open(partial, "w", encoding="utf-8") as f:
        f.write("".join(line + "\n" for line in lines))
    os.replace(partial, path)


class Progress:
    def __init__(self, total, what):
        self.total, self.what, self.done, self.step = total, what, 0, 0
        self.lock = threading.Lock()

    def add(self, count=1):
        with self.lock:
            self.done += count
            step = self.done * 10 // max(self.total, 1)
            if step > self.step:
                self.step = step
                say("%s %d/%d" % (self.what, self.done, self.total))


def synthesise_festival(todo, lexicon, workdir, jobs, ready):
    """Writes workdir/<index>.wav for each (index, text), in `jobs` festival
    processes, and calls ready(index) once a clip's files are complete, so
    that encoding runs while the synthesiser goes on."""
    groups = [[] for _ in range(max(1, min(jobs, (len(todo) + 9) // 10)))]
    loads = [0] * len(groups)
    for index, text in sorted(todo, key=lambda item: -len(item[1])):
        lightest = loads.index(min(loads))
        groups[lightest].append((index, text))
        loads[lightest] += len(text) + 20
    setup = festival_setup(lexicon)
    processes = []
    for number, group in enumerate(groups):
        lines = list(setup)
        for i, text in group:
            lines += festival_say_lines(text, os.path.join(workdir, "%d.wav" % i), lexicon)
        processes.append(run_festival(lines, workdir, str(number)))
    progress = Progress(len(todo), "synthesised")
    # A process says its clips in order, so a clip is complete once the next
    # one of its process has begun, or the process has ended well.
    done = [0] * len(groups)
    while True:
        running = False
        for number, (group, process) in enumerate(zip(groups, processes)):
            ended = process.poll() is not None
            running = running or not ended
            while done[number] < len(group):
                following = done[number] + 1
                complete = (following < len(group) and os.path.exists(
                    os.path.join(workdir, "%d.wav" % group[following][0]))) or (ended and process.returncode == 0)
                if not complete:
                    break
                ready(group[done[number]][0])
                progress.add()
                done[number] += 1
        if not running:
            break
        time.sleep(0.05)
    for process in processes:
        _, err = process.communicate()
        if process.returncode != 0:
            raise GenerationError("festival failed: " + err.strip()[-2000:])


VOWELS = {"aa", "ae", "ah", "ao", "aw", "ax", "axr", "ay", "eh", "er", "ey", "ih", "iy", "ow", "oy", "uh", "uw"}


def flite_addenda(lexicon, path):
    """Writes the lexicon's pronunciations as flite's lexicon addenda
    ("word : phones", each vowel carrying its syllable's stress)."""
    lines = []
    for word, entry in sorted(lexicon.items()):
        if entry.syllables is not None:
            phones = [p + str(stress) if p in VOWELS else p for syllable, stress in entry.syllables for p in syllable]
            lines.append("%s : %s" % (word, " ".join(phones)))
    with open(path, "w", encoding="utf-8") as f:
        f.write("".join(line + "\n" for line in lines))


def flite_command(text, wav, rate, carrier, addenda, timed=False):
    """Says `text` into `wav` at `rate` (None: the default); in the carrier
    phrase (None: alone), or when `timed`, printing the segments' end times."""
    rate = rate or FLITE_RATE
    command = ["flite", "-voice", FLITE_VOICE, "--setf", "duration_stretch=%.4f" % (1.0 / rate)]
    if addenda:
        command += ["-add_lex", addenda]
    if not carrier:
        return command + (["-psdur"] if timed else []) + ["-t", text, "-o", wav]
    return command + ["-psdur", "-t", carrier.replace("{word}", text), "-o", wav]


def flite_say(text, wav, lexicon, addenda):
    """Says `text` into `wav` with flite, with its word's settings when it is one word of the lexicon."""
    rate, carrier = alone_settings(text, lexicon)
    entry = alone_entry(text, lexicon)
    shaping = entry.shaping if entry else ()
    if rate is None and len(re.findall(r"[A-Za-z']+", text)) == 1:
        rate = FLITE_WORD_RATE
    out = run(flite_command(respell_unless_listed(text, lexicon), wav, rate, carrier, addenda, bool(shaping)))
    # Segments with their end times, in the recording's time.
    said = [(name, float(end)) for name, end in re.findall(r"(\S+):([0-9.]+)", out)]
    word_from = 1 if said and said[0][0] == "pau" else 0
    if carrier:
        # The carrier's own segments come first. A phrase said otherwise
        # before this word would be cut in the wrong place.
        before = flite_carrier_segments(carrier)
        if len(said) <= len(before) or [name for name, _ in said[:len(before)]] != before:
            raise GenerationError("flite did not say %r after the carrier's %s" % (text, " ".join(before)))
        with open(wav + ".start", "w", encoding="utf-8") as f:
            f.write("%f\n" % said[len(before) - 1][1])
        word_from = len(before)
    if shaping:
        phones = [name for name, _ in said[word_from:] if name != "pau"]
        starts = [said[i - 1][1] if i > 0 else 0.0 for i in range(len(said))]
        times = [(starts[i], said[i][1]) for i in range(word_from, word_from + len(phones))]
        shape_phones(wav, shaping, times, text)


def shape_phones(wav, shaping, times, text):
    """Applies each Shaping to the recording `wav`, in which the word's phones
    span `times` ([(start, end)] in seconds, in order): the lengths and holds
    in their order, each moving the phones after it, then the end's fade.
    sox runs without dither (-D) here: its dither is random, and a clip made
    again would differ, and a silence would not be silent."""
    times = [list(span) for span in times]
    for change in shaping:
        if change.phone > len(times):
            raise GenerationError("%r has %d phones: no phone %d to %s"
                                  % (text, len(times), change.phone, change.kind))
    for change in sorted(shaping, key=lambda c: c.kind == "end-fade"):
        shaped = wav + ".shaped.wav"
        if change.kind == "end-fade":
            start, end = times[-1]
            # The word up to its last phone's end, fading out; silence after.
            run(["sox", "-V1", "-D", wav, wav + ".1.wav", "trim", "0", "%f" % end, "fade", "h", "0", "-0",
                 "%f" % min(change.amount, end - start)])
            run(["sox", "-V1", "-D", wav, wav + ".2.wav", "trim", "%f" % end, "vol", "0"])
            run(["sox", "-V1", "-D", wav + ".1.wav", wav + ".2.wav", shaped])
            moved = 0.0
        elif change.kind == "hold":
            run(["sox", "-V1", "-D", wav, shaped, "pad", "%f@%f" % (change.amount, times[change.phone - 1][1])])
            moved = change.amount
        else:
            start, end = times[change.phone - 1]
            # sox's tempo for speech keeps the pitch; a window shorter than its
            # default suits a single phone.
            run(["sox", "-V1", "-D", wav, wav + ".1.wav", "trim", "0", "%f" % start])
            run(["sox", "-V1", "-D", wav, wav + ".2.wav", "trim", "%f" % start, "%f" % (end - start),
                 "tempo", "-s", "%f" % (1.0 / change.amount), "30"])
            run(["sox", "-V1", "-D", wav, wav + ".3.wav", "trim", "%f" % end])
            run(["sox", "-V1", "-D", wav + ".1.wav", wav + ".2.wav", wav + ".3.wav", shaped])
            moved = (change.amount - 1.0) * (end - start)
            times[change.phone - 1][1] += moved
        os.replace(shaped, wav)
        for span in times[change.phone:]:
            span[0] += moved
            span[1] += moved


_carrier_segments = {}
_carrier_lock = threading.Lock()


def flite_carrier_segments(carrier=CARRIER_TEXT):
    """The segments flite says for a carrier phrase before the word (a pause and "Say")."""
    with _carrier_lock:
        if carrier not in _carrier_segments:
            before = carrier.split("{word}")[0].strip()
            out = run(["flite", "-voice", FLITE_VOICE, "-ps", "-t", before, "none"]).split()
            _carrier_segments[carrier] = out[:-1] if out and out[-1] == "pau" else out
        return _carrier_segments[carrier]


def respell_unless_listed(text, lexicon):
    """Respells the words whose pronunciation the lexicon does not give (flite says those from the addenda)."""
    def replace(match):
        entry = lexicon.get(match.group(0).lower())
        return entry.respelling if entry and entry.syllables is None else match.group(0)
    return re.sub(r"[A-Za-z']+", replace, text)


def synthesise_flite(todo, lexicon, workdir, jobs):
    progress = Progress(len(todo), "synthesised")
    addenda = os.path.join(workdir, "addenda.txt")
    flite_addenda(lexicon, addenda)

    def one(item):
        index, text = item
        flite_say(text, os.path.join(workdir, "%d.wav" % index), lexicon, addenda)
        progress.add()

    with ThreadPoolExecutor(jobs) as pool:
        list(pool.map(one, todo))


def choose_engine(requested):
    missing_tools = [tool for tool, package in (("sox", "sox"), ("opusenc", "opus-tools")) if shutil.which(tool) is None]
    if missing_tools:
        raise GenerationError("%s not found: install the Debian package%s %s (scripts/setup installs them)"
                              % (", ".join(missing_tools), "s" if len(missing_tools) > 1 else "",
                                 " ".join({"sox": "sox", "opusenc": "opus-tools"}[t] for t in missing_tools)))
    if requested in ("auto", "flite") and flite_works():
        return "flite"
    if requested in ("auto", "festival") and festival_works():
        if requested == "auto":
            say("flite with the voice %s is missing; falling back to festival (voice %s)"
                % (FLITE_VOICE, FESTIVAL_VOICE))
        return "festival"
    raise GenerationError("no speech synthesiser: install the Debian package flite (or festival and "
                          "festvox-us-slt-hts); scripts/setup installs them")


def generate(args):
    started = time.monotonic()
    clips = read_clip_list(args.cliplist, args.cues, args.clips)
    lexicon = read_lexicon(args.lexicon)
    engine = choose_engine(args.engine)
    settings = dict(engine_settings(engine), leveller=leveller_version(args.leveller))

    speech_dir = os.path.join(args.out, "speech")
    os.makedirs(speech_dir, exist_ok=True)
    cache_path = os.path.join(speech_dir, "cache.tsv")
    cache = read_cache(cache_path)

    entries = {}  # name -> (hash, relative file, seconds)
    todo = []
    levels, limited_count = [], 0
    for name, kind, text in clips:
        relative = "speech/" + name + ".opus"
        digest = clip_hash(kind, text, settings, lexicon)
        cached = cache.get(name)
        if cached and cached[0] == digest and os.path.exists(os.path.join(args.out, relative)):
            entries[name] = (digest, relative, cached[1])
        else:
            todo.append((name, kind, text, relative, digest))

    if todo:
        say("making %d of %d clips with %s (%s), %d processes"
            % (len(todo), len(clips), engine, settings["voice"], args.jobs))
        workdir = tempfile.mkdtemp(prefix="work-", dir=speech_dir)
        try:
            progress = Progress(len(todo), "encoded")

            def finish(index):
                name, kind, text, relative, digest = todo[index]
                wav = os.path.join(workdir, "%d.wav" % index)
                if kind == "effect":
                    make_effect(text, wav, workdir)
                elif not os.path.exists(wav):
                    raise GenerationError("the synthesiser made nothing for %s (%r)" % (name, text))
                seconds, loudness, limited = encode(wav, os.path.join(args.out, relative), kind == "speech",
                                                    args.leveller, *trim_settings(text, lexicon))
                progress.add()
                if args.each:
                    say("made %s (%.2f s): %s" % (name.rsplit("/", 1)[-1], seconds, text))
                return name, (digest, relative, seconds), loudness, limited

            with ThreadPoolExecutor(args.jobs) as pool:
                futures = [pool.submit(finish, i) for i, item in enumerate(todo) if item[1] == "effect"]
                speech = [(i, text) for i, (_, kind, text, _, _) in enumerate(todo) if kind == "speech"]
                if speech:
                    if engine == "festival":
                        synthesise_festival(speech, lexicon, workdir, args.jobs,
                                            lambda i: futures.append(pool.submit(finish, i)))
                    else:
                        synthesise_flite(speech, lexicon, workdir, args.jobs)
                        futures += [pool.submit(finish, i) for i, _ in speech]
                for future in as_completed(futures):
                    name, entry, loudness, limited = future.result()
                    entries[name] = entry
                    levels.append(loudness)
                    limited_count += limited
                    # Keep what is done so far, so that an interrupted run resumes.
                    if len(entries) % 100 == 0:
                        write_atomically(cache_path, ["%s\t%s\t%.3f" % (n, e[0], e[2])
                                                      for n, e in sorted(entries.items())])
        finally:
            shutil.rmtree(workdir, ignore_errors=True)
        say("levelled to %.1f to %.1f LUFS (target %.1f), %d with peaks limited"
            % (min(levels), max(levels), LOUDNESS_LUFS, limited_count))

    write_atomically(cache_path, ["%s\t%s\t%.3f" % (n, e[0], e[2]) for n, e in sorted(entries.items())])
    write_atomically(os.path.join(speech_dir, "manifest.tsv"),
                     ["# Word Study clip manifest: name<TAB>file<TAB>seconds"]
                     + ["%s\t%s\t%.3f" % (n, e[1], e[2]) for n, e in sorted(entries.items())])

    # Clips of names that are no longer listed go, so the folder holds exactly the manifest.
    wanted = {os.path.normpath(os.path.join(args.out, e[1])) for e in entries.values()}
    total_bytes = 0
    for folder, _, files in os.walk(os.path.join(speech_dir, "Audio")):
        for file in files:
            path = os.path.normpath(os.path.join(folder, file))
            if path in wanted:
                total_bytes += os.path.getsize(path)
            else:
                os.remove(path)
    say("%d clips (%d made, %d kept), %.1f MB, %.1f s"
        % (len(entries), len(todo), len(entries) - len(todo), total_bytes / 1e6, time.monotonic() - started))


def usable_cores():
    """The cores this process may run on, which a container or taskset can make fewer than the machine's."""
    try:
        return max(1, len(os.sched_getaffinity(0)))
    except (AttributeError, OSError):
        return os.cpu_count() or 2


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cliplist", help="the ws_cliplist program")
    parser.add_argument("--clips", help="a file of clips to make instead, as ws_cliplist prints them")
    parser.add_argument("--each", action="store_true", help="report every clip as it is made")
    parser.add_argument("--cues", help="the cue file")
    parser.add_argument("--lexicon", required=True, help="the lexicon of pronunciation overrides")
    parser.add_argument("--out", help="the asset folder to write speech/ into")
    parser.add_argument("--leveller", help="the ws_level program")
    parser.add_argument("--jobs", type=int, default=usable_cores())
    parser.add_argument("--engine", choices=("auto", "festival", "flite"), default="auto")
    parser.add_argument("--lookup", nargs="+", metavar="WORD",
                        help="print the synthesiser's pronunciation of the words, lexicon applied, and stop")
    args = parser.parse_args()
    try:
        if args.lookup:
            lookup(args.lookup, args.lexicon, args.engine)
        else:
            if not ((args.clips or (args.cliplist and args.cues)) and args.out and args.leveller):
                parser.error("--cliplist and --cues (or --clips), --leveller and --out are needed to generate")
            args.jobs = max(1, args.jobs)
            generate(args)
    except GenerationError as error:
        print("speech: error: %s" % error, file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
