"""Times Pillow's PCX encoding and decoding of the pictures the formats
benchmark wrote into DIR: NAME.raw (64000 pixels and a 6-bit palette) is
encoded, NAME.pcx (our encoding of it, the file our reader is timed on) is
decoded.
Prints one line per measurement: "pcx_write NAME MEDIAN LOW HIGH" or
"pcx_read NAME MEDIAN LOW HIGH", the seconds of one operation: the median,
lowest and highest of the rounds' means.

    formats_pillow.py DIR NAME... [--rounds N]"""
import io
import statistics
import sys
import time

from PIL import Image


def round_times(operation, rounds, repeat=20):
    times = []
    for _ in range(rounds):
        start = time.perf_counter()
        for _ in range(repeat):
            operation()
        times.append((time.perf_counter() - start) / repeat)
    return statistics.median(times), min(times), max(times)


def main():
    args = sys.argv[1:]
    rounds = 7
    if "--rounds" in args:
        at = args.index("--rounds")
        rounds = int(args[at + 1])
        del args[at:at + 2]
    directory, names = args[0], args[1:]
    for name in names:
        with open(f"{directory}/{name}.raw", "rb") as f:
            data = f.read()
        im = Image.frombytes("P", (320, 200), data[:64000])
        im.putpalette([4 * c for c in data[64000:64768]])

        def encode():
            im.save(io.BytesIO(), "PCX")

        with open(f"{directory}/{name}.pcx", "rb") as f:
            encoded = f.read()

        def decode():
            Image.open(io.BytesIO(encoded)).load()

        for op, operation in (("pcx_write", encode), ("pcx_read", decode)):
            median, low, high = round_times(operation, rounds)
            print(f"{op} {name} {median:.9f} {low:.9f} {high:.9f}")


if __name__ == "__main__":
    main()
