"""The other voices of the listening test: every English voice installed of
festival and flite, and espeak-ng, each saying the words alone with its own
pronunciation at its own rate, as a yardstick for the app's clips.

The anchors are the voices installed, whichever they are: scripts/setup
installs flite (its voices awb, kal, kal16, rms and slt), festival with
us-slt-hts, and espeak-ng. Debian has two more festival voices that the
project does not need: "apt-get install festvox-kallpc16k festvox-kdlpc16k"
adds the anchors festival kal_diphone and ked_diphone to the table.

Each voice's recording of a word is trimmed to the speech with the margins
the app's clips have (so that leading silence favours no voice) and kept as a
16-bit mono wave; through_codec() puts a copy through the app's own levelling
and encoding, to tell what the codec costs a voice.
"""

import os
import re
import shutil
import subprocess
from concurrent.futures import ThreadPoolExecutor

import generate_speech as speech

# flite's limited-domain voices say only their domain (awb_time: the time).
FLITE_LIMITED_DOMAIN = re.compile(r"_time$")
ESPEAK_VOICE = "en-us"


class Voice:
    def __init__(self, engine, name):
        self.engine, self.name = engine, name

    @property
    def label(self):
        return "%s %s" % (self.engine, self.name)


def festival_voices():
    """The English voices festival knows, in its own order."""
    if shutil.which("festival") is None:
        return []
    probe = subprocess.run(
        ["festival", "--batch",
         "(mapcar (lambda (v) (format t \"voice %s %s\\n\" v"
         " (cadr (assoc 'language (cadr (voice.description v)))))) (voice.list))"],
        capture_output=True, text=True)
    return [Voice("festival", name) for name, language in re.findall(r"^voice (\S+) (\S+)$", probe.stdout, re.M)
            if language == "english"]


def flite_voices():
    if shutil.which("flite") is None:
        return []
    probe = subprocess.run(["flite", "-lv"], capture_output=True, text=True)
    names = (probe.stdout + probe.stderr).partition(":")[2].split()
    return [Voice("flite", name) for name in names if not FLITE_LIMITED_DOMAIN.search(name)]


def espeak_voices():
    return [Voice("espeak-ng", ESPEAK_VOICE)] if shutil.which("espeak-ng") else []


def installed_voices():
    return festival_voices() + flite_voices() + espeak_voices()


def _trimmed(raw, out):
    """The recording cut to its speech with the app's margins, 16-bit mono at
    the recogniser's rate. sox's dither is seeded the same in every run (-R):
    random, it made the scores of two runs differ by up to a point
    (espeak-ng's and flite kal's); left out, espeak-ng's quiet parts are truncated
    and it scores 6 points less open than with the dither."""
    start, end = speech.speech_bounds(raw)
    speech.run(["sox", "-V1", "-R", raw, "-b", "16", "-c", "1", out, "trim", "%ds" % start, "=%ds" % end,
                "rate", "-v", "16000"])


def _festival_say(voice, words, workdir, jobs):
    """Raw recordings of `words` in `jobs` festival processes."""
    groups = [words[i::max(1, jobs)] for i in range(max(1, jobs))]
    processes = []
    for number, group in enumerate(g for g in groups if g):
        lines = ["(voice_%s)" % voice.name,
                 "(define (ws_say text file)"
                 " (let ((u (eval (list 'Utterance 'Text text)))) (utt.synth u) (utt.save.wave u file 'riff)))"]
        lines += ["(ws_say %s %s)" % (speech.scheme_string(w), speech.scheme_string(_raw_path(workdir, voice, w)))
                  for w in group]
        processes.append(speech.run_festival(lines, workdir, "%s-%d" % (voice.name, number)))
    for process in processes:
        _, err = process.communicate()
        if process.returncode != 0:
            raise speech.GenerationError("festival (%s) failed: %s" % (voice.name, err.strip()[-2000:]))


def _say_one(voice, word, workdir):
    out = _raw_path(workdir, voice, word)
    if voice.engine == "flite":
        speech.run(["flite", "-voice", voice.name, "-t", word, "-o", out])
    else:
        speech.run(["espeak-ng", "-v", voice.name, "-w", out, word])


def _raw_path(workdir, voice, word):
    return os.path.join(workdir, "%s-%s-%s.raw.wav" % (voice.engine, voice.name, word))


def synthesise(voices, words, workdir, jobs):
    """{voice label: {word: trimmed wave}} for every voice and word."""
    words = sorted(set(words))
    with ThreadPoolExecutor(max(1, jobs)) as pool:
        singles = [pool.submit(_say_one, v, w, workdir) for v in voices if v.engine != "festival" for w in words]
        for voice in voices:
            if voice.engine == "festival":
                _festival_say(voice, words, workdir, jobs)
        for future in singles:
            future.result()
        result = {}
        trims = []
        for voice in voices:
            result[voice.label] = {}
            for word in words:
                out = os.path.join(workdir, "%s-%s-%s.wav" % (voice.engine, voice.name, word))
                trims.append(pool.submit(_trimmed, _raw_path(workdir, voice, word), out))
                result[voice.label][word] = out
        for future in trims:
            future.result()
    return result


def through_codec(recordings, leveller, jobs):
    """{word: Ogg Opus clip} of `recordings` ({word: wave}), levelled and
    encoded as the app's clips are (at generate_speech's bitrate)."""
    def one(item):
        word, wav = item
        out = wav[:-len(".wav")] + ".opus"
        # From the synthesiser's own recording, trimmed as the app's clips are.
        speech.encode(wav[:-len(".wav")] + ".raw.wav", out, True, leveller)
        return word, out

    with ThreadPoolExecutor(max(1, jobs)) as pool:
        return dict(pool.map(one, sorted(recordings.items())))
