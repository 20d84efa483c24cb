"""Reads a template archive with Python's zipfile and Pillow and reports it.

Usage: zip_probe.py ARCHIVE

Prints one JSON object: "entries", in the archive's order, each with
"name", "date_time" (six numbers), "compress_type", "size", "head" (the
first 128 bytes, Latin-1) and "text" (the whole entry, Latin-1, for
entries below 64 KiB); "bad_crc", the first entry whose CRC fails or null;
and for "preview.png" and "preview.gif", "<name>_image": the format, size,
frame count, loop count and top-left pixel (RGBA) Pillow decodes. Exit code 1 with an "error" member when
the file cannot be read as a zip archive.
"""
import io
import json
import sys
import zipfile

from PIL import Image


def probe_image(data):
    try:
        image = Image.open(io.BytesIO(data))
        image.load()
        first = list(image.convert("RGBA").getpixel((0, 0)))
        return {"format": image.format, "size": list(image.size), "first_pixel": first,
                "frames": getattr(image, "n_frames", 1), "loop": image.info.get("loop")}
    except Exception as error:  # any decoder complaint is the answer
        return {"error": "%s: %s" % (type(error).__name__, error)}


def main(path):
    report = {"entries": []}
    try:
        archive = zipfile.ZipFile(path)
    except Exception as error:
        report["error"] = "%s: %s" % (type(error).__name__, error)
        print(json.dumps(report))
        return 1
    with archive:
        report["bad_crc"] = archive.testzip()
        for info in archive.infolist():
            data = archive.read(info)
            entry = {"name": info.filename, "date_time": list(info.date_time),
                     "compress_type": info.compress_type, "size": len(data),
                     "head": data[:128].decode("latin-1")}
            if len(data) < 65536:
                entry["text"] = data.decode("latin-1")
            report["entries"].append(entry)
            if info.filename in ("preview.png", "preview.gif"):
                report[info.filename + "_image"] = probe_image(data)
    print(json.dumps(report))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
