#!/usr/bin/env python3
"""Reads the document a layered file (.lx.png) carries, for the script tests.

  document.py names FILE      the names of the first page's objects, layer
                              by layer, one a line
  document.py object FILE     the first object of the first page as JSON
  document.py rect FILE       that object's fill and, a rectangle, its left
                              edge: "[r,g,b,a] x"
  document.py rects FILE      each rectangle's left edge, width and height,
                              "x w h" a line, one decimal as the inspector
                              shows them
  document.py texts FILE      each text object's text, one a line
"""
import json
import struct
import sys
import zlib


def read_document(path):
    data = open(path, "rb").read()
    at = 8
    while at < len(data):
        length, = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        at += 12 + length
        if kind != b"iTXt" or not body.startswith(b"Tavorline\0"):
            continue
        rest = body[len(b"Tavorline") + 1:]
        compressed, rest = rest[0], rest[2:]
        rest = rest.split(b"\0", 2)[2]  # language tag and translated keyword
        return json.loads(zlib.decompress(rest) if compressed else rest)
    raise SystemExit("no document in " + path)


def main(args):
    question, path = args[0], args[1]
    page = read_document(path)["pages"][0]
    objects = [o for layer in page["layers"] for o in layer["objects"]]
    if question == "names":
        for o in objects:
            print(o.get("name", ""))
    elif question == "object":
        print(json.dumps(objects[0], separators=(",", ":")))
    elif question == "rect":
        print(json.dumps(objects[0]["fill"], separators=(",", ":")), objects[0]["kind"]["Rect"]["min"]["x"])
    elif question == "rects":
        for o in objects:
            if "Rect" in o["kind"]:
                r = o["kind"]["Rect"]
                print("%.1f %.1f %.1f" % (r["min"]["x"], r["max"]["x"] - r["min"]["x"], r["max"]["y"] - r["min"]["y"]))
    elif question == "texts":
        for o in objects:
            if "Text" in o["kind"]:
                print(o["kind"]["Text"]["text"])
    else:
        print("unknown question " + question, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
