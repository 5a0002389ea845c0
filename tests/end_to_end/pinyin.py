"""Chinese typed ahead through a real pinyin input method while a new unit is saved.

The clerk types a new unit's code, Tab and the pinyin of its name at a typist's pace, without
waiting for the form: the name must arrive whole, however long the save takes. The program runs with
a library that makes each flush to the disk as slow as on an office PC.
"""

import os
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from clerk import PATIENCE_SECONDS, active_window, press, rows, wait_for, wait_for_window

RUNS = int(os.environ.get("PINYIN_RUNS", "20"))
KEY_SECONDS = 0.15
ENTRY_SCREEN = "法人单位基本情况101-1表数据录入/修改"


def at_typing_pace(*keys):
    for key in keys:
        press(key)
        time.sleep(KEY_SECONDS)


def start_input_method(started):
    """A pinyin input method of the clerk's own, on the session bus that the launcher started."""
    # In a process group of its own, with the engines that it starts.
    daemon = subprocess.Popen(["ibus-daemon", "--replace", "--panel=disable"], start_new_session=True)
    started.append(daemon)

    def pinyin_selected():
        # It may fail while the daemon starts, and it fails where no portal runs though it works.
        subprocess.run(["ibus", "engine", "libpinyin"], capture_output=True)
        engine = subprocess.run(["ibus", "engine"], capture_output=True, text=True)
        return engine.stdout.strip() == "libpinyin"

    wait_for("the pinyin input method", pinyin_selected)
    address = subprocess.run(["ibus", "address"], capture_output=True, text=True, check=True)
    os.environ.update(IBUS_ADDRESS=address.stdout.strip(), QT_IM_MODULE="ibus")
    return daemon.pid


def end_process_group(group):
    """Kills what is left of `group` and waits until none of it can write any more."""
    try:
        os.killpg(group, signal.SIGKILL)
    except ProcessLookupError:
        return

    def ended():
        for stat in Path("/proc").glob("[0-9]*/stat"):
            try:
                state, _, process_group = stat.read_text().rsplit(")", 1)[1].split()[:3]
            except OSError:
                continue
            if int(process_group) == group and state != "Z":
                return False
        return True

    wait_for("the input method to end", ended)


def enter_units(office):
    """Returns the codes of the units whose name was not stored as typed."""
    units = office / "ld/vemo.dbf"
    press("alt+b", "2", "Return")
    wait_for_window(ENTRY_SCREEN)
    spoilt = []
    for run in range(1, RUNS + 1):
        code = f"1101080{run:02d}"
        # The ninth digit leaves the code slot by itself and saves the new unit; the keys after it
        # are typed while that happens.
        at_typing_pace(*code, "Tab", *"beijing", "space", "Next")
        wait_for("the question", lambda: active_window() != ENTRY_SCREEN)
        # The answer slot takes the letter as a key: an input method would only offer words for it.
        press("y")
        wait_for_window(ENTRY_SCREEN)
        name = dict(rows(units, "b01 b02")).get(code)
        if name != "北京":
            print(f"{code}: {name!r} stored instead of '北京'", file=sys.stderr)
            spoilt.append(code)
    press("Return")
    return spoilt


def main():
    programs, slow_medium = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    with tempfile.TemporaryDirectory() as scratch:
        office, home = Path(scratch, "office"), Path(scratch, "home")
        home.mkdir(mode=0o700)
        # Nothing of the machine's own settings: the input method starts as a new user's does.
        os.environ.update(
            HOME=str(home),
            XDG_RUNTIME_DIR=str(home),
            XDG_CONFIG_HOME=str(home / ".config"),
            XDG_CACHE_HOME=str(home / ".cache"),
            XDG_DATA_HOME=str(home / ".local/share"),
            GSETTINGS_BACKEND="memory",
            LC_ALL="C.UTF-8",
            QT_QPA_PLATFORM="xcb",
        )
        subprocess.run([programs / "vemo-install", office], check=True)
        ready = Path(scratch, "ready")
        started = [subprocess.Popen(["openbox", "--startup", f"touch {ready}"])]
        input_method = None
        try:
            wait_for("the window manager", ready.exists)
            input_method = start_input_method(started)
            # A sanitized program must have its runtime first, yet still takes the slow disk.
            asan = [os.environ.get("ASAN_OPTIONS", ""), "verify_asan_link_order=0"]
            slow = dict(LD_PRELOAD=str(slow_medium), ASAN_OPTIONS=":".join(filter(None, asan)))
            started.append(subprocess.Popen([programs / "vemo"], cwd=office, env=os.environ | slow))
            wait_for_window("2016年度Tovaro")
            spoilt = enter_units(office)
            press("alt+d")
            if started[-1].wait(PATIENCE_SECONDS) != 0:
                sys.exit("the program did not end well")
        finally:
            for process in started:
                process.kill()
                process.wait()
            # The engines keep their user dictionaries in the home folder, which goes next.
            if input_method is not None:
                end_process_group(input_method)
        print(f"{len(spoilt)} of {RUNS} names typed ahead through the input method were spoilt")
        if spoilt:
            sys.exit(1)


if __name__ == "__main__":
    main()
