"""The terminal view in a pseudo-terminal: after Ctrl-C, SIGTERM, SIGHUP,
a stop and its resume, a window size change and a normal quit, the
terminal's settings and screen are given back (or taken again on resume).

The view runs in a process group of its own, made the terminal's foreground
group by a small parent in the same session, as a shell with job control
would do: that is what lets a stop signal stop it.

usage: terminal_signals_test.py BIN_DIR WORK_DIR
"""
import fcntl
import os
import select
import shutil
import resource
import signal
import struct
import subprocess
import sys
import termios
import time

BIN, WORK = sys.argv[1], sys.argv[2]
HOST = os.path.join(BIN, "orvu-host")
ENTER = b"\x1b[?1049h\x1b[?25l"
LEAVE = b"\x1b[?25h\x1b[?1049l"
TIMEOUT = 20.0


def set_size(fd, rows, columns):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))


class View:
    """orvu-host view VOLUME on a fresh pseudo-terminal."""

    def __init__(self, volume):
        self.master, self.slave = os.openpty()
        set_size(self.slave, 24, 80)
        self.initial = termios.tcgetattr(self.slave)
        report_r, report_w = os.pipe()
        go_r, go_w = os.pipe()
        middle = os.fork()
        if middle == 0:
            self._middle(volume, report_w, go_r, go_w)
        os.close(report_w)
        os.close(go_r)
        os.close(go_w)
        self.middle = middle
        self.report = os.fdopen(report_r, "r")
        self.pid = int(self.report.readline().split()[1])
        self.screen = b""

    def _middle(self, volume, report_w, go_r, go_w):
        try:
            os.close(self.master)
            os.setsid()
            fcntl.ioctl(self.slave, termios.TIOCSCTTY, 0)
            child = os.fork()
            if child == 0:
                os.setpgid(0, 0)
                os.read(go_r, 1)  # wait until the group is in the foreground
                for fd in (0, 1, 2):
                    os.dup2(self.slave, fd)
                # SIGQUIT would leave a core file behind.
                resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
                os.execv(HOST, [HOST, "view", volume])
            os.setpgid(child, child)
            signal.signal(signal.SIGTTOU, signal.SIG_IGN)
            os.tcsetpgrp(self.slave, child)
            os.write(report_w, b"pid %d\n" % child)
            os.write(go_w, b"g")
            while True:
                _, status = os.waitpid(child, os.WUNTRACED | os.WCONTINUED)
                if os.WIFSTOPPED(status):
                    os.write(report_w, b"stopped %d\n" % os.WSTOPSIG(status))
                elif os.WIFCONTINUED(status):
                    os.write(report_w, b"continued\n")
                else:
                    os.write(report_w, b"ended %d\n" % status)
                    break
        finally:
            os._exit(0)

    def read_until(self, marker, start=0):
        """Screen bytes until marker appears after start; None on a timeout."""
        deadline = time.monotonic() + TIMEOUT
        while self.screen.find(marker, start) < 0:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            ready, _, _ = select.select([self.master], [], [], left)
            if ready:
                try:
                    self.screen += os.read(self.master, 65536)
                except OSError:
                    return None
        return self.screen.find(marker, start)

    def event(self):
        return self.report.readline().strip()

    def drain(self):
        """Reads what is left of the screen for a moment."""
        end = time.monotonic() + 0.3
        while time.monotonic() < end:
            ready, _, _ = select.select([self.master], [], [], 0.05)
            if ready:
                try:
                    self.screen += os.read(self.master, 65536)
                except OSError:
                    return

    def raw(self):
        lflag = termios.tcgetattr(self.slave)[3]
        return not (lflag & termios.ICANON) and not (lflag & termios.ECHO)

    def restored(self):
        return termios.tcgetattr(self.slave) == self.initial

    def close(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.middle, 0)
        os.close(self.master)
        os.close(self.slave)


def drawn(view, start=0):
    """Waits for a whole drawing: the status line ends each one."""
    return view.read_until(b"q or Esc closes", start)


def check(failures, name, condition, detail=""):
    if not condition:
        failures.append("%s: %s" % (name, detail))


def ending_signal(volume, number, failures):
    name = signal.Signals(number).name
    view = View(volume)
    try:
        if drawn(view) is None:
            return check(failures, name, False, "no first drawing: %r" % view.screen[-200:])
        check(failures, name, view.raw(), "the view did not set raw mode")
        os.kill(view.pid, number)
        ended = view.event()
        status = int(ended.split()[1]) if ended.startswith("ended") else -1
        check(failures, name, os.WIFSIGNALED(status) and os.WTERMSIG(status) == number,
              "ended as %r" % ended)
        view.drain()
        check(failures, name, view.restored(), "terminal settings not restored")
        check(failures, name, view.screen.rfind(LEAVE) > view.screen.rfind(ENTER),
              "screen not given back: %r" % view.screen[-80:])
    finally:
        view.close()


def stop_resize_quit(volume, failures):
    view = View(volume)
    try:
        if drawn(view) is None:
            return check(failures, "TSTP", False, "no first drawing")
        os.kill(view.pid, signal.SIGTSTP)
        check(failures, "TSTP", view.event() == "stopped %d" % signal.SIGTSTP, "did not stop")
        view.drain()
        check(failures, "TSTP", view.restored(), "terminal settings not restored while stopped")
        check(failures, "TSTP", view.screen.rfind(LEAVE) > view.screen.rfind(ENTER),
              "screen not given back while stopped")
        mark = len(view.screen)
        os.kill(view.pid, signal.SIGCONT)
        check(failures, "CONT", view.event() == "continued", "did not continue")
        entered = view.read_until(ENTER, mark)
        check(failures, "CONT", entered is not None and drawn(view, entered) is not None,
              "not drawn again after resume")
        check(failures, "CONT", view.raw(), "raw mode not taken again after resume")

        mark = len(view.screen)
        set_size(view.master, 30, 100)  # the kernel tells the foreground group
        check(failures, "WINCH", view.read_until(b"lines 1-29 of", mark) is not None,
              "no drawing for 30 rows: %r" % view.screen[mark:][-200:])

        os.write(view.master, b"q")
        ended = view.event()
        check(failures, "quit", ended == "ended 0", "ended as %r" % ended)
        view.drain()
        check(failures, "quit", view.restored(), "terminal settings not restored")
        check(failures, "quit", view.screen.endswith(LEAVE), "screen not given back last")
    finally:
        view.close()


SKIP = 77  # no pseudo-terminal on this machine


def main():
    try:
        for fd in os.openpty():
            os.close(fd)
    except OSError as e:
        print("skipped: no pseudo-terminal (%s)" % e)
        return SKIP
    shutil.rmtree(WORK, ignore_errors=True)
    scene = os.path.join(WORK, "scene")
    subprocess.run([os.path.join(BIN, "orvu-synth"), "--sensor", "avnir2", "--lines", "40",
                    "--out", scene], check=True, stdout=subprocess.DEVNULL)
    volume = [os.path.join(scene, n) for n in os.listdir(scene) if n.startswith("VOL-")][0]
    failures = []
    for number in (signal.SIGINT, signal.SIGQUIT, signal.SIGTERM, signal.SIGHUP):
        ending_signal(volume, number, failures)
    stop_resize_quit(volume, failures)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        shutil.rmtree(WORK, ignore_errors=True)
        print("terminal given back after INT, QUIT, TERM, HUP, TSTP and quit; taken again on CONT; "
              "redrawn on WINCH")
    return 1 if failures else 0


sys.exit(main())
