#!/usr/bin/python3
# The web edition's figures against the desktop program, measured in one run on this machine:
# the site's size gzipped; on a cold click straight after the page's load, on loopback and at
# 20 Mbit/s, the time from the load to the first intro frame and to the first sound in the page's
# audio graph; the share of a core each uses in the intro and in the reader (all its processes,
# user and system time).
#
#   tools/web/figures.py [SECONDS] [SITE]   after ./web.sh --build; needs Xvfb for the desktop program
#   tools/web/figures.py --starts N SITE...  only the cold clicks, N rounds over the sites in turn
#                                            (before and after a change in one run): the medians
#   tools/web/figures.py --shares N SITE...  only the shares of a core (the renderer and GPU
#                                            processes), N rounds over the sites in turn, beside
#                                            the desktop program's and those of a floor page
import functools
import gzip
import http.server
import os
import subprocess
import sys
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

from processes import cpu_seconds, page_processes, process_tree

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SITE = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[1] not in ("--starts", "--shares") else os.path.join(ROOT, "build-web", "site")
SECONDS = float(sys.argv[1]) if len(sys.argv) > 1 and sys.argv[1] not in ("--starts", "--shares") else 10.0


def share(root):
    before, t0 = cpu_seconds(process_tree(root)), time.monotonic()
    time.sleep(SECONDS)
    return (cpu_seconds(process_tree(root)) - before) / (time.monotonic() - t0)


def site_size(site=SITE):
    raw = packed = 0
    for folder, _, files in os.walk(site):
        for name in files:
            if name.endswith(".gz"):
                continue  # the precompressed copies: what the gzipped size counts once
            with open(os.path.join(folder, name), "rb") as f:
                data = f.read()
            raw += len(data)
            packed += len(gzip.compress(data, 9))
    return raw, packed


# Polls the page on its own animation frames: when the first frame shows and when the output first
# carries sound, on the page's clock (0 at the navigation).
WATCH = """
window.figures = {};
(function poll() {
  const s = korvaneTest.state();
  if (!figures.frame && s.frames >= 1) figures.frame = performance.now();
  if (!figures.sound && korvaneTest.level() > 1e-4) figures.sound = performance.now();
  if (!figures.frame || !figures.sound) requestAnimationFrame(poll);
})();
"""


def browser(width=800, height=600):
    options = Options()
    for a in ["--headless=new", "--autoplay-policy=no-user-gesture-required"] + (["--no-sandbox"] if os.geteuid() == 0 else []):
        options.add_argument(a)
    service = Service("/usr/bin/chromedriver")
    d = webdriver.Chrome(service=service, options=options)
    d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
    return d, service


def server(site=SITE):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from serve import SiteHandler  # the bundled server: gzipped copies where the site has them

    handler = functools.partial(SiteHandler, directory=site)
    s = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=s.serve_forever, daemon=True).start()
    return s


def cold_start(url, bytes_per_second):
    """Load and click at once, with an empty cache: (load event, first frame, first sound) in ms."""
    d, _ = browser()
    d.execute_cdp_cmd("Network.enable", {})
    d.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    d.execute_cdp_cmd("Network.emulateNetworkConditions", {"offline": False, "latency": 0 if bytes_per_second < 0 else 5,
                                                          "downloadThroughput": bytes_per_second,
                                                          "uploadThroughput": bytes_per_second})
    d.get(url)
    d.find_element("id", "start").click()
    d.execute_script(WATCH)
    end = time.monotonic() + 30
    while time.monotonic() < end and not (d.execute_script("return figures.frame && figures.sound")):
        time.sleep(0.02)
    got = d.execute_script("return [performance.timing.loadEventEnd - performance.timing.navigationStart, "
                           "figures.frame || 0, figures.sound || 0]")
    d.quit()
    return got


def web():
    s = server()
    url = "http://127.0.0.1:%d/index.html" % s.server_address[1]
    starts = {name: cold_start(url, rate) for name, rate in (("loopback", -1), ("20 Mbit/s", 20e6 / 8))}
    d, service = browser()
    d.get(url)
    d.find_element("id", "start").click()
    while d.execute_script("return korvaneTest.state().frames") < 1:
        time.sleep(0.01)
    root = service.process.pid
    intro = share(root)
    d.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyDown", "code": "Escape", "key": "Escape", "windowsVirtualKeyCode": 27})
    time.sleep(0.2)
    d.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", "code": "Escape", "key": "Escape", "windowsVirtualKeyCode": 27})
    time.sleep(1)
    reader = share(root)
    d.quit()
    d, service = browser(1920, 1080)
    d.get(url + "#page=1")
    d.find_element("id", "start").click()
    while d.execute_script("return korvaneTest.state().phase") != 2:
        time.sleep(0.01)
    time.sleep(1)
    large = share(service.process.pid)
    d.quit()
    s.shutdown()
    return starts, intro, reader, large


def desktop(size="800x600"):
    xvfb = subprocess.Popen(["Xvfb", ":93", "-screen", "0", size + "x24", "-nolisten", "tcp"], stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=":93", SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="x11")
    time.sleep(1)
    program = subprocess.Popen([os.path.join(ROOT, "build", "korvane")], env=env)
    time.sleep(1)
    intro = share(program.pid)
    subprocess.run(["xdotool", "key", "Escape"], env=env)
    time.sleep(1)
    reader = share(program.pid)
    program.kill()
    program.wait()
    xvfb.kill()
    xvfb.wait()
    return intro, reader


def starts_only(rounds, sites):
    """The cold clicks alone, the sites taking turns so that the machine's load falls on each alike."""
    servers = [server(os.path.abspath(site)) for site in sites]
    rates = (("loopback", -1), ("20 Mbit/s", 20e6 / 8), ("5 Mbit/s", 5e6 / 8))
    got = {(site, name): [] for site in sites for name, _ in rates}
    for _ in range(rounds):
        for site, s in zip(sites, servers):
            url = "http://127.0.0.1:%d/index.html" % s.server_address[1]
            for name, rate in rates:
                got[(site, name)].append(cold_start(url, rate))
    for s in servers:
        s.shutdown()
    median = lambda values: sorted(values)[len(values) // 2]
    for site in sites:
        print("%s: %.2f MB gzipped" % (site, site_size(os.path.abspath(site))[1] / 1e6))
        for name, _ in rates:
            runs = got[(site, name)]
            print("  %-9s from the navigation: load event %4.0f ms, first frame %4.0f ms, first sound %4.0f ms"
                  " (medians of %d)" % (name, median([l for l, _, _ in runs]), median([f for _, f, _ in runs]),
                                        median([s or 1e9 for _, _, s in runs]), len(runs)))


# The least a page of this kind costs in this browser: a canvas of the frame's size with one band
# of 8 rows put per animation frame, and a silent audio worklet at the page's latency.
FLOOR_PAGE = """<!DOCTYPE html><html><head><style>html, body { margin: 0; background: #000; overflow: hidden; }
canvas { display: block; margin: auto; }</style></head><body><canvas id="c" width="800" height="600"></canvas><script>
const canvas = document.getElementById('c');
const scale = Math.min(innerWidth / 800, innerHeight / 600), m = Math.max(1, Math.ceil(scale));
canvas.width = 800 * m;
canvas.height = 600 * m;
canvas.style.width = (800 * scale) + 'px';
canvas.style.height = (600 * scale) + 'px';
const screen = canvas.getContext('2d', { alpha: false });
const band = new ImageData(800 * m, 8 * m);
let frames = 0;
(function tick() {
  frames += 1;
  band.data.fill(frames & 255);
  screen.putImageData(band, 0, (frames * 8 * m) % (600 * m));
  requestAnimationFrame(tick);
})();
const audio = new AudioContext({ sampleRate: 44100, latencyHint: 'playback' });
const worklet = 'registerProcessor("silent", class extends AudioWorkletProcessor { process() { return true; } });';
audio.audioWorklet.addModule(URL.createObjectURL(new Blob([worklet], { type: 'text/javascript' }))).then(() => {
  new AudioWorkletNode(audio, 'silent', { numberOfInputs: 0, outputChannelCount: [2] }).connect(audio.destination);
  audio.resume();
});
window.korvaneTest = { state: () => ({ frames, phase: 0 }) };
</script></body></html>
"""


def page_share(url, width, height, reader, seconds):
    """The renderer and GPU processes' share of a core for the page, past its first 90 frames."""
    d, service = browser(width, height)
    d.get(url)
    if "korvane-floor" not in url:
        d.find_element("id", "start").click()
    want = 2 if reader else 1
    end = time.monotonic() + 60
    while time.monotonic() < end:
        s = d.execute_script("return window.korvaneTest ? korvaneTest.state() : null")
        if s and s["frames"] >= 90 and (s["phase"] == want or "korvane-floor" in url):
            break
        time.sleep(0.05)
    pids = page_processes(service.process.pid)
    before, t0 = cpu_seconds(pids), time.monotonic()
    time.sleep(seconds)
    got = (cpu_seconds(pids) - before) / (time.monotonic() - t0)
    d.quit()
    return got


def desktop_share(size, reader, seconds):
    display = ":%d" % (90 + os.getpid() % 9)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", size + "x24", "-nolisten", "tcp"], stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="x11")
    time.sleep(1)
    program = subprocess.Popen([os.path.join(ROOT, "build", "korvane")] + (["--skip-intro", "--page=1"] if reader else []), env=env)
    time.sleep(2)
    before, t0 = cpu_seconds([program.pid]), time.monotonic()
    time.sleep(seconds)
    got = (cpu_seconds([program.pid]) - before) / (time.monotonic() - t0)
    program.kill()
    program.wait()
    xvfb.kill()
    xvfb.wait()
    return got


def shares_only(rounds, sites, seconds=4.0):
    """The shares of a core, the sites, the floor page and the desktop program taking turns."""
    import tempfile
    floor_dir = tempfile.mkdtemp()
    with open(os.path.join(floor_dir, "korvane-floor.html"), "w") as f:
        f.write(FLOOR_PAGE)
    servers = [server(os.path.abspath(site)) for site in sites] + [server(floor_dir)]
    cases = [("800 x 600 intro", 800, 600, False), ("800 x 600 reader", 800, 600, True),
             ("1920 x 1080 intro", 1920, 1080, False), ("1920 x 1080 reader", 1920, 1080, True)]
    names = list(sites) + ["floor page", "desktop"]
    got = {(name, case[0]): [] for name in names for case in cases}
    for _ in range(rounds):
        for name, width, height, reader in [(c[0], c[1], c[2], c[3]) for c in cases]:
            for site, s in zip(names, servers):
                page = "korvane-floor.html" if site == "floor page" else "index.html" + ("#page=1" if reader else "")
                if site == "floor page" and "intro" in name:
                    continue
                url = "http://127.0.0.1:%d/%s" % (s.server_address[1], page)
                got[(site, name)].append(page_share(url, width, height, reader, seconds))
            got[("desktop", name)].append(desktop_share("%dx%d" % (width, height), reader, seconds))
    for s in servers:
        s.shutdown()
    median = lambda values: sorted(values)[len(values) // 2] if values else float("nan")
    print("share of a core (medians of %d rounds of %.0f s; load average %s)" % (rounds, seconds, os.getloadavg()[0]))
    for name, *_ in cases:
        desk = median(got[("desktop", name)])
        print("  %-19s desktop %.3f" % (name, desk))
        for site in names[:-1]:
            if got[(site, name)]:
                web = median(got[(site, name)])
                print("    %-40s %.3f  (%.1f x the desktop)" % (site, web, web / max(desk, 1e-6)))


if sys.argv[1:2] == ["--shares"]:
    shares_only(int(sys.argv[2]), sys.argv[3:])
    sys.exit(0)

if sys.argv[1:2] == ["--starts"]:
    starts_only(int(sys.argv[2]), sys.argv[3:])
    sys.exit(0)

raw, packed = site_size()
print("site: %.2f MB, %.2f MB gzipped" % (raw / 1e6, packed / 1e6))
starts, web_intro, web_reader, web_large = web()
desk_intro, desk_reader = desktop()
_, desk_large = desktop("1920x1080")
for name, (load, frame, sound) in starts.items():
    print("cold click at the load (%s): load %.0f ms, first frame %.0f ms, first sound %s"
          % (name, load, frame, "%.0f ms" % sound if sound else "none within 30 s"))
print("share of a core, intro:  web %.2f, desktop %.2f (ratio %.1f)" % (web_intro, desk_intro, web_intro / max(desk_intro, 1e-6)))
print("share of a core, reader: web %.2f, desktop %.2f (ratio %.1f)" % (web_reader, desk_reader, web_reader / max(desk_reader, 1e-6)))
print("share of a core, reader at 1920 x 1080: web %.2f, desktop %.2f (ratio %.1f)"
      % (web_large, desk_large, web_large / max(desk_large, 1e-6)))
