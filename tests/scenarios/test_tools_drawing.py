"""Strokes of the shape tools, the text tool and the spray, driven through
kurel-headless with the mouse and keys and checked on canvas dumps: where a
shape ends, what is clipped, anti-aliasing, and the colours of the buttons.

The script helpers here (at, click, tool, pick, drag, run, painted) are
shared by the other tool and panel scenarios, which import them."""

import kurel_scenario as ks

READY = ks.EDIT + "wait 140\n"
WHITE, BLACK = 15, 0

TOOLS = {"free hand": 1, "line": 2, "rectangle": 3, "circle": 4, "bar": 5, "text": 6, "spray": 7, "copier": 8,
         "paster": 9, "flip horizontally": 10, "flip vertically": 11, "colour eraser": 12, "maximizer": 13,
         "colour inverter": 14}


def at(x, y):
    return "mouse %d %d\n" % (x, y)


def click(x, y, button="left"):
    return at(x, y) + "press %s\nwait 2\nrelease\nwait 2\n" % button


def tool_button(name):
    """The centre of a tool's button: tool n is map entry 256 + n, x 7 + 14(n - 1) .. + 12, y 139..150."""
    return 13 + 14 * (TOOLS[name] - 1), 144


def tool(name, button="left"):
    """A click on a tool's button: the left button selects it, the right one opens its prompt."""
    return click(*tool_button(name), button=button)


def colour_cell(index):
    # Cell of index i: x 7 + 5(i mod 32), y 155 + 5(i div 32), 5 x 5.
    return 9 + 5 * (index % 32), 157 + 5 * (index // 32)


def pick(index, button="left"):
    return click(*colour_cell(index), button=button)


def drag(points, button="left"):
    """Press at the first point, move through the others, release at the last."""
    script = at(*points[0]) + "press %s\nwait 2\n" % button
    for p in points[1:]:
        script += at(*p) + "wait 2\n"
    return script + "release\nwait 2\n"


def run(script):
    r = ks.run(READY + script + ks.QUIT)
    ks.expect(r.code == 0, "the run ends with a confirmed quit", r)
    return r


def painted(page, background=BLACK):
    return {(i % 320, i // 320) for i, v in enumerate(page) if v != background}


def answer(keys):
    """Keys for a prompt that starts with a two-digit answer, then Enter on its notice."""
    return "key backspace\nkey backspace\n" + keys + "key enter\nwait 5\nkey enter\nwait 5\n"


def canvas(r, name):
    return r.dump(name)[0]


def test_line_stops_at_the_drawing_areas_last_row():
    r = run(tool("line") + drag([(10, 100), (50, 180)]) + "dump canvas clamped.raw\nkey f4\nwait 3\nkey enter\n"
            "wait 3\n" + drag([(10, 100), (50, 134)]) + "dump canvas direct.raw\n")
    clamped = canvas(r, "clamped.raw")
    ks.expect(clamped == canvas(r, "direct.raw"), "dragged to (50, 180) the line ends at (50, 134)", r)
    points = painted(clamped)
    ks.expect((10, 100) in points and (50, 134) in points and len(points) == 41, "41 points from end to end", r)
    ks.expect(all(y <= 134 for _, y in points), "nothing below row 134", r)
    ks.expect(ks.pixel(clamped, 50, 134) == WHITE, "drawn in the left colour 15", r)


def test_circle_is_shrunk_above_the_panel():
    # Anchor (100, 120), mouse at column 150: radius 14, the same as with the mouse at column 114.
    r = run(tool("circle") + drag([(100, 120), (150, 60), (150, 125)]) + "dump canvas shrunk.raw\n"
            "key f4\nwait 3\nkey enter\nwait 3\n" + drag([(100, 120), (114, 120)]) + "dump canvas r14.raw\n")
    shrunk = canvas(r, "shrunk.raw")
    ks.expect(shrunk == canvas(r, "r14.raw"), "radius 14", r)
    points = painted(shrunk)
    ks.expect({(100, 134), (100, 106), (86, 120), (114, 120)} <= points, "the four extreme points", r)
    ks.expect(max(y for _, y in points) == 134 and min(x for x, _ in points) == 86, "no point beyond them", r)


def test_circle_with_the_panel_hidden_is_not_limited():
    r = run(tool("circle") + "key tab\nwait 3\n" +
            drag([(100, 180), (150, 180)]) + "dump canvas hidden.raw\n")
    points = painted(canvas(r, "hidden.raw"))
    ks.expect((50, 180) in points and (150, 180) in points and (100, 130) in points, "radius 50", r)
    ks.expect(max(y for _, y in points) == 199, "the points below row 199 are dropped", r)


def test_bar_dragged_up_and_left():
    r = run(tool("bar") + pick(40) + drag([(200, 50), (120, 30), (20, 10)]) + "dump canvas bar.raw\n")
    bar = canvas(r, "bar.raw")
    ks.expect(painted(bar) == {(x, y) for x in range(20, 201) for y in range(10, 51)}, "x 20..200, y 10..50", r)
    ks.expect(ks.pixel(bar, 20, 10) == 40, "in the picked colour", r)


def test_rectangle_and_the_right_button():
    r = run(tool("rectangle") + pick(9, "right") + drag([(30, 40), (60, 70)], button="right") + "dump canvas r.raw\n")
    rect = canvas(r, "r.raw")
    outline = {(x, y) for x in range(30, 61) for y in (40, 70)} | {(x, y) for x in (30, 60) for y in range(40, 71)}
    ks.expect(painted(rect) == outline, "the outline from the anchor to the release point", r)
    ks.expect(ks.pixel(rect, 45, 70) == 9, "drawn in the right colour", r)


def test_free_hand_chains_its_segments():
    r = run(tool("free hand") + drag([(10, 10), (20, 10), (20, 20), (20, 160)]) + "dump canvas f.raw\n")
    points = painted(canvas(r, "f.raw"))
    chain = {(x, 10) for x in range(10, 21)} | {(20, y) for y in range(10, 135)}
    ks.expect(points == chain, "the chain of segments, clamped to row 134", r)


def test_click_without_moving_sets_one_pixel():
    for name in ("line", "rectangle", "bar", "circle"):
        r = run(tool(name) + click(77, 66) + "dump canvas one.raw\n")
        ks.expect(painted(canvas(r, "one.raw")) == {(77, 66)}, name + ": the anchor pixel only", r)


def test_anti_aliasing_adds_a_halo_except_to_the_bar():
    r = run(tool("line") + "type a\nwait 3\n" + drag([(10, 20), (60, 40)]) + "dump canvas smooth.raw\n"
            "key f4\nwait 3\nkey enter\nwait 3\n" + tool("bar") + drag([(70, 70), (90, 80)]) + "dump canvas bar.raw\n"
            "type a\nwait 3\nkey f4\nwait 3\nkey enter\nwait 3\n" + tool("line") + drag([(10, 20), (60, 40)]) +
            "dump canvas plain.raw\n" + tool("bar") + "key f4\nwait 3\nkey enter\nwait 3\n" +
            drag([(70, 70), (90, 80)]) + "dump canvas plain_bar.raw\n")
    smooth, plain = canvas(r, "smooth.raw"), canvas(r, "plain.raw")
    line = painted(plain)
    ks.expect({p for p in painted(smooth) if ks.pixel(smooth, *p) == WHITE} == line, "the same points in white", r)
    halo = painted(smooth) - line
    neighbours = {(x + dx, y + dy) for x, y in line for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))} - line
    ks.expect(halo == neighbours, "a halo on the four direct neighbours", r)
    ks.expect(all(ks.pixel(smooth, *p) not in (BLACK, WHITE) for p in halo), "in mixed colours", r)
    ks.expect(canvas(r, "bar.raw") == canvas(r, "plain_bar.raw"), "the bar has no anti-aliased form", r)


def test_tab_lets_the_tools_draw_over_the_whole_screen():
    r = run(tool("bar") + "key tab\nwait 3\n" + drag([(100, 150), (110, 199)]) + "dump canvas low.raw\n"
            "key tab\nwait 3\n" + drag([(120, 150), (130, 199)]) + "dump canvas shown.raw\n")
    low = canvas(r, "low.raw")
    ks.expect(painted(low) == {(x, y) for x in range(100, 111) for y in range(150, 200)}, "drawn on the panel's rows",
              r)
    ks.expect(canvas(r, "shown.raw") == low, "with the panel back, a press there draws nothing", r)


H = ["#...#", "#...#", "#####", "#...#", "#...#"]
I = [".###.", "..#..", "..#..", "..#..", ".###."]


def glyph(rows, x, y):
    return {(x + c, y + r) for r, row in enumerate(rows) for c, cell in enumerate(row) if cell == "#"}


def test_text_hi():
    r = run(tool("text") + click(10, 10) + "type hi\nkey esc\nwait 5\ndump canvas hi.raw\n")
    hi = canvas(r, "hi.raw")
    ks.expect(painted(hi) == glyph(H, 10, 10) | glyph(I, 16, 10), "capitals at x 10..14 and 16..20, rows 10..14", r)
    ks.expect(all(ks.pixel(hi, 8, y) == BLACK for y in range(10, 16)), "the text cursor is not committed", r)


def test_text_lines_and_their_limit():
    # From row 120: the first Enter is taken (120 + 6 + 6 < 134), the second refused.
    r = run(tool("text") + click(10, 120) + "type a\nkey enter\ntype b\nkey enter\ntype c\nkey esc\nwait 8\n"
            "dump canvas lines.raw\n")
    A = [".###.", "#...#", "#####", "#...#", "#...#"]
    B = ["####.", "#...#", "####.", "#...#", "####."]
    C = [".###.", "#...#", "#....", "#...#", ".###."]
    ks.expect(painted(canvas(r, "lines.raw")) == glyph(A, 10, 120) | glyph(B, 10, 126) | glyph(C, 16, 126),
              "two lines, the last Enter ignored", r)


def test_text_discarded_by_code_59():
    r = run(tool("bar") + drag([(0, 0), (40, 30)]) + "dump canvas before.raw\n" + tool("text") + click(5, 5) +
            "type a;b\nkey esc\nwait 6\ndump canvas semicolon.raw\n" + click(5, 5) +
            "type a\nkey f1\nkey esc\nwait 6\ndump canvas f1.raw\n")
    before = canvas(r, "before.raw")
    ks.expect(canvas(r, "semicolon.raw") == before, "a semicolon discards the text", r)
    ks.expect(canvas(r, "f1.raw") == before, "so does F1", r)


def test_spray_stays_near_the_mouse_and_above_the_panel():
    r = run(tool("spray") + at(100, 130) + "press left\nwait 1500\nrelease\nwait 2\ndump canvas spray.raw\n")
    dots = painted(canvas(r, "spray.raw"))
    ks.expect(len(dots) > 40, "dots were sprayed", r)
    ks.expect(all(abs(x - 100) <= 9 and abs(y - 130) <= 9 for x, y in dots), "within 9 pixels along each axis", r)
    ks.expect(max(y for _, y in dots) == 134, "none below row 134", r)
    ks.expect((109, 121) not in dots and (91, 121) not in dots, "never both offsets 9", r)


def test_spray_size_prompt():
    # A right press on the spray button asks "new size:"; 1 sprays only the pixel under the mouse.
    r = run(tool("spray", "right") + answer("type 1\n") + tool("spray") + at(60, 60) + "press left\nwait 50\nrelease\nwait 2\n"
            "dump canvas one.raw\n")
    ks.expect(painted(canvas(r, "one.raw")) == {(60, 60)}, "size 1", r)


if __name__ == "__main__":
    ks.main(globals())
