#!/usr/bin/env python3
"""Tests scripts/compare-screenshots on small pictures written here."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "compare-screenshots")


def write_png(path, pixels, colour=2, filter_kind=0):
    """Writes rows of (r, g, b) or (r, g, b, a) tuples as an 8-bit PNG (colour 2 RGB or 6 RGBA;
    alpha 255 where a pixel has none)."""
    height, width = len(pixels), len(pixels[0])
    channels = 3 if colour == 2 else 4
    raw = bytearray()
    previous = bytes(width * channels)
    for row in pixels:
        line = bytearray()
        for pixel in row:
            alpha = pixel[3] if len(pixel) == 4 else 255
            line += bytes(pixel[:3]) + (b"" if colour == 2 else bytes((alpha,)))
        if filter_kind == 2:  # Up: each byte minus the byte above
            raw += b"\x02" + bytes((v - p) & 0xFF for v, p in zip(line, previous))
        else:
            raw += b"\x00" + line
        previous = bytes(line)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b""))


def picture(width, height, colour=(200, 200, 200), spots=()):
    rows = [[colour] * width for _ in range(height)]
    for (x, y, c) in spots:
        rows[y][x] = c
    return rows


def run(*args):
    result = subprocess.run([sys.executable, SCRIPT, *args], capture_output=True, text=True)
    return result.returncode, result.stdout


class CompareFolders(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.base = os.path.join(self.folder.name, "base")
        self.new = os.path.join(self.folder.name, "new")
        os.mkdir(self.base)
        os.mkdir(self.new)

    def tearDown(self):
        self.folder.cleanup()

    def test_cases(self):
        red, blue = (255, 0, 0), (0, 0, 255)
        # (what, base picture, new picture, new colour type, new filter, mask lines, masks used,
        #  exit status, expected text)
        cases = [
            ("same pixels, other encoding", picture(6, 4), picture(6, 4), 6, 2, "", [], 0,
             "0 of 1 files differ"),
            ("one pixel", picture(6, 4), picture(6, 4, spots=[(5, 3, red)]), 2, 0, "", [], 1,
             "a.png: 1 pixels differ"),
            ("two pixels, Up filter", picture(6, 4),
             picture(6, 4, spots=[(0, 0, red), (3, 2, blue)]), 2, 2, "", [], 1,
             "a.png: 2 pixels differ"),
            ("masked pixel", picture(6, 4), picture(6, 4, spots=[(2, 1, red)]), 2, 0,
             "a.png artwork:logo 2 1 2 2\n", ["artwork"], 0, "0 of 1 files differ"),
            ("mask not asked for", picture(6, 4), picture(6, 4, spots=[(2, 1, red)]), 2, 0,
             "a.png artwork:logo 2 1 2 2\n", [], 1, "a.png: 1 pixels differ"),
            ("pixel beside the mask", picture(6, 4), picture(6, 4, spots=[(4, 1, red)]), 2, 0,
             "a.png artwork:logo 2 1 2 2\n", ["artwork"], 1, "a.png: 1 pixels differ"),
            ("mask of another file", picture(6, 4), picture(6, 4, spots=[(2, 1, red)]), 2, 0,
             "b.png artwork:logo 0 0 6 4\n", ["artwork"], 1, "a.png: 1 pixels differ"),
            ("other size", picture(6, 4), picture(5, 4), 2, 0, "", [], 1,
             "a.png: size 6x4 against 5x4"),
        ]
        for (what, old, new, colour, filter_kind, mask_lines, masks, status, text) in cases:
            with self.subTest(what):
                write_png(os.path.join(self.base, "a.png"), old)
                write_png(os.path.join(self.new, "a.png"), new, colour, filter_kind)
                with open(os.path.join(self.new, "masks.txt"), "w") as f:
                    f.write(mask_lines)
                args = [self.base, self.new]
                for m in masks:
                    args += ["--mask", m]
                code, out = run(*args)
                self.assertEqual(code, status, out)
                self.assertIn(text, out)

    def test_missing_file_is_a_difference(self):
        write_png(os.path.join(self.base, "a.png"), picture(3, 3))
        code, out = run(self.base, self.new)
        self.assertEqual(code, 1)
        self.assertIn("a.png: missing", out)

    def test_usage_error(self):
        code, _ = run(self.base)
        self.assertEqual(code, 2)


class CompareBetweenWindows(unittest.TestCase):
    def test_pictures_cut_from_each_window(self):
        red = (255, 0, 0)
        with tempfile.TemporaryDirectory() as folder:
            qt, win = os.path.join(folder, "qt"), os.path.join(folder, "win")
            os.mkdir(qt)
            os.mkdir(win)
            # The same 2 x 2 logo at (1, 1) in one and at (3, 0) in the other.
            write_png(os.path.join(qt, "q.png"), picture(6, 4, spots=[(1, 1, red)]))
            write_png(os.path.join(win, "w.png"), picture(7, 5, spots=[(3, 0, red)]))
            with open(os.path.join(qt, "masks.txt"), "w") as f:
                f.write("q.png artwork:logo 1 1 2 2\nq.png artwork:only_here 0 0 1 1\n")
            with open(os.path.join(win, "masks.txt"), "w") as f:
                f.write("w.png artwork:logo 3 0 2 2\n")
            code, out = run("--between", qt, win)
            self.assertEqual(code, 0, out)
            self.assertIn("artwork:only_here: shown only by", out)
            # Moved by one pixel, the cut-outs differ.
            with open(os.path.join(win, "masks.txt"), "w") as f:
                f.write("w.png artwork:logo 2 0 2 2\n")
            code, out = run("--between", qt, win)
            self.assertEqual(code, 1, out)
            self.assertIn("artwork:logo: 2 pixels differ", out)

    def test_pictures_with_transparent_parts_over_each_window_panel(self):
        # The picture's own image: opaque, empty, half covered.
        image = [[(10, 20, 30, 255), (200, 0, 0, 0), (100, 100, 100, 128)]]
        qt_panel, win_panel = (239, 239, 239), (245, 245, 245)
        # 100 at alpha 128 over 239 gives 50 + 119; over 245, 50 + 122.
        qt_row = [qt_panel, (10, 20, 30), qt_panel, (169, 169, 169)]
        cases = [
            ("each over its own panel", [win_panel, (10, 20, 30), win_panel, (172, 172, 172)],
             0, "0 of 1 pictures differ"),
            ("one step of rounding where half covered",
             [win_panel, (10, 20, 30), win_panel, (173, 171, 172)], 0, "0 of 1 pictures differ"),
            ("an opaque pixel unlike the image",
             [win_panel, (11, 20, 30), win_panel, (172, 172, 172)], 1, "0 and 1 pixels"),
            ("drawn on another colour than the panel",
             [win_panel, (10, 20, 30), qt_panel, (169, 169, 169)], 1, "0 and 2 pixels"),
        ]
        for (what, win_row, status, text) in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                qt, win = os.path.join(folder, "qt"), os.path.join(folder, "win")
                os.mkdir(qt)
                os.mkdir(win)
                write_png(os.path.join(qt, "icon.png"), image, colour=6)
                write_png(os.path.join(qt, "q.png"), [qt_row])
                write_png(os.path.join(win, "w.png"), [win_row])
                with open(os.path.join(qt, "masks.txt"), "w") as f:
                    f.write("q.png artwork:icon 1 0 3 1 icon.png\n")
                with open(os.path.join(win, "masks.txt"), "w") as f:
                    f.write("w.png artwork:icon 1 0 3 1\n")
                code, out = run("--between", qt, win)
                self.assertEqual(code, status, out)
                self.assertIn(text, out)


if __name__ == "__main__":
    unittest.main()
