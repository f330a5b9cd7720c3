#!/usr/bin/env python3
"""Reads what qv-pack writes back with tools independent of our code.

Usage: readback_test.py QV_PACK PACKAGED_DIR
Packs a small content folder (T on A and B, A on B) twice, then checks both it
and the game's packaged folder: every archive lists with `unzip` once its 16
prefix bytes are cut, every file-list line matches `md5sum`, the size and
python's zlib.crc32, and both runs gave the same bytes. Then checks that bad
maps fail with one clear message and write nothing.
"""

import json
import os
import subprocess
import sys
import tempfile
import zlib

PREFIX = b"QVBUNDLE" + (1).to_bytes(4, "little") + bytes(4)
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def write(root, path, data):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def png():
    raw = b"\x00\xff\x00\x00\xff"
    def chunk(kind, body):
        return len(body).to_bytes(4, "big") + kind + body + zlib.crc32(kind + body).to_bytes(4, "big")
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", (1).to_bytes(4, "big") * 2 + bytes([8, 6, 0, 0, 0]))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def content(root):
    write(root, "sprites/Coin.png", png())
    write(root, "ui/Marker.object.json",
          '{"name": "Marker", "components": [{"class": "Image", "sprite": "asset:sprites/Coin.png"}]}')
    write(root, "scenes/Level2.scene.json",
          '{"objects": [{"name": "M", "components": [{"class": "Image", "sprite": "asset:sprites/Coin.png"}]},'
          ' {"name": "T", "template": "asset:ui/Marker.object.json", "note": "asset:tuning/Local.txt"}]}')
    write(root, "tuning/Local.txt", "stays built in")


MAP = {"format": 1, "bundles": [
    {"name": "t", "assets": [{"files": "scenes/*.scene.json", "path": "Scenes/{name}"}]},
    {"name": "a", "assets": [{"files": "ui/Marker.object.json", "path": "UI/Marker"}]},
    {"name": "b", "assets": [{"files": "sprites/*.png", "path": "UI/Sprites/{name}"}]}]}


def pack(qv_pack, root, out, bundle_map):
    map_file = os.path.join(root, "..", os.path.basename(root) + "-bundles.json")
    with open(map_file, "w") as f:
        json.dump(bundle_map, f)
    return subprocess.run([qv_pack, root, out, "--map", map_file], capture_output=True, text=True)


def read_all(folder):
    files = {}
    for base, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(base, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, folder)] = f.read()
    return files


def check_packaged(out, tmp):
    platform = os.path.join(out, "Android", "Android")
    with open(os.path.join(out, "Android", "filelist.txt")) as f:
        lines = [line.split() for line in f.read().splitlines()]
    listed = sorted(line[0] for line in lines)
    check(sorted(os.listdir(platform)) == listed, f"{out}: files on disk {sorted(os.listdir(platform))} != listed {listed}")
    check("Android" in listed and "pathlist.txt" in listed, f"{out}: manifest or path list not listed")
    for short_path, _name, md5, crc, size in lines:
        path = os.path.join(platform, short_path)
        with open(path, "rb") as f:
            data = f.read()
        md5sum = subprocess.run(["md5sum", path], capture_output=True, text=True, check=True).stdout.split()[0]
        check(md5 == md5sum, f"{short_path}: md5 {md5} != md5sum {md5sum}")
        check(int(size) == os.path.getsize(path), f"{short_path}: size {size} != {os.path.getsize(path)}")
        check(int(crc) == zlib.crc32(data), f"{short_path}: crc32 {crc} != {zlib.crc32(data)}")
        if short_path.endswith(".ab"):
            check(data[:16] == PREFIX, f"{short_path}: prefix {data[:16]!r}")
            zip_path = os.path.join(tmp, "cut.zip")
            with open(zip_path, "wb") as f:
                f.write(data[16:])
        elif short_path == "Android":
            zip_path = path
        else:
            continue
        listing = subprocess.run(["unzip", "-l", zip_path], capture_output=True, text=True)
        check(listing.returncode == 0 and "bundle.json" in listing.stdout, f"{short_path}: unzip -l failed: {listing.stderr}")
        tested = subprocess.run(["unzip", "-tq", zip_path], capture_output=True, text=True)
        check(tested.returncode == 0, f"{short_path}: unzip -t failed: {tested.stdout}")
    manifest = subprocess.run(["unzip", "-p", os.path.join(platform, "Android"), "assets/AssetBundleManifest.manifest"],
                              capture_output=True, text=True, check=True).stdout
    return json.loads(manifest), open(os.path.join(platform, "pathlist.txt")).read()


def expect_failure(qv_pack, tmp, name, setup, bundle_map, needle):
    root = os.path.join(tmp, name)
    os.makedirs(root)
    content(root)
    setup(root)
    out = os.path.join(tmp, name + "-out")
    result = pack(qv_pack, root, out, bundle_map)
    check(result.returncode == 1, f"{name}: exit code {result.returncode}")
    check(needle in result.stderr and result.stderr.count("\n") == 1, f"{name}: message {result.stderr!r} lacks {needle!r}")
    check(not os.path.exists(out), f"{name}: wrote output despite the error")


def with_rules(bundle, rules):
    changed = json.loads(json.dumps(MAP))
    for entry in changed["bundles"]:
        if entry["name"] == bundle:
            entry["assets"] += rules
    return changed


def main():
    qv_pack, game_packaged = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        root = os.path.join(tmp, "content")
        os.makedirs(root)
        content(root)
        runs = []
        for run in ("one", "two"):
            out = os.path.join(tmp, run)
            result = pack(qv_pack, root, out, MAP)
            check(result.returncode == 0, f"qv-pack failed: {result.stderr}")
            runs.append(read_all(out))
        check(runs[0] == runs[1], "two runs on the same input gave different bytes")
        manifest, path_list = check_packaged(os.path.join(tmp, "one"), tmp)
        dependencies = {b["name"]: b["dependencies"] for b in manifest["bundles"]}
        check(dependencies == {"t.ab": ["a.ab", "b.ab"], "a.ab": ["b.ab"], "b.ab": []}, f"dependencies {dependencies}")
        check(path_list == "Scenes/Level2 t Level2\nUI/Marker a Marker\nUI/Sprites/Coin b Coin\n", f"path list {path_list!r}")

        check_packaged(game_packaged, tmp)

        expect_failure(qv_pack, tmp, "missing", lambda r: None,
                       with_rules("a", [{"files": "ui/Gone.object.json", "path": "UI/Gone"}]), 'missing file "ui/Gone.object.json"')
        expect_failure(qv_pack, tmp, "twice", lambda r: None,
                       with_rules("a", [{"files": "sprites/Coin.png", "path": "UI/Coin2"}]), '"sprites/Coin.png" is mapped twice')
        expect_failure(qv_pack, tmp, "samepath", lambda r: write(r, "ui/Other.object.json", '{"name": "O"}'),
                       with_rules("a", [{"files": "ui/Other.object.json", "path": "UI/Marker"}]), '"UI/Marker" is mapped twice')
        expect_failure(qv_pack, tmp, "cycle",
                       lambda r: write(r, "sprites/Back.object.json", '{"name": "B", "x": "asset:ui/Marker.object.json"}'),
                       with_rules("b", [{"files": "sprites/Back.object.json", "path": "UI/Back"}]),
                       "dependency cycle between archives: a.ab -> b.ab -> a.ab")
        expect_failure(qv_pack, tmp, "escape", lambda r: None,
                       with_rules("a", [{"files": "../content/ui/Marker.object.json", "path": "UI/Up"}]), "refused files")
        evil_name = json.loads(json.dumps(MAP))
        evil_name["bundles"][2]["name"] = "../b"
        expect_failure(qv_pack, tmp, "archivename", lambda r: None, evil_name, 'bundle "../b": not a usable archive name')
        expect_failure(qv_pack, tmp, "dangling",
                       lambda r: write(r, "ui/Marker.object.json", '{"name": "M", "x": "asset:ui/None.png"}'),
                       MAP, 'refers to the missing file "ui/None.png"')
    for failure in failures:
        print("FAIL:", failure)
    print("ok" if not failures else f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
