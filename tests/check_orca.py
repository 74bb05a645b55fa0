#!/usr/bin/python3
"""The editor as a blind user hears it: the real screen reader Orca, with its default settings.

    with_accessibility_bus.sh /usr/bin/python3 check_orca.py PROGRAM

Inside the private X server and D-Bus session that with_accessibility_bus.sh sets up, starts
openbox, speech-dispatcher (espeak-ng, to ALSA's null device) and Orca with a fresh settings
folder and --debug-file, then the editor, and drives it by keys alone (xdotool), as a user
does: F6, moves within a row and to another row, a tool by its letter, a painted cell, undo, the
jump to the start, "Irrgarten erzeugen…" with its "Verfahren", Alt+M on the board, "Weg
prüfen" and saving the maze through the save dialog. After each
key it reads what Orca spoke from the debug file ("SPEECH OUTPUT") and checks it: one cell per
move, never a row; every change said. Prints, for each key, how long after it Orca's first
words came, and the median over the moves (measured, not checked). Exit status 0 when all
holds, 1 otherwise, 77 (skipped) where Orca, speech-dispatcher or xdotool is missing.
"""
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

# An utterance may run over several lines; a key's echo ("'tab ' {") is none.
SPEECH = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '((?:[^']|'(?! ?\{))*)'\{", re.M)
SPEECHD_CONF = ('LogDir "{log}"\nAudioOutputMethod "alsa"\nAudioALSADevice "null"\n'
                'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\nDefaultModule espeak-ng\n'
                'DefaultLanguage "de"\n')
# Orca writes its debug file through a buffer; opened line by line, it can be read as Orca goes.
ORCA_WRAPPER = r"""import builtins, runpy, sys
_open = builtins.open
def line_buffered(f, mode='r', *a, **k):
    if isinstance(f, str) and f.endswith('.debug') and 'w' in mode and not a and 'buffering' not in k:
        return _open(f, mode, buffering=1, **k)
    return _open(f, mode, *a, **k)
builtins.open = line_buffered
sys.argv[0] = '/usr/bin/orca'
runpy.run_path('/usr/bin/orca', run_name='__main__')
"""

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print(f"FAIL: {message}")


def seconds_of_day(stamp):
    h, m, s = stamp
    return int(h) * 3600 + int(m) * 60 + float(s)


def now():
    t = time.localtime()
    return t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec + time.time() % 1


class Session:
    """openbox, speech-dispatcher and Orca in this D-Bus session; ends only what it started."""

    def __init__(self, root):
        self.root = root
        self.debug = os.path.join(root, "orca.debug")
        home = os.path.join(root, "home")
        os.makedirs(os.path.join(home, ".config", "speech-dispatcher"))
        os.makedirs(os.path.join(root, "speechd-log"))
        os.makedirs(os.path.join(root, "orca-settings"))
        with open(os.path.join(home, ".config", "speech-dispatcher", "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF.format(log=os.path.join(root, "speechd-log")))
        wrapper = os.path.join(root, "orca_wrapper.py")
        with open(wrapper, "w") as f:
            f.write(ORCA_WRAPPER)
        self.env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        LANG="C.UTF-8", LC_ALL="C.UTF-8")
        self.processes = []
        if shutil.which("openbox"):
            self.start(["openbox"], "openbox.log")
            time.sleep(0.5)
        self.start(["speech-dispatcher", "-s", "-t", "0"], "speechd.log")
        time.sleep(0.5)
        self.start(["/usr/bin/python3", wrapper, "-u", os.path.join(root, "orca-settings"),
                    f"--debug-file={self.debug}"], "orca.log")
        self.read = 0

    def start(self, command, log):
        out = open(os.path.join(self.root, log), "wb")
        self.processes.append(subprocess.Popen(command, env=self.env, stdout=out, stderr=subprocess.STDOUT,
                                               start_new_session=True))

    def text(self):
        try:
            with open(self.debug, errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def spoken_since_last(self):
        """(time of day, words) of each utterance since the last call."""
        text = self.text()
        said = [(seconds_of_day((h, m, s)), words) for h, m, s, words in SPEECH.findall(text[self.read:])]
        self.read = len(text)
        return said

    def wait_for_speech(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if "SPEECH OUTPUT" in self.text():
                return True
            time.sleep(0.2)
        return False

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM)
        for process in reversed(self.processes):
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()


def press(session, key, settle=0.5, patience=2.5):
    """Presses one key (an xdotool name; "type:TEXT" types TEXT) and returns (ms to the first
    words or None, words)."""
    session.spoken_since_last()
    t0 = now()
    if key.startswith("type:"):
        subprocess.run(["xdotool", "type", "--delay", "30", key[5:]], env=session.env, check=True)
    else:
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], env=session.env, check=True)
    said, end, last = [], time.monotonic() + patience, None
    while time.monotonic() < end:
        time.sleep(0.05)
        more = session.spoken_since_last()
        if more:
            said += more
            last = time.monotonic()
        if last and time.monotonic() - last > settle:
            break
    first = (said[0][0] - t0) * 1000 if said else None
    words = [w for _, w in said]
    late = "    -" if first is None else f"{first:5.0f}"
    shown = " | ".join(w.replace("\n", " / ") for w in words)
    print(f"{key[:12]:>12} {late} ms  " + (shown or "(nothing)"))
    press.said = said
    return first, words


def said_once(words, text):
    return sum(text in w for w in words) == 1


def drive(session, saved):
    moves = []

    first, words = press(session, "F6")
    check(any("Spielfeld" in w for w in words), "F6 does not name the board")
    check(said_once(words, "Weg, Zeile 1, Spalte 1"), "F6 does not speak the cursor's cell once")
    check(not any("Spalte 2" in w for w in words), "F6 reads a row")

    for key, cell in (("Right", "Weg, Zeile 1, Spalte 2"), ("Down", "Weg, Zeile 2, Spalte 2"),
                      ("Down", "Weg, Zeile 3, Spalte 2"), ("Left", "Weg, Zeile 3, Spalte 1"),
                      ("Up", "Weg, Zeile 2, Spalte 1"), ("Right", "Weg, Zeile 2, Spalte 2"),
                      ("Page_Down", "Weg, Zeile 12, Spalte 2"), ("End", "Weg, Zeile 12, Spalte 85")):
        first, words = press(session, key)
        check(words == [cell + "."] or words == [cell], f"{key}: spoke {words!r}, not the one cell {cell!r}")
        if first is not None:
            moves.append(first)

    for key, sentence in (("m", "Werkzeug: Mauer"), ("e", "Modus: Einzelfeld"), ("space", "Mauer, Zeile 12, Spalte 85"),
                          ("ctrl+z", "Rückgängig: Mauer zeichnen"), ("ctrl+y", "Wiederholt: Mauer zeichnen"),
                          ("d", "Modus: Dauerfärben"), ("F8", "Kein Ziel auf dem Brett")):
        _, words = press(session, key)
        check(any(sentence in w for w in words), f"{key}: {sentence!r} not spoken, but {words!r}")

    # Alt+M right after a key, while Orca may still be speaking: the menu stays open.
    press(session, "Left", settle=0.05, patience=0.1)
    _, words = press(session, "alt+m")
    check(any("zurücksetzen" in w for w in words), f"Alt+M: the menu's first item not spoken, but {words!r}")
    _, words = press(session, "Down")
    check(bool(words) and not any(", Spalte " in w or "frame" in w for w in words),
          f"the Map menu closed again: {words!r}")
    press(session, "Escape")
    press(session, "Escape")

    # The board is still where the user left it; a new maze from the menu.
    press(session, "F6")
    press(session, "alt+m")
    _, words = press(session, "i")
    check(any("Irrgarten erzeugen" in w for w in words), f"the maze dialog not spoken: {words!r}")
    _, words = press(session, "Tab")
    check(any("Verfahren" in w for w in words) and any("Gleichverteilt nach Wilson" in w for w in words),
          f"Verfahren without its value: {words!r}")
    _, words = press(session, "Down")
    check(any("Tiefensuche mit Rückweg" in w for w in words), f"a change of Verfahren is silent: {words!r}")
    t_ok = now()
    _, words = press(session, "Return", settle=1.0, patience=4)
    made = [t for t, w in press.said if w.startswith("Irrgarten erzeugt: Start Zeile")]
    check(bool(made), f"no sentence after the new maze: {words!r}")
    if made:
        print(f"new maze: its sentence {(made[0] - t_ok) * 1000:.0f} ms after Return")
    _, words = press(session, "F7")
    check(any(w.startswith("Start, Zeile") for w in words), f"F7 does not reach the start: {words!r}")

    # The route checked, then the maze saved, all by keys.
    press(session, "alt+m")
    _, words = press(session, "p")
    check(any(w.startswith("Lösbar:") for w in words), f"the route check is not spoken: {words!r}")
    press(session, "Return")
    _, words = press(session, "ctrl+s", patience=4)
    check(any("Speichern unter" in w for w in words), f"the save dialog is not spoken: {words!r}")
    press(session, "type:" + saved, settle=0.3)
    press(session, "Return", patience=4)
    check(os.path.exists(saved) and len(open(saved).read().splitlines()) == 85 * 85, "the maze was not saved")

    if moves:
        print(f"moves: first words after {statistics.median(moves):.0f} ms (median of {len(moves)}), "
              f"{max(moves):.0f} ms at most")


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    for tool in ("orca", "speech-dispatcher", "xdotool"):
        if not shutil.which(tool):
            print(f"skipped: {tool} is not installed (packages orca, speech-dispatcher, "
                  "speech-dispatcher-espeak-ng, xdotool)")
            return 77
    if not os.path.exists("/usr/lib/speech-dispatcher-modules/sd_espeak-ng"):
        print("skipped: speech-dispatcher-espeak-ng is not installed")
        return 77
    # Orca starts only once per user, whatever the session: a screen reader already running (the
    # user's own, or another test's) would keep this one from speaking.
    running = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True,
                             text=True).stdout.split() if shutil.which("pgrep") else []
    if running:
        print(f"skipped: another Orca of this user runs (pid {', '.join(running)}), and Orca starts once per user")
        return 77
    root = tempfile.mkdtemp(prefix="check-orca-")
    session = Session(root)
    editor = None
    try:
        if not session.wait_for_speech(40):
            print(f"FAIL: Orca did not start speaking; its output:\n{open(os.path.join(root, 'orca.log')).read()}")
            return 1
        time.sleep(1)
        session.spoken_since_last()
        settings = os.path.join(root, "editor-settings")
        editor = subprocess.Popen([argv[1]], env=dict(session.env, XDG_CONFIG_HOME=settings),
                                  stdout=subprocess.DEVNULL, stderr=open(os.path.join(root, "editor.log"), "wb"))
        end = time.monotonic() + 20
        words = []
        while time.monotonic() < end and not any("Irrgarten" in w for w in words):
            time.sleep(0.2)
            words += [w for _, w in session.spoken_since_last()]
        print("start: " + " | ".join(words))
        check(any(w.startswith("Irrgarten frame") for w in words), "the window is not named Irrgarten")
        time.sleep(1)
        drive(session, os.path.join(root, "neu.map"))
        check(editor.poll() is None, "the editor ended")
    finally:
        if editor and editor.poll() is None:
            editor.terminate()
            try:
                editor.wait(5)
            except subprocess.TimeoutExpired:
                editor.kill()
        session.stop()
        if failures:
            print(f"(Orca's debug file and the logs are kept in {root})")
        else:
            shutil.rmtree(root, ignore_errors=True)
    if failures:
        return 1
    print("Orca speaks one cell per key and every change")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
