#!/usr/bin/env python3
"""scripts/ads-report: its counts on a fixture of trace and log lines, and a real headless run whose
trace and ad log give the same table."""

import json
import os
import runpy
import subprocess
import sys
import tempfile
import types

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, "scripts", "ads-report")


def load_script():
    """The script's functions, run as a module of its own (its command line does not run)."""
    return types.SimpleNamespace(**runpy.run_path(SCRIPT, run_name="ads_report"))


def decision(placement, kind, shown, reason, ev=True):
    record = {"placement": placement, "kind": kind, "shown": shown, "reason": reason}
    if ev:
        record = {"frame": 1, "ev": "ad_decision", **record}
    return json.dumps(record)


def check_fixture(report, failures):
    lines = [
        json.dumps({"frame": 0, "ev": "scene_loaded", "scene": "Main"}),
        decision("p", "interstitial", False, "first_minute"),
        "not json",
        decision("p", "interstitial", True, "shown"),
        decision("p", "interstitial", True, "forced_impression"),
        decision("p", "interstitial", False, "cooldown_after_interstitial", ev=False),
        decision("banner", "banner", False, "banner_delay"),
        json.dumps({"frame": 2, "ev": "analytics", "placement": "p", "reason": "x"}),
    ]
    table = report.tally(report.decisions(lines))
    want = {"p": {"kind": "interstitial", "requests": 4, "shown": 2,
                  "reasons": {"first_minute": 1, "shown": 1, "forced_impression": 1,
                              "cooldown_after_interstitial": 1}},
            "banner": {"kind": "banner", "requests": 1, "shown": 0, "reasons": {"banner_delay": 1}}}
    if table != want:
        failures.append("fixture counts: %r" % table)
    text = report.render(table)
    header = text.splitlines()[0].split()
    if header[:4] != ["placement", "kind", "requests", "shown"] or "shown" in header[4:]:
        failures.append("table header: %r" % header)
    if header[4:] != ["forced_impression", "first_minute", "cooldown_after_interstitial", "banner_delay"]:
        failures.append("reason columns out of the rules' order: %r" % header[4:])


def check_run(binary, failures):
    with tempfile.TemporaryDirectory() as folder:
        data = os.path.join(folder, "data")
        os.makedirs(data)
        trace = os.path.join(folder, "trace.jsonl")
        run = subprocess.run([binary, "--headless", "--autopilot", "--autopilot-skill", "0.2", "--frames", "7000",
                              "--seed", "11", "--data-dir", data, "--trace", trace], capture_output=True, text=True)
        if run.returncode != 0:
            failures.append("the run failed: " + run.stderr[-400:])
            return
        tables = []
        for source in (trace, os.path.join(data, "ads-log.jsonl")):
            shown = subprocess.run([sys.executable, SCRIPT, source, "--json"], capture_output=True, text=True)
            if shown.returncode != 0:
                failures.append("ads-report %s: %s" % (source, shown.stderr))
                return
            tables.append(json.loads(shown.stdout))
        if tables[0] != tables[1]:
            failures.append("the trace and the ad log disagree: %r / %r" % tuple(tables))
        if not tables[0].get("banner") or not any(row["kind"] == "interstitial" for row in tables[0].values()):
            failures.append("no banner or interstitial requests in a run of two stages: %r" % tables[0])


def main():
    failures = []
    check_fixture(load_script(), failures)
    binary = os.environ.get("THRUSTERCUP_BIN")
    if binary:
        check_run(binary, failures)
    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
