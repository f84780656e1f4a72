#!/usr/bin/env python3
# A stand-in for the outside audio server, for tests. It speaks the server's
# text protocol over TCP: it greets "OK ready;", answers every command line
# (ended by a carriage return) with the replies the program relies on, keeps
# each playback's state and time, and plays nothing. Its time advances only
# when the test says so, so no test depends on timing.
#
#   audio_server.py PORT LOG [--interface NAME:INPUTS:OUTPUTS:RATE]...
#                   [--inputs N] [--outputs N] [--playbacks N]
#
# Every line received is appended to LOG as it came (carriage return
# removed); "# connect" and "# disconnect" lines mark the connections.
# Control lines on standard input, each answered "done" on standard output:
#   advance MS            the server's clock moves on MS milliseconds
#   fault MODE [PREFIX]   from now on: nogreet (new connections get no
#                         greeting), silent PREFIX (no reply to commands
#                         that begin with PREFIX), endless PREFIX (a reply
#                         that never ends), error PREFIX (an ERROR reply),
#                         inject PREFIX (a track-time answer nobody asked
#                         for goes out after the reply's first line),
#                         drop PREFIX (the connection is closed), late PREFIX
#                         (the reply goes out half a second late, followed by
#                         "TrackTime P9=1.0;" to show it has gone), split (every
#                         reply goes out in two pieces, the first of them one
#                         character long), splitat TEXT (what goes out in one
#                         send is split into two pieces right after the first
#                         TEXT it holds), bare PREFIX (the command is
#                         carried out and answered with a bare "OK;"),
#                         lone PREFIX (answered with a line holding only ";")
#   clear                 no faults
#   sync PORT:BYTES...    waits (up to 10 s) until the connection from each
#                         PORT has received BYTES and answered every line in
#                         them; answers "done PORT:SENT..." with the bytes
#                         sent on each connection so far ("gone" for one
#                         closed meanwhile, "late" for one still short)
import math
import os
import socket
import sys
import threading
import time
import wave

port = int(sys.argv[1])
log_path = sys.argv[2]
interfaces = []
counts = {"inputs": 8, "outputs": 8, "playbacks": 64}
args = sys.argv[3:]
i = 0
while i < len(args):
    if args[i] == "--interface":
        name, ins, outs, rate = args[i + 1].rsplit(":", 3)
        interfaces.append({"name": name, "inputs": int(ins), "outputs": int(outs), "rate": int(rate)})
    else:
        counts[args[i][2:]] = int(args[i + 1])
    i += 2

lock = threading.Lock()
clock_ms = 0
faults = {}  # mode -> list of prefixes (nogreet, split: [""])
playbacks = {}  # number -> playback state
gains = {}  # crosspoint or output name (lower case) -> linear gain
interface_outputs = 0
# The bytes received and sent on each open connection (by the peer's port),
# counted once what came has been answered; the ports of closed ones.
progress = threading.Condition()
connections = {}
closed = set()


def log(line):
    with open(log_path, "a", encoding="latin-1") as f:
        f.write(line + "\n")


def fault_for(command):
    for mode in ("drop", "silent", "endless", "error", "inject", "late", "bare", "lone"):
        for prefix in faults.get(mode, []):
            if command.startswith(prefix):
                return mode
    return None


def seconds(ms):
    return ("%.3f" % (ms / 1000.0)).rstrip("0").rstrip(".") or "0"


def words_after(words, key):
    if key in words and words.index(key) + 1 < len(words):
        return words[words.index(key) + 1]
    return None


def quoted_values(text, key):
    # The double-quoted texts that follow each occurrence of key.
    values, start = [], 0
    while True:
        k = text.find(key + ' "', start)
        if k < 0:
            return values
        a = k + len(key) + 2
        b = text.find('"', a)
        if b < 0:
            return values
        values.append(text[a:b])
        start = b + 1


def channel_list(words):
    # "p3 p4-6" -> ["p3", "p4", "p5", "p6"]; px and other names as they are.
    out = []
    for w in words:
        if w.startswith("p") and not w.startswith("px") and "-" in w:
            a, b = w[1:].split("-", 1)
            if a.isdigit() and b.isdigit():
                out += ["p%d" % n for n in range(int(a), int(b) + 1)]
                continue
        out.append(w)
    return out


def playback(name):
    n = int(name[1:]) if name[1:].isdigit() else -1
    if n < 0 or n >= counts["playbacks"]:
        return None
    return playbacks.setdefault(n, {"status": "STOP", "pos": 0, "since": None, "start": 0,
                                    "stop": None, "repeat": None, "length": 0, "rate": 0})


def position(p):
    # The playback's time now; a playback that reaches its end stops there.
    pos = p["pos"]
    if p["since"] is not None:
        pos += clock_ms - p["since"]
    end = p["stop"] if p["stop"] is not None else (p["length"] or None)
    if end is not None and pos >= end:
        if p["repeat"] is not None and end > p["repeat"]:
            pos = p["repeat"] + (pos - p["repeat"]) % (end - p["repeat"])
        else:
            pos = end
            p.update(status="STOP", pos=end, since=None)
    return pos


def set_track(p, words, text):
    files = quoted_values(text, "file")
    if files:
        p.update(pos=0, since=None, status="STOP", length=0, rate=0)
        try:
            with wave.open(files[0]) as w:
                p["length"] = w.getnframes() * 1000 // w.getframerate()
                p["rate"] = w.getframerate()
        except (OSError, EOFError, wave.Error):
            pass
    for key in ("start", "stop", "repeat"):
        k = words.index(key) if key in words else -1
        if 0 <= k < len(words) - 2 and words[k + 1] == "time":
            try:
                p[key] = int(round(float(words[k + 2]) * 1000))
            except ValueError:
                pass
    if "start" in words:
        # A playing track goes on from its new start from now on.
        p["pos"] = p["start"]
        if p["since"] is not None:
            p["since"] = clock_ms


def answer(command):
    # The reply lines to one command (without their carriage returns).
    global interface_outputs
    w = command.split()
    if not w:
        return ["ERROR 0001 empty command;"]
    if w[:3] == ["config", "get", "version"]:
        return ["version 1.0.7;"]
    if w[:2] == ["config", "get"] and len(w) == 3 and w[2] in counts:
        n = counts[w[2]]
        if w[2] == "outputs" and interface_outputs:
            n = interface_outputs
        return ["%s = %d;" % (w[2], n)]
    if w[:3] == ["config", "get", "interfaces"]:
        return ["interfaces %d" % len(interfaces)] + [
            'interface %d "%s"' % (k, d["name"]) for k, d in enumerate(interfaces)] + ["."]
    if w[:3] == ["config", "get", "interface"] and len(w) == 4 and w[3].isdigit() and int(w[3]) < len(interfaces):
        d = interfaces[int(w[3])]
        return ['interfaceinfo %s "%s" inputs %d outputs %d defaultsamplerate %d;'
                % (w[3], d["name"], d["inputs"], d["outputs"], d["rate"])]
    if w[:3] == ["config", "set", "asiogroup"]:
        known = [d["name"] for d in interfaces]
        for name in quoted_values(command, "interface"):
            if name not in known:
                return ["ERROR 0500 Interface %s not available;" % name]
        return ["OK done;"]
    if w[:3] == ["config", "set", "interface"]:
        n = words_after(w, "outputs")
        interface_outputs = min(int(n), counts["outputs"]) if n and n.isdigit() else counts["outputs"]
        return ["OK done;"]
    if w[:3] == ["config", "close", "interface"]:
        interface_outputs = 0
        return ["OK done;"]
    if w[0] in ("play", "stop", "pause", "resume", "rewind"):
        for name in channel_list(w[1:]):
            p = playback(name)
            if p is None:
                return ["ERROR 0200 No such playback %s;" % name]
            pos = position(p)
            if w[0] == "play":
                p.update(status="play", pos=pos, since=clock_ms)
            elif w[0] == "pause":
                p.update(status="pause", pos=pos, since=None)
            elif w[0] == "resume":
                # A paused playback plays on from its place; any other is left.
                if p["status"] == "pause":
                    p.update(status="play", pos=pos, since=clock_ms)
            elif w[0] == "stop":
                p.update(status="STOP", pos=pos, since=None)
            else:
                p.update(pos=p["start"], since=clock_ms if p["status"] == "play" else None)
        return ["OK done;"]
    if w[:2] == ["set", "chan"] and len(w) > 2:
        # One command may set several groups: "chan NAMES SETTINGS chan ...".
        groups, k = [], 1
        while k < len(w) and w[k] == "chan":
            names = []
            k += 1
            while k < len(w) and (w[k][0] in "pxio" and any(c.isdigit() for c in w[k])):
                names.append(w[k])
                k += 1
            e = k
            while e < len(w) and w[e] != "chan":
                e += 1
            groups.append((names, w[k:e]))
            k = e
        for names, rest in groups:
            for name in channel_list(names):
                if name.startswith("p") and not name.startswith("px") and "track" in rest:
                    p = playback(name)
                    if p is None:
                        return ["ERROR 0200 No such playback %s;" % name]
                    set_track(p, rest, command)
                g, db = words_after(rest, "gain"), words_after(rest, "gaindb")
                try:
                    if g is not None:
                        gains[name.lower()] = float(g)
                    elif db is not None:
                        gains[name.lower()] = 0.0 if float(db) <= -160 else 10 ** (float(db) / 20)
                except ValueError:
                    return ["ERROR 0300 Bad gain %s;" % (g if g is not None else db)]
        return ["OK done;"]
    if w[:2] == ["get", "chan"] and "track" in w:
        k = w.index("track")
        what = " ".join(w[k + 1:])
        items = []
        for name in channel_list(w[2:k]):
            p = playback(name)
            if p is None:
                continue
            if what == "status":
                position(p)
                items.append("%s=%s" % (name.upper(), p["status"]))
            elif what == "time":
                items.append("%s=%s" % (name.upper(), seconds(position(p))))
            elif what == "start time":
                items.append("%s=%s" % (name.upper(), seconds(p["start"])))
            elif what == "length":
                items.append("%s=%s" % (name.upper(), seconds(p["length"])))
            elif what == "samplerate":
                items.append("%s=%d" % (name.upper(), p["rate"]))
        key = {"status": "TrackStatus", "time": "TrackTime", "start time": "TrackStart",
               "length": "TrackLength", "samplerate": "TrackSR"}.get(what)
        if key is None:
            return ["ERROR 0100 Unknown track item %s;" % what]
        return [key + "".join(" " + s for s in items) + ";"]
    if w[:2] == ["get", "chan"] and w[-1] == "gaindb":
        items = []
        for name in w[2:-1]:
            g = gains.get(name.lower(), 0.0)
            db = "-160.0" if g <= 0 else "%.1f" % (20 * math.log10(g))
            items.append("%s=%s" % (name.upper(), db))
        return ["GaindB" + "".join(" " + s for s in items) + ";"]
    if w[:2] == ["get", "vu"]:
        items = []
        kind = None
        for word in w[2:]:
            if word in ("o", "i"):
                kind = word
                continue
            a, _, b = word.partition("-")
            for n in range(int(a), int(b or a) + 1):
                items.append("%s%d=-160.0" % (kind.upper(), n))
        return ["VU" + "".join(" " + s for s in items) + ";"]
    if w[0] in ("config", "set", "get"):
        return ["OK done;"]
    return ["ERROR 0100 Unknown command %s;" % w[0]]


def send(conn, text, counts):
    data = text.encode("latin-1", "replace")
    n = len(data)
    if "split" in faults and n > 1:
        conn.sendall(data[:1])
        time.sleep(0.05)
        data = data[1:]
    for at in faults.get("splitat", []):
        k = data.find(at.encode("latin-1"))
        if k >= 0:
            conn.sendall(data[:k + len(at)])
            time.sleep(0.05)
            data = data[k + len(at):]
            break
    conn.sendall(data)
    with progress:
        counts["sent"] += n


def serve(conn):
    log("# connect")
    try:
        port = conn.getpeername()[1]
    except OSError:  # gone before it was served
        log("# disconnect")
        conn.close()
        return
    counts = {"received": 0, "sent": 0}
    with progress:
        connections[port] = counts
        progress.notify_all()
    try:
        with lock:
            greet = "nogreet" not in faults
        if greet:
            send(conn, "OK ready;\r\n", counts)
        pending = b""
        while True:
            data = conn.recv(4096)
            if not data:
                break
            pending += data
            while b"\r" in pending:
                raw, pending = pending.split(b"\r", 1)
                line = raw.decode("latin-1").lstrip("\n")
                log(line)
                command = line.split("; ", 1)[0].strip()
                with lock:
                    mode = fault_for(command)
                    reply = None if mode else answer(command)
                if mode == "drop":
                    return
                if mode == "silent":
                    continue
                if mode == "endless":
                    send(conn, "working\r\nstill working\r\n", counts)
                    continue
                if mode == "error":
                    reply = ["ERROR 0900 Refused by the test;"]
                if mode == "bare":
                    with lock:
                        answer(command)
                    reply = ["OK;"]
                if mode == "lone":
                    reply = [";"]
                if mode == "late":
                    with lock:
                        reply = answer(command) + ["TrackTime P9=1.0;"]
                    time.sleep(0.5)
                if mode == "inject":
                    with lock:
                        reply = answer(command)
                    reply = reply[:1] + ["TrackTime P1=2.5;"] + reply[1:]
                send(conn, "".join(r + "\r\n" for r in reply), counts)
            # Counted only now: what a sync waits for has been answered.
            with progress:
                counts["received"] += len(data)
                progress.notify_all()
    except OSError:
        pass
    finally:
        with progress:
            connections.pop(port, None)
            closed.add(port)
            progress.notify_all()
        log("# disconnect")
        conn.close()


def sync(words):
    # "PORT:BYTES" each; the answer's items in the same order.
    end = time.monotonic() + 10
    items = []
    with progress:
        for word in words:
            port, _, want = word.partition(":")
            port, want = int(port), int(want)
            while True:
                c = connections.get(port)
                if c is not None and c["received"] >= want:
                    items.append("%d:%d" % (port, c["sent"]))
                    break
                if c is None and port in closed:
                    items.append("%d:gone" % port)
                    break
                left = end - time.monotonic()
                if left <= 0:
                    items.append("%d:late" % port)
                    break
                progress.wait(left)
    return " ".join(["done"] + items)


def control():
    global clock_ms
    for line in sys.stdin:
        if line.startswith("sync"):
            print(sync(line.split()[1:]), flush=True)
            continue
        w = line.split(None, 2)
        with lock:
            if w and w[0] == "advance":
                clock_ms += int(w[1])
            elif w and w[0] == "fault":
                faults.setdefault(w[1], []).append(w[2].rstrip("\n") if len(w) > 2 else "")
            elif w and w[0] == "clear":
                faults.clear()
        print("done", flush=True)
    os._exit(0)  # the test has gone


srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
srv.bind(("127.0.0.1", port))
srv.listen(8)
open(log_path, "w").close()
print("listening %d" % port, flush=True)
threading.Thread(target=control, daemon=True).start()
while True:
    c, _ = srv.accept()
    threading.Thread(target=serve, args=(c,), daemon=True).start()
