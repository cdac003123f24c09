#!/usr/bin/env python3
"""Drafts the main program's string table from the system description (shared/spec.md).

The table in resources/strings.cpp is the source of truth; this script only produced its first
draft and can re-check it. Run:

    tools/extract_strings.py /work/shared/spec.md > /tmp/strings.cpp   # a fresh draft
    tools/extract_strings.py /work/shared/spec.md --report             # what was chosen and why

A numbered text is any of
    9204 "text"                       (a number followed by its text, also "string 9104 "No Category"")
    "text" (9107)  "text" (string 9105)
    "text" 9107                       (only for 9100 to 9499, the heading and item texts)
    | 9011 | "Backup &Bank File" |     (a table cell with the number followed by one with the text)
    | "Password" | 8002 |             (a control table: the label, then the control's number)
    "Check Form Setup" (dialog 2500   template 8000, caption "Welcome to The Orvana"   (captions)
The texts keep their escapes (\\n, \\t, \\") so they go into C++ literals as they stand.

One text per number. Where a command number has both a status-bar prompt and a menu text, the
prompt is its string (the menu belongs to the window that shows it). Command numbers whose menu
text differs between windows (Delete, Void, the navigation group, Clear Fields, I'm Stuck) are left
to the windows' own menus. The store's texts (101 to 495) and its status texts, and the installer's
texts, belong to those programs and are left out.
"""

import collections
import re
import sys

QUOTED = r'"((?:[^"\\]|\\.)*)"'
PATTERNS = [
    ("direct", re.compile(r"(?<![\w.,/-])(\d{1,5})\s+" + QUOTED), False),
    ("paren", re.compile(QUOTED + r"\s*\((?:string |text )?(\d{1,5})\)"), True),
    ("trail", re.compile(QUOTED + r"\s+(\d{4})\b(?!\s*\")"), True),
    ("cell", re.compile(r"\|\s*(\d{1,5})\s*\|\s*" + QUOTED), False),
    ("label", re.compile(r"^\|\s*" + QUOTED + r"\s*\|\s*(\d{3,5})\s*\|"), True),
    ("dialog", re.compile(QUOTED + r" \(dialog (\d{3,5})\b"), True),
    ("caption", re.compile(r"(?:dialog|template) (\d{3,5}), caption " + QUOTED), False),
]

STORE_FIRST, STORE_LAST = 101, 495

# Numbers whose menu text differs from window to window: no single string.
PER_WINDOW_MENUS = {9041, 9042, 9043, 9044, 9045, 9046, 57632}

# Decided by hand (number -> text), each for the reason given.
BY_HAND = {
    # The status bar's user pane is sized by this text; only its length (25) matters.
    9001: " " * 25,
    # Main menu table, the prompt column (the menu texts sit in the column before).
    59392: "Show or hide the toolbar",
    59393: "Show or hide the status bar",
}

# Window titles: resource number -> title; each string is the title, "\nVORDOC\n", and for the
# first template also the document name.
TEMPLATE_ROW = re.compile(r"^\|\s*(\d{1,2})\s*\|\s*`CVor\d+Form`\s*\|\s*" + QUOTED)


def part_of(line_number, part_starts):
    current = ""
    for start, name in part_starts:
        if start <= line_number:
            current = name
    return current


def extract(spec_lines):
    part_starts = [(i, l) for i, l in enumerate(spec_lines, 1) if l.startswith("# Part ")]
    found = collections.defaultdict(list)  # number -> [(text, line, kind)]
    titles = {}
    for i, line in enumerate(spec_lines, 1):
        part = part_of(i, part_starts)
        if part.startswith("# Part 9.1"):
            continue  # the installer's own texts
        in_store = part.startswith("# Part 1.")
        m = TEMPLATE_ROW.match(line)
        if m:
            titles[int(m.group(1))] = m.group(2)
        for kind, pattern, text_first in PATTERNS:
            for m in pattern.finditer(line):
                text, number = (m.group(1), m.group(2)) if text_first else (m.group(2), m.group(1))
                number = int(number)
                if number < 100 or STORE_FIRST <= number <= STORE_LAST:
                    continue
                if in_store and number < 9000:
                    continue  # the store's status texts and control numbers of its own
                if kind == "trail" and not 9100 <= number <= 9499:
                    continue
                found[number].append((text, i, kind))
    return found, titles


def choose(number, hits):
    """Returns (text or None, note)."""
    texts = collections.OrderedDict()
    for text, line, kind in hits:
        texts.setdefault(text, []).append(f"{kind}@{line}")
    if number in PER_WINDOW_MENUS:
        return None, "menu text differs per window: " + "; ".join(texts)
    if len(texts) == 1:
        return next(iter(texts)), ""
    if number >= 9000:
        # A command's prompt (no '&', no "...", stated as N "text") wins over its menu texts.
        plain = [
            t
            for t in texts
            if "&" not in t
            and not t.endswith("...")
            and any(k.startswith("direct") for k in texts[t])
        ]
        if len(plain) == 1:
            return plain[0], "prompt or message over " + "; ".join(t for t in texts if t != plain[0])
    # A command without a prompt: the text with its '&' is the menu text, the rest name it.
    marked = [t for t in texts if "&" in t]
    if len(marked) == 1:
        return marked[0], "menu text over " + "; ".join(t for t in texts if t != marked[0])
    return None, "UNRESOLVED: " + repr(dict(texts))


def main():
    spec = open(sys.argv[1], encoding="utf-8").read().split("\n")
    report = "--report" in sys.argv
    found, titles = extract(spec)
    table = {}
    notes = []
    for number in sorted(found):
        text, note = choose(number, found[number])
        if text is not None:
            table[number] = text
        if note:
            notes.append(f"{number}: {note}")
    table[2] = "The Orvana"
    for number, title in titles.items():
        table[number] = title + "\\nVORDOC\\n" + ("Orvana Files" if number == 3 else "")
    for number, text in BY_HAND.items():
        table[number] = text
    if report:
        print("\n".join(notes))
        print(f"{len(table)} texts")
        return
    for number in sorted(table):
        print(f'    {{{number}, "{table[number]}"}},')


if __name__ == "__main__":
    main()
