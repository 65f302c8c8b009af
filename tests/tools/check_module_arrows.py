#!/usr/bin/env python3
"""The build keeps each module to the headers it may include.

    check_module_arrows.py BUILD_DIR

First reads the #include lines of every source and header under src/: each names its header by
its path from src/ (such as "render/blend.h"), never relative to the file that includes it
("../intro/intro.h", or "intro.h" beside it), and only headers of the modules the file's module
may include. Then takes every compile command of a source under src/ (and of the issue's generated sources, which are
part of content) from BUILD_DIR/compile_commands.json, and preprocesses, with that command's own
flags, a one-line file that includes one header of each module: the headers of the modules the
source's module may include must be found, every other must be missing. Runs for the desktop build
(a CTest) and for the web edition's build (tests/web/run.sh).
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

# One header of each folder a source may or may not see.
PROBES = {
    "content": "content/content.h",
    "render": "render/framebuffer.h",
    "music": "music/music.h",
    "intro": "intro/intro.h",
    "reader": "reader/page_view.h",
    "core": "core/spine.h",
    "platform": "platform/platform.h",  # the interface every module may use
    "platform players": "platform/players.h",  # the interface too
    "platform internals": "platform/input_state.h",
    "platform sdl": "platform/sdl/sdl_window.h",
    "platform fake": "platform/fake/fake_platform.h",
    "platform web": "platform/web/web_platform.h",
}
INTERFACE = {"platform", "platform players"}
EVERY_PLATFORM_HEADER = {name for name in PROBES if name.startswith("platform")}

# Who may include whom.
MAY_INCLUDE = {
    "content": {"content"},
    "render": {"render", "content"},
    "music": {"music", "content"} | INTERFACE,
    "intro": {"intro", "render", "content"} | INTERFACE,
    "reader": {"reader", "render", "content", "music"} | INTERFACE,
    "core": {"core", "intro", "reader", "music", "render", "content"} | INTERFACE,
    "platform": EVERY_PLATFORM_HEADER,
    # the browser's entry point: the core's headers and the web platform's own calls
    "web entry": {"core", "intro", "reader", "music", "render", "content", "platform web"} | INTERFACE,
}
MODULES = {"content", "render", "music", "intro", "reader", "core", "platform"}

INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*"([^"]*)"')


def header_kind(path):
    """The name in PROBES of the folder a header path from src/ lies in, or None."""
    parts = path.split("/")
    if parts[0] == "platform":
        if path in ("platform/platform.h", "platform/players.h"):
            return "platform" if path == "platform/platform.h" else "platform players"
        if len(parts) > 2 and "platform " + parts[1] in PROBES:
            return "platform " + parts[1]
        return "platform internals"
    return parts[0] if parts[0] in MODULES and len(parts) > 1 else None


def check_include_lines(source_dir):
    """Every quoted #include of the files under source_dir/src that breaks the rules, one message
    each (FILE:LINE: what is wrong), and the number of files read."""
    failures, files_read = [], 0
    src = os.path.join(source_dir, "src")
    for folder, _, files in sorted(os.walk(src)):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h", ".c")):
                continue
            path = os.path.join(folder, name)
            module = module_of(path, source_dir)
            if module is None:
                continue
            shown = os.path.relpath(path, source_dir)
            files_read += 1
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE_LINE.match(line)
                    if not match:
                        continue
                    header = match.group(1)
                    where = "%s:%d: #include \"%s\"" % (shown, number, header)
                    parts = header.split("/")
                    if header.startswith("/") or "." in parts or ".." in parts:
                        failures.append(where + " is a relative path: name the header from src/")
                    elif not os.path.isfile(os.path.join(src, header)):
                        failures.append(where + " is not a header's path from src/")
                    elif header_kind(header) not in MAY_INCLUDE[module]:
                        failures.append("%s: %s may not include %s" % (where, module, header))
    return failures, files_read


# Flags that name the compiled file, its output or its dependency file.
DROP_WITH_VALUE = {"-o", "-MF", "-MT", "-MQ"}
DROP = {"-c", "-MD", "-MMD"}


def module_of(path, source_dir):
    rel = os.path.relpath(os.path.realpath(path), source_dir)
    if rel == os.path.join("src", "core", "web_main.cpp"):
        return "web entry"
    parts = rel.split(os.sep)
    if parts[0] == "src" and len(parts) > 2 and parts[1] in MODULES:
        return parts[1]
    if "generated" in parts and parts[-2] == "issue" and rel.endswith(".cpp"):
        return "content"  # the data
    if path.endswith(os.path.join("generated", "build_info.cpp")):
        return "core"
    return None


def probe_command(entry):
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    kept, skip = [], False
    for arg in args:
        if skip:
            skip = False
        elif arg in DROP_WITH_VALUE:
            skip = True
        elif arg in DROP or any(arg.startswith(flag) and len(arg) > len(flag) for flag in ("-o", "-MF", "-MT")):
            pass
        elif os.path.normpath(os.path.join(entry["directory"], arg)) == source:
            pass
        else:
            kept.append(arg)
    return kept


def include_flags(args):
    flags = []
    for i, arg in enumerate(args):
        if arg in ("-I", "-isystem", "-iquote", "-idirafter") and i + 1 < len(args):
            flags.append(arg + args[i + 1])
        elif arg.startswith(("-I", "-isystem", "-iquote", "-idirafter")):
            flags.append(arg)
    return tuple(flags)


def main():
    build_dir = os.path.abspath(sys.argv[1])
    source_dir = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))
    line_failures, files_read = check_include_lines(source_dir)
    for failure in line_failures:
        print("FAIL: " + failure)
    if line_failures:
        return 1
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)

    # One command per module and set of include flags (the plain and the checked libraries, the
    # entry points, the data).
    commands = {}
    for entry in entries:
        module = module_of(os.path.join(entry["directory"], entry["file"]), source_dir)
        if module is None:
            continue
        args = probe_command(entry)
        commands.setdefault((module, include_flags(args)), (entry["file"], entry["directory"], args))
    missing = MODULES - {module for module, _ in commands}
    if missing:
        print("FAIL: no compile command for " + ", ".join(sorted(missing)))
        return 1

    with tempfile.TemporaryDirectory() as tmp:
        probes = {}
        for name, header in PROBES.items():
            probes[name] = os.path.join(tmp, name.replace(" ", "_") + ".cpp")
            with open(probes[name], "w", encoding="utf-8") as f:
                f.write('#include "%s"\n' % header)

        def run(case):
            (module, _), (source, directory, args), name = case
            result = subprocess.run(args + ["-E", probes[name], "-o", os.devnull], cwd=directory,
                                    capture_output=True, text=True)
            header = PROBES[name]
            if name in MAY_INCLUDE[module]:
                if result.returncode != 0:
                    return "%s (%s) cannot include %s:\n%s" % (module, source, header, result.stderr[-2000:])
            elif result.returncode == 0:
                return "%s (%s) includes %s, which it may not" % (module, source, header)
            elif header not in result.stderr or not ("No such file" in result.stderr or "not found" in result.stderr):
                return "%s (%s) including %s failed for another reason:\n%s" % (
                    module, source, header, result.stderr[-2000:])
            return None

        cases = [(key, command, name) for key, command in commands.items() for name in PROBES]
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            failures = [failure for failure in pool.map(run, cases) if failure]
    for failure in failures:
        print("FAIL: " + failure)
    if failures:
        return 1
    print("PASS: the #include lines of %d files name headers from src/ that their module may include; "
          "%d include roots, %d headers each: every module sees what it may include and nothing else"
          % (files_read, len(commands), len(PROBES)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
