#!/usr/bin/env python3
"""Sorts the key lines of language files so that keys sharing an upper-cased first letter sit
on consecutive lines (a later run of a letter would hide the earlier one), and drops exact
duplicate keys. Usage: scripts/sort-lng.py src/resources/lang/*.lng"""
import sys

for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    header, rest = lines[0], lines[1:]
    keys, other, seen = [], [], set()
    for line in rest:
        stripped = line.strip(" ")
        if stripped.startswith('"') and '"=' in stripped:
            key = stripped[1:stripped.index('"=')]
            if key in seen:
                continue
            seen.add(key)
            keys.append(stripped)
        elif stripped:
            other.append(stripped)
    keys.sort(key=lambda l: (l[1:2].upper(), l.lower()))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join([header] + other + keys) + "\n")
