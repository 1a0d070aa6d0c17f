#!/usr/bin/env python3
"""Whole-process timings of the league-wide reads against a plain read.

Each command runs as its own process on a league folder, paired with
`cat` of the same team files run in the same loop (the order inside each
pair drawn at random), so both see the same machine, the same page cache
and the same load. A figure is the median over the runs of the pair
ratios (command time / cat time); the times are medians too. The peak
memory is the largest resident set (ru_maxrss) of three more runs of the
command, each started through tests/tools/peak_memory.c so that this script's
own memory does not count.

The interactive league leaders are a whole session of `dugout` on the
keys of the Leader Menu, minus a bare session on the same keys that stops
at the stat menu: what is left is the league read, the merge and the page.

Leagues: 20 teams of 10, 162, 1000 and 5000 games (bench/make_league.cpp)
and the real 1993 season of data/1993-nl. The league-wide reads run on all
the processors, on one thread (DUGOUT_THREADS=1) and on two cores (the
command and its cat both on processors 0 and 1, as taskset -c 0,1 runs them).

The league's web site (dugout-report site) is paired not with `cat` but
with the yardstick of bench/site_bench.sh: `cat` of the league's files,
then `tar -x` of the site's own bytes into as many files and one
`sync -f` of them, the flush the site's rename waits for. Both outputs are
removed and the disk flushed, untimed, before each run.

The league's games: the standings of the 1993 season imported with its
game ids (its team files and games.txt against cat of those files), and
the import of the season with its GAME_ID column against the import of the
same lines without it (each into a fresh folder, the pair's order drawn at
random as above).

The import: `dugout-import --dry-run` of the 1993 season and of five
seasons (the season's lines five times, a year later each time) against
`cat` of the lines, and the import of each into a fresh folder against
bench/plain_writes, which writes the files that import wrote with the same
temporaries, flushes and renames (both after the same removal and making of
their folder).

  bench/whole_process.py [--build build] [--runs 41] [--games 10,162,1000,5000]
                         [--work FOLDER] [--no-season] [--games-only] [--import-only] [--only TEXT]
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
TEAMS = 20
# The processors of a two-core machine: the first two of this one.
TWO_CORES = {0, 1}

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
        helper = os.path.join(build, "tests", "peak-memory")
        pid = os.posix_spawn(helper, [helper] + argv, env, file_actions=actions)
        os.close(writer)
        with os.fdopen(reader) as out:
            text = out.read()
        os.waitpid(pid, 0)
        peak = max(peak, int(text.split()[0]))
    return peak


class Measure:
    """One command of the table and the files its plain read reads; with
    `cores`, the command and its `cat` both run on those processors only.
    `prepare`: run, untimed, before each run of the command or its yardstick."""

    def __init__(self, label, argv, files, env=None, keys=None, bare_keys=None, cores=None, yardstick=None,
                 prepare=None):
        self.label, self.argv, self.files = label, argv, files
        self.env, self.keys, self.bare_keys, self.cores = env, keys, bare_keys, cores
        # In place of `cat` of the files: another command to pair against.
        self.yardstick = yardstick
        self.prepare = prepare


def run_pairs(measure, runs, base_env, cat, build):
    # A child starts on the processors of this script (as taskset would
    # start it), without a taskset process of its own to time.
    allowed = os.sched_getaffinity(0)
    if measure.cores:
        os.sched_setaffinity(0, measure.cores)
    try:
        return timed_pairs(measure, runs, base_env, cat, build)
    finally:
        os.sched_setaffinity(0, allowed)


def timed_pairs(measure, runs, base_env, cat, build):
    env = dict(base_env, **(measure.env or {}))
    plain = measure.yardstick or [cat] + measure.files
    ratios, times, cats = [], [], []
    for run in range(runs + 1):
        steps = ["cat", "command"] + (["bare"] if measure.bare_keys else [])
        random.shuffle(steps)
        got = {}
        for step in steps:
            if measure.prepare:
                measure.prepare()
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


SITE_LABEL = "dugout-report site (cat + tar -x of its bytes + sync -f)"
SITE_LABELS = [SITE_LABEL, SITE_LABEL + ", one thread", SITE_LABEL + ", two cores"]


def site_measures(build, folder, work, files):
    """The site of the league, against cat of its files plus tar -x of the
    site's bytes into as many files and a flush of them."""
    report = os.path.join(build, "dugout-report")
    name = os.path.basename(folder)
    site = os.path.join(work, name + "-site")
    plain = os.path.join(work, name + "-plain")
    tar = os.path.join(work, name + "-site.tar")
    if subprocess.run([report, "-C", folder, "site", site], stdout=subprocess.DEVNULL).returncode != 0:
        sys.exit("the site of %s failed" % folder)
    if os.spawnv(os.P_WAIT, "/bin/tar", ["tar", "-cf", tar, "-C", site, "."]) != 0:
        sys.exit("tar of the site of %s failed" % folder)
    limit = ["/bin/sh", "-c", 'cat "$@" >/dev/null && mkdir "$0" && tar -xf "$1" -C "$0" && sync -f "$0"',
             plain, tar] + files

    def prepare():
        for folder_made in (site, plain):
            if os.path.exists(folder_made):
                os.spawnv(os.P_WAIT, "/bin/rm", ["rm", "-rf", folder_made])
        os.sync()

    argv = [report, "-C", folder, "site", site]
    return [Measure(SITE_LABELS[0], argv, files, yardstick=limit, prepare=prepare),
            Measure(SITE_LABELS[1], argv, files, {"DUGOUT_THREADS": "1"}, yardstick=limit, prepare=prepare),
            Measure(SITE_LABELS[2], argv, files, cores=TWO_CORES, yardstick=limit, prepare=prepare)]


def measures(build, folder, keys_dir):
    report = os.path.join(build, "dugout-report")
    program = os.path.join(build, "dugout")
    files, first_team = team_files(folder)
    leaders = [report, "-C", folder, "leaders", "--stat", "hits"]
    one_thread = {"DUGOUT_THREADS": "1"}
    session = [program]
    keys = os.path.join(keys_dir, "leaders.keys")
    bare = os.path.join(keys_dir, "bare.keys")

    # All the processors, one thread, and two cores (taskset -c 0,1).
    def three_ways(label, argv):
        return [Measure(label, argv, files), Measure(label + ", one thread", argv, files, one_thread),
                Measure(label + ", two cores", argv, files, cores=TWO_CORES)]

    return [
        Measure("league leaders, interactive", session, files, keys=keys, bare_keys=bare),
        Measure("league leaders, interactive, one thread", session, files, one_thread, keys, bare),
        Measure("league leaders, interactive, two cores", session, files, keys=keys, bare_keys=bare,
                cores=TWO_CORES),
        *three_ways("dugout-report leaders --stat hits", leaders),
        Measure("dugout-report season %s --format csv (its one file)" % first_team,
                [report, "-C", folder, "season", first_team, "--format", "csv"], files[:1]),
        Measure("dugout-report leaders --stat hits --format html (the league page)",
                leaders + ["--format", "html"], files),
        *three_ways("dugout-report check", [report, "-C", folder, "check"]),
        *three_ways("dugout-report games --format csv", [report, "-C", folder, "games", "--format", "csv"]),
    ]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=41)
    parser.add_argument("--games", default="10,162,1000,5000")
    parser.add_argument("--work", help="folder for the leagues (default: a new temporary folder)")
    parser.add_argument("--no-season", action="store_true", help="leave out the real 1993 season")
    parser.add_argument("--only", help="measure only the commands whose label holds this text")
    parser.add_argument("--games-only", action="store_true", help="only the figures of the league's games")
    parser.add_argument("--import-only", action="store_true", help="only the figures of the import")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    work = os.path.abspath(args.work) if args.work else tempfile.mkdtemp(prefix="dugout-whole-")
    random.seed(1993)
    cat = "/bin/cat" if os.path.exists("/bin/cat") else "/usr/bin/cat"

    base_env = {k: v for k, v in os.environ.items() if k != "DUGOUT_THREADS"}
    base_env.setdefault("TERM", "xterm")
    if args.games_only:
        print("| league | command | time (ms) | cat of the same files (ms) | ratio, median of pairs | peak RSS (KiB) |")
        print("| --- | --- | --- | --- | --- | --- |")
        games_figures(build, work, args.runs, base_env, cat)
        return
    if args.import_only:
        import_figures(build, work, args.runs, base_env, cat)
        return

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

    print("| league | command | time (ms) | cat of the same files (ms) | ratio, median of pairs | peak RSS (KiB) |")
    print("| --- | --- | --- | --- | --- | --- |")
    for league, folder in leagues:
        size = sum(os.path.getsize(f) for f in team_files(folder)[0])
        wanted = [m for m in measures(build, folder, work) if not args.only or args.only in m.label]
        # The site is made once for its yardstick: only where it is measured.
        if not args.only or any(args.only in label for label in SITE_LABELS):
            wanted += [m for m in site_measures(build, folder, work, team_files(folder)[0])
                       if not args.only or args.only in m.label]
        for measure in wanted:
            os.chdir(folder)
            spent, plain, ratio, peak = run_pairs(measure, args.runs, base_env, cat, build)
            print("| %s (%.1f MB) | %s | %.2f | %.2f | %.2fx | %d |" %
                  (league, size / 1e6, measure.label, spent * 1e3, plain * 1e3, ratio, peak), flush=True)
    if not args.no_season:
        games_figures(build, work, args.runs, base_env, cat)
        print()
        import_figures(build, work, args.runs, base_env, cat)


def write_schedule(season, schedule):
    """The season's games from its lines: visitors first, the games of a
    doubleheader (a game id ending in 1 or 2) with their scores."""
    games, order = {}, []
    with open(season) as source:
        header = source.readline().rstrip("\n").split(",")
        date, team, runs = header.index("DATE"), header.index("TEAM_NAME"), header.index("R")
        for line in source:
            fields = line.rstrip("\n").split(",")
            if fields[-1] not in games:
                order.append(fields[-1])
            game = games.setdefault(fields[-1], {"date": fields[date], "teams": [], "runs": {}})
            if fields[team] not in game["teams"]:
                game["teams"].append(fields[team])
            game["runs"][fields[team]] = game["runs"].get(fields[team], 0) + int(fields[runs])
    with open(schedule, "w") as out:
        out.write("DATE,AWAY,HOME,GAME,AWAY_R,HOME_R\n")
        for game_id in order:
            game = games[game_id]
            away, home = game["teams"]
            if game_id.endswith("0"):
                out.write("%s,%s,%s,,,\n" % (game["date"], away, home))
            else:
                out.write("%s,%s,%s,%s,%d,%d\n" % (game["date"], away, home, game_id[-1], game["runs"][away],
                                                   game["runs"][home]))


def games_figures(build, work, runs, base_env, cat):
    """The standings of the season imported with game ids, and the import
    with game ids against the import of the same lines without them."""
    importer = os.path.join(build, "dugout-import")
    report = os.path.join(build, "dugout-report")
    season = os.path.join(SOURCE, "data", "1993-nl", "games.csv")
    without = os.path.join(work, "games-without-ids.csv")
    with open(season) as source, open(without, "w") as out:
        for line in source:
            out.write(line.rstrip("\n").rsplit(",", 1)[0] + "\n")
    folder = os.path.join(work, "season-1993-games")
    os.makedirs(folder, exist_ok=True)
    if os.spawnv(os.P_WAIT, importer, [importer, "-C", folder, season]) != 0:
        sys.exit("the import of the season failed")
    files = team_files(folder)[0] + [os.path.join(folder, "games.txt")]
    size = sum(os.path.getsize(f) for f in files)
    standings = Measure("dugout-report standings", [report, "-C", folder, "standings"], files)
    spent, plain, ratio, peak = run_pairs(standings, runs, base_env, cat, build)
    print("| 1993 NL imported with game ids (%.1f MB with games.txt) | %s | %.2f | %.2f | %.2fx | %d |" %
          (size / 1e6, standings.label, spent * 1e3, plain * 1e3, ratio, peak), flush=True)

    # The same season typed as a league would be: lines without ids, a
    # schedule of its own dates and teams (doubleheaders with their scores
    # typed); the standings then read every team file for the runs.
    typed = os.path.join(work, "season-1993-typed")
    os.makedirs(typed, exist_ok=True)
    schedule = os.path.join(work, "season-schedule.csv")
    write_schedule(season, schedule)
    for argv in ([importer, "-C", typed, without], [importer, "-C", typed, "--schedule", schedule]):
        if os.spawnv(os.P_WAIT, importer, argv) != 0:
            sys.exit("the import of the typed season failed")
    files = team_files(typed)[0] + [os.path.join(typed, "games.txt")]
    size = sum(os.path.getsize(f) for f in files)
    standings = Measure("dugout-report standings", [report, "-C", typed, "standings"], files)
    spent, plain, ratio, peak = run_pairs(standings, runs, base_env, cat, build)
    print("| 1993 NL typed, the runs from the lines (%.1f MB with games.txt) | %s | %.2f | %.2f | %.2fx | %d |" %
          (size / 1e6, standings.label, spent * 1e3, plain * 1e3, ratio, peak), flush=True)

    shell = "/bin/sh"
    fresh = os.path.join(work, "import-fresh")
    def importing(source):
        return [shell, "-c", 'rm -rf "$0" && mkdir "$0" && exec "$1" -C "$0" "$2"', fresh, importer, source]
    ratios, with_ids, without_ids = [], [], []
    for run in range(runs + 1):
        order = ["with", "without"]
        random.shuffle(order)
        got = {which: spawn_timed(importing(season if which == "with" else without), base_env) for which in order}
        if run == 0:
            continue
        ratios.append(got["with"] / got["without"])
        with_ids.append(got["with"])
        without_ids.append(got["without"])
    print()
    print("| command | with GAME_ID (ms) | the same lines without it (ms) | ratio, median of pairs |")
    print("| --- | --- | --- | --- |")
    print("| dugout-import of the 1993 season into a fresh folder | %.2f | %.2f | %.2fx |" %
          (statistics.median(with_ids) * 1e3, statistics.median(without_ids) * 1e3, statistics.median(ratios)),
          flush=True)


def seasons_csv(season, seasons, out_path):
    """The season's lines `seasons` times over, each time a year later: its
    dates' years and its game ids' years moved on (CHN199304050 to
    CHN199404050), so that every season's games are games of their own."""
    with open(season) as source:
        header = source.readline()
        lines = [line.rstrip("\n").split(",") for line in source if line.strip()]
    names = header.rstrip("\n").split(",")
    date, game_id = names.index("DATE"), names.index("GAME_ID")
    with open(out_path, "w") as out:
        out.write(header)
        for year in range(seasons):
            for fields in lines:
                moved = list(fields)
                moved[date] = fields[date][:-2] + "%02d" % ((93 + year) % 100)
                moved[game_id] = fields[game_id][:3] + str(1993 + year) + fields[game_id][7:]
                out.write(",".join(moved) + "\n")


def import_figures(build, work, runs, base_env, cat):
    """dugout-import --dry-run of one and of five seasons against `cat` of
    their lines, and their import into a fresh folder against the plain
    writes of the files it writes (bench/plain_writes.cpp: the same bytes
    with the same temporaries, flushes and renames, and nothing else)."""
    importer = os.path.join(build, "dugout-import")
    writer = os.path.join(build, "bench", "plain_writes")
    season = os.path.join(SOURCE, "data", "1993-nl", "games.csv")
    os.makedirs(work, exist_ok=True)
    five = os.path.join(work, "five-seasons.csv")
    seasons_csv(season, 5, five)
    empty = os.path.join(work, "import-empty")
    os.makedirs(empty, exist_ok=True)
    shell = "/bin/sh"
    fresh = os.path.join(work, "import-fresh")
    written = os.path.join(work, "plain-fresh")
    print("| command | time (ms) | yardstick (ms) | ratio, median of pairs | peak RSS (KiB) |")
    print("| --- | --- | --- | --- | --- |")
    for label, source in (("the 1993 season", season), ("five seasons", five)):
        size = os.path.getsize(source) / 1e6
        dry = Measure("dugout-import --dry-run of %s (%.1f MB) against cat of it" % (label, size),
                      [importer, "-C", empty, "--dry-run", source], [source])
        model = os.path.join(work, "import-model-%d" % len(label))
        shutil.rmtree(model, ignore_errors=True)
        os.makedirs(model)
        if subprocess.run([importer, "-C", model, source], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode != 0:
            sys.exit("the import of %s failed" % label)
        stored = sum(os.path.getsize(os.path.join(model, f)) for f in os.listdir(model)) / 1e6
        whole = Measure("dugout-import of %s into a fresh folder (%.1f MB written) against the plain writes of "
                        "its files" % (label, stored),
                        [shell, "-c", 'rm -rf "$0" && mkdir "$0" && exec "$1" -C "$0" "$2"', fresh, importer, source],
                        [], yardstick=[shell, "-c", 'rm -rf "$0" && mkdir "$0" && exec "$1" "$2" "$0"', written,
                                       writer, model])
        for measure in (dry, whole):
            spent, plain, ratio, peak = run_pairs(measure, runs, base_env, cat, build)
            print("| %s | %.2f | %.2f | %.2fx | %d |" % (measure.label, spent * 1e3, plain * 1e3, ratio, peak),
                  flush=True)


if __name__ == "__main__":
    main()
