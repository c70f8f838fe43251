#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""The Rust crate or the Go package against this build, installed into a
fresh prefix and found through its kolt-help.pc, with Debian's toolchain
(/usr/bin first on PATH), offline.

Each binding's own tests run with the help files they compare with
kolt-dump --json (showcase.hlp, good.hlp, the helpdesk example's help file;
expected_from_dump.py writes what the dump says), the program that prints
the header's sizes and offsets, and the toolchain's race detector where it has one.
Then docs/library.md's section on the binding is followed as a reader
would: its commands run in a folder with kolt's sources as ./kolt and the
help file of the document's complete example, each compared with the text
block after it."""

import argparse
import os
import pathlib
import shutil
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import library_doc_test  # noqa: E402  (fenced_blocks, section, follow)

SECTIONS = {"rust": "## The Rust crate", "go": "## The Go package"}

WIDE_SOURCE = ".topic Wide=5\n\u65e5\u672c {\u6f22\u5b57:Wide} and caf\u00e9 {na\u00efve:Wide}.\n"


def run(command, cwd, env, failures):
    result = subprocess.run(command, cwd=cwd, env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT)
    output = result.stdout.decode("utf-8", "replace")
    print("$ " + " ".join(command) + "\n" + output, flush=True)
    if result.returncode != 0:
        failures.append("%s failed (%d):\n%s" % (" ".join(command), result.returncode, output))
    return output


def environment(work, prefix, args):
    env = {key: value for key, value in os.environ.items()
           if not key.startswith(("CARGO", "RUST", "GO", "CGO"))}
    env["PATH"] = os.pathsep.join([str(prefix / "bin"), "/usr/bin", "/bin"])
    env["PKG_CONFIG_PATH"] = str(prefix / "lib" / "pkgconfig")
    env["KOLT_BINDING_EXPECTED"] = str(work / "expected")
    env["KOLT_HELP_PRINT_DECLARATIONS"] = args.print_declarations
    # Rust: nothing from crates.io, no configuration of the user's.
    env["CARGO_HOME"] = str(work / "cargo-home")
    env["CARGO_NET_OFFLINE"] = "true"
    env["RUSTFLAGS"] = "-D warnings"
    env["RUSTDOCFLAGS"] = "-D warnings"
    # Go: the standard library only, and the toolchain that is installed.
    env["GOPATH"] = str(work / "gopath")
    env["GOCACHE"] = str(work / "gocache")
    env["GOPROXY"] = "off"
    env["GOTOOLCHAIN"] = "local"
    env["GOFLAGS"] = "-modcacherw"
    env["CGO_ENABLED"] = "1"
    for name in ("CC", "CXX", "CFLAGS", "CXXFLAGS", "LDFLAGS", "LD_LIBRARY_PATH"):
        env.pop(name, None)
    return env


def test_rust(source, work, env, failures):
    crate = source / "bindings" / "rust"
    target = ["--target-dir", str(work / "target")]
    run(["/usr/bin/cargo", "build", "--offline", "--locked", "--all-targets"] + target,
        crate, env, failures)
    run(["/usr/bin/cargo", "test", "--offline", "--locked"] + target, crate, env, failures)
    run(["/usr/bin/cargo", "doc", "--offline", "--locked", "--no-deps"] + target,
        crate, env, failures)


def test_go(source, work, env, failures):
    module = source / "bindings" / "go"
    unformatted = run(["/usr/bin/gofmt", "-l", "."], module, env, failures)
    if unformatted.strip():
        failures.append("gofmt would change:\n" + unformatted)
    run(["/usr/bin/go", "vet", "./..."], module, env, failures)
    run(["/usr/bin/go", "test", "-count=1", "./..."], module, env, failures)
    run(["/usr/bin/go", "test", "-race", "-count=1", "./..."], module, env, failures)


def follow_document(doc, heading, source, work, env, failures):
    document = pathlib.Path(doc).read_text(encoding="utf-8")
    example = work / "example"
    example.mkdir()
    (example / "kolt").symlink_to(source)
    tour = [body for _, body, before in
            library_doc_test.fenced_blocks(library_doc_test.section(document,
                                                                    "## A complete example"))
            if before.endswith("`tour.txt`:")]
    (example / "tour.txt").write_text(tour[0], encoding="utf-8")
    run(["kolt", "tour.txt", "tour.hlp"], example, env, failures)
    blocks = library_doc_test.fenced_blocks(library_doc_test.section(document, heading))
    if library_doc_test.follow(blocks, example, env, failures) == 0:
        failures.append("%s has no commands" % heading)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--language", choices=sorted(SECTIONS), required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--work-dir", required=True)
    parser.add_argument("--source-root", required=True)
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--print-declarations", required=True)
    parser.add_argument("--doc", required=True)
    parser.add_argument("help_files", nargs="+")
    args = parser.parse_args()

    work = pathlib.Path(args.work_dir)
    source = pathlib.Path(args.source_root).resolve()
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    prefix = work / "prefix"
    subprocess.run([args.cmake, "--install", args.build_dir, "--prefix", str(prefix)],
                   check=True, stdout=subprocess.DEVNULL)
    env = environment(work, prefix, args)
    failures = []
    # Wide and multi-byte characters, as the Python package's tests have them.
    (work / "wide.txt").write_bytes(WIDE_SOURCE.encode("utf-8"))
    run(["kolt", "wide.txt", "wide.hlp"], work, env, failures)
    run([sys.executable, str(pathlib.Path(__file__).parent / "expected_from_dump.py"),
         "--dump", str(prefix / "bin" / "kolt-dump"), "--out", str(work / "expected")]
        + args.help_files + [str(work / "wide.hlp")], work, env, failures)
    {"rust": test_rust, "go": test_go}[args.language](source, work, env, failures)
    follow_document(args.doc, SECTIONS[args.language], source, work, env, failures)
    if failures:
        sys.exit("%s binding test:\n%s" % (args.language, "\n\n".join(failures)))


if __name__ == "__main__":
    main()
