#!/usr/bin/env python3
"""The peer of Trevix's key image composition: the same work in Python with Pillow.

For each case it draws a title that changes on every call ("Count N", white with a black
outline, DejaVu Sans) on the 144 x 144 picture, scales the picture to the model's key size
and encodes it in the model's format: PNG with an alpha channel for the Tazmer (80 x 80), JPEG
for the JPEG model (96 x 96) at the quality Trevix fitted that case's payload at (one encode:
the peer searches for no quality). The pictures are the ones bench_keyimage_composition
draws: a flat icon (a rounded square and a circle on a dark ground) and noise (every pixel
random). Prints one JSON object per case: CPU and wall time per call in microseconds and
the payload size.

    pillow_keyimage.py [--seconds S] [--quality CASE=Q ...]   (CASE: flat/Tazmer, noise/Trevix[VelkorSV3], ...)
"""
import argparse
import colorsys
import io
import json
import random
import time

from PIL import Image, ImageDraw, ImageFont

SIDE = 144
MODELS = {"Tazmer": (80, "PNG"), "Trevix[VelkorSV3]": (96, "JPEG")}
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def flat():
    image = Image.new("RGB", (SIDE, SIDE), (32, 32, 36))
    draw = ImageDraw.Draw(image)
    red, green, blue = colorsys.hsv_to_rgb(0.0, 220 / 255, 240 / 255)
    draw.rounded_rectangle((27, 21, 117, 99), radius=15, fill=(int(red * 255), int(green * 255), int(blue * 255)))
    draw.ellipse((54, 42, 90, 78), fill=(255, 255, 255))
    return image


def noise():
    generator = random.Random(5)
    return Image.frombytes("RGB", (SIDE, SIDE), generator.randbytes(SIDE * SIDE * 3))


def compose_and_encode(picture, font, title, side, form, quality):
    key = picture.copy()
    draw = ImageDraw.Draw(key)
    draw.text((SIDE // 2, SIDE - 8), title, font=font, fill=(255, 255, 255), anchor="ms",
              stroke_width=2, stroke_fill=(0, 0, 0))
    key = key.resize((side, side), Image.BILINEAR)
    out = io.BytesIO()
    if form == "PNG":
        key.convert("RGBA").save(out, "PNG")
    else:
        key.save(out, "JPEG", quality=quality)
    return out.getvalue()


def run(picture_name, model, seconds, quality):
    picture = {"flat": flat, "noise": noise}[picture_name]()
    side, form = MODELS[model]
    # The title as tall on the 144 picture as Trevix's 10 pt title is on the key.
    font = ImageFont.truetype(FONT, round(13 * SIDE / side))
    count = 0
    payload = b""
    for _ in range(50):  # warm-up: glyphs and encoders loaded
        count += 1
        compose_and_encode(picture, font, "Count %d" % count, side, form, quality)
    calls = 0
    cpu_start, wall_start = time.process_time_ns(), time.perf_counter_ns()
    while True:
        for _ in range(100):
            count += 1
            payload = compose_and_encode(picture, font, "Count %d" % count, side, form, quality)
        calls += 100
        if time.perf_counter_ns() - wall_start >= seconds * 1e9:
            break
    cpu, wall = time.process_time_ns() - cpu_start, time.perf_counter_ns() - wall_start
    return {"picture": picture_name, "model": model, "format": form, "quality": quality if form == "JPEG" else -1,
            "calls": calls, "cpu_us": cpu / calls / 1000, "wall_us": wall / calls / 1000, "payload_bytes": len(payload)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seconds", type=float, default=1.0)
    parser.add_argument("--quality", action="append", default=[], help="CASE=Q, CASE as picture/model")
    args = parser.parse_args()
    qualities = dict(item.split("=", 1) for item in args.quality)
    for model in MODELS:
        for picture_name in ("flat", "noise"):
            quality = int(qualities.get(picture_name + "/" + model, 90))
            print(json.dumps(run(picture_name, model, args.seconds, quality)), flush=True)


if __name__ == "__main__":
    main()
