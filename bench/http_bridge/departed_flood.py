#!/usr/bin/env python3
"""Clients that ask and leave while the gateway's request lock is held.

    departed_flood.py --port N --pid PID [--clients 12000] [--threads 8]

THREADS threads connect, send GET /salarydate with the portal's appId and
close at once, CLIENTS times in all, while a probe opens a new connection
every 100 ms and times its GET / (from the connect to the server's close,
10 s at most), and a watcher reads the gateway's open descriptors and
resident memory (/proc/PID) every 50 ms. Then it waits two seconds and
probes five times more. Prints one line of key=value pairs.
"""
import argparse
import os
import socket
import statistics
import threading
import time

APP_ID = "C7BB409E-051D-46AB-A5E2-669543923E5B"


def descriptors(pid):
    try:
        return len(os.listdir(f"/proc/{pid}/fd"))
    except OSError:
        return -1


def resident_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return -1


def probe(port):
    """(status, milliseconds) of one GET / on a new connection; status 0: none."""
    started = time.monotonic()
    status = 0
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=10) as s:
            s.sendall(b"GET / HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n")
            data = b""
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                data += chunk
            if data.startswith(b"HTTP/1.1 "):
                status = int(data[9:12])
    except OSError:
        pass
    return status, (time.monotonic() - started) * 1000


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("--clients", type=int, default=12000)
    parser.add_argument("--threads", type=int, default=8)
    args = parser.parse_args()

    request = (f"GET /salarydate?dbAlias=1 HTTP/1.1\r\nHost: a\r\nappId: {APP_ID}\r\n\r\n").encode()
    resident_before = resident_kib(args.pid)
    descriptors_before = descriptors(args.pid)
    done = threading.Event()
    most = {"fd": descriptors_before, "rss": resident_before}
    sent = [0] * args.threads

    def leave(index, count):
        for _ in range(count):
            try:
                with socket.create_connection(("127.0.0.1", args.port), timeout=5) as s:
                    s.sendall(request)
                sent[index] += 1
            except OSError:
                pass

    def watch():
        while not done.is_set():
            most["fd"] = max(most["fd"], descriptors(args.pid))
            most["rss"] = max(most["rss"], resident_kib(args.pid))
            time.sleep(0.05)

    watcher = threading.Thread(target=watch)
    watcher.start()
    share = args.clients // args.threads
    leavers = [threading.Thread(target=leave, args=(i, share)) for i in range(args.threads)]
    started = time.monotonic()
    for thread in leavers:
        thread.start()
    during = []
    while any(thread.is_alive() for thread in leavers):
        during.append(probe(args.port))
        time.sleep(0.1)
    for thread in leavers:
        thread.join()
    flood_seconds = time.monotonic() - started
    time.sleep(2)
    after = []
    for _ in range(5):
        after.append(probe(args.port))
        time.sleep(0.1)
    done.set()
    watcher.join()

    probes = during + after
    times = sorted(ms for _, ms in probes)
    answered = [ms for status, ms in probes if status not in (0, 503)]
    print(
        f"clients={sum(sent)} flood_s={flood_seconds:.1f}"
        f" fd_before={descriptors_before} fd_most={most['fd']} fd_after={descriptors(args.pid)}"
        f" rss_before_mib={resident_before / 1024:.1f} rss_most_mib={most['rss'] / 1024:.1f}"
        f" rss_after_mib={resident_kib(args.pid) / 1024:.1f}"
        f" probes={len(probes)} answered={len(answered)}"
        f" refused_503={sum(1 for s, _ in probes if s == 503)}"
        f" unanswered={sum(1 for s, _ in probes if s == 0)}"
        f" within_1s={sum(1 for ms in answered if ms < 1000)}"
        f" p50_ms={statistics.median(times):.1f} slowest_ms={times[-1]:.0f}"
    )


if __name__ == "__main__":
    main()
