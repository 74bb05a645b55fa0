#!/usr/bin/python3
"""The editor's board as a screen reader sees it over AT-SPI, through libatspi as Orca uses it.

    with_accessibility_bus.sh /usr/bin/python3 check_atspi.py PROGRAM

Starts the editor, finds its board (a table "Spielfeld" of 85 x 85 cells named by kind and
place), chooses the wall tool through the radio buttons' actions, then presses F6, an arrow
key and Space as a user does (xdotool) and checks the events a screen reader speaks from: the
cursor's cell focused, with its name, and the painted cell's new name; then the status lines, a
status bar whose changed line is announced. Asks the table for cells off the board too, which
must neither crash the editor nor name a place. Exit status 0 when all holds, 1 otherwise,
77 (skipped) where libatspi's Python binding or xdotool is missing.
"""
import shutil
import subprocess
import sys
import tempfile
import time

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
except (ImportError, ValueError) as missing:
    print(f"skipped: libatspi's Python binding is missing (python3-gi, gir1.2-atspi-2.0): {missing}")
    sys.exit(77)

events = []


def on_event(event):
    try:
        name = event.source.get_name()
    except GLib.Error:
        name = None
    events.append((event.type, event.detail1, name))


def pump(seconds):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def wait_for(what, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = what()
        if found:
            return found
        pump(0.05)
    return None


def application(pid):
    desktop = Atspi.get_desktop(0)
    # The desktop's list of applications is cached and kept by events; one that registers while
    # libatspi is still setting up would be missed.
    desktop.clear_cache()
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def find(root, role, name):
    """The first object below root with this role and name; never looks into a table's cells."""
    queue = [root]
    while queue:
        node = queue.pop(0)
        if node is None:
            continue
        if node.get_role() == role and node.get_name() == name:
            return node
        if node.get_role() == Atspi.Role.TABLE:
            continue
        queue.extend(node.get_child_at_index(i) for i in range(node.get_child_count()))
    return None


def press(root, name):
    button = find(root, Atspi.Role.RADIO_BUTTON, name)
    check(button is not None, f"no radio button {name!r}")
    button.do_action(0)
    wait_for(lambda: button.get_state_set().contains(Atspi.StateType.CHECKED), 5)
    check(button.get_state_set().contains(Atspi.StateType.CHECKED), f"{name!r} not checked")


def keys(*names):
    """Keys pressed as on a keyboard (XTest), into the window that has the focus."""
    subprocess.run(["xdotool", "key", *names], check=True)


def check(condition, message):
    if not condition:
        print("FAIL:", message)
        sys.exit(1)


def focused_names():
    return [name for kind, detail, name in events if kind == "object:state-changed:focused" and detail == 1]


def renamed_names():
    return [name for kind, _, name in events if kind == "object:property-change:accessible-name"]


class Editor:
    """The editor started under test; its output goes to a file, shown if it ends early."""

    def __init__(self, program):
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen([program], stdout=self.log, stderr=subprocess.STDOUT)

    def output(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")[-2000:]

    def check_alive(self):
        if self.process.poll() is not None:
            check(False, f"the editor ended ({self.process.returncode}): {self.output()}")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)


def check_table(table):
    check(table.get_n_rows() == 85, "not 85 rows")
    check(table.get_n_columns() == 85, "not 85 columns")
    check(table.get_child_count() == 85 * 85, "not 7,225 cells")
    cell = table.get_accessible_at(2, 4)
    check(cell.get_name() == "Weg, Zeile 3, Spalte 5", f"cell (3, 5) named {cell.get_name()!r}")
    check(cell.get_role() == Atspi.Role.TABLE_CELL, "a cell is no table cell")
    check(cell.get_index_in_parent() == 2 * 85 + 4, "a cell's index in the table")


def check_keys(editor, table):
    """F6, Right and Space with the wall tool in Einzelfeld, as a screen reader hears them."""
    listener = Atspi.EventListener.new(on_event)
    listener.register("object:state-changed:focused")
    listener.register("object:property-change:accessible-name")
    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(editor.process.pid)],
                            capture_output=True, text=True, check=True).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", window], check=True)
    pump(0.3)
    keys("F6")
    check(wait_for(lambda: "Weg, Zeile 1, Spalte 1" in focused_names()), f"F6: focus events {focused_names()}")
    check(focused_names()[-1] == "Weg, Zeile 1, Spalte 1", f"F6 ends on {focused_names()[-1]!r}")
    keys("Right")
    check(wait_for(lambda: focused_names()[-1] == "Weg, Zeile 1, Spalte 2"), f"Right: focus events {focused_names()}")
    keys("space")
    check(wait_for(lambda: "Mauer, Zeile 1, Spalte 2" in renamed_names()), f"Space: names changed {renamed_names()}")
    check(table.get_accessible_at(0, 1).get_state_set().contains(Atspi.StateType.FOCUSED),
          "the cursor's cell is not focused")


def status_bar(root):
    """The first status bar below root, as Orca looks for one (it never looks into a table)."""
    queue = [root]
    while queue:
        node = queue.pop(0)
        if node is None:
            continue
        if node.get_role() == Atspi.Role.STATUS_BAR:
            return node
        if node.get_role() != Atspi.Role.TABLE:
            queue.extend(node.get_child_at_index(i) for i in range(node.get_child_count()))
    return None


def check_status(app):
    """The status lines: a status bar of four labels that name the cell, tool, target, change,
    and a changed line is announced as a changed name, as the board's cells are."""
    bar = status_bar(app)
    check(bar is not None, "no status bar")
    lines = [bar.get_child_at_index(i) for i in range(bar.get_child_count())]
    check(len(lines) == 4, f"the status bar has {len(lines)} lines")
    check(all(line.get_role() == Atspi.Role.LABEL for line in lines), "a status line is no label")
    names = [line.get_name() for line in lines]
    check(names[0] == "Zeile 1, Spalte 2: Mauer", f"status lines {names}")
    check(names[1] == "Werkzeug: Mauer, Modus: Einzelfeld", f"status lines {names}")
    check(names[3] == "Brett: geändert", f"status lines {names}")
    keys("Left")
    check(wait_for(lambda: "Zeile 1, Spalte 1: Weg" in renamed_names()), f"Left: names changed {renamed_names()}")
    check(not bar.get_state_set().contains(Atspi.StateType.FOCUSABLE), "the status bar takes the focus")


def check_places_off_the_board(editor, table):
    """Qt 6.4's bridge would crash on a null cell for any of these."""
    for ask in (lambda: table.get_row_extent_at(90, 0), lambda: table.get_column_extent_at(-1, 200),
                lambda: table.get_row_column_extents_at_index(9000), lambda: table.get_child_at_index(9000)):
        try:
            ask()
        except GLib.Error:
            pass
        pump(0.1)
        editor.check_alive()
    check(table.get_name() == "Spielfeld", "the editor no longer answers")
    described = [table.get_row_description(r) for r in (84, 85, -1, 2147483647)]
    check(described == ["Zeile 85", "", "", ""], f"rows described as {described}")
    described = [table.get_column_description(c) for c in (0, 85, -2147483648)]
    check(described == ["Spalte 1", "", ""], f"columns described as {described}")
    check(table.get_row_extent_at(90, 0) == 0, "a row off the board has an extent")


def main():
    if shutil.which("xdotool") is None:
        print("skipped: xdotool is not installed")
        return 77
    editor = Editor(sys.argv[1])
    try:
        app = wait_for(lambda: editor.check_alive() or application(editor.process.pid), 60)
        check(app is not None, f"the editor did not appear on the AT-SPI bus; it said: {editor.output()}")
        table = wait_for(lambda: find(app, Atspi.Role.TABLE, "Spielfeld"))
        check(table is not None, "no table named Spielfeld")
        check_table(table)
        press(app, "Mauer")
        press(app, "Einzelfeld")
        check_keys(editor, table)
        check_status(app)
        check_places_off_the_board(editor, table)
        print("the board reaches AT-SPI as a table of named cells; keys move its focus and paint")
        return 0
    finally:
        editor.stop()


if __name__ == "__main__":
    sys.exit(main())
