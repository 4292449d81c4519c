"""What a screen reader hears of the Tintwright window, read through AT-SPI.

Usage: accessibility.py PID, with the program running as PID on the display and the session
bus of the environment, accessibility switched on. Keys and clicks go through xdotool.
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PID = int(sys.argv[1])
checks = 0


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def passed(message):
    global checks
    checks += 1
    print(f"ok: {message}")


def eventually(what, probe, seconds=30):
    """Calls probe until it gives something true, and returns that; fails with what after seconds."""
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            fail(what)
        time.sleep(0.1)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == PID:
            return app
    return None


def descendants(node):
    return pyatspi.utils.findAllDescendants(node, lambda _: True)


def heard(role, name):
    """The description of the program's object of that role and name, or None."""
    for node in descendants(application()):
        if node.getRoleName() == role and node.name == name:
            return node.description
    return None


def strip_name():
    """The name of the preview strip: the parent of the letter labels (None without letters)."""
    for node in descendants(application()):
        if node.getRoleName() == "label" and node.parent is not None and node.parent.getRoleName() != "frame":
            return node.parent.name
    return None


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], check=True, capture_output=True, text=True).stdout.strip()


def pumped(probe):
    """probe, called once the events that have come in are handed to their listeners."""
    def pump_then_probe():
        while GLib.MainContext.default().iteration(False):
            pass
        return probe()
    return pump_then_probe


def first_window(name):
    """The first visible window whose name matches, or None."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], capture_output=True, text=True)
    return found.stdout.split()[0] if found.stdout.strip() else None


eventually("the program never appeared on the accessibility bus", application)
window = eventually("no window appeared", lambda: first_window("^Tintwright"))
xdotool("windowactivate", "--sync", window)

eventually(f"the window is heard as {[(w.getRoleName(), w.name) for w in application()]}",
           lambda: any(w.getRoleName() == "frame" and w.name == "Tintwright 3.097" for w in application()))
passed("the window is heard as a frame named Tintwright 3.097")

for what, colour in (("Start colour", "#FF0000, red"), ("End colour", "#0000FF, blue"), ("Preview background", "#FFFF80")):
    for role in ("text", "push button"):
        eventually(f"the {role} '{what}' does not say {colour} but {heard(role, what)!r}",
                   lambda: heard(role, what) == colour)
passed("each swatch and its button say their colour: red, blue and #FFFF80")

xdotool("type", "--delay", "40", "ab")
xdotool("key", "Return")
eventually(f"after OK on ab the strip is named {strip_name()!r}", lambda: strip_name() == "ab")
passed("after OK the preview strip is heard as the word ab")

# A colour picked in the real dialog, by keyboard, while listening to what the Start colour
# button tells a screen reader: its focus, lost to the dialog and regained, and its description.
said = []


def listen(event):
    if event.source.getRoleName() == "push button" and event.source.name == "Start colour":
        said.append("description" if "description" in event.type else ("focus", "blur")[event.detail1 == 0])


pyatspi.Registry.registerEventListener(listen, "object:state-changed:focused",
                                       "object:property-change:accessible-description")
xdotool("mousemove", "--window", window, "52", "108", "click", "1")
dialog = eventually("no colour dialog appeared", lambda: first_window("^Select Color$"))
xdotool("windowactivate", "--sync", dialog)
xdotool("key", "alt+h", "ctrl+a")
xdotool("type", "--delay", "40", "#00ff00")
xdotool("key", "Return")
for role in ("text", "push button"):
    eventually(f"after picking green the {role} 'Start colour' says {heard(role, 'Start colour')!r}",
               lambda: heard(role, "Start colour") == "#00FF00, lime")
passed("a colour picked in the dialog is heard at once: #00FF00, lime")
since_the_dialog = pumped(lambda: said[said.index("blur") + 1:] if "blur" in said else [])
eventually(f"the Start colour button said {said} around the dialog",
           lambda: {"focus", "description"} <= set(since_the_dialog()))
if since_the_dialog().index("description") > since_the_dialog().index("focus"):
    fail(f"the focus returned to the Start colour button before its new colour: {said}")
passed("the new colour is said before the focus returns to its button")
print(f"{checks} passed, 0 failed")
