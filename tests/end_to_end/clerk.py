"""A clerk's day in the real program, through its menu and with real key events.

The keys are sent as fast as they can be, without waiting for windows: none may be lost.
"""

import glob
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
    return windows[0] != "" and windows[0] == windows[1]


def wait_for_window(title):
    wait_for(f"the window {title}", lambda: has_keyboard(title))


def window_property(window, name):
    return subprocess.run(
        ["xprop", "-id", window, name], capture_output=True, encoding="utf-8", check=True
    ).stdout


def iconic(window):
    return "Iconic" in window_property(window, "WM_STATE")


def active_window_id():
    question = ["xdotool", "getactivewindow"]
    return subprocess.run(question, capture_output=True, encoding="utf-8").stdout.strip()


# The Motif hints that a window gives its window manager: which functions it offers, and which
# parts of the frame it wants drawn.
MOTIF_FUNCTIONS, MOTIF_DECORATIONS = 1, 2
MOTIF_MINIMISE, MOTIF_MAXIMISE, MOTIF_CLOSE = 1 << 3, 1 << 4, 1 << 5
MOTIF_DECORATE_MINIMISE, MOTIF_DECORATE_MAXIMISE = 1 << 5, 1 << 6
MOTIF_ALL = 1


def motif_hints(window):
    """The functions and the decorations that `window` asks for; all, where it says nothing."""
    text = window_property(window, "_MOTIF_WM_HINTS")
    if "=" not in text:
        return ~0, ~0
    flags, functions, decorations = (int(value, 16) for value in text.split("=")[1].split(",")[:3])
    functions = functions if flags & MOTIF_FUNCTIONS and not functions & MOTIF_ALL else ~0
    decorations = decorations if flags & MOTIF_DECORATIONS and not decorations & MOTIF_ALL else ~0
    return functions, decorations


def find_window(what, *search):
    """The first window that `xdotool search` finds, once it finds one."""
    question = ["xdotool", "search", *search]
    found = []
    wait_for(what, lambda: found.extend(run_quietly(question).split()) or found)
    return found[0]


def run_quietly(command):
    return subprocess.run(command, capture_output=True, encoding="utf-8").stdout


def another_program():
    """The window of another program, activated; ours must stay on the screen meanwhile."""
    window = find_window("the window of another program", "--class", "XLogo")
    subprocess.run(["xdotool", "windowactivate", window], check=True)
    wait_for("the other program to be active", lambda: active_window_id() == window)


def check_window(title, close_box, minimisable=False, on_form=False):
    """The window in front is an ordinary dialog of the main window with `title` in its title bar
    and a close box only if it has one, stays when another program is active, and offers no
    minimise or maximise unless `minimisable`. The others are back at once when minimised, and a
    minimisable one stays minimised until the clerk brings it back, unless it stands `on_form`:
    window managers minimise a dialog together with those under it, and the form comes back."""
    wait_for_window(title)
    window = active_window_id()
    problems = []
    caption = window_property(window, "_NET_WM_NAME").split(" = ", 1)[1].strip()
    if caption.strip('"').strip() != title:
        problems.append("its caption is not its title")
    # The first type that the window manager knows counts.
    types = window_property(window, "_NET_WM_WINDOW_TYPE").split("=")[1].split(",")
    if types[0].strip() != "_NET_WM_WINDOW_TYPE_DIALOG":
        problems.append("it is no dialog")
    if "window id" not in window_property(window, "WM_TRANSIENT_FOR"):
        problems.append("it stands on no window of the program")
    # A title bar is what the window manager draws above a window, and taller than a border.
    top = int(window_property(window, "_NET_FRAME_EXTENTS").split("=")[1].split(",")[2])
    if top < 10:
        problems.append("it has no title bar")
    functions, decorations = motif_hints(window)
    if bool(functions & MOTIF_CLOSE) != close_box:
        problems.append("its close box is not as it should be")
    if not minimisable and (
        functions & (MOTIF_MINIMISE | MOTIF_MAXIMISE)
        or decorations & (MOTIF_DECORATE_MINIMISE | MOTIF_DECORATE_MAXIMISE)
    ):
        problems.append("it asks for a minimise or maximise button")
    # What the window manager makes of that: openbox offers to minimise every window but toolbars.
    allowed = window_property(window, "_NET_WM_ALLOWED_ACTIONS")
    offered = [action for action in ("MAXIMIZE_HORZ", "MINIMIZE", "CLOSE") if action in allowed]
    wanted = ["CLOSE"] if close_box else []
    if minimisable:
        wanted = offered
    elif WINDOW_MANAGER == "openbox":
        wanted = ["MINIMIZE", "CLOSE"]
    if offered != wanted:
        problems.append(f"the window manager offers {offered}")
    if problems:
        sys.exit(f"the window {title}: " + ", ".join(problems))

    another_program()
    if iconic(window):
        sys.exit(f"the window {title} hides while another program is active")
    subprocess.run(["xdotool", "windowactivate", window], check=True)
    wait_for_window(title)

    if minimisable and on_form:
        return
    subprocess.run(["xdotool", "windowminimize", window], check=True)
    if minimisable:
        wait_for(f"the window {title} to be minimised", lambda: iconic(window))
        stays_minimised(title, window)
    else:
        wait_for(f"the window {title} to come back", lambda: not iconic(window))
        # The main window may take the others with it; they come back all the same.
        subprocess.run(["xdotool", "windowminimize", main_window()], check=True)
        wait_for(f"the window {title} to come back", lambda: not iconic(window))
        subprocess.run(["xdotool", "windowactivate", window], check=True)
    wait_for_window(title)


def stays_minimised(title, window):
    """Nothing brings `window` back but the clerk, who then does."""
    time.sleep(1.5)
    if not iconic(window):
        sys.exit(f"the window {title} came back by itself")
    subprocess.run(["xdotool", "windowactivate", window], check=True)
    wait_for(f"the window {title} to come back", lambda: not iconic(window))


def main_window():
    return find_window("the main window", "--name", "^  2016年度Tovaro  $")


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


def look_around(program, office):
    """Each kind of window is drawn whole, and the periodic view closes on Esc."""
    wait_for_window("2016年度Tovaro")
    subprocess.run(["xdotool", "windowminimize", main_window()], check=True)
    wait_for("the main window to be minimised", lambda: iconic(main_window()))
    stays_minimised("2016年度Tovaro", main_window())
    wait_for_window("2016年度Tovaro")

    press("alt+c", "3")
    check_window("QAN202-2 表 已 录 数 据 一 览 表", close_box=True, minimisable=True)
    press("Escape")
    wait_for_window("2016年度Tovaro")
    visible = ["xdotool", "search", "--onlyvisible", "--name", "一 览 表"]
    expect(subprocess.run(visible, capture_output=True).stdout, b"")

    press("alt+c", "9")  # No report period is set.
    check_window("信  息", close_box=False)
    press("Return", "alt+c", "4")
    check_window("法人基本情况基层表打印", close_box=True)
    press("Return")
    check_window("报表预览", close_box=True, minimisable=True, on_form=True)
    press("Escape", "Escape", "alt+c", "1", "1", "Return")
    check_window("定报表数据备份", close_box=True)
    press("Escape", "alt+c", "2", "Return")
    check_window("法人单位基本情况101-1表数据录入/修改", close_box=False)
    type_text(rows(office / "ld/vemod.dbf", "b01")[0][0])
    press("Next")
    check_window("", close_box=False)  # The confirmation has no title.
    press("y", "Return")
    wait_for_window("2016年度Tovaro")
    press("alt+d")
    expect(program.wait(PATIENCE_SECONDS), 0)


WINDOW_MANAGERS = ["openbox", "metacity"]
WINDOW_MANAGER = None


def refuses_without_a_display(programs, office):
    """Without a screen to show windows on, each program says so in one line and ends."""
    unused = next(n for n in range(1000, 2000) if not Path(f"/tmp/.X11-unix/X{n}").exists())
    screenless = {
        name: value
        for name, value in os.environ.items()
        if name not in ("DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY")
    }
    # A Wayland server named, but none that this installation of Qt can show windows on; and
    # platforms that it has no plugin for, which Qt would abort on.
    plugins = glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland*")
    platforms = ["nosuchplatform"] + ([] if plugins else ["wayland", "wayland;xyz:a=1"])
    cases = [({}, "图形显示"), ({"DISPLAY": f":{unused}"}, "图形显示")]
    cases += [({"WAYLAND_DISPLAY": f"wayland-{unused}"}, "图形显示")]
    cases += [({"QT_QPA_PLATFORM": platform}, "QT_QPA_PLATFORM") for platform in platforms]
    for command in (["vemo"], ["vemo-run", "m10"]):
        for display, words in cases:
            ended = subprocess.run(
                [programs / command[0], *command[1:]],
                cwd=office,
                env=screenless | display,
                capture_output=True,
                encoding="utf-8",
                timeout=PATIENCE_SECONDS,
            )
            said = ended.stderr.splitlines()
            expect((ended.returncode, len(said)), (1, 1))
            expect(said[0].startswith(command[0] + "：") and words in said[0], True)


def installs_only_into_a_folder_named(programs, scratch):
    """An empty name is no folder: the installer says how it is used and makes nothing."""
    here = Path(scratch, "here")
    here.mkdir()
    ended = subprocess.run(
        [programs / "vemo-install", ""], cwd=here, capture_output=True, encoding="utf-8"
    )
    said = (ended.returncode, ended.stderr.startswith("用法："), list(here.iterdir()))
    expect(said, (2, True, []))


def start_window_manager(name):
    global WINDOW_MANAGER
    WINDOW_MANAGER = name
    started = subprocess.Popen([name], stderr=subprocess.DEVNULL)
    root = ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]
    wait_for(
        f"the window manager {name}",
        lambda: "window id" in subprocess.run(root, capture_output=True, encoding="utf-8").stdout,
    )
    return started


def start_other_program():
    """Another program with a window, which may be activated beside ours."""
    for _ in range(3):
        other = subprocess.Popen(["xlogo"])
        question = ["xdotool", "search", "--class", "XLogo"]
        wait_for("another program", lambda: other.poll() is not None or run_quietly(question))
        if other.poll() is None:
            return other
    sys.exit("another program cannot be started")


def main():
    programs = Path(sys.argv[1]).resolve()
    with tempfile.TemporaryDirectory() as scratch:
        office, home = Path(scratch, "office"), Path(scratch, "home")
        home.mkdir(mode=0o700)
        os.environ.update(
            HOME=str(home), XDG_RUNTIME_DIR=str(home), LC_ALL="C.UTF-8", QT_QPA_PLATFORM="xcb"
        )
        installs_only_into_a_folder_named(programs, scratch)
        subprocess.run([programs / "vemo-install", office], check=True)
        refuses_without_a_display(programs, office)
        sample = Path(scratch, "sample")
        subprocess.run([programs / "tools/vemo-sample", sample, "5"], check=True)
        started = []
        try:
            for name in WINDOW_MANAGERS:
                started.append(start_window_manager(name))
                if name == WINDOW_MANAGERS[0]:
                    started.insert(0, start_other_program())
                if name == WINDOW_MANAGERS[0]:
                    started.append(subprocess.Popen([programs / "vemo"], cwd=office))
                    work(started[-1], office, home)

                periodic = Path(scratch, "periodic-" + name)
                subprocess.run([programs / "vemo-install", periodic], check=True)
                shutil.copy(sample / "vemod1703.dbf", periodic / "ld/vemod.dbf")
                started.append(subprocess.Popen([programs / "vemo"], cwd=periodic))
                look_around(started[-1], periodic)
                for process in started[1:]:
                    process.kill()
                    process.wait()
                del started[1:]
        finally:
            for process in started:
                process.kill()
                process.wait()


if __name__ == "__main__":
    main()
