"""The headless runner's contract: exit codes 0, 1, 2 and 3, the start-up
report, --no-mouse, --free-memory, --seed, --disk-full-after and its shots,
and the splash with and without kurel380.dat."""

import re

import kurel_scenario as ks

# Start-up takes 500 ms and a fade of 64 x 10 ms, 80 frames in all; the
# splash is the frame shown right after them.
SPLASH_FRAME = 80

REPORT = re.compile(
    r"Kurel v3\.80[^\n]*\n"
    r"\n"
    r"mouse    : detected\.\n"
    r"map      : initialized\.\n"
    r"palettes : initialized\.\n"
    r"memory   : 312KB allocated at 0x00003EE0:0x00000000\n\Z")

# The runner's heap puts block i at segment 1000h + i * FA0h: the canvas,
# allocated fourth after the frame, stage and backdrop pages, is at 3EE0h.

# Entries of built-in palette 1, the VGA default.
PALETTE_1_ENTRIES = {0: (0, 0, 0), 1: (0, 0, 42), 6: (42, 21, 0), 7: (42, 42, 42), 8: (21, 21, 21),
                     15: (63, 63, 63), 16: (0, 0, 0), 17: (5, 5, 5), 23: (24, 24, 24), 31: (63, 63, 63),
                     248: (0, 0, 0), 255: (0, 0, 0)}


def entry(dac, i):
    return tuple(dac[3 * i:3 * i + 3])


def test_confirmed_quit_exits_0_with_the_report():
    r = ks.run("""
        wait 100
        key enter
        wait 100
        key enter
        wait 30
        key esc
        wait 10
        key enter
    """)
    ks.expect(r.code == 0, "exit code 0 after a confirmed quit", r)
    ks.expect(REPORT.match(r.stdout) is not None, "the start-up report, and nothing else", r)
    ks.expect(r.stderr == "", "nothing on stderr", r)
    ks.expect(r.names() == ["kurel380.dat"], "no file written", r)


def test_buffered_keys_run_the_same_session():
    r = ks.run(ks.EDIT + ks.QUIT)
    ks.expect(r.code == 0 and REPORT.match(r.stdout) is not None, "keys given before the start work", r)


def test_script_running_out_exits_3_at_a_reproducible_frame():
    frames = []
    for _ in range(2):
        r = ks.run("wait 300\n")
        ks.expect(r.code == 3, "exit code 3 when the script runs out", r)
        m = re.fullmatch(r"script ended at frame (\d+)\n", r.stderr)
        ks.expect(m is not None, "one line 'script ended at frame N'", r)
        ks.expect(int(m.group(1)) >= 300, "the program ran the whole script", r)
        ks.expect(REPORT.match(r.stdout) is not None, "the report is written before the stop", r)
        frames.append(int(m.group(1)))
    ks.expect(frames[0] == frames[1], "the same frame on every run: %s" % frames)

    r = ks.run("# nothing but a comment\n")
    ks.expect(r.code == 3, "an empty script stops at the first key the program asks for", r)

    r = ks.run(ks.EDIT)
    ks.expect(r.code == 3 and r.stderr.startswith("script ended at frame "), "stopped in the frame loop", r)


def test_malformed_line_exits_2_before_the_program_starts():
    cases = [
        ("bogus\n", 1),
        ("wait 10\n\n# fine\nkey f13\n", 4),
        ("shot first.png\nwait x\n", 2),
        ("mouse 320 0\n", 1),
        ("mouseraw 0 200\n", 1),
        ("press hard\n", 1),
        ("release now\n", 1),
        ("key 256\n", 1),
        ("type\n", 1),
        ("shot picture.bmp\n", 1),
        ("dump screen s.raw\n", 1),
        ("dump canvas\n", 1),
        ("wait -1\n", 1),
    ]
    for script, line in cases:
        r = ks.run(script)
        ks.expect(r.code == 2, "exit code 2 for %r" % script, r)
        ks.expect(re.fullmatch(r"line %d: [^\n]+\n" % line, r.stderr) is not None, "'line %d: ...'" % line, r)
        ks.expect(r.stdout == "", "the program never started", r)
        ks.expect(r.names() == ["kurel380.dat"], "no command ran", r)


def test_bad_command_line_exits_2():
    for options in (["--bogus"], ["--seed"], ["--seed", "x"], ["--free-memory", "-1"], ["--disk-full-after", "1e3"]):
        r = ks.run("wait 1\n", options=options)
        ks.expect(r.code == 2 and r.stdout == "" and r.stderr != "", "exit code 2 for %s" % options, r)


def test_no_mouse_fails_the_first_check():
    r = ks.run(ks.EDIT + ks.QUIT, options=["--no-mouse"])
    ks.expect(r.code == 1, "exit code 1 without a mouse", r)
    lines = r.report_lines()
    ks.expect(len(lines) == 3 and lines[0].startswith("Kurel v3.80") and lines[1] == ""
              and lines[2] == "mouse    : not detected.", "banner, empty line, 'mouse    : not detected.'", r)
    ks.expect(r.stdout.endswith("\n"), "the last line is ended", r)


def test_free_memory_below_five_pages_fails_the_memory_check():
    r = ks.run(ks.EDIT + ks.QUIT, options=["--free-memory", "319999"])
    ks.expect(r.code == 1, "exit code 1 with 319999 bytes", r)
    lines = r.report_lines()
    ks.expect(len(lines) == 6 and lines[-1] == "memory   : not enough." and lines[2] == "mouse    : detected.",
              "six lines ending 'memory   : not enough.'", r)

    r = ks.run(ks.EDIT + ks.QUIT, options=["--free-memory", "320000"])
    ks.expect(r.code == 0 and REPORT.match(r.stdout) is not None, "320000 bytes are enough", r)


def test_splash_is_shown_from_the_data_file():
    with open(ks.DATA_FILE, "rb") as f:
        data = f.read()
    r = ks.run("wait %d\nshot splash.raw\nshot splash.png\n%s%s" % (SPLASH_FRAME, ks.EDIT, ks.QUIT))
    ks.expect(r.code == 0, "the run ends normally", r)
    pixels, dac = r.raw_shot("splash.raw")
    ks.expect(pixels == data[:64000], "display memory holds the splash picture", r)
    ks.expect(dac == data[64000:64768], "the DAC holds the splash palette", r)
    width, height, rgb = r.png_shot("splash.png")
    ks.expect((width, height) == (320, 200), "a 320x200 PNG", r)
    ks.expect(rgb == ks.rgb_of(pixels, dac), "the PNG is the display through the DAC, widened", r)


def test_bytes_after_the_palette_are_never_read():
    with open(ks.DATA_FILE, "rb") as f:
        data = f.read()[:64768]
    r = ks.run("wait %d\nshot splash.raw\n%s%s" % (SPLASH_FRAME, ks.EDIT, ks.QUIT), data_file=data + b"\xff" * 1000)
    ks.expect(r.code == 0, "the run ends normally", r)
    ks.expect(r.raw_shot("splash.raw") == (data[:64000], data[64000:]), "the splash in its own palette", r)


def test_missing_data_file_shows_the_error_and_goes_on():
    for data in (False, b"\0" * 64767):
        r = ks.run("wait %d\nshot splash.raw\n%s%s" % (SPLASH_FRAME, ks.EDIT, ks.QUIT), data_file=data)
        ks.expect(r.code == 0 and REPORT.match(r.stdout) is not None, "the program goes on normally", r)
        pixels, dac = r.raw_shot("splash.raw")
        for i, rgb in PALETTE_1_ENTRIES.items():
            ks.expect(entry(dac, i) == rgb, "palette 1 entry %d is %s" % (i, rgb), r)
        lit = [(i % 320, i // 320) for i, p in enumerate(pixels) if p != 0]
        ks.expect(lit, "the error text is drawn", r)
        xs = [x for x, _ in lit]
        ys = [y for _, y in lit]
        ks.expect(min(xs) >= 10 and min(ys) >= 10 and max(ys) <= 16 and max(xs) < 10 + 6 * 31,
                  "only the text at (10, 10) on black", r)
        colours = {pixels[x + 320 * y] for x, y in lit}
        ks.expect(len(colours) == 1, "the text is one colour", r)
        r_, g_, b_ = entry(dac, colours.pop())
        ks.expect(g_ > 40 and r_ < 32 and b_ < 32, "the text is green, the nearest to (0, 63, 0)", r)


def test_splash_palette_keeps_six_bits_of_each_component():
    with open(ks.DATA_FILE, "rb") as f:
        data = bytearray(f.read()[:64768])
    data[64000 + 3 * 200:64000 + 3 * 201] = bytes([64 + 5, 128 + 6, 255])
    r = ks.run("wait %d\ndump frame f.raw\n%s%s" % (SPLASH_FRAME + 5, ks.EDIT, ks.QUIT), data_file=bytes(data))
    _, palette = r.dump("f.raw")
    ks.expect(entry(palette, 200) == (5, 6, 63), "components above 63 are cut to their low 6 bits", r)
    ks.expect(palette[:600] == data[64000:64600], "the rest of the palette as the file has it", r)


def test_seed_decides_the_flames():
    def flames(seed):
        r = ks.run("wait %d\nshot flames.raw\n%s%s" % (SPLASH_FRAME + 20, ks.EDIT, ks.QUIT),
                   options=["--seed", str(seed)])
        ks.expect(r.code == 0, "the run ends normally", r)
        return r.read("flames.raw")

    first = flames(1)
    ks.expect(first == flames(1), "the same seed gives the same screen")
    ks.expect(first != flames(2), "another seed gives other flames")


def test_runner_files_are_not_counted_by_the_disk_budget():
    r = ks.run("wait %d\nshot a.png\nshot a.raw\ndump frame f.raw\n%s%s" % (SPLASH_FRAME, ks.EDIT, ks.QUIT),
               options=["--disk-full-after", "0"])
    ks.expect(r.code == 0, "the run ends normally", r)
    ks.expect(len(r.read("a.raw")) == 64768 and len(r.read("f.raw")) == 64768, "shot and dump complete", r)
    ks.expect(r.png_shot("a.png")[:2] == (320, 200), "the PNG is complete", r)


def test_dump_writes_pages_with_the_palette_in_force():
    r = ks.run(ks.EDIT + "wait 150\ndump canvas c.raw\ndump frame f.raw\nshot s.raw\n" + ks.QUIT)
    ks.expect(r.code == 0, "the run ends normally", r)
    canvas, palette = r.dump("c.raw")
    ks.expect(canvas == bytes(64000), "the canvas starts black", r)
    for i, rgb in PALETTE_1_ENTRIES.items():
        ks.expect(entry(palette, i) == rgb, "editing starts in palette 1 (entry %d)" % i, r)
    frame, _ = r.dump("f.raw")
    shown, dac = r.raw_shot("s.raw")
    ks.expect(frame == shown, "the frame page is what the display shows", r)
    ks.expect(dac == palette, "the DAC equals current_palette", r)


if __name__ == "__main__":
    ks.main(globals())
