"""The speech tools' own rules, on small fixtures: what the listening test
counts as heard right, the shaping of a word's phones, and the listening
page. Run by CTest as
  speech_tools_test.py TOOLS_DIR CLIPLIST PATTERNS CUES LEXICON ASSETS"""

import os
import re
import subprocess
import sys
import tempfile
import unittest
import wave
from array import array

TOOLS, CLIPLIST, PATTERNS, CUES, LEXICON, ASSETS = sys.argv[1:7]
sys.path.insert(0, TOOLS)
import generate_speech as speech  # noqa: E402
import score_speech as listening  # noqa: E402


class HeardRight(unittest.TestCase):
    def test_words_heard_as_the_word(self):
        words = ["reread", "beat", "flowerpot", "knew", "new"]
        pronunciations = listening.with_extra_pronunciations(listening.stock_pronunciations(), words)
        judge = listening.Judge(pronunciations, listening.closed_homophones(pronunciations, words))
        for word, entries, right in [
            ("reread", ["reread"], True),
            # The same phones written as two words.
            ("reread", ["re(2)", "read(2)"], True),
            ("flowerpot", ["flower", "pot"], True),
            # The same spelling with other phones: R EY + R EH D.
            ("reread", ["re", "read"], False),
            ("beat", ["be", "at"], False),
            ("reread", ["re(2)", "read(2)", "it"], False),
            # A homophone by its main pronunciation.
            ("new", ["knew"], True),
            ("reread", [], False),
        ]:
            self.assertEqual(judge.open(word, entries), right, (word, entries))


def write_wave(path, seconds, rate=16000):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(array("h", [8000 if (i // 20) % 2 else -8000 for i in range(int(seconds * rate))]).tobytes())


def read_wave(path):
    with wave.open(path, "rb") as w:
        return w.getframerate(), array("h", w.readframes(w.getnframes()))


class PhoneShaping(unittest.TestCase):
    def test_each_change_lands_on_the_phones_times(self):
        # Three phones of 0.1 s from 0.1 s on, and 0.2 s of sound after them
        # (as the voice leaves breath after its last phone).
        times = [(0.1, 0.2), (0.2, 0.3), (0.3, 0.4)]
        for shaping, seconds, silent_from in [
            ([speech.Shaping("hold", 1, 0.05)], 0.65, None),
            ([speech.Shaping("length", 2, 1.5)], 0.65, None),
            ([speech.Shaping("end-fade", 0, 0.05)], 0.6, 0.4),
            # A length moves the end that the fade falls on, whatever the order given.
            ([speech.Shaping("end-fade", 0, 0.05), speech.Shaping("length", 3, 0.5)], 0.55, 0.35),
            ([speech.Shaping("hold", 1, 0.05), speech.Shaping("length", 2, 1.5),
              speech.Shaping("end-fade", 0, 0.05)], 0.7, 0.5),
        ]:
            with tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "word.wav")
                write_wave(path, 0.6)
                speech.shape_phones(path, shaping, times, "word")
                rate, samples = read_wave(path)
                self.assertAlmostEqual(len(samples) / rate, seconds, delta=0.003, msg=shaping)
                if silent_from is not None:
                    after = samples[int((silent_from + 0.002) * rate):]
                    before = samples[int((silent_from - 0.04) * rate):int((silent_from - 0.03) * rate)]
                    self.assertEqual(max(map(abs, after)), 0, shaping)
                    self.assertGreater(max(map(abs, before)), 0, shaping)

    def test_a_phone_the_word_lacks_is_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "word.wav")
            write_wave(path, 0.3)
            with self.assertRaisesRegex(speech.GenerationError, "no phone 3"):
                speech.shape_phones(path, [speech.Shaping("length", 3, 1.2)], [(0.0, 0.1), (0.1, 0.2)], "we")


class ListeningPage(unittest.TestCase):
    def test_the_page_lists_every_changed_word_and_every_clip_heard_worse(self):
        lexicon = speech.read_lexicon(LEXICON)
        with open(LEXICON, encoding="utf-8") as f:
            lines = [line for line in f if line.strip() and not line.startswith("#")]
        kept = [line for line in lines if line.split("|")[0].strip() not in ("stone", "baked")]
        # The lexicon before: stone and baked had no entry, hope another one.
        with tempfile.TemporaryDirectory() as folder:
            since = os.path.join(folder, "since.txt")
            with open(since, "w", encoding="utf-8") as f:
                f.writelines(line for line in kept if not line.startswith("hope "))
                f.write("hope | - | - | 0.9\n")
            clip = "Audio/BNF/Week_5/QV_Closed_W5_130_she"
            reports = {}
            for name, heard in (("before", "she"), ("after", "tree")):
                reports[name] = os.path.join(folder, name + ".tsv")
                with open(reports[name], "w", encoding="utf-8") as f:
                    f.write("# voice\tclip\tword\tfree\topen\tclosed\n")
                    f.write("app's clips\t%s\tshe\ttrue\ttrue\t%s\n" % (clip, heard))
            out = os.path.join(folder, "page")
            subprocess.run([sys.executable, os.path.join(TOOLS, "listening_page.py"), "--out", out,
                            "--cliplist", CLIPLIST, "--patterns", PATTERNS, "--cues", CUES, "--lexicon", LEXICON,
                            "--assets", ASSETS, "--old-assets", ASSETS, "--since-lexicon", since,
                            "--before-report", reports["before"], "--after-report", reports["after"]],
                           check=True, capture_output=True)
            with open(os.path.join(out, "index.html"), encoding="utf-8") as f:
                page = f.read()
            rows = re.findall(r'<tr data-group="(\w+)" data-clip="([^"]+)" data-word="([^"]+)">', page)
            changed = {word for group, _, word in rows if group == "changed"}
            self.assertEqual(changed, {"stone", "baked", "hope"})
            self.assertIn(("worse", clip, "she"), rows)
            self.assertTrue(any(group == "voice" and "Help" in name for group, name, _ in rows))
            # Its week and pattern, and the answers each row takes.
            self.assertIn("week 3, jars: o_e", page)
            self.assertEqual(page.count('value="unsure"'), len(rows))
            self.assertIn('download="listening-answers.txt"', page)
            for source in re.findall(r'<audio [^>]*src="([^"]+)"', page):
                self.assertTrue(os.path.isfile(os.path.join(out, source)), source)
            self.assertIn("hope", lexicon)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
