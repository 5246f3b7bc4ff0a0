"""Opening through F3 and the open button: BIT files into the clipboard,
8-bit BMPs, damaged files of every kind leaving the picture, the clipboard
and the palette as they were, and the questions of PCX and BMP files."""

import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "file_boxes"))
import file_scenarios as fs  # noqa: E402
import kurel_scenario as ks  # noqa: E402


def picture(seed):
    return bytes((x * 3 + y * seed + (x ^ y)) % 256 for y in range(200) for x in range(320))


def palette(shift):
    return bytes((i * 7 + shift) % 64 for i in range(768))


def bit_file(pixels, x1, y1, x2, y2, pal):
    rows = b"".join(pixels[320 * y + x1:320 * y + x2 + 1] for y in range(y1, y2 + 1))
    return b"BMP98n\0\0" + fs.le16(x1, y1, x2, y2) + rows + pal


def bmp_file(pixels, width, height, pal, bits=8):
    stride = (width + 3) // 4 * 4
    rows = b"".join(pixels[320 * y:320 * y + width] + bytes(stride - width) for y in reversed(range(height)))
    colours = b"".join(bytes([pal[3 * i + 2] * 4, pal[3 * i + 1] * 4, pal[3 * i] * 4, 0]) for i in range(256))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(rows), 2835, 2835, 256, 0)
    head = b"BM" + struct.pack("<IHHI", 14 + 40 + 1024 + len(rows), 0, 0, 14 + 40 + 1024)
    return head + info + colours + rows


def opening(name, shot):
    """F3, the name, Enter; the notice shot with the pointer at rest and answered."""
    return "key f3\nwait 3\ntype %s\nkey enter\n" % name + fs.notice(shot)


def dumps(tag):
    return "dump canvas canvas_%s.raw\ndump clipboard clip_%s.raw\n" % (tag, tag)


def test_clipboard_pictures_and_8_bit_bmps():
    source, pal_bit, pal_bmp = picture(5), palette(3), palette(17)
    files = {"good.bit": bit_file(source, 10, 20, 39, 39, pal_bit), "good.bmp": bmp_file(source, 100, 50, pal_bmp)}
    r = ks.run(fs.READY + fs.DRAW + dumps("before") + opening("good.bit", "bit.raw") + dumps("bit") +
               opening("good.bmp", "bmp.raw") + dumps("bmp") + ks.QUIT, files=files)
    ks.expect(r.code == 0, "quits normally", r)
    canvas, _ = r.dump("canvas_before.raw")

    fs.expect_box(r, "bit.raw", "bitmap [good.bit] loaded into clipboard", fs.REST)
    clip, clip_palette = r.dump("clip_bit.raw")
    expected = bytearray(64000)
    for y in range(20):
        expected[320 * y:320 * y + 30] = source[320 * (20 + y) + 10:320 * (20 + y) + 40]
    ks.expect(clip == bytes(expected), "the rectangle at the top left of a cleared clipboard", r)
    ks.expect(clip_palette == pal_bit, "the file's palette is in force", r)
    ks.expect(r.dump("canvas_bit.raw")[0] == canvas, "the picture stays", r)

    fs.expect_box(r, "bmp.raw", "bmp file [good.bmp] loaded", fs.REST)
    loaded, loaded_palette = r.dump("canvas_bmp.raw")
    expected = bytearray(64000)
    for y in range(50):
        expected[320 * y:320 * y + 100] = source[320 * y:320 * y + 100]
    ks.expect(loaded == bytes(expected), "100x50 at the top left, the rest 0", r)
    ks.expect(loaded_palette == pal_bmp, "the BMP's palette", r)


def test_damaged_files_change_nothing():
    other, pal = picture(9), palette(29)
    bad_k38 = bytearray(b"K38.99a\x01" + fs.le16(321, 200) + pal + fs.le16(0) + b"\0\0\0" * 256)
    pcx = bytearray(fs.pcx_file(other, pal))
    pcx[66:68] = b"\0\0"
    bmp_zero = bytearray(bmp_file(other, 64, 64, pal))
    bmp_zero[18:22] = b"\0\0\0\0"
    damaged = [
        ("short.raw", fs.raw_file(other, pal)[:64767], "error reading file"),
        ("note.txt", b"just a line of text\n" * 5, "error reading file"),
        ("bad.kr3", fs.kr3_file(other, pal)[:5000], "error reading file"),
        ("bad.k38", bytes(bad_k38), "not a valid k38 file [bad.k38]"),
        ("cut.k38", fs.k38_file(other, pal)[:3000], "error reading file"),
        ("wide.bit", bit_file(other, 0, 0, 9, 9, pal)[:12] + fs.le16(400, 9) + bytes(2000), "invalid bitmap(bit) [wide.bit]"),
        ("short.bit", bit_file(other, 0, 0, 99, 99, pal)[:2000], "error reading file"),
        ("rows.pcx", bytes(pcx), "error reading [rows.pcx]"),
        ("zero.bmp", bytes(bmp_zero), "file [zero.bmp] is invalid bmp"),
        ("cut.bmp", bmp_file(other, 320, 200, pal)[:20000], "error reading [cut.bmp]"),
    ]
    script = fs.READY + "key f3\nwait 3\ntype start.bit\nkey enter\nwait 25\nkey enter\nwait 4\n" + fs.DRAW + dumps("before")
    for name, _, _ in damaged:
        script += opening(name, "notice_" + name + ".raw") + dumps(name)
    # "miss" lists miss.txt alone and is opened as miss.K38, which is not there.
    script += opening("miss", "notice_miss.raw") + dumps("miss")
    files = {name: data for name, data, _ in damaged}
    files["start.bit"] = bit_file(picture(2), 0, 0, 59, 29, palette(40))
    files["miss.txt"] = b"x"
    r = ks.run(script + ks.QUIT, files=files)
    ks.expect(r.code == 0, "quits normally", r)

    canvas, pal_before = r.dump("canvas_before.raw")
    clip, _ = r.dump("clip_before.raw")
    ks.expect(pal_before == palette(40) and clip[:60] == picture(2)[:60], "a picture, a clipboard, a palette", r)
    for name, _, message in damaged + [("miss", None, "error opening [miss.K38]")]:
        fs.expect_box(r, "notice_" + name + ".raw", message, fs.REST)
        after, pal_after = r.dump("canvas_%s.raw" % name)
        ks.expect(after == canvas, name + ": the picture is unchanged", r)
        ks.expect(pal_after == pal_before, name + ": the palette is unchanged", r)
        ks.expect(r.dump("clip_%s.raw" % name)[0] == clip, name + ": the clipboard is unchanged", r)


def test_questions_of_pcx_and_bmp_files():
    other, pal = picture(4), palette(8)
    files = {"cut.pcx": fs.pcx_file(other, pal)[:3000],
             "deep.bmp": bmp_file(other, 320, 200, pal)[:54] + bytes(192000)}
    files["deep.bmp"] = files["deep.bmp"][:28] + b"\x18" + files["deep.bmp"][29:]   # 24 bits a pixel

    def question(name, shot, answer):
        return "key f3\nwait 3\ntype %s\nkey enter\n" % name + fs.notice(shot, answer)

    r = ks.run(fs.READY + fs.DRAW + dumps("before") +
               question("cut.pcx", "pcx_cancel.raw", "esc") + "wait 25\nshot after_cancel.raw\n" + dumps("cancel") +
               question("cut.pcx", "pcx_confirm.raw", "enter") + fs.notice("pcx_error.raw") +
               dumps("confirm") +
               question("deep.bmp", "bmp_cancel.raw", "esc") + dumps("bmp") + ks.QUIT, files=files)
    ks.expect(r.code == 0, "quits normally", r)
    canvas, pal_before = r.dump("canvas_before.raw")
    fs.expect_box(r, "pcx_cancel.raw", "not an 8-bit image [cut.pcx]", fs.REST, kind="question")
    fs.expect_box(r, "pcx_confirm.raw", "not an 8-bit image [cut.pcx]", fs.REST, kind="question")
    fs.expect_box(r, "pcx_error.raw", "error reading [cut.pcx]", fs.REST)
    fs.expect_box(r, "bmp_cancel.raw", "not an 8-bit bmp [deep.bmp]", fs.REST, kind="question")
    # No notice follows a cancelled question: the frame loop runs again.
    ks.expect(not fs.shows_box(r, "after_cancel.raw", "not an 8-bit image [cut.pcx]", fs.REST, kind="question"),
              "the question is gone after Esc", r)
    for tag in ("cancel", "confirm", "bmp"):
        after, pal_after = r.dump("canvas_%s.raw" % tag)
        ks.expect(after == canvas and pal_after == pal_before, tag + ": picture and palette unchanged", r)


def test_open_button_and_cancel():
    r = ks.run(fs.READY + fs.click(184, 187) + "wait 3\nkey esc\n" + fs.notice("cancelled.raw") + ks.QUIT)
    ks.expect(r.code == 0, "quits normally", r)
    fs.expect_box(r, "cancelled.raw", "open cancelled.", fs.REST)


if __name__ == "__main__":
    ks.main(globals())
