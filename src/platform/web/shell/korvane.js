// The page around the engine: the start card (sound may only start after a click), the canvas and
// its crisp scaling, the animation-frame loop, the audio graph, full screen and the closing card.
// The engine carries what the intro needs; the reader's data follows while the intro runs.
// ?test=1 runs the engine's test mode (the clock advances 1/60 s per frame) and lets a test hold
// the loop at a frame; #page=N opens the reader on page N.
'use strict';
(function () {
  const RATE = 44100;
  const params = new URLSearchParams(location.search);
  const testMode = params.get('test') === '1';
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const startCard = document.getElementById('start');
  const closingCard = document.getElementById('closing');
  const failedCard = document.getElementById('failed');
  let W = 0, H = 0;  // the frame's size, as the engine opens the canvas
  let screen = null, image = null, imageAt = 0, multiple = 1;

  // The frame fills the window with its aspect kept. At a whole multiple in device pixels the
  // browser enlarges the frame's own canvas with nearest pixels (image-rendering: pixelated); any
  // other scale draws nearest at the next whole multiple and lets the browser scale that down
  // smoothly, so pixels stay crisp without a blurry stretch. The engine enlarges the frame to that
  // multiple itself (korvaneCanvasMultiple), so the canvas is only ever written 1:1.
  function layout() {
    if (!W) return;
    const dpr = window.devicePixelRatio || 1;
    const outW = Math.round(window.innerWidth * dpr), outH = Math.round(window.innerHeight * dpr);
    const scale = Math.min(outW / W, outH / H);
    const w = Math.round(W * scale), h = Math.round(H * scale);
    const whole = w % W === 0 && h % H === 0 && w / W === h / H;
    multiple = whole ? 1 : Math.max(1, Math.ceil(scale));
    const resized = canvas.width !== W * multiple || canvas.height !== H * multiple;
    if (resized) { canvas.width = W * multiple; canvas.height = H * multiple; }
    canvas.style.width = (w / dpr) + 'px';
    canvas.style.height = (h / dpr) + 'px';
    canvas.classList.toggle('whole', whole);
    // A new size clears the canvas: the engine draws its last frame again.
    if (resized && running && engine) engine._korvaneRedraw();
  }
  window.addEventListener('resize', layout);

  function openCanvas(width, height) {
    W = width;
    H = height;
    image = null;
    try {
      screen = canvas.getContext('2d', { alpha: false });
    } catch (e) { screen = null; }
    if (!screen) return false;
    layout();
    return true;
  }

  // The rows of the canvas that changed since the last frame, as [first, end) pairs: only they
  // are drawn, straight from the engine's memory, where the whole enlarged frame stays (its
  // ImageData is made anew when that memory grows).
  function present(heap, at, width, height, runs) {
    test.presented += 1;
    if (test.presented === 1) {
      test.firstFrameAt = performance.now();
      keepOffline();
    }
    if (!image || image.data.buffer !== heap.buffer || imageAt !== at || image.width !== width || image.height !== height) {
      image = new ImageData(new Uint8ClampedArray(heap.buffer, at, width * height * 4), width, height);
      imageAt = at;
    }
    const m = width / W;
    for (let r = 0; r < runs.length; r += 2) {
      const first = runs[r], rows = runs[r + 1] - first;
      test.drawnRows += rows / m;
      screen.putImageData(image, 0, 0, 0, first, width, rows);
    }
    return true;
  }

  // Once the issue has run here, the service worker keeps it for reading offline (and makes the
  // page installable).
  let workerAsked = false;
  function keepOffline() {
    if (workerAsked || !('serviceWorker' in navigator) || !window.isSecureContext) return;
    workerAsked = true;
    navigator.serviceWorker.register('service-worker.js').catch((e) => console.warn('KORVANE: not kept offline: ' + e));
  }

  // --- Sound -----------------------------------------------------------------------------------
  // One context for the page's life: made at load (suspended until the click), kept for "read
  // again". Its audio worklet (korvane-audio.js) plays the module mix, which the engine renders
  // here in blocks a little ahead, and emulates the SID tune itself, from the SID module the page
  // fetches first (korvane-sid.wasm). The worklet's output goes through one gain into an analyser
  // the tests read.
  const MIX_BLOCK = 1024;   // frames per block of the module mix
  const MIX_AHEAD = 4096;   // frames queued ahead on the audio thread (93 ms)
  let audio = null, master = null, analyser = null, worklet = null, engine = null;
  let queued = 0;           // frames of module mix the worklet holds, as last reported plus sent since
  const sound = { ready: false, failure: '', capturedSid: null };
  let soundSettled = null;  // resolves once the SID can start at once, or sound is known to be out
  let sidModule = null;     // the compiled SID module, on its way
  let sidFetched = Promise.resolve();  // resolves once the SID module has arrived (or failed to)

  function topUp() {
    if (!worklet || !engine) return;
    while (queued < MIX_AHEAD) {
      const at = engine._korvaneAudioRender(MIX_BLOCK) >> 1;
      const samples = engine.HEAP16.slice(at, at + 2 * MIX_BLOCK);
      worklet.port.postMessage({ type: 'mix', samples }, [samples.buffer]);
      queued += MIX_BLOCK;
    }
  }

  function setUpSound() {
    if (typeof AudioContext !== 'function') return Promise.reject(new Error('no Web Audio'));
    // Music wants no short output buffer: at the 'playback' hint the audio threads wake half as
    // often (23 ms blocks, the desktop output's), which halves their share of a core.
    audio = new AudioContext({ sampleRate: RATE, latencyHint: 'playback' });
    master = audio.createGain();
    analyser = audio.createAnalyser();
    analyser.fftSize = 2048;
    master.connect(analyser);
    analyser.connect(audio.destination);
    if (!audio.audioWorklet) return Promise.reject(new Error('no audio worklet'));
    return audio.audioWorklet.addModule('korvane-audio.js').then(() => {
      worklet = new AudioWorkletNode(audio, 'korvane-audio', { numberOfInputs: 0, outputChannelCount: [2] });
      worklet.connect(master);
      test.marks.worklet = performance.now();
      return sidModule;
    }).then((module) => new Promise((resolve, reject) => {
      worklet.port.onmessage = (event) => {
        const m = event.data;
        if (m.type === 'queued') { queued = m.frames; topUp(); }
        else if (m.type === 'sid-ready') { test.marks.warmUpMs = m.warmUpMs; resolve(); }
        else if (m.type === 'sid-failed') reject(new Error(m.reason));
        else if (m.type === 'sid-captured') sound.capturedSid = Array.from(m.samples);
      };
      worklet.port.postMessage({ type: 'sid-module', module });
    }));
  }

  // The intro's first frame waits for the SID's tables, which the worklet builds once the SID
  // module is in: it is fetched first of all, before the context (which takes a while to make)
  // and before the engine.
  if (typeof WebAssembly === 'object' && typeof AudioContext === 'function') {
    sidModule = fetch('korvane-sid.wasm').then((r) => {
      if (!r.ok) throw new Error('korvane-sid.wasm: ' + r.status);
      const copy = r.clone();
      return WebAssembly.compileStreaming(r).catch(() => copy.arrayBuffer().then((b) => WebAssembly.compile(b)));
    });
    sidFetched = sidModule.then(() => {}, () => {});
  }

  // Sound that cannot be had leaves the issue silent, never waiting.
  soundSettled = (typeof WebAssembly === 'object' ? setUpSound() : Promise.reject(new Error('no WebAssembly')))
    .then(() => { sound.ready = true; test.marks.sound = performance.now(); }, (e) => {
      sound.failure = String(e && e.message || e);
      console.warn('KORVANE: no sound: ' + sound.failure);
    });

  const sid = {
    start(image, selector) { if (worklet) worklet.port.postMessage({ type: 'sid-start', image, selector }, [image.buffer]); },
    resume() { if (worklet) worklet.port.postMessage({ type: 'sid-resume' }); },
    stop() { if (worklet) worklet.port.postMessage({ type: 'sid-stop' }); },
  };

  // --- The engine ------------------------------------------------------------------------------
  // Every way the load can fail ends on the failure card with what happened and what to do; the
  // card shows as soon as the failure is known, before or after the click.
  const ENGINE = 'korvane-engine.wasm';
  const ENGINE_SCRIPT = 'korvane-engine.js';
  const ENGINE_BYTES = parseInt(document.documentElement.dataset.engineBytes || '0', 10);
  const READER_DATA = 'korvane-data.bin';
  const READER_BYTES = parseInt(document.documentElement.dataset.readerBytes || '0', 10);
  const load = { bytes: 0, stage: 'engine', from: '' };
  let compiled = null;  // the compiled WebAssembly, kept so that "read again" starts at once
  let compiling = null;

  class LoadFailure extends Error {}

  // The download, counted for the progress line as it arrives (into counter.bytes).
  function counted(response, counter) {
    if (!response.body || typeof ReadableStream !== 'function') return response;
    const reader = response.body.getReader();
    const stream = new ReadableStream({
      pull(controller) {
        return reader.read().then(({ done, value }) => {
          if (done) { controller.close(); return; }
          counter.bytes += value.length;
          showProgress();
          controller.enqueue(value);
        });
      },
    });
    return new Response(stream, { status: response.status, statusText: response.statusText, headers: response.headers });
  }

  function compileEngine() {
    if (compiled) return Promise.resolve(compiled);
    if (compiling) return compiling;
    if (location.protocol === 'file:') {
      return Promise.reject(new LoadFailure('This page was opened as a file, and browsers load no ' +
        'WebAssembly from files. Serve the folder with any web server, for example with ' +
        '"python3 -m http.server 8000" run in it, then open http://127.0.0.1:8000/ in the browser.'));
    }
    compiling = fetch(ENGINE).catch(() => {
      throw new LoadFailure('The engine (' + ENGINE + ') could not be fetched: the network failed. ' +
        'Check the connection and reload the page.');
    }).then((response) => {
      if (!response.ok) {
        throw new LoadFailure('The engine (' + ENGINE + ') could not be fetched: the server answered ' +
          response.status + ' ' + response.statusText + '. Reload the page; if that does not help, ' +
          'the site on the server is incomplete.');
      }
      const body = counted(response, load);
      const copy = body.clone();
      // A server that sends the engine under another type than application/wasm refuses the
      // streaming compile: the engine is then compiled from the whole download.
      const streamed = typeof WebAssembly.compileStreaming === 'function'
        ? WebAssembly.compileStreaming(body).then((m) => { load.from = 'stream'; return m; })
        : Promise.reject(new TypeError('no streaming compile'));
      return streamed.catch((e) => {
        if (!(e instanceof TypeError)) throw e;
        return copy.arrayBuffer().then((bytes) => WebAssembly.compile(bytes))
          .then((m) => { load.from = 'bytes'; return m; });
      });
    }).then((module) => {
      compiled = module;
      test.marks.compiled = performance.now();
      // What the intro needs has arrived: the reader's data may have the line now.
      sidFetched.then(fetchReaderData);
      return module;
    }, (e) => {
      compiling = null;
      if (e instanceof LoadFailure) throw e;
      throw new LoadFailure('The engine could not be compiled in this browser (' + e.message + ').');
    });
    return compiling;
  }

  // --- The reader's data ---------------------------------------------------------------------
  // Fetched once the engine and the SID module are in, so that it never slows what the intro
  // needs; kept for the page's life, a copy handed to every engine ("read again" makes a new one).
  // The engine takes it before its start, or while the intro runs; an intro left before it has
  // arrived keeps its last frame with a progress line until then.
  const readerData = { bytes: 0, data: null, failure: null, fetching: false };

  function fetchReaderData() {
    if (readerData.fetching) return;
    readerData.fetching = true;
    fetch(READER_DATA).catch(() => {
      throw new LoadFailure('The reader\'s data (' + READER_DATA + ') could not be fetched: the network failed. ' +
        'Check the connection and reload the page.');
    }).then((response) => {
      if (!response.ok) {
        throw new LoadFailure('The reader\'s data (' + READER_DATA + ') could not be fetched: the server answered ' +
          response.status + ' ' + response.statusText + '. Reload the page; if that does not help, the site on ' +
          'the server is incomplete.');
      }
      return counted(response, readerData).arrayBuffer();
    }).then((buffer) => {
      readerData.data = new Uint8Array(buffer);
      test.marks.readerData = performance.now();
      // To the engine made last: the one running, or the one the next start will run.
      if (pending) pending.then((instance) => { giveReaderData(instance); }, () => {});
    }, (e) => {
      readerData.failure = e instanceof LoadFailure ? e : new LoadFailure('The reader\'s data (' + READER_DATA +
        ') could not be fetched (' + e + '). Reload the page.');
      loadFailed(readerData.failure);
    });
  }

  // False, with the failure card shown, when the engine refuses the data.
  function giveReaderData(instance) {
    if (instance.korvaneHasReaderData) return true;
    const at = instance._malloc(readerData.data.length);
    instance.HEAPU8.set(readerData.data, at);
    if (!instance._korvaneReaderData(at, readerData.data.length)) {
      loadFailed(new LoadFailure('The reader\'s data (' + READER_DATA + ') does not belong to this engine: the ' +
        'site on the server mixes two builds. Reload the page; if that does not help, deploy the site anew.'));
      return false;
    }
    instance.korvaneHasReaderData = true;
    return true;
  }

  function makeEngine() {
    if (typeof createKorvane !== 'function') {
      return Promise.reject(new LoadFailure('The engine\'s script (' + ENGINE_SCRIPT + ') defines no ' +
        'engine. Reload the page; if that does not help, the site on the server is incomplete.'));
    }
    // A failed compile is not the runtime's to see: it fails the engine's promise here.
    return new Promise((resolve, reject) => {
      createKorvane({
        korvaneCanvas: canvas,
        korvaneOpenCanvas: openCanvas,
        korvanePresent: present,
        korvaneCanvasMultiple: () => multiple,
        korvaneShowPointer: (visible) => stage.classList.toggle('running', !visible),
        korvaneEnd: () => finish(),
        korvaneSid: sid,
        instantiateWasm(imports, done) {
          compileEngine().then((module) => {
            load.stage = 'start';
            showProgress();
            return WebAssembly.instantiate(module, imports);
          }).then((instance) => {
            done(instance, compiled);
            if (!sound.ready && !sound.failure) { load.stage = 'sound'; showProgress(); }
          }, reject);
          return {};
        },
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
      }).then((instance) => { test.marks.engine = performance.now(); resolve(instance); }, (e) => reject(e instanceof LoadFailure ? e
        : new LoadFailure('The engine stopped with an error (' + e + ').')));
    });
  }
  const test = { marks: {}, presented: 0, drawnRows: 0, holdAt: 0, firstFrameAt: 0, clickAt: 0, soundWatch: 0, firstSoundFrame: 0, firstSoundAt: 0 };
  let running = false, starting = false;
  const progress = document.getElementById('progress');
  const waiting = document.getElementById('waiting');

  // After the click, until the first frame: what the page is waiting for.
  function showProgress() {
    if (!starting) return;
    let text = 'starting';
    if (load.stage === 'sound') text = 'preparing the sound';
    if (load.stage === 'engine') {
      text = 'loading the engine';
      if (ENGINE_BYTES > 0) text += ': ' + Math.min(99, Math.floor(100 * load.bytes / ENGINE_BYTES)) + ' %';
    }
    progress.textContent = text + '\u2026';
  }

  function fail(text) {
    document.getElementById('failure').textContent = text;
    if (running && audio) audio.suspend();
    running = false;
    waiting.hidden = true;
    starting = false;
    startCard.hidden = true;
    closingCard.hidden = true;
    failedCard.hidden = false;
  }

  function loadFailed(e) {
    fail(e instanceof LoadFailure ? e.message : 'The engine could not be loaded in this browser (' + e + ').');
  }

  let pending = null;
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser runs no WebAssembly, so the issue cannot be shown here. A current Firefox, ' +
      'Chromium, Chrome, Edge or Safari runs it; the text version needs none.');
  } else {
    // The engine's script is fetched once the SID module is in: the SID's tables take longer to
    // build than the engine takes to arrive, so the two downloads do not share the line.
    pending = new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = ENGINE_SCRIPT;
      script.onload = () => resolve(makeEngine());
      script.onerror = () => reject(new LoadFailure('The engine\'s script (' + ENGINE_SCRIPT + ') could not be ' +
        'loaded. Reload the page; if that does not help, the site on the server is incomplete.'));
      sidFetched.then(() => document.body.appendChild(script));
    });
    pending.catch(loadFailed);
  }

  // --- The address ------------------------------------------------------------------------------
  // In the reader the address names the page and the line at the top of the view
  // (#page=N&line=L) and the title names the page: a page change adds a history entry, scrolling
  // replaces the line at most once a second. An address changed by hand, or by back and forward,
  // takes the reader there (through the transition) without a reload.
  const ISSUE_TITLE = document.title;
  const LINE_EVERY_MS = 1000;
  const place = { page: 0, line: 0, lineWrittenAt: 0 };

  function placeOf(hash) {
    const m = /^#page=(\d+)(?:&line=(\d+))?$/.exec(hash);
    return m ? { page: parseInt(m[1], 10), line: m[2] ? parseInt(m[2], 10) : 1 } : null;
  }

  function deepLinkPage() {
    const p = placeOf(location.hash);
    return p ? p.page : 0;
  }

  function pageTitle(page) {
    const at = engine._korvanePageTitle(page);
    let end = at;
    while (engine.HEAPU8[end]) ++end;
    return new TextDecoder().decode(engine.HEAPU8.subarray(at, end));
  }

  function followReader() {
    // Nothing is written while the reader is on its way to an address: it names the place already.
    if (engine._korvanePhase() !== 2 || engine._korvaneGoingTo()) return;
    const page = engine._korvaneCurrentPage(), line = engine._korvaneCurrentLine();
    const address = '#page=' + page + '&line=' + line;
    const now = performance.now();
    if (page !== place.page) {
      const wanted = placeOf(location.hash);
      const arrived = wanted && wanted.page === page;  // the address already names it
      if (!place.page || arrived) history.replaceState(null, '', address);
      else history.pushState(null, '', address);
      document.title = ISSUE_TITLE + ': ' + pageTitle(page);
      place.page = page;
      place.line = line;
      place.lineWrittenAt = now;
    } else if (line !== place.line && now - place.lineWrittenAt >= LINE_EVERY_MS) {
      history.replaceState(null, '', address);
      place.line = line;
      place.lineWrittenAt = now;
    }
  }

  function addressChanged() {
    const wanted = placeOf(location.hash);
    if (!wanted || !running || !engine) return;  // on a card: the start reads the address
    if (wanted.page === place.page && wanted.line === place.line) return;
    engine._korvaneGoTo(wanted.page, wanted.line);
  }

  // While the intro has been left and the reader's data is on its way: the line over the frame.
  function showWaiting() {
    const shown = !!engine._korvaneAwaitingReader();
    if (shown) {
      let text = 'loading the reader';
      if (READER_BYTES > 0) text += ': ' + Math.min(99, Math.floor(100 * readerData.bytes / READER_BYTES)) + ' %';
      waiting.textContent = text + '\u2026';
    }
    if (waiting.hidden === shown) waiting.hidden = !shown;
  }

  function tick() {
    if (!running) return;
    if (!(test.holdAt && test.presented >= test.holdAt)) {
      if (!engine._korvaneFrame()) { finish(); return; }
    }
    showWaiting();
    topUp();
    followReader();
    if (test.soundWatch && !test.firstSoundFrame && korvaneTest.level() > test.soundWatch) {
      test.firstSoundFrame = test.presented;
      test.firstSoundAt = performance.now();
    }
    requestAnimationFrame(tick);
  }

  function start() {
    if (running || starting || !pending) return;
    starting = true;
    test.clickAt = performance.now();
    showProgress();
    startCard.classList.add('loading');
    if (audio) audio.resume();
    // The intro's tune sounds from its first frame: the engine starts once the SID is ready too.
    Promise.all([pending, soundSettled.then(() => {})]).then(([instance]) => {
      if (readerData.failure) return;
      engine = instance;
      if (readerData.data && !giveReaderData(engine)) return;
      if (!engine._korvaneStart(testMode ? 1 : 0, deepLinkPage())) {
        engine = null;
        fail('This browser gives the page no canvas to draw on, so the issue cannot be shown here.');
        return;
      }
      place.page = 0;
      const linked = placeOf(location.hash);
      if (linked && linked.line > 1) engine._korvaneGoTo(linked.page, linked.line);
      startCard.hidden = true;
      startCard.classList.remove('loading');
      closingCard.hidden = true;
      starting = false;
      running = true;
      test.presented = 0;
      requestAnimationFrame(tick);
    }, () => {});
  }

  // The program has ended (Escape or the exit tab): the closing card, and a fresh engine ready.
  function finish() {
    running = false;
    stage.classList.remove('running');
    closingCard.hidden = false;
    pending = makeEngine();
    pending.catch(loadFailed);
    document.getElementById('again').focus();
  }

  // In full screen Escape belongs to the reader (it leaves the intro and ends the reader), so the
  // page asks for it where the browser lets a page keep it; F still leaves full screen.
  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().then(() => {
        if (navigator.keyboard && navigator.keyboard.lock) return navigator.keyboard.lock(['Escape']);
        return null;
      }).catch(() => {});
    }
  }

  window.addEventListener('hashchange', addressChanged);
  window.addEventListener('popstate', addressChanged);
  startCard.addEventListener('click', (e) => { if (e.target.tagName !== 'A') start(); });
  document.getElementById('fullscreen').addEventListener('click', (e) => {
    e.stopPropagation();
    toggleFullScreen();
    start();
  });
  // "Read again" starts afresh, from the intro: the address and the title forget the page read.
  function again() {
    history.replaceState(null, '', location.pathname + location.search);
    document.title = ISSUE_TITLE;
    start();
  }
  document.getElementById('again').addEventListener('click', (e) => { e.stopPropagation(); again(); });
  window.addEventListener('keydown', (e) => {
    if (e.code === 'KeyF' && !e.ctrlKey && !e.altKey && !e.metaKey && !e.repeat) toggleFullScreen();
    const onCard = !startCard.hidden || !closingCard.hidden;
    if (onCard && (e.code === 'Enter' || e.code === 'Space' || e.code === 'KeyF')) {
      e.preventDefault();
      if (closingCard.hidden) start(); else again();
    }
  });

  // What the tests read and steer.
  window.korvaneTest = {
    testMode,
    state: () => ({ frames: test.presented, drawnRows: test.drawnRows, marks: test.marks, running, phase: engine ? engine._korvanePhase() : 0,
      closing: !closingCard.hidden, failed: !failedCard.hidden, compiledFrom: load.from,
      awaitingReader: engine ? !!engine._korvaneAwaitingReader() : false, waiting: waiting.hidden ? '' : waiting.textContent,
      readerData: !!readerData.data,
      progress: startCard.hidden ? '' : progress.textContent, firstFrameMs: test.firstFrameAt - test.clickAt,
      firstFrameAt: test.firstFrameAt,
      audio: audio ? audio.state : 'none', soundReady: sound.ready, soundFailure: sound.failure,
      worklet: !!worklet, firstSoundFrame: test.firstSoundFrame, firstSoundAt: test.firstSoundAt }),
    // From the next frame on, the frame at which the output's level first exceeds `level`.
    watchSound(level) { test.soundWatch = level; test.firstSoundFrame = 0; },
    // The first `frames` frames of the next SID start, as the worklet made them (null until then).
    captureSid(frames) { sound.capturedSid = null; soundSettled.then(() => worklet && worklet.port.postMessage({ type: 'capture-sid', frames })); },
    capturedSid: () => sound.capturedSid,
    holdAt(frame) { test.holdAt = frame; },
    level() {
      if (!analyser) return 0;
      const data = new Float32Array(analyser.fftSize);
      analyser.getFloatTimeDomainData(data);
      let sum = 0;
      for (const v of data) sum += v * v;
      return Math.sqrt(sum / data.length);
    },
    // The frame on the canvas as PNG: the canvas itself at 1:1, else the frame it was enlarged
    // from (every multiple-th pixel of the canvas's).
    framePng() {
      if (multiple === 1) return canvas.toDataURL('image/png');
      const m = canvas.width / W, from = screen.getImageData(0, 0, canvas.width, canvas.height).data;
      const frame = new ImageData(W, H);
      for (let y = 0; y < H; ++y) {
        for (let x = 0; x < W; ++x) {
          const i = 4 * ((y * m) * canvas.width + x * m);
          frame.data.set(from.subarray(i, i + 4), 4 * (y * W + x));
        }
      }
      const one = document.createElement('canvas');
      one.width = W;
      one.height = H;
      one.getContext('2d').putImageData(frame, 0, 0);
      return one.toDataURL('image/png');
    },
    layout: () => { const r = canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height, canvas.width, canvas.height]; },
    page: () => (engine ? engine._korvaneCurrentPage() : 0),
    line: () => (engine ? engine._korvaneCurrentLine() : 0),
    captureModule(frames) { pending.then((e) => e._korvaneCaptureModule(frames)); if (engine) engine._korvaneCaptureModule(frames); },
    captured() {
      if (!engine) return [];
      const at = engine._korvaneCapturedSamples() >> 1, n = engine._korvaneCapturedCount();
      return Array.from(engine.HEAP16.subarray(at, at + n));
    },
  };
})();
