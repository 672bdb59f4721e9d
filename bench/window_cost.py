#!/usr/bin/env python3
"""What a real window costs: start-up, CPU, memory and frames of the game under Xvfb, optionally
beside Frozen Bubble (Debian `frozen-bubble`) in the same run. Started by bench/window-cost.sh."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PEER = "/usr/games/frozen-bubble"
STILL_PIXELS = 0.025  # a frame changing under 2.5 % of the window (the drifting background) counts as still


def now_ms():
    return time.time() * 1000.0


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])  # utime + stime of every thread
    return ticks / os.sysconf("SC_CLK_TCK")


def status(pid):
    out = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            k, _, v = line.partition(":")
            out[k] = v.strip()
    return int(out.get("VmRSS", "0 kB").split()[0]) / 1024.0, int(out.get("Threads", "0"))


class Display:
    def __init__(self, width, height):
        r, w = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        num = b""
        while not num.endswith(b"\n"):
            c = os.read(r, 1)
            if not c:
                raise RuntimeError("Xvfb did not start")
            num += c
        os.close(r)
        self.name = ":" + num.decode().strip()

    def close(self):
        self.proc.terminate()
        self.proc.wait()


class Watcher:
    """bench/xframes on the display: maps, damaged rectangles and changed pixels, timestamped."""

    def __init__(self, xframes, env, capture_ms):
        self.log = tempfile.TemporaryFile(mode="w+")
        self.proc = subprocess.Popen([xframes, str(capture_ms)], env=env, stdout=self.log)
        while True:
            time.sleep(0.02)
            self.log.seek(0)
            if self.log.read().startswith("ready"):
                break

    def stop(self):
        self.proc.terminate()
        self.proc.wait()
        self.log.seek(0)
        self.lines = [l.split() for l in self.log.read().splitlines()]
        return self

    def maps(self):
        return [(float(l[1]), l[2], int(l[3]), int(l[4]), int(l[5]), int(l[6])) for l in self.lines
                if l[0] == "map" and int(l[5]) > 1]

    def damage_times(self):
        return [float(l[1]) for l in self.lines if l[0] == "damage"]

    def frames_between(self, t0, t1):
        """Presented frames: bursts of damage closer than 3 ms to each other count as one."""
        n, last = 0, -1e18
        for t in self.damage_times():
            if t0 <= t <= t1:
                if t - last > 3.0:
                    n += 1
                last = t
        return n


class Program:
    def __init__(self, name, menu_cmd, play_cmd, env):
        self.name, self.menu_cmd, self.play_cmd, self.env = name, menu_cmd, play_cmd, env


def bubblecomb(binary, size, data_dir, renderer):
    extra = ["--size", size, "--data-dir", data_dir] + (["--renderer", renderer] if renderer else [])
    env = {"SDL_AUDIODRIVER": "dummy"}
    return Program("bubblecomb", [binary] + extra, [binary, "--level", "1"] + extra, env)


def peer(home):
    env = {"SDL_AUDIODRIVER": "dummy", "HOME": home}
    return Program("peer", [PEER, "--no-fullscreen"], [PEER, "--no-fullscreen", "--solo"], env)


def xdo(env, *args):
    subprocess.run(["xdotool"] + [str(a) for a in args], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def play_bubblecomb(env, win, until):
    """Drag above the launcher, sweep the aim, lift to fire; again and again."""
    _, _, wx, wy, ww, wh = win
    s = min(ww / 1080.0, wh / 1920.0)
    ox, oy = wx + (ww - 1080 * s) / 2, wy + (wh - 1920 * s) / 2
    at = lambda x, y: (int(ox + x * s), int(oy + y * s))
    k = 0
    while now_ms() < until:
        x0, y0 = at(540, 1300)
        xdo(env, "mousemove", x0, y0)
        xdo(env, "mousedown", 1)
        target = 250 + (k * 170) % 580
        for i in range(1, 13):
            if now_ms() >= until:
                break
            x, y = at(540 + (target - 540) * i / 12, 1300 - 500 * i / 12)
            xdo(env, "mousemove", x, y)
            time.sleep(0.04)
        xdo(env, "mouseup", 1)
        time.sleep(0.7)
        k += 1


def play_peer(env, win, until):
    """Turn the launcher a little one way or the other, then fire."""
    _, _, wx, wy, ww, wh = win
    xdo(env, "mousemove", wx + ww // 2, wy + wh // 2)
    k = 0
    while now_ms() < until:
        key = "Left" if k % 2 == 0 else "Right"
        xdo(env, "keydown", key)
        time.sleep(0.15 + 0.1 * (k % 3))
        xdo(env, "keyup", key)
        xdo(env, "key", "Up")
        time.sleep(1.0)
        k += 1


def run_once(prog, scenario, args, xframes):
    disp = Display(args.screen_w, args.screen_h)
    env = dict(os.environ, DISPLAY=disp.name, **prog.env)
    watcher = Watcher(xframes, env, 6000)
    cmd = prog.menu_cmd if scenario == "menu" else prog.play_cmd
    t0 = now_ms()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(args.settle)
    if scenario == "play" and prog.name == "peer":
        # The peer's solo game waits for a key before the first level.
        xdo(env, "key", "Return")
        time.sleep(1.0)
    # Find the window from the watcher's log so far.
    watcher.log.seek(0)
    maps = [l.split() for l in watcher.log.read().splitlines() if l.startswith("map ")]
    maps = [(float(l[1]), l[2], int(l[3]), int(l[4]), int(l[5]), int(l[6])) for l in maps if int(l[5]) > 1]
    result = {}
    if proc.poll() is not None or not maps:
        proc.kill()
        watcher.stop()
        disp.close()
        raise RuntimeError(f"{prog.name} did not open a window")
    win = maps[-1]
    player = None
    if scenario == "play":
        until = now_ms() + args.seconds * 1000
        fn = play_bubblecomb if prog.name == "bubblecomb" else play_peer
        player = threading.Thread(target=fn, args=(env, win, until))
        player.start()
    c0, w0 = cpu_seconds(proc.pid), now_ms()
    time.sleep(args.seconds)
    c1, w1 = cpu_seconds(proc.pid), now_ms()
    result["rss"], result["threads"] = status(proc.pid)
    if player:
        player.join()
    result["cpu"] = (c1 - c0) / ((w1 - w0) / 1000.0)
    # Quit the way a player does: the window's close button.
    tq = now_ms()
    subprocess.run([xframes, "close", win[1]], env=env, stdout=subprocess.DEVNULL)
    try:
        proc.wait(timeout=10)
        result["quit"] = now_ms() - tq
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        result["quit"] = float("nan")
    watcher.stop()
    disp.close()
    result["fps"] = watcher.frames_between(w0, w1) / ((w1 - w0) / 1000.0)
    maps = watcher.maps()
    result["windows"] = len(maps)
    if scenario == "menu":
        mapped = maps[-1][0]
        first = next((t for t in watcher.damage_times() if t > mapped + 1.0), float("nan"))
        result["first"] = first - t0
        npx = maps[-1][4] * maps[-1][5]
        changes = [(float(l[1]), int(l[2])) for l in watcher.lines if l[0] == "change"]
        busy = [t for t, n in changes if n > STILL_PIXELS * npx]
        result["still"] = (busy[-1] if busy else first) - t0
    return result


def median(rs, key):
    vals = [r[key] for r in rs if key in r and r[key] == r[key]]
    return statistics.median(vals) if vals else float("nan")


ROWS = [
    ("first", "start to first drawn frame (ms)", "menu", "{:.0f}"),
    ("still", "start to the menu fully drawn and still (ms)", "menu", "{:.0f}"),
    ("windows", "windows mapped at start-up", "menu", "{:.0f}"),
    ("cpu", "CPU s per wall s, idle main menu", "menu", "{:.3f}"),
    ("fps", "frames presented per s, idle main menu", "menu", "{:.1f}"),
    ("rss", "RSS MB, idle main menu", "menu", "{:.0f}"),
    ("cpu", "CPU s per wall s, aiming and firing in level 1", "play", "{:.3f}"),
    ("fps", "frames presented per s, play", "play", "{:.1f}"),
    ("rss", "steady RSS MB, play", "play", "{:.0f}"),
    ("threads", "threads, play", "play", "{:.0f}"),
    ("quit", "window closed to process gone (ms)", "play", "{:.0f}"),
]


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--peer", action="store_true", help="measure Frozen Bubble in the same run")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--seconds", type=float, default=10.0, help="length of each CPU measurement")
    ap.add_argument("--settle", type=float, default=4.0, help="seconds after launch before measuring")
    ap.add_argument("--size", default="540x960", help="the game's window size")
    ap.add_argument("--renderer", default="", help="passed to the game as --renderer")
    ap.add_argument("--binary", required=True)
    ap.add_argument("--xframes", required=True)
    args = ap.parse_args()
    w, h = (int(v) for v in args.size.split("x"))
    args.screen_w, args.screen_h = max(1280, w + 64), max(1024, h + 64)

    work = tempfile.mkdtemp(prefix="window-cost-")
    progs = [bubblecomb(os.path.abspath(args.binary), args.size, os.path.join(work, "data"), args.renderer)]
    if args.peer:
        if not os.path.exists(PEER):
            sys.exit("window-cost: --peer needs Frozen Bubble (apt-get install frozen-bubble)")
        os.makedirs(os.path.join(work, "home"), exist_ok=True)
        progs.append(peer(os.path.join(work, "home")))
    results = {p.name: {"menu": [], "play": []} for p in progs}
    try:
        for i in range(args.runs):
            for scenario in ("menu", "play"):
                for p in progs:  # interleaved, so both see the same load on the machine
                    # A program that now and then fails to open its window (the peer does) gets
                    # a second try; a run that fails twice is left out of the medians.
                    try:
                        r = run_once(p, scenario, args, args.xframes)
                    except RuntimeError as e:
                        print(f"run {i + 1}/{args.runs} {scenario:4} {p.name:10} {e}; trying again",
                              file=sys.stderr, flush=True)
                        try:
                            r = run_once(p, scenario, args, args.xframes)
                        except RuntimeError as e2:
                            print(f"run {i + 1}/{args.runs} {scenario:4} {p.name:10} {e2}; left out",
                                  file=sys.stderr, flush=True)
                            continue
                    results[p.name][scenario].append(r)
                    print(f"run {i + 1}/{args.runs} {scenario:4} {p.name:10} " +
                          " ".join(f"{k}={v:.3f}" if isinstance(v, float) else f"{k}={v}" for k, v in r.items()),
                          file=sys.stderr, flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    with open("/proc/cpuinfo") as f:
        model = next((l.split(":", 1)[1].strip() for l in f if l.startswith("model name")), "?")
    print(f"\nwindow {args.size}, median of {args.runs} runs, {args.seconds:.0f} s each; {model}, "
          f"{os.cpu_count()} cores; load {os.getloadavg()[0]:.1f}")
    head = "| figure | bubblecomb |" + (" peer | ratio |" if args.peer else "")
    print(head)
    print("|---|---|" + ("---|---|" if args.peer else ""))
    for key, label, scenario, fmt in ROWS:
        a = median(results["bubblecomb"][scenario], key)
        line = f"| {label} | {fmt.format(a)} |"
        if args.peer:
            b = median(results["peer"][scenario], key)
            ratio = a / b if b and b == b and b != 0 else float("nan")
            line += f" {fmt.format(b)} | {ratio:.2f} |"
        print(line)


if __name__ == "__main__":
    main()
