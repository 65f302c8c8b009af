// The page's sound on the audio thread. Two sources are summed into the stereo output:
// - the module mix, which the engine renders on the main thread and posts here in blocks ahead of
//   time; the queue's level goes back to the page, which tops it up;
// - the intro's SID tune, emulated here by a WebAssembly module of its own (the desktop's SID
//   mixing), which the page compiles and posts once; the emulation's tables are built as soon as
//   it arrives, so that a start on the click sounds at once.
'use strict';

const REPORT_FRAMES = 1024;  // the page hears how much is queued after this many frames

// The few system calls the standalone module imports; none of them is used while it plays.
function systemCalls(memory) {
  const view = () => new DataView(memory().buffer);
  const ERRNO_BADF = 8;
  return {
    env: { emscripten_notify_memory_growth() {} },
    wasi_snapshot_preview1: {
      clock_time_get(id, precision, at) { view().setBigUint64(at, BigInt(Math.round(currentTime * 1e9)), true); return 0; },
      proc_exit(code) { throw new Error('the SID module ended with ' + code); },
      fd_seek() { return ERRNO_BADF; },
      fd_read() { return ERRNO_BADF; },
      fd_close() { return 0; },
      fd_write(fd, iovs, count, written) {
        let total = 0;
        for (let i = 0; i < count; ++i) total += view().getUint32(iovs + 8 * i + 4, true);
        view().setUint32(written, total, true);
        return 0;
      },
      environ_sizes_get(count, size) { view().setUint32(count, 0, true); view().setUint32(size, 0, true); return 0; },
      environ_get() { return 0; },
    },
  };
}

class KorvaneAudio extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];       // Int16Array blocks of interleaved module mix
    this.blockAt = 0;       // frames of blocks[0] already played
    this.queued = 0;        // frames queued in all
    this.sinceReport = 0;
    this.sid = null;        // the SID module's exports
    this.sidState = 'off';  // off, ready (loaded, waiting for resume), playing, stopping
    this.sidStopFrames = 0;
    this.sidCapture = null; // tests: the first frames of the next start
    this.sidCaptureAt = 0;
    this.port.onmessage = (event) => this.receive(event.data);
  }

  receive(m) {
    switch (m.type) {
      case 'sid-module': {
        let reply = { type: 'sid-ready' };
        try {
          let memory = null;
          const instance = new WebAssembly.Instance(m.module, systemCalls(() => memory));
          memory = instance.exports.memory;
          instance.exports._initialize();
          const warmFrom = Date.now();
          instance.exports.sidWarmUp();
          reply.warmUpMs = Date.now() - warmFrom;
          this.sid = instance.exports;
        } catch (e) {
          reply = { type: 'sid-failed', reason: String(e) };
        }
        this.port.postMessage(reply);
        break;
      }
      case 'mix':
        this.blocks.push(m.samples);
        this.queued += m.samples.length / 2;
        break;
      case 'sid-start': {
        this.sidState = 'off';
        if (!this.sid) break;
        const at = this.sid.sidAllocate(m.image.length);
        new Uint8Array(this.sid.memory.buffer, at, m.image.length).set(m.image);
        const loaded = this.sid.sidLoad(at, m.image.length, m.selector);
        this.sid.sidRelease(at);
        if (loaded) this.sidState = 'ready';
        break;
      }
      case 'sid-resume':
        if (this.sidState === 'ready') this.sidState = 'playing';
        break;
      case 'sid-stop':
        if (this.sidState === 'playing') {
          this.sid.sidStop();
          this.sidState = 'stopping';
          this.sidStopFrames = 0;
        } else {
          this.sidState = 'off';
        }
        break;
      case 'capture-sid':
        this.sidCapture = new Int16Array(m.frames * 2);
        this.sidCaptureAt = 0;
        break;
      default:
        break;
    }
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const left = out[0], right = out[1] || out[0];
    const n = left.length;
    for (let i = 0; i < n;) {
      const block = this.blocks[0];
      if (!block) { left.fill(0, i); right.fill(0, i); break; }
      const frames = block.length / 2;
      const take = Math.min(n - i, frames - this.blockAt);
      for (let k = 0; k < take; ++k, ++i) {
        left[i] = block[2 * (this.blockAt + k)] / 32768;
        right[i] = block[2 * (this.blockAt + k) + 1] / 32768;
      }
      this.blockAt += take;
      this.queued -= take;
      if (this.blockAt === frames) { this.blocks.shift(); this.blockAt = 0; }
    }
    if (this.sidState === 'playing' || this.sidState === 'stopping') {
      const at = this.sid.sidRender(n);
      const samples = new Int16Array(this.sid.memory.buffer, at, 2 * n);
      for (let i = 0; i < n; ++i) {
        left[i] += samples[2 * i] / 32768;
        right[i] += samples[2 * i + 1] / 32768;
      }
      if (this.sidCapture && this.sidCaptureAt < this.sidCapture.length) {
        const take = Math.min(2 * n, this.sidCapture.length - this.sidCaptureAt);
        this.sidCapture.set(samples.subarray(0, take), this.sidCaptureAt);
        this.sidCaptureAt += take;
        if (this.sidCaptureAt === this.sidCapture.length) this.port.postMessage({ type: 'sid-captured', samples: this.sidCapture });
      }
      // The stop's fade lasts well under this; the emulation then rests.
      if (this.sidState === 'stopping' && (this.sidStopFrames += n) >= 4096) this.sidState = 'off';
    }
    this.sinceReport += n;
    if (this.sinceReport >= REPORT_FRAMES) {
      this.sinceReport = 0;
      this.port.postMessage({ type: 'queued', frames: this.queued });
    }
    return true;
  }
}

registerProcessor('korvane-audio', KorvaneAudio);
