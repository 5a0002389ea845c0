"""A clerk's day in the real program, through its menu and with real key events.

The keys are sent as fast as they can be, without waiting for windows: none may be lost.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from dbfread import DBF

PATIENCE_SECONDS = 60


def press(*keys):
    subprocess.run(["xdotool", "key", "--delay", "0", *keys], check=True)


def type_text(*texts):
    subprocess.run(["xdotool", "type", "--delay", "0", "".join(texts)], check=True)


def wait_for(what, holds):
    deadline = time.monotonic() + PATIENCE_SECONDS
    while not holds():
        if time.monotonic() > deadline:
            sys.exit(f"waited in vain for {what}; the active window is {active_window()!r}")
        time.sleep(0.02)


def active_window():
    question = ["xdotool", "getactivewindow", "getwindowname"]
    return subprocess.run(question, capture_output=True, encoding="utf-8").stdout.strip()


def has_keyboard(title):
    """The window manager has made `title` active, and the keyboard has followed."""
    if active_window() != title:
        return False
    windows = [
        subprocess.run(["xdotool", *ask], capture_output=True, encoding="utf-8").stdout.strip()
        for ask in (["getactivewindow"], ["getwindowfocus", "-f"])
    ]
    return windows[0] == windows[1]


def wait_for_window(title):
    wait_for(f"the window {title}", lambda: has_keyboard(title))


def window_property(window, name):
    return subprocess.run(
        ["xprop", "-id", window, name], capture_output=True, encoding="utf-8", check=True
    ).stdout


def iconic(window):
    return "Iconic" in window_property(window, "WM_STATE")


def check_buttons(title):
    """The window in front offers no minimise or maximise, and is back at once when minimised."""
    wait_for_window(title)
    window = subprocess.run(
        ["xdotool", "getactivewindow"], capture_output=True, encoding="utf-8", check=True
    ).stdout.strip()
    allowed = window_property(window, "_NET_WM_ALLOWED_ACTIONS")
    for action in ("_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ"):
        if action in allowed:
            sys.exit(f"the window {title} offers {action}")
    # The main window has the button; minimising it must not leave the program out of reach.
    for each in (window, main_window()):
        subprocess.run(["xdotool", "windowminimize", each], check=True)
        wait_for(f"the window {title} to come back", lambda: not iconic(each) and not iconic(window))
    wait_for_window(title)


def main_window():
    found = subprocess.run(
        ["xdotool", "search", "--name", "^  2016年度Tovaro  $"],
        capture_output=True,
        encoding="utf-8",
        check=True,
    )
    return found.stdout.split()[0]


def rows(table, fields):
    return [tuple(row[name.upper()] for name in fields.split()) for row in DBF(table)]


def expect(found, wanted):
    if found != wanted:
        sys.exit(f"found {found!r}\nwanted {wanted!r}")


def enter_legal_entity(code, name, industry):
    # A slot that is filled to its end is left by itself.
    type_text(code, "\n", name, "\n\n010000\n", industry, "Lake Road 1\n01001\n01001\n\n")
    type_text("110", "1", "10", "1", "1", "10")
    press("Next", "y")


def enter_labour(code, persons, wages):
    type_text(code, "\n\n\n", f"{persons}\n\n\n\n{persons}\n", "\n" * 7)
    type_text(f"{persons}\n{persons}\n\n\n{wages}\n{wages}")
    press("Next", "y")


def work(program, office, home):
    wait_for_window("2016年度Tovaro")
    press("alt+a")
    type_text("0001\nCity office\n\n\n\n20173\n\n")

    press("alt+b", "2", "Return")
    enter_legal_entity("a00000002", "Mill", "1310")
    enter_legal_entity("a00000001", "Farm", "0000")
    press("Return", "alt+b", "2", "Down", "Return")
    enter_labour("a00000002", 10, 500)
    enter_labour("a00000001", 20, 700)
    press("Return")

    press("alt+b", "6", "Return", "space")
    wait_for_window("报表预览")
    expect(rows(office / "ld/cwc.dbf", "b01 cwyl y"), [("A00000001", "行业代码2011填报范围不对", "0000")])
    press("Escape", "alt+b", "2", "Return")
    type_text("a00000001", "\n" * 5, "0111")
    press("Next", "y", "Return")

    press("alt+b", "7", "Return", "Return")
    press("alt+b", "8", "Return", *["Down"] * 7, "Return")
    wait_for_window("报表预览")
    expect(rows(office / "ld/dy104.dbf", "zclx w52 w01 w12 w101")[0], ("全部", 2, 30, 1200, 40000))
    press("Escape", "Escape")

    press("alt+b", "1", "Return", "Return", "Return", "Return", "Escape")  # Backup.
    press("alt+b", "Return", "y")  # Clear.
    wait_for("the table to be cleared", lambda: rows(office / "ld/vemo.dbf", "b01") == [])
    press("space", "alt+b", "1", "1", "Return", "Return")  # Merge.
    type_text(f"{home}\n")
    press("Return", "Return", "Return", "Escape", "alt+d")

    expect(program.wait(PATIENCE_SECONDS), 0)
    expect(rows(office / "data.dbf", "cs3 dwmc year mom"), [("0001", "City office", "2017", 3)])
    expect(
        rows(office / "ld/vemo.dbf", "b01 b02 b07 b071 w01 w12 wa1 bz1"),
        [
            ("A00000001", "Farm", "0111", "01", 20, 700, 35000, "1"),
            ("A00000002", "Mill", "1310", "03", 10, 500, 50000, "1"),
        ],
    )


def look_around(program):
    """The periodic view closes on Esc, and the windows have only the buttons that they may have."""
    wait_for_window("2016年度Tovaro")
    press("alt+c", "3")
    wait_for_window("QAN202-2 表 已 录 数 据 一 览 表")
    press("Escape")
    wait_for_window("2016年度Tovaro")
    visible = ["xdotool", "search", "--onlyvisible", "--name", "一 览 表"]
    expect(subprocess.run(visible, capture_output=True).stdout, b"")

    press("alt+c", "9")  # No report period is set.
    check_buttons("信  息")
    press("Return", "alt+c", "4")
    check_buttons("法人基本情况基层表打印")
    press("Escape", "alt+c", "1", "1", "Return")
    check_buttons("定报表数据备份")
    press("Escape", "alt+c", "2", "Return")
    check_buttons("法人单位基本情况101-1表数据录入/修改")
    press("Escape", "alt+d")
    expect(program.wait(PATIENCE_SECONDS), 0)


def main():
    programs = Path(sys.argv[1]).resolve()
    with tempfile.TemporaryDirectory() as scratch:
        office, home = Path(scratch, "office"), Path(scratch, "home")
        home.mkdir(mode=0o700)
        os.environ.update(
            HOME=str(home), XDG_RUNTIME_DIR=str(home), LC_ALL="C.UTF-8", QT_QPA_PLATFORM="xcb"
        )
        subprocess.run([programs / "vemo-install", office], check=True)
        ready = Path(scratch, "ready")
        started = [subprocess.Popen(["openbox", "--startup", f"touch {ready}"])]
        try:
            wait_for("the window manager", ready.exists)
            started.append(subprocess.Popen([programs / "vemo"], cwd=office))
            work(started[-1], office, home)

            periodic = Path(scratch, "periodic")
            subprocess.run([programs / "vemo-install", periodic], check=True)
            subprocess.run([programs / "tools/vemo-sample", home, "5"], check=True)
            shutil.copy(home / "vemod1703.dbf", periodic / "ld/vemod.dbf")
            started.append(subprocess.Popen([programs / "vemo"], cwd=periodic))
            look_around(started[-1])
        finally:
            for process in started:
                process.kill()
                process.wait()


if __name__ == "__main__":
    main()
