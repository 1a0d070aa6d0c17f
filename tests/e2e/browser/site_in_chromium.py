#!/usr/bin/env python3
"""Opens a site written by `dugout-report site` in headless Chromium and
reports what the browser saw, as one JSON document on standard output; the
test that runs it judges the facts.

    site_in_chromium.py [--one-of-each-kind] [--page PAGE]... [--axe AXE_JS [--axe-one-in N]]
                        [--crawl-only] CHROMIUM SITE_DIR SHOT_DIR

The browser is driven through its DevTools protocol over a pipe
(--remote-debugging-pipe: file descriptors 3 and 4, messages ended by NUL),
so nothing but Chromium itself is needed. For each width (1280 and 390
pixels) every page reachable from index.html is opened and its links
followed (a crawl); with --one-of-each-kind a link is followed only to a
page of a kind not yet seen (the kind of game-braves-4-5-93.html is that of
every game-....html: the part of the name before its first "-"); each
--page is opened as well, and its kind counts as seen. On the home page the charts and the leader
boards are read, on a team page a header is clicked with the mouse and the rows read
again, and at 390 a table is scrolled sideways to see whether its name
column stays in view. Screenshots go to SHOT_DIR.

With --axe, AXE_JS (axe-core's axe.min.js) is loaded into every page the
crawl opens and run on it for the rules of WCAG 2.0 and 2.1, levels A and
AA: each page's facts gain what it found. A season has thousands of box
scores and hundreds of players' pages, made by the same code and taking
up to seconds each to check: with --axe-one-in N only those of them whose
name's bytes add up to a multiple of N are checked, every other page still
is. With --crawl-only the run ends after the crawl, for a site that is not
the season's.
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
        self.events = []
        self.targets = {}  # session id -> target id
        self.stalled = False
        self.session = self.new_tab()

    def new_tab(self):
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        self.send("Page.enable", None, session)
        self.targets[session] = target
        return session

    def close_tab(self, session):
        """Closes a tab and brings the main one to the front: a tab behind
        another draws no frames, and a screenshot of it would wait for one
        for ever."""
        self.call("Target.closeTarget", {"targetId": self.targets.pop(session)})
        self.call("Target.activateTarget", {"targetId": self.targets[self.session]})

    def send(self, method, params, session):
        """Sends without waiting; `session` is True for the main tab's, or a session id."""
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = self.session if session is True else session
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

    def call(self, method, params=None, session=False):
        wanted = self.send(method, params, session)
        while True:
            message = self.receive()
            if message.get("id") == wanted:
                if "error" in message:
                    raise RuntimeError(method + ": " + json.dumps(message["error"]))
                return message.get("result", {})
            self.events.append(message)

    def wait_event(self, method):
        for i, message in enumerate(self.events):
            if message.get("method") == method:
                del self.events[: i + 1]
                return message
        while True:
            message = self.receive()
            if message.get("method") == method:
                self.events.clear()
                return message

    def open(self, url):
        self.events.clear()
        result = self.call("Page.navigate", {"url": url}, session=True)
        if result.get("errorText"):
            return result["errorText"]
        self.wait_event("Page.loadEventFired")
        return ""

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True}, session=True)
        if "exceptionDetails" in result:
            raise RuntimeError("script failed: " + json.dumps(result["exceptionDetails"]))
        return result["result"].get("value")

    def width(self, width):
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": width < 600}, session=True)

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent",
                      {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1}, session=True)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", {"format": "png", "captureBeyondViewport": True}, session=True)
        with open(path, "wb") as out:
            out.write(base64.b64decode(data["data"]))

    def close(self):
        try:
            if not self.stalled:
                self.call("Browser.close")
        except Exception:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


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

TABS = 8
# The kinds of page a season has by the hundred or thousand.
MANY = ("game", "player")


def kind(page):
    return page.split("-", 1)[0]


def crawl(browser, site, width, report, options, axe):
    """Every page reachable from the home page (or one of each kind), opened
    in several tabs at once: each tab opens a page, waits for its load
    event, reads its facts (and axe's findings when `axe` holds its
    source) and takes the next page of the queue."""
    tabs = []
    for _ in range(TABS):
        tab = browser.new_tab()
        browser.send("Emulation.setDeviceMetricsOverride",
                     {"width": width, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": width < 600}, tab)
        if axe:
            # Before the page's own script, in every page the tab opens;
            # waited for, as a page opened before it holds no axe.
            browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": axe}, tab)
        tabs.append(tab)
    start = ["index.html"] + options.page
    seen, queue, pages = set(start), collections.deque(start), {}
    kinds = {kind(page) for page in start}
    waiting = {}  # message id -> (tab, page, what the answer is)
    loading = {}  # tab -> page whose load event is due
    # Tabs whose navigation is not yet answered, and those of them whose
    # load event came first.
    navigating, loaded_early = set(), set()
    idle = list(tabs)

    def next_pages():
        while idle and queue:
            tab, page = idle.pop(), queue.popleft()
            navigating.add(tab)
            url = "file://" + urllib.parse.quote(os.path.join(site, page))
            waiting[browser.send("Page.navigate", {"url": url}, tab)] = (tab, page, "navigate")

    def ask_facts(tab, page):
        waiting[browser.send("Runtime.evaluate", {"expression": PAGE_FACTS, "returnByValue": True}, tab)] = (
            tab, page, "facts")

    next_pages()
    while waiting or loading:
        message = browser.receive()
        tab = message.get("sessionId")
        if message.get("method") == "Page.loadEventFired":
            if tab in loading:
                ask_facts(tab, loading.pop(tab))
            elif tab in navigating:
                loaded_early.add(tab)
            continue
        if message.get("id") not in waiting:
            continue
        tab, page, what = waiting.pop(message["id"])
        result = message.get("result", {})
        if what == "navigate":
            navigating.discard(tab)
            error = message.get("error") or result.get("errorText")
            if error:
                # A tab that failed to open a page is not trusted again.
                pages[page] = {"error": str(error)}
            elif tab in loaded_early:
                loaded_early.discard(tab)
                ask_facts(tab, page)
            else:
                loading[tab] = page
            continue
        if what == "axe":
            pages[page]["axe"] = result.get("result", {}).get("value") or {"error": json.dumps(message)}
            idle.append(tab)
            next_pages()
            continue
        facts = result.get("result", {}).get("value") or {"error": json.dumps(result)}
        pages[page] = facts
        for link in facts.get("links", []):
            # A place in a page is the page: "index.html#teams", "#letter-A".
            link = link.split("#", 1)[0] or page
            if link in seen or (options.one_of_each_kind and kind(link) in kinds):
                continue
            seen.add(link)
            kinds.add(kind(link))
            queue.append(link)
        checked = kind(page) not in MANY or sum(page.encode()) % options.axe_one_in == 0
        if axe and checked and "error" not in facts:
            waiting[browser.send("Runtime.evaluate", {"expression": AXE_RUN, "returnByValue": True,
                                                      "awaitPromise": True}, tab)] = (tab, page, "axe")
            continue
        idle.append(tab)
        next_pages()
    for tab in tabs:
        browser.close_tab(tab)
    report["crawl"][str(width)] = pages


def see(chromium, site, shots, options, axe):
    report = {"crawl": {}, "shots": [], "boards": None, "sorting": None, "sticky": None}
    browser = Browser(chromium)
    try:
        for width in WIDTHS:
            browser.width(width)
            crawl(browser, site, width, report, options, axe)
            if options.crawl_only:
                continue
            for page in SHOT_PAGES:
                browser.open("file://" + urllib.parse.quote(os.path.join(site, page)))
                shot = os.path.join(shots, "%s-%d.png" % (page[:-5], width))
                browser.screenshot(shot)
                report["shots"].append(shot)
        if options.crawl_only:
            return report
        browser.width(1280)
        browser.open("file://" + urllib.parse.quote(os.path.join(site, "index.html")))
        report["boards"] = browser.evaluate(BOARD_FACTS)

        browser.open("file://" + urllib.parse.quote(os.path.join(site, "team-braves.html")))
        before = browser.evaluate(COLUMN_TEXTS + "('HRs')")
        x, y = browser.evaluate(HEADER_AT + "('HRs')")
        browser.click(x, y)
        after = browser.evaluate(COLUMN_TEXTS + "('HRs')")
        x, y = browser.evaluate(HEADER_AT + "('HRs')")
        browser.click(x, y)
        again = browser.evaluate(COLUMN_TEXTS + "('HRs')")
        report["sorting"] = {"before": before, "after": after, "again": again}

        browser.width(390)
        browser.open("file://" + urllib.parse.quote(os.path.join(site, "team-braves.html")))
        report["sticky"] = browser.evaluate(STICKY)
        browser.screenshot(os.path.join(shots, "team-braves-scrolled-390.png"))
    finally:
        browser.close()
    return report


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--one-of-each-kind", action="store_true")
    parser.add_argument("--page", action="append", default=[])
    parser.add_argument("--axe")
    parser.add_argument("--axe-one-in", type=int, default=1)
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
