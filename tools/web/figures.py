#!/usr/bin/python3
# The web edition's figures against the desktop program, measured in one run on this machine:
# the site's size gzipped, the time from the click to the first intro frame, and the share of a
# core each uses in the intro and in the reader (all its processes, user and system time).
#
#   tools/web/figures.py [SECONDS]      after ./web.sh --build; needs Xvfb for the desktop program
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

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SITE = os.path.join(ROOT, "build-web", "site")
SECONDS = float(sys.argv[1]) if len(sys.argv) > 1 else 10.0
TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pids):
    total = 0
    for pid in pids:
        try:
            with open("/proc/%d/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total / TICK


def tree(root):
    out = subprocess.run(["ps", "-e", "-o", "pid=,ppid="], capture_output=True, text=True).stdout.split()
    children = {}
    for pid, ppid in zip(out[::2], out[1::2]):
        children.setdefault(int(ppid), []).append(int(pid))
    found, todo = [], [root]
    while todo:
        p = todo.pop()
        found.append(p)
        todo += children.get(p, [])
    return found


def share(root):
    before, t0 = cpu_seconds(tree(root)), time.monotonic()
    time.sleep(SECONDS)
    return (cpu_seconds(tree(root)) - before) / (time.monotonic() - t0)


def site_size():
    raw = packed = 0
    for folder, _, files in os.walk(SITE):
        for name in files:
            with open(os.path.join(folder, name), "rb") as f:
                data = f.read()
            raw += len(data)
            packed += len(gzip.compress(data, 9))
    return raw, packed


def web():
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    handler = functools.partial(Quiet, directory=SITE)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    options = Options()
    for a in ["--headless=new", "--autoplay-policy=no-user-gesture-required"] + (["--no-sandbox"] if os.geteuid() == 0 else []):
        options.add_argument(a)
    service = Service("/usr/bin/chromedriver")
    d = webdriver.Chrome(service=service, options=options)
    d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {"width": 800, "height": 600, "deviceScaleFactor": 1, "mobile": False})
    d.get("http://127.0.0.1:%d/index.html" % server.server_address[1])
    d.find_element("id", "start").click()
    while d.execute_script("return korvaneTest.state().frames") < 1:
        time.sleep(0.01)
    first = d.execute_script("return korvaneTest.state().firstFrameMs")
    loaded = d.execute_script("return korvaneTest.state().firstFrameAt")
    root = service.process.pid
    intro = share(root)
    d.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyDown", "code": "Escape", "key": "Escape", "windowsVirtualKeyCode": 27})
    d.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", "code": "Escape", "key": "Escape", "windowsVirtualKeyCode": 27})
    time.sleep(1)
    reader = share(root)
    d.quit()
    server.shutdown()
    return first, loaded, intro, reader


def desktop():
    xvfb = subprocess.Popen(["Xvfb", ":93", "-screen", "0", "800x600x24", "-nolisten", "tcp"], stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=":93", SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="x11")
    time.sleep(1)
    program = subprocess.Popen([os.path.join(ROOT, "build", "korvane")], env=env)
    time.sleep(1)
    intro = share(program.pid)
    subprocess.run(["xdotool", "key", "Escape"], env=env)
    time.sleep(1)
    reader = share(program.pid)
    program.kill()
    xvfb.kill()
    return intro, reader


raw, packed = site_size()
print("site: %.2f MB, %.2f MB gzipped" % (raw / 1e6, packed / 1e6))
first, loaded, web_intro, web_reader = web()
desk_intro, desk_reader = desktop()
print("headless Chromium: click to the first intro frame %.0f ms; page load (clicked at once) to it %.0f ms"
      % (first, loaded))
print("share of a core, intro:  web %.2f, desktop %.2f (ratio %.1f)" % (web_intro, desk_intro, web_intro / max(desk_intro, 1e-6)))
print("share of a core, reader: web %.2f, desktop %.2f (ratio %.1f)" % (web_reader, desk_reader, web_reader / max(desk_reader, 1e-6)))
