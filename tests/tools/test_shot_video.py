#!/usr/bin/env python3
"""korvane-shot --video, decoded with Debian's ffprobe and ffmpeg.

One scripted run of under ten seconds: the intro with its tune, the hand-over, the reader with a tune
change, the sound switched off and on, and a page change. Its master must hold every frame (the
hand-over's pause as three repeated frames) equal to the stills of the same run, and the sound of the
players' mixers sample for sample; the same script must give the same bytes; the file for video sites
must be what such a site takes, and play in headless Chromium.
"""
import base64
import functools
import http.server
import json
import os
import resource
import signal
import subprocess
import tempfile
import threading
import time
import unittest

import numpy as np

SHOT = os.environ["KORVANE_SHOT"]
MIXER_RENDER = os.environ["KORVANE_MIXER_RENDER"]
TABLES = os.environ["KORVANE_TABLES"]

RATE = 44100
PER_FRAME = RATE // 60          # sample frames per video frame
FADE_OUT = 15 * RATE // 1000    # a module's or the SID tune's fade out, in sample frames
HANDOVER_REPEATS = 3            # the hand-over's 50 ms

INTRO_FRAMES = 179              # Escape goes down when frame 180 is composed: the reader's first
TUNE_2_CLICK, SOUND_OFF_CLICK, SOUND_ON_CLICK, PAGE_CLICK, QUIT = 300, 400, 470, 502, 590
STILLS = [100, 179, 180, 350, 560]
PRESENTED = QUIT - 1
VIDEO_FRAMES = PRESENTED + HANDOVER_REPEATS


def video_index(frame):
    """Where presented frame `frame` (from 1) lies in the video (from 0)."""
    return frame - 1 if frame <= INTRO_FRAMES else frame - 1 + HANDOVER_REPEATS


def sample_at(frame):
    """The first sample frame of the frame composed as presented frame `frame`: its calls act there."""
    return video_index(frame) * PER_FRAME


def centre(name):
    button = next(b for b in json.load(open(TABLES))["buttons"] if b["name"] == name)
    return button["x"] + button["w"] // 2, button["y"] + button["h"] // 2


def script(time_of_day):
    tune_2, sound, page_5 = centre("tune 2"), centre("sound switch"), centre("page 5")
    return f"""clock 0
time {time_of_day}
at {INTRO_FRAMES + 1} key down Escape
at {INTRO_FRAMES + 6} key up Escape
at {TUNE_2_CLICK - 2} mouse {tune_2[0]} {tune_2[1]}
at {TUNE_2_CLICK} button click
at {SOUND_OFF_CLICK - 2} mouse {sound[0]} {sound[1]}
at {SOUND_OFF_CLICK} button click
at {SOUND_ON_CLICK} button click
at {PAGE_CLICK - 2} mouse {page_5[0]} {page_5[1]}
at {PAGE_CLICK} button click
at {QUIT} key down Escape
shoot {",".join(map(str, STILLS))}
"""


def run(*args, expect=0, **kwargs):
    done = subprocess.run([SHOT, *args], capture_output=True, text=True, **kwargs)
    if done.returncode != expect:
        raise AssertionError(f"korvane-shot {' '.join(args)}: status {done.returncode}, not {expect}\n{done.stderr}")
    return done


def probe(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-show_streams", "-show_format", "-of", "json",
                          path], capture_output=True, text=True, check=True).stdout
    info = json.loads(out)
    streams = {s["codec_type"]: s for s in info["streams"]}
    return streams["video"], streams["audio"], info["format"]


def decode_frames(path, indices):
    """The video's frames at the given indices as height x width x 3 arrays."""
    indices = sorted(set(indices))
    pick = "+".join(f"eq(n\\,{i})" for i in indices)
    out = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-vf", f"select={pick}", "-vsync", "passthrough",
                          "-f", "rawvideo", "-pix_fmt", "rgb24", "-"], capture_output=True, check=True).stdout
    frames = np.frombuffer(out, np.uint8).reshape(-1, 600, 800, 3)
    assert len(frames) == len(indices), f"{len(frames)} frames decoded, {len(indices)} asked for"
    return dict(zip(indices, frames))


def image(path):
    """A PNG (a file or its bytes) as a height x width x 3 array."""
    source = {"input": path} if isinstance(path, bytes) else {}
    name = "-" if source else path
    out = subprocess.run(["ffmpeg", "-v", "error", "-f", "png_pipe", "-i", name, "-f", "rawvideo", "-pix_fmt",
                          "rgb24", "-"], capture_output=True, check=True, **source).stdout
    probe_out = subprocess.run(["ffprobe", "-v", "error", "-f", "png_pipe", "-show_entries", "stream=width,height",
                                "-of", "csv=p=0", name], capture_output=True, check=True, **source).stdout
    width, height = map(int, probe_out.decode().strip().split(","))
    return np.frombuffer(out, np.uint8).reshape(height, width, 3)


def decode_sound(path):
    out = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "s16le", "-acodec", "pcm_s16le", "-"],
                         capture_output=True, check=True).stdout
    return np.frombuffer(out, "<i2").reshape(-1, 2).astype(np.int32)


def mixers(tmp, what, frames):
    path = os.path.join(tmp, f"ref-{'-'.join(what)}.raw")
    subprocess.run([MIXER_RENDER, *what, str(frames), path], check=True)
    return np.fromfile(path, "<i2").reshape(-1, 2).astype(np.int32)


class Video(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="korvane-video-")
        cls.script = os.path.join(cls.tmp, "run.txt")
        with open(cls.script, "w") as f:
            f.write(script("23:59:58"))
        cls.master = os.path.join(cls.tmp, "run.mkv")
        cls.stills = os.path.join(cls.tmp, "stills")
        started = time.monotonic()
        run("--video", cls.master, "--script", cls.script, "--out", cls.stills)
        cls.master_seconds = time.monotonic() - started

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["rm", "-rf", cls.tmp])

    def still(self, frame):
        return image(os.path.join(self.stills, f"frame-{frame:05d}.png"))

    def test_master_holds_every_frame_at_60_per_second_equal_to_the_stills(self):
        video, audio, _ = probe(self.master)
        self.assertEqual((video["codec_name"], video["pix_fmt"], video["width"], video["height"]),
                         ("ffv1", "bgr0", 800, 600))
        self.assertEqual(video["r_frame_rate"], "60/1")
        self.assertEqual(int(video["nb_read_frames"]), VIDEO_FRAMES)
        self.assertEqual((audio["codec_name"], audio["sample_fmt"], int(audio["sample_rate"]), audio["channels"]),
                         ("flac", "s16", RATE, 2))
        last_intro = video_index(INTRO_FRAMES)
        indices = [video_index(f) for f in STILLS] + [last_intro + 1 + i for i in range(HANDOVER_REPEATS)]
        frames = decode_frames(self.master, indices)
        for f in STILLS:
            np.testing.assert_array_equal(frames[video_index(f)], self.still(f), err_msg=f"frame {f}")
        # The hand-over: the intro's last frame stays on screen for the pause.
        for i in range(HANDOVER_REPEATS):
            np.testing.assert_array_equal(frames[last_intro + 1 + i], self.still(INTRO_FRAMES))

    def test_sound_is_the_mixers_sound_in_step_with_the_frames(self):
        sound = decode_sound(self.master)
        self.assertEqual(len(sound), VIDEO_FRAMES * PER_FRAME)

        def equal(start, reference, what):
            part = sound[start:start + len(reference)]
            self.assertEqual(len(part), len(reference), what)
            differ = np.nonzero(np.any(part != reference, axis=1))[0]
            self.assertEqual(len(differ), 0, f"{what}: {len(differ)} sample frames differ, first at {differ[:1]}")

        def fades_to_silence(start, reference_going_on, until, what):
            fade = sound[start:start + FADE_OUT]
            self.assertTrue(np.all(np.abs(fade) <= np.abs(reference_going_on[:FADE_OUT]) + 1), what)
            self.assertTrue(np.all(sound[start + FADE_OUT:until] == 0), what + ": silence after the fade")

        # The intro tune from the first frame, then its fade once the intro's last frame is shown.
        stop = INTRO_FRAMES * PER_FRAME
        sid = mixers(self.tmp, ["sid"], stop + FADE_OUT)
        equal(0, sid[:stop], "the intro tune")
        handover = sample_at(INTRO_FRAMES + 1)  # after the pause's three frames
        self.assertEqual(handover, stop + HANDOVER_REPEATS * PER_FRAME)
        fades_to_silence(stop, sid[stop:], handover, "the intro tune's end")

        # Tune 1 from the reader's first frame, its first sound within that frame.
        first_sound = stop + FADE_OUT + np.nonzero(np.any(sound[stop + FADE_OUT:] != 0, axis=1))[0][0]
        self.assertEqual(first_sound // PER_FRAME, video_index(INTRO_FRAMES + 1))
        change = sample_at(TUNE_2_CLICK)
        tune_1 = mixers(self.tmp, ["module", "1"], change - handover + FADE_OUT)
        equal(handover, tune_1[:change - handover], "tune 1")

        # Tune 2's tab: tune 1 fades out, then tune 2 starts from its beginning.
        tune_2 = mixers(self.tmp, ["module", "2"], VIDEO_FRAMES * PER_FRAME)
        fades_to_silence(change, tune_1[change - handover:], change + FADE_OUT, "tune 1's end")
        off = sample_at(SOUND_OFF_CLICK)
        equal(change + FADE_OUT, tune_2[:off - change - FADE_OUT], "tune 2")

        # The sound switch: off fades to silence, on starts tune 2 again from its beginning.
        on = sample_at(SOUND_ON_CLICK)
        fades_to_silence(off, tune_2[off - change - FADE_OUT:], on, "the sound switched off")
        equal(on, tune_2[:len(sound) - on], "tune 2 after the sound switch")

    def test_same_script_same_master_bytes(self):
        again = os.path.join(self.tmp, "again.mkv")
        run("--video", again, "--script", self.script)
        with open(self.master, "rb") as a, open(again, "rb") as b:
            self.assertTrue(a.read() == b.read(), "two runs of one script gave different masters")

    def test_status_panel_time_runs_with_the_video(self):
        # Frame 560 lies 9 s into the video: a still run fixed at 23:59:58 + 9 s draws the same frame,
        # and frame 180 (3 s in) differs from it.
        fixed = os.path.join(self.tmp, "fixed.txt")
        with open(fixed, "w") as f:
            f.write(script("00:00:07"))
        out = os.path.join(self.tmp, "fixed")
        run("--script", fixed, "--shoot", "180,560", "--out", out)
        self.assertEqual(video_index(560) // 60, 9)
        with open(os.path.join(out, "frame-00560.png"), "rb") as a, \
                open(os.path.join(self.stills, "frame-00560.png"), "rb") as b:
            self.assertTrue(a.read() == b.read())
        self.assertFalse(np.array_equal(image(os.path.join(out, "frame-00180.png")), self.still(180)))

    def test_delivery_file_for_video_sites_plays_in_chromium(self):
        mp4 = os.path.join(self.tmp, "run.mp4")
        run("--video", mp4, "--script", self.script)
        video, audio, container = probe(mp4)
        self.assertEqual((video["codec_name"], video["profile"], video["pix_fmt"], video["width"], video["height"]),
                         ("h264", "High", "yuv420p", 1920, 1080))
        self.assertEqual((video["r_frame_rate"], int(video["nb_read_frames"])), ("60/1", VIDEO_FRAMES))
        self.assertEqual(video.get("color_space"), "bt709")
        self.assertEqual((audio["codec_name"], int(audio["sample_rate"]), audio["channels"]), ("aac", RATE, 2))
        self.assertAlmostEqual(float(container["duration"]), VIDEO_FRAMES / 60, delta=0.03)
        with open(mp4, "rb") as f:
            head = f.read(1 << 16)
        self.assertLess(head.find(b"moov"), head.find(b"mdat") if b"mdat" in head else len(head),
                        "the index is not in front (faststart)")
        shown = chromium_frame(mp4, 4.0)  # the reader's first page, tune 1 playing
        self.assertAlmostEqual(shown["duration"], VIDEO_FRAMES / 60, delta=0.03)
        picture = image(shown["png"])
        self.assertEqual(picture.shape, (1080, 1920, 3))
        # The frame fitted as on a 1920 x 1080 desktop: 1440 x 1080 in the middle, black bars.
        self.assertLess(picture[:, :236].mean(), 2)
        self.assertLess(picture[:, 1684:].mean(), 2)
        ys = ((np.arange(600) + 0.5) * 1.8).astype(int)
        xs = 240 + ((np.arange(800) + 0.5) * 1.8).astype(int)
        back = picture[ys][:, xs].astype(int)
        # The frame shown is the one at the time it paused or one next to it.
        around = int(shown["at"] * 60)
        masters = decode_frames(self.master, [around - 2, around - 1, around, around + 1, video_index(100)])
        near = min(np.abs(back - masters[i]).mean() for i in range(around - 2, around + 2))
        other = np.abs(back - masters[video_index(100)]).mean()
        self.assertLess(near, 4, "the decoded frame is not the master's")
        self.assertGreater(other, 3 * near, "the comparison does not tell frames apart")


def chromium_frame(path, seconds):
    """Plays the file in headless Chromium's <video> until `seconds`, then pauses: its duration, where it
    stopped and the frame it shows, as PNG. (Headless Chromium shows a new frame only while playing,
    not after a seek while paused.)"""
    from selenium import webdriver
    from selenium.webdriver.chrome.options import Options
    from selenium.webdriver.chrome.service import Service

    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(
        Quiet, directory=os.path.dirname(path)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    with open(os.path.join(os.path.dirname(path), "play.html"), "w") as f:
        f.write(f"""<!doctype html><video id="v" muted playsinline src="{os.path.basename(path)}"></video>
<script>
const v = document.getElementById("v");
window.result = null;
v.addEventListener("error", () => window.result = {{error: v.error ? v.error.code : -1}});
v.addEventListener("timeupdate", () => {{
  if (window.result || v.currentTime < {seconds}) return;
  v.pause();
  const c = document.createElement("canvas");
  c.width = v.videoWidth; c.height = v.videoHeight;
  c.getContext("2d").drawImage(v, 0, 0);
  window.result = {{duration: v.duration, at: v.currentTime, png: c.toDataURL("image/png")}};
}});
v.play().catch(e => window.result = {{error: String(e)}});
</script>""")
    options = Options()
    options.binary_location = "/usr/bin/chromium"
    for arg in ["--headless=new", "--autoplay-policy=no-user-gesture-required"]:
        options.add_argument(arg)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium's sandbox refuses to run as root
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        driver.get(f"http://127.0.0.1:{server.server_address[1]}/play.html")
        end = time.monotonic() + 60
        while not (result := driver.execute_script("return window.result")):
            if time.monotonic() > end:
                raise AssertionError("Chromium did not play the video to " + str(seconds) + " s within a minute")
            time.sleep(0.05)
    finally:
        driver.quit()
        server.shutdown()
    if "error" in result:
        raise AssertionError(f"Chromium cannot play the video ({result['error']})")
    return {"duration": result["duration"], "at": result["at"],
            "png": base64.b64decode(result["png"].split(",", 1)[1])}


class Failures(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="korvane-video-")

    def tearDown(self):
        subprocess.run(["rm", "-rf", self.tmp])

    def test_failed_write_names_the_file_and_leaves_nothing(self):
        path = os.path.join(self.tmp, "cut.mkv")

        def small_files():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # a write past the limit fails instead
            resource.setrlimit(resource.RLIMIT_FSIZE, (1 << 20, 1 << 20))

        done = run("--video", path, "--seconds", "2", expect=1, preexec_fn=small_files)
        self.assertIn(path, done.stderr)
        self.assertEqual(os.listdir(self.tmp), [])

    def test_run_that_never_ends_and_bad_requests(self):
        endless = os.path.join(self.tmp, "endless.txt")
        with open(endless, "w") as f:
            f.write("at 10 key down Escape\n")  # the intro ends; nothing ends the reader
        cases = [
            (["--video", os.path.join(self.tmp, "a.mkv"), "--script", endless], "does not end the run"),
            (["--video", os.path.join(self.tmp, "a.avi"), "--seconds", "1"], ".mkv"),
            (["--seconds", "1", "--shoot", "1"], "go with --video"),
            (["--video", os.path.join(self.tmp, "a.mp4"), "--size", "1001x600", "--seconds", "1"], "even"),
            (["--video", os.path.join(self.tmp, "a.mkv"), "--scale", "3", "--size", "1920x1080"], "does not fit"),
            (["--video", os.path.join(self.tmp, "a.mkv"), "--seconds", "0"], "above 0"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                self.assertIn(message, run(*args, expect=2).stderr)
        self.assertEqual(os.listdir(self.tmp), ["endless.txt"])

    def test_scale_and_size_place_the_frame(self):
        # Twice the frame's size, nearest, in a larger video: centred, each pixel a 2 x 2 block.
        path = os.path.join(self.tmp, "big.mkv")
        run("--video", path, "--scale", "2", "--size", "1800x1300", "--seconds", "0.05", "--out", self.tmp,
            "--shoot", "3")
        video, _, _ = probe(path)
        self.assertEqual((video["width"], video["height"], int(video["nb_read_frames"])), (1800, 1300, 3))
        out = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-vf", "select=eq(n\\,2)", "-vsync", "passthrough",
                              "-f", "rawvideo",
                              "-pix_fmt", "rgb24", "-"], capture_output=True, check=True).stdout
        frame = np.frombuffer(out, np.uint8).reshape(1300, 1800, 3)
        np.testing.assert_array_equal(frame[50:1250, 100:1700][::2, ::2], image(os.path.join(self.tmp,
                                                                                          "frame-00003.png")))
        self.assertEqual(frame[:50].max(), 0)
        self.assertEqual(frame[:, :100].max(), 0)


class Tour(unittest.TestCase):
    def test_tour_ends_the_run_itself(self):
        # korvane-shot --video tour.mp4 --script tools/shot/tour.txt needs no --seconds: its last
        # line's Escape ends the reader, so that frame is never shown.
        tour = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "shot", "tour.txt")
        last = [line.split() for line in open(tour) if line.startswith("at ")][-1]
        self.assertEqual(last[2:], ["key", "down", "Escape"])
        with tempfile.TemporaryDirectory() as out:
            run("--script", tour, "--shoot", str(int(last[1]) - 1), "--out", out)
            self.assertIn("ended after", run("--script", tour, "--shoot", last[1], "--out", out, expect=1).stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
