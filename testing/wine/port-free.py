#!/usr/bin/env python3
"""port-free.py <port>: fails, naming the holder, when a TCP port on loopback
cannot be bound, so that tests which need that fixed port fail at once with
the reason instead of after their own time-outs."""
import os
import socket
import sys

LISTEN, TIME_WAIT = "0A", "06"


def sockets_on(port):
    """Inodes of the sockets bound to the port (any state but TIME_WAIT)."""
    inodes = set()
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        try:
            with open(table) as lines:
                next(lines)
                for line in lines:
                    fields = line.split()
                    local, state, inode = fields[1], fields[3], fields[9]
                    if int(local.rsplit(":", 1)[1], 16) == port and state != TIME_WAIT and inode != "0":
                        inodes.add(inode)
        except OSError:
            pass
    return inodes


def holders(inodes):
    """(pid, description) of every process with one of the sockets open."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            links = {os.readlink(f"/proc/{pid}/fd/{fd}") for fd in os.listdir(f"/proc/{pid}/fd")}
        except OSError:
            continue
        if not any(f"socket:[{inode}]" in links for inode in inodes):
            continue
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                command = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
            with open(f"/proc/{pid}/environ", "rb") as f:
                prefix = next((v.decode(errors="replace") for v in f.read().split(b"\0")
                               if v.startswith(b"WINEPREFIX=")), "")
        except OSError:
            command, prefix = "?", ""
        found.append((int(pid), command + (f" ({prefix})" if prefix else "")))
    return sorted(found)


def main():
    port = int(sys.argv[1])
    probe = socket.socket()
    # Connections of earlier tests waiting out TIME_WAIT do not keep a
    # server from binding; only a live socket does.
    probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    try:
        probe.bind(("127.0.0.1", port))
    except OSError as error:
        print(f"port {port} on 127.0.0.1 is taken ({error.strerror}); the tests that need it cannot run.")
        found = holders(sockets_on(port))
        for pid, description in found:
            print(f"  held by pid {pid}: {description}")
        if not found:
            print("  no process of this machine shows the socket (another user's, or another network namespace)")
        return 1
    finally:
        probe.close()
    print(f"port {port} on 127.0.0.1 is free")
    return 0


if __name__ == "__main__":
    sys.exit(main())
