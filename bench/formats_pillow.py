"""Times Pillow's PCX encoding and decoding of the pictures the formats
benchmark wrote into DIR (NAME.raw: 64000 pixels and a 6-bit palette).
Prints one line per measurement: "pcx_write NAME SECONDS" or "pcx_read NAME SECONDS",
the seconds of one operation, best of several rounds."""
import io
import sys
import time

from PIL import Image


def best_time(operation, rounds=5, repeat=20):
    best = float("inf")
    for _ in range(rounds):
        start = time.perf_counter()
        for _ in range(repeat):
            operation()
        best = min(best, (time.perf_counter() - start) / repeat)
    return best


def main():
    directory, names = sys.argv[1], sys.argv[2:]
    for name in names:
        with open(f"{directory}/{name}.raw", "rb") as f:
            data = f.read()
        im = Image.frombytes("P", (320, 200), data[:64000])
        im.putpalette([4 * c for c in data[64000:64768]])

        def encode():
            im.save(io.BytesIO(), "PCX")

        out = io.BytesIO()
        im.save(out, "PCX")
        encoded = out.getvalue()

        def decode():
            Image.open(io.BytesIO(encoded)).load()

        print(f"pcx_write {name} {best_time(encode):.9f}")
        print(f"pcx_read {name} {best_time(decode):.9f}")


if __name__ == "__main__":
    main()
