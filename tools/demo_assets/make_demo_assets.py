#!/usr/bin/env python3
"""Makes the demo game's screen images, sound effects and music from nothing but code.

Run from anywhere: python3 tools/demo_assets/make_demo_assets.py
Writes game/UI/ui.png, game/Sounds/*.wav, game/Sounds/Level/*.wav (the level's
sounds), game/music/theme.wav and, encoded from tracks made here, game/music/flight.ogg
(Vorbis, by oggenc of Debian's vorbis-tools) and game/music/level.mp3 (by lame). Without
those encoders the committed OGG and MP3 files stay as they are. The output is the same
on every run (fixed seeds and stream serial), so the committed files only change with
this script.
"""
import math
import os
import random
import shutil
import struct
import subprocess
import tempfile
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "game")


# ---- images --------------------------------------------------------------------------

def write_png(path, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b, a)."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def fill(img, x0, y0, x1, y1, colour):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            img[y][x] = colour


def button(img, x0, y0, x1, y1, face, edge):
    for y in range(y0, y1 + 1):
        shade = 1.0 - 0.35 * (y - y0) / (y1 - y0)
        for x in range(x0, x1 + 1):
            border = x in (x0, x0 + 1, x1 - 1, x1) or y in (y0, y0 + 1, y1 - 1, y1)
            if border:
                img[y][x] = edge
            else:
                img[y][x] = tuple(int(c * shade) for c in face[:3]) + (face[3],)


def ship(img, x0, y0, size):
    """A small arrow-shaped fighter pointing up, on transparent ground."""
    for y in range(size):
        for x in range(size):
            u = (x - size / 2 + 0.5) / (size / 2)
            v = y / size
            body = abs(u) < 0.18 + 0.15 * v and v > 0.05
            wing = v > 0.55 and abs(u) < 0.95 * (v - 0.45) / 0.55 and v < 0.85
            if body or wing:
                light = 200 if abs(u) < 0.1 else 150
                img[y0 + y][x0 + x] = (light, light + 30, 255, 255)


def make_ui(path):
    w = h = 256
    img = [[(0, 0, 0, 0) for _ in range(w)] for _ in range(h)]
    button(img, 0, 0, 127, 47, (40, 70, 150, 235), (150, 190, 255, 255))     # button, normal
    button(img, 128, 0, 255, 47, (230, 130, 30, 245), (255, 230, 150, 255))  # button, hover
    fill(img, 0, 48, 127, 95, (10, 20, 40, 170))                              # panel
    fill(img, 128, 48, 191, 79, (60, 220, 90, 255))                           # bar fill
    ship(img, 192, 48, 64)                                                    # the player's ship
    for y in range(128, 192):                                                 # title plate
        for x in range(256):
            t = x / 255
            img[y][x] = (int(20 + 60 * t), int(30 + 40 * (1 - t)), 90, 200)
    # (240, 240)-(255, 255) stays transparent: the ground of captions drawn alone.
    write_png(path, w, h, img)


# ---- sounds --------------------------------------------------------------------------

def write_wav(path, rate, samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    with open(path, "wb") as f:
        f.write(header + data)


def envelope(i, n, attack=0.01):
    t = i / n
    return min(1.0, t / attack) * (1.0 - t) ** 2


def laser(rate):
    n = int(rate * 0.18)
    return [0.5 * envelope(i, n) * math.sin(2 * math.pi * (1800 - 5000 * i / rate) * i / rate) for i in range(n)]


def explosion(rate, rnd):
    n = int(rate * 0.9)
    out, low = [], 0.0
    for i in range(n):
        low += 0.08 * (rnd.uniform(-1, 1) - low)  # brown-ish noise
        out.append(1.6 * envelope(i, n, 0.005) * low)
    return out


def blip(rate, freq, length):
    n = int(rate * length)
    return [0.35 * envelope(i, n) * (1 if math.sin(2 * math.pi * freq * i / rate) > 0 else -1) for i in range(n)]


def arpeggio(rate, notes, bass):
    """Quarter-second notes over a bass line of one note per four; loops seamlessly."""
    step = 0.25
    n = int(rate * step * len(notes))
    out = [0.0] * n
    for k, note in enumerate(notes):
        f = 440 * 2 ** ((note - 69) / 12)
        start = int(k * step * rate)
        length = int(step * rate)
        for i in range(length):
            out[start + i] += 0.18 * envelope(i, length, 0.02) * math.sin(2 * math.pi * f * i / rate)
    for k, note in enumerate(bass):
        f = 440 * 2 ** ((note - 69) / 12)
        start = int(k * 4 * step * rate)
        length = int(4 * step * rate)
        for i in range(length):
            out[start + i] += 0.22 * (1 - i / length) * (2 * ((f * i / rate) % 1.0) - 1)
    return out


def whoosh(rate, rnd):
    """A missile leaving its rail: noise that rises in pitch and fades."""
    n = int(rate * 0.5)
    out, low = [], 0.0
    for i in range(n):
        k = 0.05 + 0.4 * i / n
        low += k * (rnd.uniform(-1, 1) - low)
        out.append(0.9 * envelope(i, n, 0.05) * low)
    return out


def big_boom(rate, rnd):
    """The boss's end: a long rumble under a falling tone."""
    n = int(rate * 2.2)
    out, low = [], 0.0
    for i in range(n):
        low += 0.03 * (rnd.uniform(-1, 1) - low)
        tone = 0.3 * math.sin(2 * math.pi * (90 - 50 * i / n) * i / rate)
        out.append(envelope(i, n, 0.002) * (2.5 * low + tone))
    return out


def chime(rate, notes, length):
    """Rising square-ish notes, one after the other (power-up, victory)."""
    out = []
    for note in notes:
        f = 440 * 2 ** ((note - 69) / 12)
        m = int(rate * length)
        out += [0.3 * envelope(i, m, 0.01) * math.sin(2 * math.pi * f * i / rate) * (1.3 if (f * i / rate) % 1 < 0.5 else 0.7)
                for i in range(m)]
    return out


def tick(rate, rnd):
    """A shot striking armor: a very short noisy click."""
    n = int(rate * 0.06)
    return [0.6 * envelope(i, n, 0.002) * rnd.uniform(-1, 1) for i in range(n)]


def alarm(rate):
    """The boss warning: two tones alternating four times."""
    out = []
    for k in range(8):
        f = 660 if k % 2 == 0 else 520
        m = int(rate * 0.18)
        out += [0.3 * (1 if math.sin(2 * math.pi * f * i / rate) > 0 else -1) * min(1.0, (m - i) / 200) for i in range(m)]
    return out


def level_music(rate):
    """Eight bars at a driving pace: a pulsing bass, a lead that answers itself and a
    noise hi-hat on the off beats; it loops seamlessly."""
    beat = 0.2
    bass = [40, 40, 43, 43, 36, 36, 38, 38]
    lead = [64, 67, 71, 69, 67, 64, 62, 64, 60, 64, 67, 65, 62, 65, 69, 67]
    n = int(rate * beat * 4 * len(bass))
    out = [0.0] * n
    rnd = random.Random(3)
    for bar, note in enumerate(bass):
        f = 440 * 2 ** ((note - 69) / 12)
        for b in range(8):
            start = int((bar * 4 + b * 0.5) * beat * rate)
            length = int(0.5 * beat * rate)
            for i in range(length):
                out[start + i] += 0.2 * (1 - i / length) * (2 * ((f * i / rate) % 1.0) - 1)
            hat = start + length // 2 if b % 2 else -1
            for i in range(int(0.03 * rate)) if hat >= 0 else []:
                out[hat + i] += 0.05 * rnd.uniform(-1, 1) * (1 - i / (0.03 * rate))
    for k, note in enumerate(lead):
        f = 440 * 2 ** ((note - 69) / 12)
        start = int(k * 2 * beat * rate)
        length = int(2 * beat * rate)
        for i in range(length):
            out[start + i] += 0.13 * envelope(i, length, 0.05) * (math.sin(2 * math.pi * f * i / rate)
                                                                   + 0.3 * math.sin(4 * math.pi * f * i / rate))
    return out


def theme(rate):
    """Four bars of a minor arpeggio over a bass line."""
    return arpeggio(rate, [57, 60, 64, 69, 57, 60, 64, 67, 53, 57, 60, 65, 55, 59, 62, 67], [45, 45, 41, 43])


def flight(rate):
    """Four bars in major, a little higher: the flight over the hills."""
    return arpeggio(rate, [60, 64, 67, 72, 62, 65, 69, 74, 64, 67, 71, 76, 65, 69, 72, 77], [48, 50, 52, 53])


def encode(path, rate, samples, command):
    """Writes samples through a temporary WAV into path with an encoder command line in
    which "{in}" and "{out}" stand for the two files; skipped when the encoder is missing."""
    if shutil.which(command[0]) is None:
        print("%s not found: %s left as it is" % (command[0], os.path.relpath(path, ROOT)))
        return
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "track.wav")
        write_wav(wav, rate, samples)
        args = [a.replace("{in}", wav).replace("{out}", path) for a in command]
        subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    os.makedirs(os.path.join(ROOT, "UI"), exist_ok=True)
    os.makedirs(os.path.join(ROOT, "Sounds"), exist_ok=True)
    os.makedirs(os.path.join(ROOT, "music"), exist_ok=True)
    make_ui(os.path.join(ROOT, "UI", "ui.png"))
    rate = 22050
    rnd = random.Random(14)
    write_wav(os.path.join(ROOT, "Sounds", "shot.wav"), rate, laser(rate))
    write_wav(os.path.join(ROOT, "Sounds", "explosion.wav"), rate, explosion(rate, rnd))
    write_wav(os.path.join(ROOT, "Sounds", "hover.wav"), rate, blip(rate, 880, 0.05))
    write_wav(os.path.join(ROOT, "Sounds", "click.wav"), rate, blip(rate, 440, 0.12))
    write_wav(os.path.join(ROOT, "music", "theme.wav"), rate, theme(rate))
    # The level's sounds: a folder of their own, loaded by the level scene.
    level_sounds = os.path.join(ROOT, "Sounds", "Level")
    os.makedirs(level_sounds, exist_ok=True)
    rnd = random.Random(15)
    write_wav(os.path.join(level_sounds, "missile.wav"), rate, whoosh(rate, rnd))
    write_wav(os.path.join(level_sounds, "bigboom.wav"), rate, big_boom(rate, rnd))
    write_wav(os.path.join(level_sounds, "powerup.wav"), rate, chime(rate, [72, 76, 79, 84], 0.07))
    write_wav(os.path.join(level_sounds, "victory.wav"), rate, chime(rate, [60, 64, 67, 72, 67, 72], 0.16))
    write_wav(os.path.join(level_sounds, "hit.wav"), rate, tick(rate, rnd))
    write_wav(os.path.join(level_sounds, "alarm.wav"), rate, alarm(rate))
    encode(os.path.join(ROOT, "music", "flight.ogg"), rate, flight(rate),
           ["oggenc", "--quiet", "--quality", "2", "--serial", "1", "--discard-comments", "--output", "{out}", "{in}"])
    encode(os.path.join(ROOT, "music", "level.mp3"), rate, level_music(rate),
           ["lame", "--quiet", "-b", "64", "--noreplaygain", "-t", "{in}", "{out}"])


if __name__ == "__main__":
    main()
