"""The control panel on screen, through kurel-headless: its pixels in the
first frames, the selected tool's sunken button, the colour marks, the status
line following the mouse, and colour picking with each button."""

import kurel_scenario as ks
from test_tools_drawing import at, click, run, tool, tool_button

# UI colour roles in built-in palette 1.
BLACK, WHITE, LIGHT_GRAY, DARK_GRAY, FACE = 0, 15, 7, 8, 29


def shot(r, name):
    return r.raw_shot(name)[0]


def sunken(screen, tool):
    # A button's top edge, one pixel in from its corner, is dark gray only when pressed in.
    return ks.pixel(screen, 7 + 14 * (tool - 1) + 1, 139) == DARK_GRAY


def white_columns(screen, y, x1=0, x2=319):
    return [x for x in range(x1, x2 + 1) if ks.pixel(screen, x, y) == WHITE]


def test_first_panel():
    r = run(at(100, 60) + "wait 3\nshot start.raw\n")
    s = shot(r, "start.raw")
    ks.expect(s[135 * 320:136 * 320] == bytes(320), "row 135 is black", r)
    ks.expect([t for t in range(1, 15) if sunken(s, t)] == [1], "free hand is the selected tool", r)
    # Left colour 15: a bright mark around x 82..86, y 155..159; right colour 0: a sunken one around x 7..11.
    ks.expect(ks.pixel(s, 84, 154) == WHITE and ks.pixel(s, 81, 157) == WHITE, "bright mark: top and left", r)
    ks.expect(ks.pixel(s, 84, 160) == DARK_GRAY and ks.pixel(s, 87, 157) == DARK_GRAY, "bottom and right", r)
    ks.expect(ks.pixel(s, 9, 154) == DARK_GRAY and ks.pixel(s, 12, 157) == FACE and ks.pixel(s, 9, 160) == FACE,
              "the sunken mark of colour 0", r)
    ks.expect(ks.pixel(s, 176, 160) == 15 and ks.pixel(s, 191, 160) == 0, "the two colour boxes", r)
    # "mouse: 100,60" is 13 characters: it starts at 258 - 39 = 219 ("M" has ink in its first column).
    ks.expect(white_columns(s, 185, 203, 313)[0] == 219, "the status line follows the mouse", r)


def test_selected_tool_is_the_only_sunken_button():
    r = run(tool("rectangle") + at(100, 60) + "wait 3\nshot rect.raw\n" + click(209, 145) + at(100, 60) +
            "wait 3\nshot none.raw\n")
    ks.expect([t for t in range(1, 15) if sunken(shot(r, "rect.raw"), t)] == [3], "only the rectangle button", r)
    ks.expect([t for t in range(1, 15) if sunken(shot(r, "none.raw"), t)] == [], "tool 15 has no button", r)


def test_hover_text_over_a_tool_button():
    # "flip horizontally": 17 characters from x 258 - 51 = 207; "F" has ink in its first column.
    r = run(at(*tool_button("flip horizontally")) + "wait 3\nshot hover.raw\n")
    columns = white_columns(shot(r, "hover.raw"), 185, 199, 319)
    ks.expect(columns[0] == 207 and columns[-1] <= 207 + 6 * 17, "centred on the status box", r)


def test_colour_picking_with_each_button():
    # Cell of index 40: x 47..51, y 160..164.
    r = run(click(49, 162, "right") + at(100, 60) + "wait 3\nshot right.raw\n" + click(49, 162, "both") +
            at(100, 60) + "wait 3\nshot both.raw\n" + click(54, 162, "middle") + at(100, 60) + "wait 3\n"
            "shot middle.raw\n")
    right = shot(r, "right.raw")
    ks.expect(ks.pixel(right, 191, 160) == 40 and ks.pixel(right, 176, 160) == 15, "the right colour box shows 40", r)
    both = shot(r, "both.raw")
    ks.expect(ks.pixel(both, 191, 160) == 40 and ks.pixel(both, 176, 160) == 40, "both buttons set both", r)
    ks.expect(shot(r, "middle.raw")[136 * 320:] == both[136 * 320:], "the middle button sets neither", r)


def test_hidden_panel_grid_draws_instead():
    r = run("key tab\nwait 3\n" + click(84, 157) + "key tab\nwait 3\n" + at(100, 60) + "wait 3\nshot back.raw\n"
            "dump canvas canvas.raw\n")
    canvas = r.dump("canvas.raw")[0]
    ks.expect(ks.pixel(canvas, 84, 157) == 15, "a free-hand dot where the grid would be", r)
    ks.expect(ks.pixel(shot(r, "back.raw"), 176, 160) == 15, "the left colour is unchanged", r)


def test_status_text_of_the_paster_follows_its_mode():
    r = run(tool("paster", "right") + "key backspace\ntype 2\nkey enter\nwait 5\nshot notice.raw\n"
            "key enter\nwait 5\n" + at(*tool_button("paster")) + "wait 3\nshot opaque.raw\n")
    # "set to opaque." in the notice at (60, 55): 14 characters from 160 - 42 = 118 on row 65, in black.
    notice = shot(r, "notice.raw")
    ink = [x for x in range(61, 260) if any(ks.pixel(notice, x, y) == BLACK for y in range(65, 70))]
    ks.expect(ink[0] == 118 and ink[-1] <= 118 + 6 * 14, "the notice's text", r)
    # "paster: opaq." (13 characters) from x 219; "P" has ink in its first column.
    ks.expect(white_columns(shot(r, "opaque.raw"), 185, 199, 319)[0] == 219, "the status shows the new mode", r)


if __name__ == "__main__":
    ks.main(globals())
