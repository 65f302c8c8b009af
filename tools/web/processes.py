"""What a process tree costs: the CPU time of processes, a process and all below it, and the
processes of a Chromium page (its renderers and the GPU process that composites it)."""
import os
import subprocess

TICK = os.sysconf("SC_CLK_TCK")

# The command-line marks of the renderer and GPU processes.
PAGE_MARKS = (b"--type=renderer", b"--renderer-client-id", b"--type=gpu-process", b"--gpu-preferences")


def cpu_seconds(pids):
    """User and system time the given processes have used so far (a process gone counts 0)."""
    total = 0
    for pid in pids:
        try:
            with open("/proc/%d/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total / TICK


def thread_times(pids):
    """The time on a CPU of every thread of the given processes so far, by thread, in seconds to
    the nanosecond: /proc/PID/stat counts in clock ticks (10 ms), and a program that uses a
    twentieth of a core gathers only five of them a second."""
    times = {}
    for pid in pids:
        try:
            tids = os.listdir("/proc/%d/task" % pid)
        except OSError:
            continue  # the process has ended
        for tid in tids:
            try:
                with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as f:
                    times[(pid, int(tid))] = int(f.read().split()[0]) / 1e9
            except OSError:
                pass  # the thread has ended
    return times


def used_since(before, after):
    """The CPU time between two thread_times of the same processes: a thread begun in between
    counts from nothing, one ended in between loses what it used since the first (threads end when
    they have long been idle, so that is next to nothing)."""
    return sum(t - before.get(tid, 0.0) for tid, t in after.items())


def process_tree(root):
    """root and every process below it."""
    out = subprocess.run(["ps", "-e", "-o", "pid=,ppid="], capture_output=True, text=True, check=True).stdout.split()
    children = {}
    for pid, ppid in zip(out[::2], out[1::2]):
        children.setdefault(int(ppid), []).append(int(pid))
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo += children.get(pid, [])
    return found


def page_processes(root):
    """The renderer and GPU processes below root (a browser's driver or the browser itself)."""
    found = []
    for pid in process_tree(root):
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as f:
                line = f.read()
        except OSError:
            continue
        if any(mark in line for mark in PAGE_MARKS):
            found.append(pid)
    return found
