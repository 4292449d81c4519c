#!/usr/bin/env python3
"""Parses the tool's span and font output with Python's own HTML parser and compares the text
and colour of every letter with what the same tool says in JSON (read by Python's JSON parser).
Usage: html-check.py TOOL"""

import json
import subprocess
import sys
from html.parser import HTMLParser

# Letters HTML treats specially, a multi-byte letter, letters of several code points, a space.
LINES = [
    '<&>"\'\u00e9',
    'a &amp; <b>bold</b> &lt;',
    'e\u0301 \U0001F44D\U0001F3FD \u041f\u0440\u0438 x',
    '</font></span>',
]
STOPS = ["--colours", "#102030,#F0E0D0,#00FF7F"]


class Letters(HTMLParser):
    """Collects (colour, text) for each element the letters stand in, and any text outside."""

    def __init__(self, tag, colour_of):
        super().__init__(convert_charrefs=True)
        self.tag, self.colour_of = tag, colour_of
        self.letters, self.stray, self.open = [], "", None

    def handle_starttag(self, tag, attrs):
        if tag != self.tag or self.open is not None:
            raise AssertionError(f"unexpected <{tag}> inside a letter")
        self.open = [self.colour_of(dict(attrs)), ""]

    def handle_endtag(self, tag):
        if tag != self.tag or self.open is None:
            raise AssertionError(f"unexpected </{tag}>")
        self.letters.append(tuple(self.open))
        self.open = None

    def handle_data(self, data):
        if self.open is None:
            self.stray += data
        else:
            self.open[1] += data


def run(tool, fmt, text):
    result = subprocess.run([tool, "--format", fmt, *STOPS, text], capture_output=True, check=True)
    return result.stdout.decode("utf-8").removesuffix("\n")


def main():
    tool = sys.argv[1]
    failures = 0
    for text in LINES:
        expected = [(item["color"], item["letter"]) for item in json.loads(run(tool, "json", text))]
        if "".join(letter for _, letter in expected) != text:
            print(f"json letters {expected!r} do not make up {text!r}")
            failures += 1
        parsers = {
            "span": Letters("span", lambda attrs: attrs["style"].removeprefix("color:")),
            "font": Letters("font", lambda attrs: "#" + attrs["color"]),
        }
        for fmt, parser in parsers.items():
            parser.feed(run(tool, fmt, text))
            parser.close()
            got = parser.letters
            if got != expected or parser.stray or parser.open is not None:
                print(f"{fmt} of {text!r}:\n  parsed   {got!r}, outside {parser.stray!r}\n  expected {expected!r}")
                failures += 1
    print("all letters and colours agree" if failures == 0 else f"{failures} disagreements")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
