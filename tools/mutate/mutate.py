#!/usr/bin/env python3
"""The mutation campaign: damages a copy of a game root one file kind per round and
runs the game on it as a game maker would, under the sanitizer build.

Each round copies the root, mutates one or two files of one kind (byte flips,
truncation, extreme numbers, long lines, a file of another kind in its place, other
encodings and line endings), then runs

    orvane --check --root COPY
    orvane --root COPY --headless --replay REPLAY --steps N   (3000 steps, 48 s of play)

each with a timeout. A finding is a crash, a sanitizer report, a silent hang (the
timeout), or a game report on standard error after --check passed without a warning (a
fault the check did not foresee). Notes fail nothing: a step that never ended and that
the game reported with its script line (the run is stopped a little after the report),
and a game report after a check that warned.
Round i always makes the same mutation for a given seed, however fast the machine.
Each finding's root is kept below WORK/findings with what was done to it; the exit
code is 1 when there is a finding.

    tools/mutate/mutate.py --orvane build/asan/bin/orvane [--seconds 180] [--seed 1]
"""
import argparse
import os
import random
import re
import shutil
import signal
import socket
import subprocess
import sys
import threading
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
SOURCE = HERE.parent.parent

# --- file kinds ----------------------------------------------------------------------

DATA_FOLDERS = ("units", "formations", "weapons", "features")
TEXT_KINDS = {"script", "world data", "terrain", "layout", "effect", "object list", "mesh", "posture",
              "shader", "font list", "start-up"}


def kind_of(rel: Path, data: bytes) -> str:
    """The kind of a file of the root, by where it lies and what it holds; '' = none."""
    parts = [p.lower() for p in rel.parts]
    ext = rel.suffix.lower()
    name = rel.name.lower()
    if ext == ".script":
        return "script"
    if ext in (".png", ".bmp"):
        return "terrain" if parts[0] == "terrain" else "image"
    if ext in (".wav", ".ogg", ".mp3"):
        return "sound"
    if ext == ".pos":
        return "posture"
    if ext in (".vs", ".ps"):
        return "shader"
    if parts[0] == "global":
        if name == "globalfonts.txt":
            return "font list"
        if name in ("settings.txt", "definitions.txt", "extraglobalvariables.dat", "record.dat"):
            return "start-up"
        return ""
    if ext != ".txt":
        return ""
    if parts[0] == "terrain":
        return "terrain"
    if parts[0] == "ui":
        return "layout"
    if parts[0] == "effects":
        return "effect"
    if parts[0] == "models":
        return "object list" if b"3ddata=" in data.lower() else "mesh"
    if any(p in DATA_FOLDERS for p in parts[:-1]) or parts[0] in ("units", "weapons", "features"):
        return "world data"
    return ""


def files_by_kind(root: Path) -> dict:
    kinds = {}
    for path in sorted(root.rglob("*")):
        if not path.is_file():
            continue
        rel = path.relative_to(root)
        kind = kind_of(rel, path.read_bytes())
        if kind:
            kinds.setdefault(kind, []).append(rel)
    return kinds


# --- mutations -------------------------------------------------------------------------

EXTREMES = [b"1e30", b"-1e30", b"inf", b"-inf", b"nan", b"2147483647", b"-2147483648", b"4294967296",
            b"99999999999999999999", b"0", b"-1", b"0.0000001", b"1e-40", b"-0"]
NUMBER = re.compile(rb"-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?")


def flip(rng, data, _):
    if not data:
        return b"\xff", "one byte into an empty file"
    b = bytearray(data)
    n = rng.randint(1, 8)
    for _ in range(n):
        i = rng.randrange(len(b))
        b[i] ^= 1 << rng.randrange(8)
    return bytes(b), f"{n} bit flip(s)"


def truncate(rng, data, _):
    at = rng.choice([0, 1, rng.randrange(len(data) + 1), len(data) // 2, max(0, len(data) - 1)])
    return data[:at], f"cut at byte {at} of {len(data)}"


def extreme(rng, data, _):
    spots = list(NUMBER.finditer(data))
    if not spots:
        # A binary file, or text without numbers: four bytes of a header field.
        b = bytearray(data.ljust(64, b"\0"))
        at = rng.randrange(0, min(len(b) - 4, 60))
        b[at:at + 4] = rng.choice([b"\xff\xff\xff\x7f", b"\xff\xff\xff\xff", b"\0\0\0\x80", b"\0\0\0\0"])
        return bytes(b), f"extreme 32-bit value at byte {at}"
    picked = rng.sample(spots, min(len(spots), rng.randint(1, 3)))
    out = data
    for m in sorted(picked, key=lambda m: m.start(), reverse=True):
        out = out[:m.start()] + rng.choice(EXTREMES) + out[m.end():]
    return out, f"{len(picked)} number(s) made extreme"


def long_line(rng, data, _):
    lines = data.split(b"\n")
    at = rng.randrange(len(lines) + 1)
    size = rng.choice([512, 513, 600, 1024, 4096, 70000])
    filler = rng.choice([b"x", b"9", b"(", b"[", b",", b"\xb0\xa1"])
    keyed = lines[at - 1].split(b"=")[0] + b"=" if at > 0 and b"=" in lines[at - 1] else b""
    lines.insert(at, keyed + filler * (size // len(filler)))
    return b"\n".join(lines), f"a {size}-byte line at line {at + 1}"


def swap(rng, data, ctx):
    rel, path = ctx["other"]
    return path.read_bytes(), f"replaced by {rel.as_posix()}"


def encoding(rng, data, _):
    how = rng.choice(["utf-16", "bom", "crlf", "cr", "gbk", "nul"])
    if how == "utf-16":
        return b"\xff\xfe" + data.decode("latin-1").encode("utf-16-le"), "UTF-16 with a byte order mark"
    if how == "bom":
        return b"\xef\xbb\xbf" + data, "UTF-8 byte order mark"
    if how == "crlf":
        return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n"), "CR LF line ends"
    if how == "cr":
        return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r"), "CR line ends only"
    if how == "gbk":
        b = bytearray(data)
        at = rng.randrange(len(b) + 1)
        b[at:at] = rng.choice([b"\x81", b"\xfe\x7f", b"\xa1", b"\x80\xff"])
        return bytes(b), f"a broken GBK character at byte {at}"
    b = bytearray(data)
    at = rng.randrange(len(b) + 1)
    b[at:at] = b"\0"
    return bytes(b), f"a NUL byte at byte {at}"


TEXT_MUTATIONS = [flip, truncate, extreme, long_line, swap, encoding]
BINARY_MUTATIONS = [flip, truncate, extreme, swap]


def mutate_round(rng, kinds, kind, root: Path, source: Path) -> list:
    """Mutates one or two files of kind in root; returns what was done, one line each."""
    done = []
    files = kinds[kind]
    others = [(rel, source / rel) for k, rels in kinds.items() if k != kind for rel in rels]
    for rel in rng.sample(files, min(len(files), rng.randint(1, 2))):
        path = root / rel
        data = path.read_bytes()
        op = rng.choice(TEXT_MUTATIONS if kind in TEXT_KINDS else BINARY_MUTATIONS)
        out, what = op(rng, data, {"other": rng.choice(others)})
        path.write_bytes(out)
        done.append(f"{rel.as_posix()}: {op.__name__}: {what}")
    return done


# --- running the game --------------------------------------------------------------------

class Link:
    """A debug-link listener: the game's reports go here, not to a monitor of the user's."""

    def __init__(self):
        self.server = socket.socket()
        self.server.bind(("127.0.0.1", 0))
        self.server.listen(4)
        self.port = self.server.getsockname()[1]
        self.messages = []
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            try:
                conn, _ = self.server.accept()
            except OSError:
                return
            threading.Thread(target=self._read, args=(conn,), daemon=True).start()

    def _read(self, conn):
        pending = b""
        with conn:
            while chunk := conn.recv(65536):
                pending += chunk
                *done, pending = pending.split(b"~")
                self.messages.extend(done)


class Run:
    """One run of the program. A run that outlives the timeout is killed, and so is one
    whose logic step the game itself reports as too long, a little after the report."""

    GRACE = 5  # seconds a run may go on after its long-step report

    def __init__(self, args, cwd, env, timeout, scratch: Path):
        start = time.monotonic()
        out_path, err_path = scratch / "stdout.txt", scratch / "stderr.txt"
        with open(out_path, "wb") as out, open(err_path, "wb") as err:
            proc = subprocess.Popen(args, cwd=cwd, env=env, stdout=out, stderr=err, start_new_session=True)
            self.timed_out = False
            reported = None
            while proc.poll() is None:
                now = time.monotonic()
                if reported is None and b"long step:" in err_path.read_bytes():
                    reported = now
                if now - start > timeout or (reported is not None and now - reported > self.GRACE):
                    self.timed_out = True
                    os.killpg(proc.pid, signal.SIGKILL)  # the game and any child it isolates work in
                    proc.wait()
                    break
                time.sleep(0.1)
        self.seconds = time.monotonic() - start
        self.code = proc.returncode
        self.stdout = out_path.read_bytes().decode("utf-8", "replace")
        self.stderr = err_path.read_bytes().decode("utf-8", "replace")

    def sanitizer(self) -> str:
        for line in self.stderr.splitlines():
            if "ERROR: AddressSanitizer" in line or "ERROR: LeakSanitizer" in line or "runtime error:" in line:
                return line.strip()
        return ""

    def long_step(self) -> str:
        lines = [l for l in self.stderr.splitlines() if l.startswith("orvane: long step:")]
        return lines[0] if lines else ""

    def reports(self) -> list:
        """Game reports on standard error: boxes ("[caption] text") and the program's own."""
        return [l for l in self.stderr.splitlines()
                if (l.startswith("[") or l.startswith("orvane:")) and not l.startswith("orvane: long step:")]

    def warnings(self) -> list:
        return [l for l in self.stdout.splitlines() if ": warning: " in l]


def strip_pid(text: str) -> str:
    return re.sub(r"==\d+==", "==", re.sub(r"0x[0-9a-f]+", "0x…", text))


def findings_of(check: Run, game: Run, known_warnings=()):
    """(category, text) of each finding of one round, and of each note: what the engine
    reported as it should (a never-ending step it named, a game report after a check
    that warned) but is still worth a look."""
    found, notes = [], []
    for phase, run in (("check", check), ("game", game)):
        if san := run.sanitizer():
            found.append(("sanitizer", f"{phase}: {strip_pid(san)}"))
        elif run.timed_out and run.long_step():
            notes.append(("long step", f"{phase}: {run.long_step()}"))
        elif run.timed_out:
            found.append(("hang", f"{phase}: no end after {run.seconds:.0f} s and no long-step report"))
        elif run.code < 0 or run.code > 2:
            found.append(("crash", f"{phase}: ended by signal {-run.code}" if run.code < 0 else
                          f"{phase}: exit code {run.code}"))
    if check.code == 0 and not check.timed_out and not game.timed_out and game.code >= 0:
        reports = game.reports()
        warned = [w for w in check.warnings() if w not in known_warnings]
        if reports and warned:
            notes.append(("warned", f"--check warned ({warned[0]}), then the game reported: " +
                          " | ".join(reports[:3])))
        elif reports:
            found.append(("unforeseen", "--check passed, then the game reported: " + " | ".join(reports[:3])))
    return found, notes


def sanitizer_env() -> dict:
    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    env.setdefault("LSAN_OPTIONS", f"suppressions={SOURCE / 'tests' / 'lsan.supp'}:print_suppressions=0")
    env["ORVANE_NO_DIALOGS"] = "1"
    env["SDL_VIDEODRIVER"] = "offscreen"
    env["SDL_AUDIODRIVER"] = "dummy"
    return env


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--orvane", required=True, help="the game program (the sanitizer build's)")
    ap.add_argument("--game", default=str(SOURCE / "game"), help="the game root to mutate (default: game/)")
    ap.add_argument("--replay", default=None, help="replay to play (default: GAME/Replays/win.rpl)")
    ap.add_argument("--seconds", type=float, default=180, help="time budget; rounds start until it is spent")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--start", type=int, default=0, help="the first round (to run one round again)")
    ap.add_argument("--rounds", type=int, default=0, help="stop after this many rounds (0: the budget decides)")
    ap.add_argument("--steps", type=int, default=3000, help="steps of the replay each round plays (0: all)")
    ap.add_argument("--timeout", type=float, default=60, help="seconds before a run counts as a hang")
    ap.add_argument("--step-limit", type=float, default=5, help="the game's long-step report (seconds)")
    ap.add_argument("--work", default=str(SOURCE / "build" / "mutate"), help="scratch folder; findings are kept there")
    a = ap.parse_args()

    orvane = str(Path(a.orvane).resolve())
    game = Path(a.game).resolve()
    replay = str(Path(a.replay).resolve() if a.replay else game / "Replays" / "win.rpl")
    work = Path(a.work).resolve()
    shutil.rmtree(work, ignore_errors=True)
    (work / "findings").mkdir(parents=True)
    root, scratch = work / "root", work / "runs"
    scratch.mkdir()
    kinds = files_by_kind(game)
    order = sorted(kinds)
    link = Link()
    env = sanitizer_env()
    env["ORVANE_LINK_PORT"] = str(link.port)
    env["ORVANE_STEP_LIMIT"] = str(a.step_limit)

    def play():
        check = Run([orvane, "--check", "--root", str(root)], root, env, a.timeout, scratch)
        steps = ["--steps", str(a.steps)] if a.steps > 0 else []
        run = Run([orvane, "--root", str(root), "--headless", "--replay", replay] + steps, root, env, a.timeout,
                  scratch)
        return check, run

    print(f"mutate: seed {a.seed}, {a.seconds:.0f} s, kinds: " +
          ", ".join(f"{k} ({len(kinds[k])})" for k in order), flush=True)
    shutil.copytree(game, root)
    base_check, base_run = play()
    found, notes = findings_of(base_check, base_run)
    known_warnings = set(base_check.warnings())
    if found or notes or base_check.code != 0 or base_run.reports():
        for category, text in found + notes:
            print(f"mutate: the root as it is already has one: {category}: {text}")
        print(f"mutate: the root as it is must pass --check and play without a report:\n{base_check.stdout}"
              f"{base_run.stderr}")
        return 1

    deadline = time.monotonic() + a.seconds
    seen = {}  # (finding?, kind, category, text without numbers) -> [count, first round]
    rounds = a.start
    while time.monotonic() < deadline and (a.rounds == 0 or rounds < a.start + a.rounds):
        rng = random.Random(a.seed * 1_000_003 + rounds)
        kind = order[rounds % len(order)]
        shutil.rmtree(root)
        shutil.copytree(game, root)
        done = mutate_round(rng, kinds, kind, root, game)
        check, run = play()
        found, notes = findings_of(check, run, known_warnings)
        new = []
        for is_finding, (category, text) in [(True, f) for f in found] + [(False, n) for n in notes]:
            key = (is_finding, kind, category, re.sub(r"\d+", "#", text))
            if key in seen:
                seen[key][0] += 1
                continue
            seen[key] = [1, rounds]
            label = "FINDING" if is_finding else "note"
            print(f"mutate: round {rounds} [{kind}] {label}, {category}: {text}\n    {'; '.join(done)}", flush=True)
            if is_finding:
                new.append(f"{category}: {text}")
        if new:
            keep = work / "findings" / f"{rounds:04d}-{kind.replace(' ', '_')}"
            shutil.copytree(root, keep / "root")
            (keep / "what.txt").write_text(
                f"round {rounds}, seed {a.seed}, kind {kind}\n" + "\n".join(done) + "\n\n" + "\n".join(new) +
                f"\n\n--check (exit {check.code}):\n{check.stdout}{check.stderr}\n"
                f"replay (exit {run.code}, {run.seconds:.1f} s):\n{run.stderr}", encoding="utf-8")
            print(f"    kept in {keep}", flush=True)
        rounds += 1
    shutil.rmtree(root, ignore_errors=True)
    findings = {k: v for k, v in seen.items() if k[0]}
    print(f"mutate: {rounds - a.start} round(s), {len(findings)} finding(s), {len(seen) - len(findings)} note(s)")
    for (is_finding, kind, category, _), (count, first) in sorted(seen.items(), key=lambda kv: (not kv[0][0], kv[1][1])):
        print(f"    {'finding' if is_finding else 'note':<8} {category:<11} {kind:<12} x{count}  (first in round {first})")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
