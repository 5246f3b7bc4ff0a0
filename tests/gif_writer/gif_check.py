"""Reading our GIFs back: Pillow frame by frame, and gifsicle's view of each
frame (its rectangle, whether it has a local colour table). Shared by the
writer's tests, the browser's and the timelapse scenario."""
import re
import struct
import subprocess

from PIL import Image


def widened(v):
    v &= 0x3F
    return (v << 2) | (v >> 4)


def rgb_of(pixels, palette):
    """The RGB bytes of indexes shown through a palette of 6-bit components."""
    table = [bytes(widened(c) for c in palette[3 * i:3 * i + 3]) for i in range(256)]
    return b"".join(table[p] for p in pixels)


def pillow_frames(path):
    """Every frame as Pillow composes it: (rgb bytes, duration in ms), and the
    GIF's info of the first frame (loop, ...), and its size."""
    frames = []
    with Image.open(path) as im:
        info = dict(im.info)
        size = im.size
        for n in range(im.n_frames):
            im.seek(n)
            frames.append((im.convert("RGB").tobytes(), im.info.get("duration")))
    return frames, info, size


def gifsicle_info(path):
    """gifsicle --info: (its text, its standard error, the frames as dicts of
    x, y, w, h, local (a local colour table), delay in hundredths)."""
    run = subprocess.run(["gifsicle", "--info", path], capture_output=True, text=True)
    frames = []
    for line in run.stdout.splitlines():
        m = re.match(r"\s*\+ image #\d+ (\d+)x(\d+)(?: at (\d+),(\d+))?", line)
        if m:
            frames.append({"w": int(m[1]), "h": int(m[2]), "x": int(m[3] or 0), "y": int(m[4] or 0),
                           "local": False, "delay": 0})
        elif "local color table" in line and frames:
            frames[-1]["local"] = True
        else:
            d = re.search(r"delay (\d+(?:\.\d+)?)s", line)
            if d and frames:
                frames[-1]["delay"] = round(float(d[1]) * 100)
    return run.stdout, run.stderr, run.returncode, frames


def changed_box(before_rgb, after_rgb, width):
    """The bounding box (x, y, w, h) of the pixels whose RGB differ, or None."""
    xs, ys = [], []
    for i in range(0, len(after_rgb), 3):
        if before_rgb[i:i + 3] != after_rgb[i:i + 3]:
            ys.append(i // 3 // width)
            xs.append(i // 3 % width)
    if not xs:
        return None
    return min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


def frame_file(width, height, animated, global_palette, frames):
    """The input of gif_frames: frames are (pixels, palette, delay)."""
    out = bytearray(struct.pack("<HHB", width, height, 1 if animated else 0))
    out += bytes(global_palette)
    for pixels, palette, delay in frames:
        out += bytes(palette) + struct.pack("<H", delay) + bytes(pixels)
    return bytes(out)
