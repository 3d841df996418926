#!/usr/bin/env python3
"""Renders the pictures of the vehicle-selection screen with the game's own
renderer: each player vehicle of Base 01, as the scene places it (template and
paint), alone in a lit studio, photographed by the game's --screenshot and
cropped to the picture's size.

To remake them (after a vehicle's looks change), from the repository root:

    cmake --build --preset release
    python3 tools/scenes/base01.py
    xvfb-run -a -s "-screen 0 1280x720x24" python3 tools/vehicle_pictures.py

and commit assets/images/vehicles/*.png. The game binary defaults to
build/release/vandel-combat; --game PATH picks another. The pictures are
written by the renderer, so they change only when the vehicles or the renderer
change.
"""
import argparse
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENE = os.path.join(ROOT, "assets", "scenes", "base01.json")
OUT_DIR = os.path.join(ROOT, "assets", "images", "vehicles")

# The vehicles the player finds in Base 01, and the file each picture gets.
VEHICLES = ["Buggy01", "Buggy02", "Buggy03", "KVolt01", "Scorpion01"]

# Rendered at SHOT, then the centre PICTURE is kept (16:10, the shape of the
# selection screen's picture frame).
SHOT = (800, 560)
PICTURE = (640, 400)


def find_vehicle(scene, name):
    def walk(objs):
        for o in objs:
            if o.get("name") == name:
                return o
            found = walk(o.get("children", []))
            if found:
                return found
        return None
    v = walk(scene["objects"])
    if v is None or "instance" not in v:
        sys.exit(f"vehicle_pictures: Base 01 has no vehicle instance named {name}")
    return v


def studio_scene(scene, vehicle):
    """The vehicle at the origin on a floor, under a key light and a fill light,
    with time frozen so nothing moves between the load and the photograph."""
    # Only the paint is taken from the scene's placement: the rest of its
    # overrides wire the vehicle to the player and the on-screen controls,
    # which the studio does not have.
    override = {rel: comps for rel, comps in vehicle.get("override", {}).items()
                if rel and set(comps) == {"MeshRenderer"}}
    materials = dict(scene["render"]["materials"])
    materials["StudioFloor"] = {"color": [0.32, 0.34, 0.37]}
    materials["StudioSky"] = {"color": [0.16, 0.18, 0.22],
                              "colors": {"_HorizonColor": [0.3, 0.32, 0.36], "_GroundColor": [0.12, 0.12, 0.13]},
                              "floats": {"_Rotation": 0}}
    return {
        "settings": {"timeScale": 0},
        "physics": scene.get("physics", {}),
        "render": {"materials": materials, "skyMaterial": "StudioSky", "sun": "KeyLight",
                   "ambientColor": [0.42, 0.43, 0.46]},
        "templates": scene["templates"],
        "objects": [
            {"name": "KeyLight", "rotation": [40, -35, 0], "components": [
                {"type": "Light", "lightType": "Directional", "intensity": 1.25, "color": [1, 0.97, 0.92],
                 "shadows": "Soft"}]},
            {"name": "FillLight", "position": [-4, 3, 5], "components": [
                {"type": "Light", "lightType": "Point", "intensity": 1.2, "range": 14, "color": [0.8, 0.87, 1]}]},
            {"name": "Floor", "position": [0, -0.05, 0], "scale": [600, 0.1, 600], "components": [
                {"type": "MeshRenderer", "mesh": "Box", "material": "StudioFloor", "castShadows": False}]},
            {"instance": vehicle["instance"], "name": vehicle["name"], "position": [0, 0.63, 0],
             "rotation": [0, 0, 0], "override": override},
            # Three-quarter front view from the vehicle's right, looking down
            # enough that the floor fills the picture behind it.
            {"name": "StudioCamera", "tag": "MainCamera", "position": [6.4, 5.2, 8.0], "rotation": [23, 219, 0],
             "components": [{"type": "Camera", "fieldOfView": 33, "farClip": 1000}]},
        ],
    }


def read_png(path):
    """Decodes an 8-bit RGB or RGBA, non-interlaced PNG into rows of bytes."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"vehicle_pictures: {path} is no PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                sys.exit(f"vehicle_pictures: {path}: only 8-bit RGB(A) PNGs are read")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def write_png(path, width, height, rows):
    """Writes 8-bit RGB rows as a PNG."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    raw = b"".join(b"\x00" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def crop_centre(src, dst, size):
    width, height, channels, rows = read_png(src)
    w, h = size
    x0, y0 = (width - w) // 2, (height - h) // 2
    out = []
    for r in rows[y0:y0 + h]:
        line = r[x0 * channels:(x0 + w) * channels]
        if channels == 4:
            line = b"".join(line[i:i + 3] for i in range(0, len(line), 4))
        out.append(line)
    write_png(dst, w, h, out)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "release", "vandel-combat"))
    args = ap.parse_args()
    with open(SCENE) as f:
        scene = json.load(f)
    os.makedirs(OUT_DIR, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name in VEHICLES:
            studio = os.path.join(tmp, name + ".json")
            with open(studio, "w") as f:
                json.dump(studio_scene(scene, find_vehicle(scene, name)), f)
            shot = os.path.join(tmp, name + ".png")
            subprocess.run([args.game, "--scene", studio, "--size", f"{SHOT[0]}x{SHOT[1]}", "--frames", "3",
                            "--screenshot", shot, "--prefs", os.path.join(tmp, "prefs.json")], check=True)
            out = os.path.join(OUT_DIR, name.lower() + ".png")
            crop_centre(shot, out, PICTURE)
            print("wrote", os.path.relpath(out, ROOT))


if __name__ == "__main__":
    main()
