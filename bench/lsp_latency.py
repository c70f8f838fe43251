#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""The language server's answer to a one-line change as a client sees it:
the time from writing a didChange to the real kolt-lsp's stdin until the
publishDiagnostics for that version is read from its stdout, over pipes.

The sources and the edits are those of kolt_lsp_benchmarks: topics of two
names and eight lines, each line with a mark (145, 1520 and 15200 topics:
99 KB, 1.05 MB, 10.7 MB), and in the middle of the source a letter typed in
a line's text, in its mark's target, in its topic's name, a line end typed
and taken away, the line deleted and put back. Each kind runs in a server
of its own: it opens the source, makes a few edits to warm up, then the
measured ones. For each it prints the median and the 90th percentile of
the wall times, and the server's CPU time per change (from
/proc/PID/schedstat, which load on the machine does not inflate).

  bench/lsp_latency.py --lsp build/bench/tools/lsp/kolt-lsp [--topics 145 15200]
      [--kinds header newline] [--edits 40] [--callgrind]

With --callgrind the server runs under valgrind's callgrind, counting only
the instructions inside LanguageServer::DidChange, and the count per change
is printed instead of times.
"""
import argparse
import json
import os
import statistics
import subprocess
import tempfile
import time

URI = "file:///big.txt"
KINDS = ["text", "mark", "header", "newline", "deleted"]


def source(topics):
    lines = []
    for topic in range(topics):
        lines.append(".topic Topic%d, Alias%d\n" % (topic, topic))
        for line in range(8):
            target = (topic * 7 + line * 13 + 3) % topics
            lines.append("Some words of help text that go on for a while, then "
                         "{the details:Topic%d} of it.\n" % target)
        lines.append("\n")
    return "".join(lines)


def change(version, start, end, text):
    return {"jsonrpc": "2.0", "method": "textDocument/didChange",
            "params": {"textDocument": {"uri": URI, "version": version},
                       "contentChanges": [{"range": {
                           "start": {"line": start[0], "character": start[1]},
                           "end": {"line": end[0], "character": end[1]}},
                           "text": text}]}}


def edit(kind, version, line, line_text):
    """The change of the kind for this version: from version 2 on, every
    second one undoes the one before, so the text returns to the source."""
    made = version % 2 == 0
    if kind == "text":
        return change(version, (line, 5), (line, 6), "W" if made else "w")
    if kind == "mark":
        return change(version, (line, 66), (line, 67), "t" if made else "T")
    if kind == "header":
        return change(version, (line - 3, 8), (line - 3, 9), "x" if made else "o")
    if kind == "newline":
        if made:
            return change(version, (line, 4), (line, 4), "\n")
        return change(version, (line, 4), (line + 1, 0), "")
    if made:
        return change(version, (line, 0), (line + 1, 0), "")
    return change(version, (line, 0), (line, 0), line_text)


class Server:
    def __init__(self, command):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, bufsize=0)
        self.output = self.process.stdout

    def send(self, message):
        body = json.dumps(message).encode()
        self.process.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)

    def receive(self):
        length = None
        while True:
            header = self.output.readline()
            if not header:
                raise RuntimeError("kolt-lsp closed its output")
            header = header.strip()
            if not header:
                break
            name, _, value = header.partition(b":")
            if name.lower() == b"content-length":
                length = int(value)
        body = b""
        while len(body) < length:
            piece = self.output.read(length - len(body))
            if not piece:
                raise RuntimeError("kolt-lsp closed its output")
            body += piece
        return json.loads(body)

    def diagnostics_of(self, version):
        while True:
            message = self.receive()
            if (message.get("method") == "textDocument/publishDiagnostics"
                    and message["params"].get("version") == version):
                return message["params"]["diagnostics"]

    def cpu_ns(self):
        with open("/proc/%d/schedstat" % self.process.pid) as stat:
            return int(stat.read().split()[0])

    def close(self):
        self.send({"jsonrpc": "2.0", "id": 2, "method": "shutdown"})
        while self.receive().get("id") != 2:
            pass
        self.send({"jsonrpc": "2.0", "method": "exit"})
        self.process.stdin.close()
        self.process.wait()


def run(command, text, kind, warm, edits):
    """Wall times in seconds of each measured change, and the server's CPU
    time over them all."""
    topics = text.count(".topic ")
    line = topics // 2 * 10 + 3
    line_text = text.split("\n")[line] + "\n"
    server = Server(command)
    server.send({"jsonrpc": "2.0", "id": 1, "method": "initialize",
                 "params": {"capabilities": {}}})
    while server.receive().get("id") != 1:
        pass
    server.send({"jsonrpc": "2.0", "method": "initialized", "params": {}})
    server.send({"jsonrpc": "2.0", "method": "textDocument/didOpen",
                 "params": {"textDocument": {"uri": URI, "languageId": "kolt", "version": 1,
                                             "text": text}}})
    opened = server.diagnostics_of(1)
    version = 2
    for _ in range(warm):
        server.send(edit(kind, version, line, line_text))
        server.diagnostics_of(version)
        version += 1
    times = []
    cpu_before = server.cpu_ns()
    for _ in range(edits):
        message = edit(kind, version, line, line_text)
        start = time.perf_counter()
        server.send(message)
        last = server.diagnostics_of(version)
        times.append(time.perf_counter() - start)
        version += 1
    cpu = server.cpu_ns() - cpu_before
    # Every change was undone by the next: the last diagnostics are the first.
    if edits and last != opened:
        raise RuntimeError("%s: the edits undone gave other diagnostics" % kind)
    server.close()
    return times, cpu


def callgrind_count(lsp, text, kind, warm, edits):
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "callgrind.out")
        command = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
                   "--toggle-collect=kolt::lsp::LanguageServer::DidChange*", lsp]
        run(command, text, kind, warm, edits)
        with open(out) as profile:
            for row in profile:
                if row.startswith("summary:") or row.startswith("totals:"):
                    total = int(row.split()[1])
        return total / (warm + edits)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--lsp", required=True)
    parser.add_argument("--topics", type=int, nargs="+", default=[145, 1520, 15200])
    parser.add_argument("--kinds", nargs="+", choices=KINDS, default=KINDS)
    parser.add_argument("--edits", type=int, default=0,
                        help="measured changes (default 200, 40 for 10 MB)")
    parser.add_argument("--warm", type=int, default=4, choices=range(0, 100, 2))
    parser.add_argument("--callgrind", action="store_true")
    args = parser.parse_args()
    for topics in args.topics:
        text = source(topics)
        edits = args.edits or (40 if topics >= 10000 else 200)
        edits += edits % 2  # each change undone by the next
        for kind in args.kinds:
            label = "%6.2f MB %-8s" % (len(text.encode()) / 1e6, kind)
            if args.callgrind:
                count = callgrind_count(args.lsp, text, kind, args.warm, 2)
                print("%s %8.2f M instructions a change" % (label, count / 1e6), flush=True)
                continue
            times, cpu = run([args.lsp], text, kind, args.warm, edits)
            times.sort()
            print("%s median %7.3f ms  p90 %7.3f ms  server CPU %7.3f ms a change  (%d changes)"
                  % (label, statistics.median(times) * 1e3,
                     times[int(len(times) * 0.9)] * 1e3, cpu / edits / 1e6, edits), flush=True)


if __name__ == "__main__":
    main()
