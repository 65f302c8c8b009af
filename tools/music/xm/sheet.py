"""The listening sheet of one tune: what analyse.measure found, as one picture.

Panels: spectrogram of the whole pass (xmp render, log frequency), loudness per bar in both
players with the sections marked, the self-similarity matrix of bars (the form: repeats show
as bright diagonals, new material as dark blocks), the share of power per band, and the
pattern figures (lead off-beats and silence, effect counts, levels, agreement).
Needs matplotlib (python3-matplotlib); the check itself does not.
"""

import matplotlib

matplotlib.use('Agg')
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import analyse  # noqa: E402
from song import ROWS_PER_BAR  # noqa: E402

SECTION_COLOURS = {'intro': '#8ecae6', 'verse': '#ffd166', 'chorus': '#ef476f',
                   'break': '#06d6a0', 'tag': '#b197fc', 'outro': '#b197fc',
                   'coda': '#b197fc'}


def _spectrogram(ax, x):
    mono = x.mean(axis=1)
    n, hop = 8192, 2048
    frames = (len(mono) - n) // hop
    win = np.hanning(n)
    idx = np.arange(n)[None, :] + hop * np.arange(frames)[:, None]
    spectrum = np.abs(np.fft.rfft(mono[idx] * win, axis=1)) ** 2
    f = np.fft.rfftfreq(n, 1.0 / analyse.RATE)
    # log-spaced rows, 40 Hz .. 20 kHz
    centres = np.geomspace(40, 20000, 160)
    img = 10 * np.log10(spectrum[:, np.searchsorted(f, centres)].T + 1e-10)
    vmax = img.max()
    ax.imshow(img, aspect='auto', origin='lower', cmap='magma', vmin=vmax - 80, vmax=vmax,
              extent=[0, len(mono) / analyse.RATE, 0, 160])
    ticks = [50, 100, 250, 500, 1000, 2000, 4000, 8000, 16000]
    ax.set_yticks([np.log(t / 40) / np.log(500) * 160 for t in ticks])
    ax.set_yticklabels([f'{t // 1000}k' if t >= 1000 else str(t) for t in ticks])
    ax.axhline(np.log(2000 / 40) / np.log(500) * 160, color='w', lw=0.6, ls=':')
    ax.set_xlabel('seconds')
    ax.set_title('spectrogram (xmp), dotted line 2 kHz')


def _sections(ax, r, times, y0, y1):
    for name, a, b in r['sections']:
        ax.axvspan(a / ROWS_PER_BAR, b / ROWS_PER_BAR, ymin=0, ymax=1, alpha=0.18,
                   color=SECTION_COLOURS.get(name, '#cccccc'), lw=0)
        ax.text((a + b) / 2 / ROWS_PER_BAR, y1 - 0.6, name, ha='center', va='top', fontsize=8)


def draw(path, title, r):
    fig = plt.figure(figsize=(15, 11), dpi=90)
    gs = fig.add_gridspec(3, 3, height_ratios=[1.1, 1, 1.2], hspace=0.42, wspace=0.3)
    fig.suptitle(title, fontsize=15, weight='bold')

    _spectrogram(fig.add_subplot(gs[0, :]), r['x'])

    ax = fig.add_subplot(gs[1, :2])
    bars = np.arange(len(r['bar_db']))
    ax.step(bars, r['bar_db'], where='post', label='xmp', lw=1.6)
    if 'ompt_bar_db' in r:
        ob = r['ompt_bar_db'][:len(bars)] - r['ompt_offset']
        ax.step(bars[:len(ob)], ob, where='post', label=f'openmpt123 {-r["ompt_offset"]:+.1f} dB',
                lw=1.0, ls='--')
    lo, hi = float(np.min(r['bar_db'])) - 1, float(np.max(r['bar_db'])) + 2
    ax.set_ylim(lo, hi)
    _sections(ax, r, r['times'], lo, hi)
    ax.set_xlabel('bar')
    ax.set_ylabel('RMS dBFS')
    ax.set_title(f'loudness per bar; contour r = {r.get("contour_r", float("nan")):.3f}')
    ax.legend(loc='lower right', fontsize=8)
    ax.grid(alpha=0.3)

    ax = fig.add_subplot(gs[1, 2])
    names = ['<80', '80-250', '250-2k', '2k-4k', '4k-8k', '>8k']
    shares = 100 * np.array(r['bands'])
    ax.bar(names, shares, color=['#264653', '#2a9d8f', '#e9c46a', '#f4a261', '#e76f51',
                                 '#d62828'])
    for k, v in enumerate(shares):
        ax.text(k, v + 0.5, f'{v:.1f}', ha='center', fontsize=8)
    ax.set_title(f'power per band (%), above 2 kHz {100 * r["high"]:.1f}%')
    ax.tick_params(axis='x', labelsize=8)

    ax = fig.add_subplot(gs[2, 0])
    ssm = analyse.self_similarity(r['features'])
    ax.imshow(ssm, cmap='viridis', vmin=-0.2, vmax=1.0, origin='upper')
    for name, a, b in r['sections']:
        ax.axhline(a / ROWS_PER_BAR - 0.5, color='w', lw=0.5)
        ax.axvline(a / ROWS_PER_BAR - 0.5, color='w', lw=0.5)
    ax.set_title('bar self-similarity (form)')
    ax.set_xlabel('bar')
    ax.set_ylabel('bar')

    ax = fig.add_subplot(gs[2, 1])
    sil = r['silence']
    ax.barh(range(len(sil)), [100 * s for _, s in sil],
            color=[SECTION_COLOURS.get(n, '#ccc') for n, _ in sil])
    ax.set_yticks(range(len(sil)))
    ax.set_yticklabels([f'{n} ({v:.1f} dB)' for (n, _), (_, v) in zip(sil, r['section_db'])],
                       fontsize=8)
    ax.invert_yaxis()
    ax.axvline(20, color='k', lw=0.6, ls=':')
    ax.set_xlim(0, 100)
    ax.set_title('lead silent per section (%), section RMS')

    ax = fig.add_subplot(gs[2, 2])
    ax.axis('off')
    worst = max(r['tuning'], key=lambda t: abs(t[3]))
    text = [
        f'xmp       {r["xmp_seconds"]:7.2f} s   RMS {r["rms"]:6.2f}   peak {r["peak"]:6.2f} dBFS',
        f'loudness {r["lufs"]:6.2f} LUFS (-18..-14), centroid {r["centroid"]:4.0f} Hz (350..800)',
        f'120-400 Hz {100 * r["low_mid"]:4.1f}% (>=16)  400-2k {100 * r["mid"]:4.1f}% (<=32)',
        f'above 2 kHz {100 * r["high"]:4.1f}% (2.5..9)  lead {100 * r["lead_share"]:4.1f}% (<=30)',
        f'openmpt123 {r.get("ompt_seconds", 0):6.2f} s   peak {r.get("ompt_peak", 0):6.2f} dBFS',
        f'loop seam step {r["seam"][0]:.3f} (99.9% of steps {r["seam"][1]:.3f})',
        f'lead notes {r["lead_notes"]}, on sixteenth off-beats {100 * r["offbeat"]:.0f}%',
        f'tuning: {len(r["tuning"])} tones, worst {worst[3]:+.1f} cents',
        '',
        'effects:',
    ]
    text += [f'  {k:18s} {v:5d}' for k, v in sorted(r['effects'].items())]
    ax.text(0, 1, '\n'.join(text), va='top', family='monospace', fontsize=9)

    fig.savefig(path)
    plt.close(fig)
