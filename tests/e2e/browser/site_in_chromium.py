#!/usr/bin/env python3
"""Opens a site written by `dugout-report site` in headless Chromium and
reports what the browser saw, as one JSON document on standard output; the
test that runs it judges the facts.

    site_in_chromium.py [--one-of-each-kind] [--page PAGE]...
                        [--axe AXE_JS [--axe-one-in N] [--no-axe PAGE]...] [--crawl-only]
                        CHROMIUM SITE_DIR SHOT_DIR

The browser is driven through its DevTools protocol over a pipe
(--remote-debugging-pipe: file descriptors 3 and 4, messages ended by NUL),
so nothing but Chromium itself is needed. At each width (1280 and 390
pixels) every page reachable from index.html is opened and its links
followed (a crawl); with --one-of-each-kind a link is followed only to a
page of a kind not yet seen (the kind of game-braves-4-5-93.html is that
of every game-....html: the part of the name before its first "-"); each
--page is opened as well, and its kind counts as seen. On the home page
the leader boards are read, on a team page a header is clicked with the
mouse and the rows read again, and at 390 a table is scrolled sideways to
see whether its name column stays in view. Screenshots go to SHOT_DIR.
All of it runs side by side in one browser, each in tabs of its own: the
two widths' crawls in several tabs each, the screenshots of each width,
the boards and the click, the scrolled table.

With --axe, AXE_JS (axe-core's axe.min.js) is loaded into every page the
crawl opens and run on it for the rules of WCAG 2.0 and 2.1, levels A and
AA: each page's facts gain what it found. A season has thousands of box
scores and hundreds of players' pages, made by the same code and taking
up to seconds each to check: with --axe-one-in N only those of them whose
name's bytes add up to a multiple of N are checked, every other page still
is; each --no-axe PAGE is opened as any other but not checked. With
--crawl-only the run ends after the crawl, for a site that is not the
season's.
"""

import argparse
import base64
import collections
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

WIDTHS = (1280, 390)
ANSWER_SECONDS = 60
HEIGHT = 900
SHOT_PAGES = ("index.html", "players.html", "team-braves.html", "game-braves-4-5-93.html", "player-braves-maddux.html")


class Stalled(RuntimeError):
    """Chromium answered nothing for ANSWER_SECONDS."""


class Browser:
    def __init__(self, chromium):
        self.profile = tempfile.mkdtemp(prefix="dugout-chromium-")
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        args = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                # Every tab works at once: none is slowed for being behind another.
                "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
                "--disable-backgrounding-occluded-windows",
                "--user-data-dir=" + self.profile, "--remote-debugging-pipe", "about:blank"]
        # Its sandbox refuses to start as root; as any other user it stays on.
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")

        def pipes():
            # Copies first: a pipe may already sit at 3 or 4.
            reading, writing = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        self.process = subprocess.Popen(args, preexec_fn=pipes, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.messages = collections.deque()
        self.next_id = 0
        self.stalled = False

    def send(self, method, params, session):
        """Sends without waiting, to the tab of `session` or (None) to the browser: the message's id."""
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        data = json.dumps(message).encode() + b"\0"
        while data:
            data = data[os.write(self.to_browser, data):]
        return self.next_id

    def receive(self):
        while not self.messages:
            # A browser that stops answering ends the run with a reason, not a hang.
            if not select.select([self.from_browser], [], [], ANSWER_SECONDS)[0]:
                self.stalled = True
                raise Stalled("chromium answered nothing for %d s" % ANSWER_SECONDS)
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise RuntimeError("chromium closed its pipe")
            # Every whole message of the chunk at once: splitting one off
            # at a time would copy the rest of a large chunk each time.
            parts = (self.buffer + chunk).split(b"\0")
            self.buffer = parts.pop()
            self.messages.extend(parts)
        return json.loads(self.messages.popleft())

    def run(self, tasks):
        """Runs `tasks` side by side till all have ended. A task is a
        generator that drives the browser by yielding what it waits for:
            ("call", TAB, METHOD, PARAMS)  the answer, a whole message (TAB None: the browser's own)
            ("event", TAB, METHOD)         the tab's next event of that method
            ("next", CRAWL)                the crawl's next page, None once it has no more
        An event no task waits for yet is kept for its tab until the tab
        navigates again: a page's load event may come before the answer to
        the navigation."""
        answering = {}  # message id -> task
        listening = {}  # tab -> (event, task)
        kept = collections.defaultdict(list)  # tab -> its events since it last navigated
        crawls = []

        def advance(task, value):
            while True:
                try:
                    wanted = task.send(value)
                except StopIteration:
                    return
                if wanted[0] == "call":
                    _, tab, method, params = wanted
                    if method == "Page.navigate":
                        kept[tab].clear()
                    answering[self.send(method, params, tab)] = task
                    return
                if wanted[0] == "next":
                    if wanted[1] not in crawls:
                        crawls.append(wanted[1])
                    wanted[1].waiting.append(task)
                    return
                _, tab, method = wanted
                at = next((i for i, event in enumerate(kept[tab]) if event["method"] == method), None)
                if at is None:
                    listening[tab] = (method, task)
                    return
                value = kept[tab][at]
                del kept[tab][: at + 1]

        def hand_out_pages():
            for crawl in crawls:
                while crawl.waiting and crawl.queue:
                    advance(crawl.waiting.pop(), crawl.queue.popleft())
                # Every tab waits and none is left to find a link: the crawl is done.
                if crawl.waiting and len(crawl.waiting) == crawl.tabs:
                    done, crawl.waiting = crawl.waiting, []
                    for task in done:
                        advance(task, None)

        for task in tasks:
            advance(task, None)
        hand_out_pages()
        while answering or listening:
            message = self.receive()
            tab = message.get("sessionId")
            if message.get("id") in answering:
                advance(answering.pop(message["id"]), message)
            elif "method" in message and tab:
                if tab in listening and listening[tab][0] == message["method"]:
                    advance(listening.pop(tab)[1], message)
                else:
                    kept[tab].append(message)
            hand_out_pages()

    def close(self):
        try:
            if not self.stalled:
                self.run([call(None, "Browser.close")])
        except Exception:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


# What a task yields to drive its tab, through Browser.run.
def call(tab, method, params=None):
    """The browser's answer to `method` on `tab`: its result."""
    answer = yield ("call", tab, method, params or {})
    if "error" in answer:
        raise RuntimeError(method + ": " + json.dumps(answer["error"]))
    return answer.get("result", {})


def new_tab(width, axe=None, window=True):
    """A tab `width` pixels wide, with axe-core's source `axe` loaded before
    any page's own script; in a `window` of its own for a screenshot or a
    click (a tab behind another draws no frames, and a screenshot of it
    would wait for one for ever), else among the browser's first window's
    tabs, which open sooner."""
    target = (yield from call(None, "Target.createTarget", {"url": "about:blank", "newWindow": window}))["targetId"]
    tab = (yield from call(None, "Target.attachToTarget", {"targetId": target, "flatten": True}))["sessionId"]
    yield from call(tab, "Page.enable")
    yield from call(tab, "Emulation.setDeviceMetricsOverride",
                    {"width": width, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": width < 600})
    if axe:
        # Waited for, as a page opened before it holds no axe.
        yield from call(tab, "Page.addScriptToEvaluateOnNewDocument", {"source": axe})
    return tab


def address(site, page):
    return "file://" + urllib.parse.quote(os.path.join(site, page))


def open_page(tab, site, page):
    result = yield from call(tab, "Page.navigate", {"url": address(site, page)})
    if result.get("errorText"):
        raise RuntimeError("%s: %s" % (page, result["errorText"]))
    yield ("event", tab, "Page.loadEventFired")


def evaluate(tab, expression):
    result = yield from call(tab, "Runtime.evaluate", {"expression": expression, "returnByValue": True})
    if "exceptionDetails" in result:
        raise RuntimeError("script failed: " + json.dumps(result["exceptionDetails"]))
    return result["result"].get("value")


def click(tab, x, y):
    for kind in ("mousePressed", "mouseReleased"):
        yield from call(tab, "Input.dispatchMouseEvent",
                        {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})


def screenshot(tab, path):
    data = yield from call(tab, "Page.captureScreenshot", {"format": "png", "captureBeyondViewport": True})
    with open(path, "wb") as out:
        out.write(base64.b64decode(data["data"]))


# What a page shows: its heading, its links, its tables, whether the page
# itself (not a table's scroll box) is wider than the window.
PAGE_FACTS = """(() => ({
  h1: Array.from(document.querySelectorAll('main h1')).map(e => e.textContent),
  links: Array.from(document.querySelectorAll('a[href]')).map(a => a.getAttribute('href')),
  loads: Array.from(document.querySelectorAll('[src], link[href]')).map(e => e.getAttribute('src') || e.getAttribute('href')),
  tables: document.querySelectorAll('table').length,
  unheaded: Array.from(document.querySelectorAll('table')).filter(t => !t.querySelector('thead th[scope=col]')).length,
  styled: getComputedStyle(document.body).fontFamily.indexOf('system-ui') >= 0,
  sort_buttons: document.querySelectorAll('thead button.sort').length,
  page_wider: document.documentElement.scrollWidth > window.innerWidth + 1
}))()"""

BOARD_FACTS = """(() => Array.from(document.querySelectorAll('section.board')).map(b => ({
  heading: b.querySelector('h3').textContent,
  rule: b.querySelector('.rule').textContent,
  bars: Array.from(b.querySelectorAll('td.bar span.bar')).map(r => r.getBoundingClientRect().width),
  rows: Array.from(b.querySelectorAll('tbody tr')).map(r => Array.from(r.cells).map(c => c.textContent))
})))()"""

# The centre of the header button of `label` in the first table.
HEADER_AT = """((label) => {
  const th = Array.from(document.querySelector('table').tHead.rows[0].cells).find(c => c.textContent.trim() === label);
  th.scrollIntoView({block: 'center', inline: 'center'});
  const r = th.querySelector('button').getBoundingClientRect();
  return [r.left + r.width / 2, r.top + r.height / 2];
})"""

COLUMN_TEXTS = """((label) => {
  const t = document.querySelector('table');
  const i = Array.from(t.tHead.rows[0].cells).findIndex(c => c.textContent.trim() === label);
  return {sort: t.tHead.rows[0].cells[i].getAttribute('aria-sort'),
          names: Array.from(t.tBodies[0].rows).map(r => r.cells[0].textContent),
          values: Array.from(t.tBodies[0].rows).map(r => r.cells[i].textContent)};
})"""

# Scrolls the first table's box to its far right and says where its first
# name cell stands and whether it is what the browser shows at that point.
STICKY = """(() => {
  window.scrollTo(0, 0);
  const box = document.querySelector('.scroll');
  box.scrollIntoView({block: 'start'});
  const wide = box.scrollWidth > box.clientWidth;
  box.scrollLeft = box.scrollWidth;
  const cell = box.querySelector('tbody th');
  const r = cell.getBoundingClientRect();
  const seen = document.elementFromPoint(r.left + 4, r.top + r.height / 2);
  return {scrolled: box.scrollLeft, wide: wide, left: r.left, right: r.right, window: window.innerWidth,
          shown: !!seen && cell.contains(seen), name: cell.textContent};
})()"""


# axe-core on the page as it stands, for the rules of WCAG 2.0 and 2.1 at
# levels A and AA: each rule broken with the elements that break it, how
# many rules held, those it could not decide alone, and the milliseconds
# it took.
AXE_RUN = """((started) => axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']},
                                     resultTypes: ['violations']}).then(r => ({
  violations: r.violations.map(v => ({id: v.id, impact: v.impact, help: v.help,
                                      targets: v.nodes.map(n => n.target.join(' '))})),
  passes: r.passes.length,
  incomplete: r.incomplete.map(v => v.id),
  ms: performance.now() - started
})))(performance.now())"""

# Tabs for each width's crawl.
TABS = 8
# The kinds of page a season has by the hundred or thousand.
MANY = ("game", "player")


def kind(page):
    return page.split("-", 1)[0]


class Crawl:
    """The pages of a crawl at one width: those to open, those seen, and
    what each showed."""

    def __init__(self, start, one_of_each_kind):
        self.seen, self.queue, self.pages = set(start), collections.deque(start), {}
        self.kinds = {kind(page) for page in start}
        self.one_of_each_kind = one_of_each_kind
        self.tabs = TABS  # those still crawling
        self.waiting = []  # tasks waiting for a page (Browser.run)

    def follow(self, page, links):
        for link in links:
            # A place in a page is the page: "index.html#teams", "#letter-A".
            link = link.split("#", 1)[0] or page
            if link in self.seen or (self.one_of_each_kind and kind(link) in self.kinds):
                continue
            self.seen.add(link)
            self.kinds.add(kind(link))
            self.queue.append(link)


def crawling(crawl, width, site, options, axe):
    """A tab of the crawl: it opens the next page, waits for its load event,
    reads its facts (and axe's findings when `axe` holds its source) and
    asks for the next."""
    tab = yield from new_tab(width, axe, window=False)
    while True:
        page = yield ("next", crawl)
        if page is None:
            return
        answer = yield ("call", tab, "Page.navigate", {"url": address(site, page)})
        error = answer.get("error") or answer.get("result", {}).get("errorText")
        if error:
            # A tab that failed to open a page is not trusted again.
            crawl.pages[page] = {"error": str(error)}
            crawl.tabs -= 1
            return
        yield ("event", tab, "Page.loadEventFired")
        answer = yield ("call", tab, "Runtime.evaluate", {"expression": PAGE_FACTS, "returnByValue": True})
        facts = answer.get("result", {}).get("result", {}).get("value") or {"error": json.dumps(answer)}
        crawl.pages[page] = facts
        crawl.follow(page, facts.get("links", []))
        checked = page not in options.no_axe and (kind(page) not in MANY or
                                                  sum(page.encode()) % options.axe_one_in == 0)
        if axe and checked and "error" not in facts:
            answer = yield ("call", tab, "Runtime.evaluate",
                            {"expression": AXE_RUN, "returnByValue": True, "awaitPromise": True})
            facts["axe"] = answer.get("result", {}).get("result", {}).get("value") or {"error": json.dumps(answer)}


def shooting(width, site, shots, report):
    tab = yield from new_tab(width)
    for page in SHOT_PAGES:
        yield from open_page(tab, site, page)
        shot = os.path.join(shots, "%s-%d.png" % (page[:-5], width))
        yield from screenshot(tab, shot)
        report["shots"].append(shot)


def reading_boards_and_sorting(site, report):
    tab = yield from new_tab(1280)
    yield from open_page(tab, site, "index.html")
    report["boards"] = yield from evaluate(tab, BOARD_FACTS)

    yield from open_page(tab, site, "team-braves.html")
    before = yield from evaluate(tab, COLUMN_TEXTS + "('HRs')")
    x, y = yield from evaluate(tab, HEADER_AT + "('HRs')")
    yield from click(tab, x, y)
    after = yield from evaluate(tab, COLUMN_TEXTS + "('HRs')")
    x, y = yield from evaluate(tab, HEADER_AT + "('HRs')")
    yield from click(tab, x, y)
    again = yield from evaluate(tab, COLUMN_TEXTS + "('HRs')")
    report["sorting"] = {"before": before, "after": after, "again": again}


def scrolling(site, shots, report):
    tab = yield from new_tab(390)
    yield from open_page(tab, site, "team-braves.html")
    report["sticky"] = yield from evaluate(tab, STICKY)
    yield from screenshot(tab, os.path.join(shots, "team-braves-scrolled-390.png"))


def see(chromium, site, shots, options, axe):
    """Both widths' crawls, and what else the report holds, side by side
    in one browser."""
    report = {"crawl": {}, "shots": [], "boards": None, "sorting": None, "sticky": None}
    start = ["index.html"] + options.page
    crawls = {width: Crawl(start, options.one_of_each_kind) for width in WIDTHS}
    tasks = [crawling(crawl, width, site, options, axe) for width, crawl in crawls.items() for _ in range(TABS)]
    if not options.crawl_only:
        tasks += [shooting(width, site, shots, report) for width in WIDTHS]
        tasks += [reading_boards_and_sorting(site, report), scrolling(site, shots, report)]
    browser = Browser(chromium)
    try:
        browser.run(tasks)
    finally:
        browser.close()
    report["crawl"] = {str(width): crawl.pages for width, crawl in crawls.items()}
    return report


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--one-of-each-kind", action="store_true")
    parser.add_argument("--page", action="append", default=[])
    parser.add_argument("--axe")
    parser.add_argument("--axe-one-in", type=int, default=1)
    parser.add_argument("--no-axe", action="append", default=[])
    parser.add_argument("--crawl-only", action="store_true")
    parser.add_argument("chromium")
    parser.add_argument("site")
    parser.add_argument("shots")
    options = parser.parse_args()
    chromium, site, shots = options.chromium, os.path.abspath(options.site), options.shots
    axe = None
    if options.axe:
        with open(options.axe, encoding="utf-8") as source:
            axe = source.read()
    os.makedirs(shots, exist_ok=True)
    # A browser that stalls (seen on a machine busy with several of them at
    # once) is started once more; a page that hangs it does so again.
    try:
        report = see(chromium, site, shots, options, axe)
    except Stalled as stall:
        sys.stderr.write("%s; started again\n" % stall)
        report = see(chromium, site, shots, options, axe)
    json.dump(report, sys.stdout)


if __name__ == "__main__":
    main()
