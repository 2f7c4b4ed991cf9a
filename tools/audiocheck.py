#!/usr/bin/env python3
"""Levels of a captured race: peak and RMS of the whole mix and of the moment after each sound.

Record a race with both a capture and a trace, then point this at the two files:

    build/release/app/thrustercup --headless --autopilot --scene Main --frames 4000 --seed 3 \
        --data-dir TMP --trace t.jsonl --audio-out race.wav
    python3 tools/audiocheck.py race.wav t.jsonl

Each `sound` event of the trace is placed in the capture by its frame: the capture holds the frame
clock's samples, 800 a frame at 60 frames per second, and a sound started in frame N is heard from
the start of frame N's block, which is --offset (one frame) before N x 800. For every event it
takes the loudest 20 ms of the window that follows it (its level: what the ear catches) against the
RMS of the stretch before it (the background: the engine hums and whatever else was playing). Events
that start within --background seconds of each other (the field crossing one boost pad) share the
background from before the first of them. An event is flagged "inaudible" when its level is not
above the background by --min-rise dB, and the capture is flagged "clipping" when any sample reaches
--clip of full scale. Exits 1 when anything is flagged, 0 otherwise. Standard library only.
"""

import argparse
import array
import json
import math
import sys
import wave
from collections import OrderedDict


def read_wave(path):
    """Samples of a 16-bit capture as floats in -1..1, interleaved, with its rate and channels."""
    with wave.open(path, "rb") as capture:
        if capture.getsampwidth() != 2:
            raise SystemExit(f"{path}: expected 16-bit samples, got {8 * capture.getsampwidth()}-bit")
        channels, rate = capture.getnchannels(), capture.getframerate()
        raw = capture.readframes(capture.getnframes())
    samples = array.array("h")
    samples.frombytes(raw)
    if sys.byteorder == "big":
        samples.byteswap()
    return [s / 32768.0 for s in samples], rate, channels


def read_sound_events(path):
    """The trace's `sound` events, in order: (frame, clip, group)."""
    events = []
    with open(path, encoding="utf-8") as trace:
        for line in trace:
            line = line.strip()
            if not line:
                continue
            row = json.loads(line)
            if row.get("ev") == "sound":
                events.append((int(row.get("frame", 0)), row.get("clip", ""), row.get("group", "")))
    return events


class Levels:
    """Peak and RMS over stretches of an interleaved capture, counted in frames (all channels)."""

    def __init__(self, samples, channels):
        self.samples, self.channels = samples, channels
        self.frames = len(samples) // channels

    def loudest_block(self, first, count, block):
        """The RMS of the loudest `block`-frame stretch within [first, first + count)."""
        loudest = 0.0
        for start in range(first, first + max(count - block, 0) + 1, max(block // 2, 1)):
            loudest = max(loudest, self.measure(start, block)[1])
        return loudest

    def measure(self, first, count):
        first = max(0, first)
        last = min(self.frames, first + max(0, count))
        if last <= first:
            return 0.0, 0.0
        chunk = self.samples[first * self.channels:last * self.channels]
        peak = max(abs(s) for s in chunk)
        rms = math.sqrt(sum(s * s for s in chunk) / len(chunk))
        return peak, rms


def decibels(value):
    return 20 * math.log10(value) if value > 1e-9 else -180.0


def check(args):
    samples, rate, channels = read_wave(args.wave)
    levels = Levels(samples, channels)
    per_frame = rate / args.fps
    window = int(args.window * rate)
    background = int(args.background * rate)
    overall_peak, overall_rms = levels.measure(0, levels.frames)
    clipped = sum(1 for s in samples if abs(s) >= args.clip)

    print(f"capture: {levels.frames / rate:.2f} s, {channels} ch, {rate} Hz")
    print(f"overall: peak {overall_peak:.3f} ({decibels(overall_peak):.1f} dBFS), "
          f"rms {decibels(overall_rms):.1f} dBFS, samples at or over {args.clip}: {clipped}")

    clips = OrderedDict()
    flagged = []
    block = int(0.02 * rate)
    cluster_start = None
    for frame, clip, group in sorted(read_sound_events(args.trace)):
        start = int(frame * per_frame + args.offset * rate)
        if start >= levels.frames:
            continue  # played after the capture ended
        if cluster_start is None or start - cluster_start > background:
            cluster_start = start
        peak, _ = levels.measure(start, window)
        rms = levels.loudest_block(start, window, block)
        _, before = levels.measure(cluster_start - background, background)
        rise = decibels(rms) - decibels(before)
        row = clips.setdefault(clip, {"groups": set(), "count": 0, "peak": 0.0, "rms": [], "rise": []})
        row["groups"].add(group)
        row["count"] += 1
        row["peak"] = max(row["peak"], peak)
        row["rms"].append(decibels(rms))
        row["rise"].append(rise)
        if rise < args.min_rise:
            flagged.append(f"inaudible: {clip} ({group}) at frame {frame}: level {decibels(rms):.1f} dBFS, "
                           f"background {decibels(before):.1f} dBFS")
        if args.verbose:
            print(f"  frame {frame:6d} {clip:15s} {group:7s} peak {peak:.3f} level {decibels(rms):6.1f} "
                  f"rise {rise:+5.1f} dB")

    print(f"{'clip':15s} {'groups':14s} {'count':>5s} {'peak':>6s} {'level dBFS':>10s} {'min rise dB':>11s}")
    for clip, row in clips.items():
        rms = sorted(row["rms"])
        print(f"{clip:15s} {','.join(sorted(row['groups'])):14s} {row['count']:5d} {row['peak']:6.3f} "
              f"{rms[len(rms) // 2]:10.1f} {min(row['rise']):11.1f}")
    if clipped:
        flagged.insert(0, f"clipping: {clipped} samples at or over {args.clip} of full scale")
    if not clips:
        flagged.append("no sound events in the trace")
    for line in flagged:
        print("FLAG " + line)
    print("OK" if not flagged else f"{len(flagged)} flagged")
    return 1 if flagged else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("wave", help="the --audio-out capture (16-bit wave)")
    parser.add_argument("trace", help="the --trace file of the same run (JSON Lines)")
    parser.add_argument("--fps", type=float, default=60, help="frames per second of the run's clock")
    parser.add_argument("--window", type=float, default=0.15, help="seconds measured after each event")
    parser.add_argument("--background", type=float, default=0.25, help="seconds measured before each event")
    parser.add_argument("--offset", type=float, default=-1 / 60, help="seconds from an event's frame to its sound")
    parser.add_argument("--min-rise", type=float, default=1.0, help="dB an event must rise over the background")
    parser.add_argument("--clip", type=float, default=0.99, help="fraction of full scale counted as clipping")
    parser.add_argument("-v", "--verbose", action="store_true", help="print every event")
    return check(parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
