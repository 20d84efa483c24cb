"""Decodes a GIF with Pillow and reports what a test needs to check.

Usage: gif_probe.py GIF RAW_OUT

Prints one fact per line:
  format F          the format Pillow recognised
  size W H          the logical screen
  frames N
  loop L            the loop count, or "none" without a loop extension
  transparency T    frame 0's transparent index, or "none"
  frame I DURATION_MS COLOURS   per frame: its duration and distinct colours
and writes every frame, composed as a viewer shows it, as raw RGB bytes
(W x H x 3 per frame, top row first) to RAW_OUT. Exit code 1 with a line
"error ..." when Pillow cannot decode the file.
"""
import sys

from PIL import Image


def main(gif_path, raw_path):
    try:
        image = Image.open(gif_path)
        image.load()
    except Exception as error:  # any decoder complaint is the answer
        print("error", type(error).__name__, error)
        return 1
    print("format", image.format)
    print("size", image.size[0], image.size[1])
    print("frames", getattr(image, "n_frames", 1))
    loop = image.info.get("loop")
    print("loop", "none" if loop is None else loop)
    transparency = image.info.get("transparency")
    print("transparency", "none" if transparency is None else transparency)
    with open(raw_path, "wb") as raw:
        for index in range(getattr(image, "n_frames", 1)):
            image.seek(index)
            rgb = image.convert("RGB")
            colours = rgb.getcolors(rgb.size[0] * rgb.size[1])
            print("frame", index, image.info.get("duration", -1), len(colours))
            raw.write(rgb.tobytes())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
