#!/usr/bin/env python3
"""Adds another system's installation to one of the engine's own bundles, as TOP/ship/SYSTEM/,
so that a game maker who unpacked only this bundle packs a game for both systems.

    tools/package/add_ship.py BUNDLE TOP SYSTEM INSTALL_DIR

BUNDLE is a .tar.gz (rewritten whole) or a .zip (appended to); files keep their executable
bit. INSTALL_DIR's own ship/ folder is left out. Players' bundles (orvane --package-game)
never carry ship/.
"""
import gzip
import io
import os
import stat
import sys
import tarfile
import time
import zipfile


def files(root):
    for folder, dirs, names in os.walk(root):
        if folder == root and "ship" in dirs:
            dirs.remove("ship")
        dirs.sort()
        yield folder, True
        for name in sorted(names):
            yield os.path.join(folder, name), False


def main():
    bundle, top, system, install = sys.argv[1:5]
    prefix = f"{top}/ship/{system}"

    def name_of(path):
        rel = os.path.relpath(path, install).replace(os.sep, "/")
        return prefix if rel == "." else f"{prefix}/{rel}"

    if bundle.endswith(".zip"):
        with zipfile.ZipFile(bundle, "a", zipfile.ZIP_DEFLATED) as z:
            z.writestr(zipfile.ZipInfo(f"{top}/ship/"), b"")
            for path, folder in files(install):
                info = zipfile.ZipInfo.from_file(path, name_of(path))
                if folder:
                    z.writestr(info, b"")
                else:
                    with open(path, "rb") as f:
                        z.writestr(info, f.read(), zipfile.ZIP_DEFLATED)
        return
    with gzip.open(bundle, "rb") as f:
        old = f.read()
    out = io.BytesIO()
    with tarfile.open(fileobj=io.BytesIO(old), mode="r:") as src, \
            tarfile.open(fileobj=out, mode="w:", format=tarfile.PAX_FORMAT) as dst:
        for member in src.getmembers():
            dst.addfile(member, src.extractfile(member) if member.isfile() else None)
        ship = tarfile.TarInfo(f"{top}/ship")
        ship.type, ship.mode, ship.mtime = tarfile.DIRTYPE, 0o755, int(time.time())
        dst.addfile(ship)
        for path, folder in files(install):
            info = dst.gettarinfo(path, name_of(path))
            info.uid = info.gid = 0
            info.uname = info.gname = ""
            info.mode = 0o755 if folder or os.stat(path).st_mode & stat.S_IXUSR else 0o644
            if folder:
                dst.addfile(info)
            else:
                with open(path, "rb") as f:
                    dst.addfile(info, f)
    with gzip.open(bundle, "wb", compresslevel=9) as f:
        f.write(out.getvalue())


if __name__ == "__main__":
    main()
