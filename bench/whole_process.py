#!/usr/bin/env python3
"""Whole-process timings of the league-wide reads against a plain read.

Each command runs as its own process on a league folder, paired with
`cat` of the same team files run in the same loop (the order inside each
pair drawn at random), so both see the same machine, the same page cache
and the same load. A figure is the median over the runs of the pair
ratios (command time / cat time); the times are medians too. The peak
memory is the largest resident set (ru_maxrss) of three more runs of the
command, each started through bench/peak_memory.c so that this script's
own memory does not count.

The interactive league leaders are a whole session of `dugout` on the
keys of the Leader Menu, minus a bare session on the same keys that stops
at the stat menu: what is left is the league read, the merge and the page.

Leagues: 20 teams of 10, 162 and 1000 games (bench/make_league.cpp) and
the real 1993 season of data/1993-nl.

  bench/whole_process.py [--build build] [--runs 41] [--games 10,162,1000]
                         [--work FOLDER] [--no-season]
"""

import argparse
import os
import random
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
TEAMS = 20

# Title key, Main Menu 3 (Leader Menu), 3 (League Leaders), 1 (hitting);
# the session then takes 1 (Hits) and ends at the first page's key wait.
BARE_KEYS = b"x3\n3\n1\n"
LEADERS_KEYS = BARE_KEYS + b"1\n"


def spawn_timed(argv, env, stdin_path=None):
    """Runs argv to its end with standard output to /dev/null; returns its
    wall-clock seconds."""
    actions = [(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
               (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]
    if stdin_path:
        actions.append((os.POSIX_SPAWN_OPEN, 0, stdin_path, os.O_RDONLY, 0))
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, env, file_actions=actions)
    _, status = os.waitpid(pid, 0)
    seconds = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) not in (0, 1):
        sys.exit("failed: %s (status %d)" % (" ".join(argv), os.waitstatus_to_exitcode(status)))
    return seconds


def peak_memory(build, argv, env, stdin_path=None):
    """The largest peak resident memory (KiB) of three runs of argv."""
    peak = 0
    for _ in range(3):
        reader, writer = os.pipe()
        actions = [(os.POSIX_SPAWN_DUP2, writer, 1), (os.POSIX_SPAWN_CLOSE, reader),
                   (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]
        if stdin_path:
            actions.append((os.POSIX_SPAWN_OPEN, 0, stdin_path, os.O_RDONLY, 0))
        helper = os.path.join(build, "bench", "peak_memory")
        pid = os.posix_spawn(helper, [helper] + argv, env, file_actions=actions)
        os.close(writer)
        with os.fdopen(reader) as out:
            text = out.read()
        os.waitpid(pid, 0)
        peak = max(peak, int(text.split()[0]))
    return peak


class Measure:
    """One command of the table and the files its plain read reads."""

    def __init__(self, label, argv, files, env=None, keys=None, bare_keys=None):
        self.label, self.argv, self.files = label, argv, files
        self.env, self.keys, self.bare_keys = env, keys, bare_keys


def run_pairs(measure, runs, base_env, cat, build):
    env = dict(base_env, **(measure.env or {}))
    plain = [cat] + measure.files
    ratios, times, cats = [], [], []
    for run in range(runs + 1):
        steps = ["cat", "command"] + (["bare"] if measure.bare_keys else [])
        random.shuffle(steps)
        got = {}
        for step in steps:
            if step == "cat":
                got[step] = spawn_timed(plain, base_env)
            elif step == "command":
                got[step] = spawn_timed(measure.argv, env, measure.keys)
            else:
                got[step] = spawn_timed(measure.argv, env, measure.bare_keys)
        if run == 0:
            continue  # the first pair warms the page cache and the binaries
        spent = got["command"] - got.get("bare", 0.0)
        ratios.append(spent / got["cat"])
        times.append(spent)
        cats.append(got["cat"])
    peak = peak_memory(build, measure.argv, env, measure.keys)
    return statistics.median(times), statistics.median(cats), statistics.median(ratios), peak


def make_league(build, folder, teams=None, games=None, season_csv=None):
    maker = os.path.join(build, "bench", "make_league")
    argv = [maker, folder, "season", season_csv] if season_csv else [maker, folder, str(teams), str(games)]
    if os.spawnv(os.P_WAIT, maker, argv) != 0:
        sys.exit("make_league failed for " + folder)


def team_files(folder):
    with open(os.path.join(folder, "index.sta"), "rb") as index:
        names = index.read()
    files, first_team = [], ""
    for slot in range(TEAMS):
        text = names[15 * slot:15 * slot + 15].split(b"\0")[0]
        if not text:
            break
        if slot == 0:
            first_team = text.decode("latin-1")
        files.append(os.path.join(folder, "team%02d.sta" % slot))
    return files, first_team


def measures(build, folder, keys_dir):
    report = os.path.join(build, "dugout-report")
    program = os.path.join(build, "dugout")
    files, first_team = team_files(folder)
    leaders = [report, "-C", folder, "leaders", "--stat", "hits"]
    one_thread = {"DUGOUT_THREADS": "1"}
    session = [program]
    keys = os.path.join(keys_dir, "leaders.keys")
    bare = os.path.join(keys_dir, "bare.keys")
    return [
        Measure("league leaders, interactive", session, files, keys=keys, bare_keys=bare),
        Measure("league leaders, interactive, one thread", session, files, one_thread, keys, bare),
        Measure("dugout-report leaders --stat hits", leaders, files),
        Measure("dugout-report leaders --stat hits, one thread", leaders, files, one_thread),
        Measure("dugout-report season %s --format csv (its one file)" % first_team,
                [report, "-C", folder, "season", first_team, "--format", "csv"], files[:1]),
        Measure("dugout-report leaders --stat hits --format html (the league page)",
                leaders + ["--format", "html"], files),
        Measure("dugout-report check", [report, "-C", folder, "check"], files),
    ]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=41)
    parser.add_argument("--games", default="10,162,1000")
    parser.add_argument("--work", help="folder for the leagues (default: a new temporary folder)")
    parser.add_argument("--no-season", action="store_true", help="leave out the real 1993 season")
    parser.add_argument("--only", help="measure only the commands whose label holds this text")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    work = os.path.abspath(args.work) if args.work else tempfile.mkdtemp(prefix="dugout-whole-")
    random.seed(1993)
    cat = "/bin/cat" if os.path.exists("/bin/cat") else "/usr/bin/cat"

    leagues = []
    for games in [int(g) for g in args.games.split(",") if g]:
        folder = os.path.join(work, "league-%d" % games)
        make_league(build, folder, TEAMS, games)
        leagues.append(("20 teams x %d games" % games, folder))
    if not args.no_season:
        folder = os.path.join(work, "season-1993")
        make_league(build, folder, season_csv=os.path.join(SOURCE, "data", "1993-nl", "games.csv"))
        leagues.append(("1993 NL, 14 teams x 162 games", folder))

    # The session runs in the league's folder: dugout reads and writes there.
    with open(os.path.join(work, "leaders.keys"), "wb") as out:
        out.write(LEADERS_KEYS)
    with open(os.path.join(work, "bare.keys"), "wb") as out:
        out.write(BARE_KEYS)
    base_env = {k: v for k, v in os.environ.items() if k != "DUGOUT_THREADS"}
    base_env.setdefault("TERM", "xterm")

    print("| league | command | time (ms) | cat of the same files (ms) | ratio, median of pairs | peak RSS (KiB) |")
    print("| --- | --- | --- | --- | --- | --- |")
    for league, folder in leagues:
        size = sum(os.path.getsize(f) for f in team_files(folder)[0])
        for measure in measures(build, folder, work):
            if args.only and args.only not in measure.label:
                continue
            os.chdir(folder)
            spent, plain, ratio, peak = run_pairs(measure, args.runs, base_env, cat, build)
            print("| %s (%.1f MB) | %s | %.2f | %.2f | %.2fx | %d |" %
                  (league, size / 1e6, measure.label, spent * 1e3, plain * 1e3, ratio, peak), flush=True)


if __name__ == "__main__":
    main()
