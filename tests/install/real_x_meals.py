#!/usr/bin/python3
"""The installed program in a real X server with a window manager: a meal added, edited and
deleted on the food page with the mouse alone, then with the keyboard alone.

Widgets are found through the accessibility bus, as a screen reader finds them; every click and
key is a real X event (xdotool). What the window shows is read back the same way, and what the
store holds through the installed zelmora-cli once the program has exited.

usage: real_x_meals.py PREFIX WORKDIR   (PREFIX holds bin/zelmora and bin/zelmora-cli)
"""
import os
import shutil
import signal
import subprocess
import sys
import time

import pyatspi

PREFIX, WORK = sys.argv[1], sys.argv[2]
procs = []


def fail(message):
    print("FAIL:", message, flush=True)
    # What the screen showed then, for whoever reads the failure.
    if os.environ.get("DISPLAY"):
        subprocess.run(["xwd", "-root", "-silent", "-out", os.path.join(WORK, "failed.xwd")])
        print("the screen is in", os.path.join(WORK, "failed.xwd"), flush=True)
    raise SystemExit(1)


def start(cmd, env, **kw):
    p = subprocess.Popen(cmd, env=env, **kw)
    procs.append(p)
    return p


def cleanup():
    for p in reversed(procs):
        if p.poll() is None:
            p.send_signal(signal.SIGTERM)
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()


def x_server(env):
    r, w = os.pipe()
    start(["Xvfb", "-displayfd", str(w), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
          env, pass_fds=(w,), stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            fail("Xvfb did not start")
        number += chunk
    os.close(r)
    return ":" + number.decode().strip()


def session():
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    env["DISPLAY"] = x_server(env)
    out = subprocess.run(["dbus-launch", "--sh-syntax"], env=env, capture_output=True,
                         text=True, check=True).stdout
    for line in out.splitlines():
        if line.startswith("DBUS_SESSION_BUS_ADDRESS="):
            env["DBUS_SESSION_BUS_ADDRESS"] = line.split("=", 1)[1].rstrip(";").strip("'")
        if line.startswith("DBUS_SESSION_BUS_PID="):
            pid = int(line.split("=", 1)[1].rstrip(";"))
            procs.append(type("P", (), {"poll": lambda s: None,
                                        "send_signal": lambda s, sig: os.kill(pid, sig),
                                        "wait": lambda s, t=None: None,
                                        "kill": lambda s: None})())
    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    env["NO_AT_BRIDGE"] = "0"
    start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env,
          stderr=subprocess.DEVNULL)
    start(["openbox"], env, stderr=subprocess.DEVNULL)
    time.sleep(1)
    os.environ.update({k: env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")})
    return env


# What a person sees ------------------------------------------------------------------------

def shown(node):
    try:
        states = node.getState()
        if not states.contains(pyatspi.STATE_SHOWING):
            return None
        e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (e.x, e.y, e.width, e.height) if e.width > 0 and e.height > 0 else None
    except Exception:
        return None


def walk(node, depth=0):
    if node is None or depth > 12:
        return
    for i in range(node.childCount):
        try:
            c = node.getChildAtIndex(i)
        except Exception:
            continue
        if c is None:
            continue
        yield c
        if shown(c) or c.getRoleName() in ("menu", "popup menu", "window"):
            yield from walk(c, depth + 1)


def app():
    for a in pyatspi.Registry.getDesktop(0):
        if a is not None and a.name == "Zelmora":
            return a
    return None


def find(match, root=None, timeout=10.0, what="a widget"):
    deadline = time.time() + timeout
    while time.time() < deadline:
        base = root or app()
        if base is not None:
            for n in walk(base):
                if shown(n) and match(n):
                    return n
        time.sleep(0.1)
    fail("no " + what + " showed")


def named(text, role=None):
    def match(n):
        if role and n.getRoleName() != role:
            return False
        return n.name == text or n.description == text
    return match


def gone(match, timeout=10.0, what="it"):
    deadline = time.time() + timeout
    while time.time() < deadline:
        a = app()
        if a is None or not any(shown(n) and match(n) for n in walk(a)):
            return
        time.sleep(0.1)
    fail(what + " is still showing")


def texts_of_list():
    a = app()
    return [n.name for n in walk(a) if shown(n) and n.getRoleName() in ("table cell", "tree item")]


def focused(match):
    a = app()
    return any(n.getState().contains(pyatspi.STATE_FOCUSED) and match(n) for n in walk(a))


# What a person does ------------------------------------------------------------------------

def click(node, button=1, right_edge=False):
    x, y, w, h = shown(node)
    at_x = x + w - 8 if right_edge else x + w // 2
    subprocess.run(["xdotool", "mousemove", "--sync", str(at_x), str(y + h // 2)], check=True)
    subprocess.run(["xdotool", "click", str(button)], check=True)
    time.sleep(0.3)


def key(*keys):
    for k in keys:
        subprocess.run(["xdotool", "key", "--delay", "60", k], check=True)
        time.sleep(0.15)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)
    time.sleep(0.2)


def popup_menu(timeout=5.0):
    """The pop-up menu on the screen: x, y, width and height. Qt's pop-up menus are not on the
    accessibility bus, so it is found as the X window a menu is: one that the window manager
    does not frame."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "zelmora"],
                             capture_output=True, text=True).stdout.split()
        for wid in ids:
            info = subprocess.run(["xwininfo", "-id", wid], capture_output=True,
                                  text=True).stdout
            if "Override Redirect State: yes" not in info or "IsViewable" not in info:
                continue
            geo = {}
            for line in info.splitlines():
                key, _, value = line.strip().partition(":")
                geo[key] = value.strip()
            w, h = int(geo["Width"]), int(geo["Height"])
            if w > 8 and h > 8:
                return (int(geo["Absolute upper-left X"]), int(geo["Absolute upper-left Y"]), w, h)
        time.sleep(0.1)
    fail("no pop-up menu showed")


def choose_from_menu(rows, item):
    """Clicks item of the pop-up menu that shows rows (None for a separator), as the eye finds
    it: the rows of text are of one height, a separator a thin line."""
    x, y, w, h = popup_menu()
    texts = [r for r in rows if r is not None]
    separator = 2
    row = (h - separator * (len(rows) - len(texts))) // len(texts)
    top = y
    for r in rows:
        if r is None:
            top += separator
            continue
        if r == item:
            subprocess.run(["xdotool", "mousemove", "--sync", str(x + w // 2),
                            str(top + row // 2)], check=True)
            time.sleep(0.2)
            subprocess.run(["xdotool", "click", "1"], check=True)
            time.sleep(0.3)
            return
        top += row
    fail("no " + item + " in the menu")


MEAL_MENU = ["Delete", "Edit", None, "Add Meal"]
MAIN_MENU = ["Goals", "About", "View Photo", "Options", "Utilities", "Switch User",
             "Manage Users", "Help", "Exit"]


def meal_dialog():
    return find(lambda n: n.getRoleName() == "dialog" and n.name == "Zelmora" and
                any(c.name == "Time:" for c in walk(n)), what="the add-meal dialog")


def pick_item(box, dialog):
    """Opens a drop-down with a click on its arrow and clicks its first item; the item's text."""
    click(box, right_edge=True)
    item = find(lambda n: n.getRoleName() == "list item" and n.name, what="a drop-down item")
    text = item.name
    click(item)
    return text


def meal_cell(text):
    return find(lambda n: n.getRoleName() in ("table cell", "tree item") and n.name == text,
                what="the meal " + repr(text) + " in the list")


def with_the_mouse():
    click(find(named("Food log", "page tab"), what="the food tab"))
    click(find(named("Add Meal"), what="the Add Meal button"))
    d = meal_dialog()
    boxes = [n for n in walk(d) if shown(n) and n.getRoleName() == "combo box"]
    protein = pick_item(boxes[0], d)
    click(find(named("OK", "push button"), d, what="the dialog's OK"))
    gone(lambda n: n.getRoleName() == "dialog" and n.name == "Zelmora", what="the dialog")
    cell = meal_cell(protein)

    click(cell, button=3)
    choose_from_menu(MEAL_MENU, "Edit")
    d = meal_dialog()
    boxes = [n for n in walk(d) if shown(n) and n.getRoleName() == "combo box"]
    carb = pick_item(boxes[1], d)
    click(find(named("OK", "push button"), d, what="the dialog's OK"))
    meal_cell(carb)

    click(meal_cell(protein), button=3)
    choose_from_menu(MEAL_MENU, "Delete")
    gone(lambda n: n.name in (protein, carb) and n.getRoleName() in ("table cell", "tree item"),
         what="the deleted meal")
    print("mouse: added", protein, "edited to", carb, "and deleted", flush=True)


def tab_to_the_protein():
    """Tab from the time on until the protein box has the focus, as the eye follows it."""
    for _ in range(6):
        key("Tab")
        d = meal_dialog()
        boxes = [n for n in walk(d) if shown(n) and n.getRoleName() == "combo box"]
        if boxes and any(c.getState().contains(pyatspi.STATE_FOCUSED)
                         for c in [boxes[0]] + list(walk(boxes[0]))):
            return
    fail("Tab never reached the protein box")


def focus_the_meal_list():
    for _ in range(40):
        if focused(lambda n: n.getRoleName() in ("table", "tree", "tree table")):
            return
        key("Tab")
    fail("Tab never reached the meal list")


def step(text):
    print("  " + text, flush=True)


def from_the_list_menu(*keys, first_row=False):
    """With the meal list in focus (on its first row if asked), the menu key and then keys in
    its menu: Up for Add Meal (the last item of either menu), Down Down for Edit. The meal
    dialog that opens, with the focus moved on to its protein box."""
    focus_the_meal_list()
    if first_row:
        key("Home")
    key("Menu")
    popup_menu()
    key(*keys, "Return")
    meal_dialog()
    tab_to_the_protein()


def with_the_keyboard():
    step("add with the keyboard")
    from_the_list_menu("Up")
    type_text("Oatmeal")
    key("Return")
    meal_cell("Oatmeal")

    step("cancel with Escape")
    from_the_list_menu("Up")
    type_text("Nothing")
    key("Escape")
    gone(lambda n: n.getRoleName() == "dialog" and n.name == "Zelmora", what="the cancelled dialog")
    if "Nothing" in texts_of_list():
        fail("Escape stored the meal")

    step("edit with the keyboard")
    from_the_list_menu("Down", "Down", first_row=True)
    key("ctrl+a")
    type_text("Porridge")
    key("Return")
    meal_cell("Porridge")

    step("delete with the keyboard")
    focus_the_meal_list()
    key("Home", "Menu")
    popup_menu()
    key("Down", "Return")
    gone(lambda n: n.name == "Porridge" and n.getRoleName() in ("table cell", "tree item"),
         what="the deleted meal")

    step("add one to keep")
    from_the_list_menu("Up")
    type_text("Kept")
    key("Return")
    meal_cell("Kept")
    print("keyboard: added, cancelled, edited, deleted, and added one to keep", flush=True)


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    data, docs = os.path.join(WORK, "data"), os.path.join(WORK, "documents")
    os.makedirs(data)
    os.makedirs(docs)
    with open(os.path.join(data, "settings.ini"), "w") as f:
        f.write("[General]\nDontShow=1\n")  # the first-start notices were seen before
    env = session()
    program = start([os.path.join(PREFIX, "bin", "zelmora"), "--data-dir", data,
                     "--documents-dir", docs, "--scale", "1"], env)
    find(lambda n: n.getRoleName() in ("dialog", "frame") and n.name.startswith("Zelmora - "),
         timeout=30, what="the main window")
    with_the_mouse()
    with_the_keyboard()

    click(find(named("Menu", "push button"), what="the Menu"))
    choose_from_menu(MAIN_MENU, "Exit")
    if program.wait(20) != 0:
        fail("the program exited with %d" % program.returncode)
    subprocess.run([os.path.join(PREFIX, "bin", "zelmora-cli"), "--data-dir", data,
                    "--documents-dir", docs, "--yes", "--quiet", "export-csv"], env=env)
    with open(os.path.join(docs, "zelfood.csv"), "rb") as f:
        food = f.read().decode("utf-8", "replace")
    for text, kept in (("Kept", True), ("Oatmeal", False), ("Porridge", False),
                       ("Nothing", False)):
        if (('"' + text + '"') in food) != kept:
            fail("the store %s %s" % ("lacks" if kept else "still holds", text))
    print("PASS", flush=True)


try:
    main()
finally:
    cleanup()
