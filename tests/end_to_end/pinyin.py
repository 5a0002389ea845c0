"""Chinese typed ahead through a real pinyin input method while new units are saved.

The clerk types whole units in one stream at a typist's pace, without waiting for the forms: codes,
the pinyin of names with the key that picks a word, figures, PageDown and the answer. Each unit must
come out whole and in its own slots, under each input method that a Chinese desktop runs. Letters
that reach a name before the input method could take them may stand in it as letters, which the
clerk sees and can correct; but nothing may land in another slot or come twice. The program runs
with a library that makes each flush to the disk as slow as on an office PC.
"""

import contextlib
import os
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

from clerk import PATIENCE_SECONDS, rows, wait_for, wait_for_window

RUNS = int(os.environ.get("PINYIN_RUNS", "20"))
KEY_MILLISECONDS = int(os.environ.get("PINYIN_KEY_MILLISECONDS", "50"))
INPUT_METHODS = os.environ.get("PINYIN_INPUT_METHODS", "ibus fcitx").split()
MAIN_WINDOW = "2016年度Tovaro"
LEGAL_ENTITY_SCREEN = "法人单位基本情况101-1表数据录入/修改"
LABOUR_SCREEN = "劳动情况QAN102-2表数据录入/修改"
# A place in the slot of the statistical registration number on the 101-1 screen, in pixels of its
# window: row 2, a cell into the slot behind its label, which takes columns 1 to 15; the cells are 8
# by 16 inside a margin of 8.
REGISTRATION_SLOT = (8 + 17 * 8, 8 + 2 * 16 + 8)
CJK = re.compile(r"[\u4e00-\u9fff]+")
# A syllable of pinyin has one run of vowels.
VOWELS = re.compile(r"[aeiouv]+")
# Longer than the rest of a save once its record is on the disk: a flush of the slow disk and the
# next form drawn.
SAVE_ENDS_SECONDS = float(os.environ.get("PINYIN_SAVE_ENDS_SECONDS", "0.5"))


def at_typing_pace(*keys):
    delay = str(KEY_MILLISECONDS)
    subprocess.run(["xdotool", "key", "--delay", delay, *keys], check=True)


def characters(keys):
    return "".join(" " if key == "space" else key for key in keys)


def typed_for_the_slot(stored, keys, word):
    """Whether `stored` is what the clerk typed into a name slot as `keys`, meaning `word`: the word
    itself, or the keys that came in as letters before the input method could take them, followed
    by the Chinese that it made of the rest, or the rest as it hands it over, once."""
    if stored == word:
        return True
    typed = characters(keys)
    for letters in range(len(typed) + 1):
        rest = stored[letters:]
        if stored[:letters] != typed[:letters]:
            break
        pinyin = typed[letters:]
        # The input method's own commit, never the blanks that it shows between syllables.
        if rest in (pinyin, pinyin.replace(" ", "")):
            return True
        # No more characters than syllables, of which "ng" is one without a vowel: a word that came
        # twice would have more.
        if CJK.fullmatch(rest) and len(rest) <= max(1, len(VOWELS.findall(pinyin))):
            return True
    return False


def start_ibus(started, home):
    """ibus with its pinyin engine, as a new user starts it."""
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
    return daemon.pid, dict(IBUS_ADDRESS=address.stdout.strip(), QT_IM_MODULE="ibus")


def start_fcitx(started, home):
    """fcitx5 with its pinyin, switched on in every window as a Chinese desktop has it."""
    settings = home / ".config/fcitx5"
    settings.mkdir(parents=True)
    (settings / "profile").write_text(
        "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=pinyin\n\n"
        "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
        "[Groups/0/Items/1]\nName=pinyin\nLayout=\n\n"
        "[GroupOrder]\n0=Default\n"
    )
    (settings / "config").write_text("[Behavior]\nActiveByDefault=True\nShareInputState=All\n")
    others = "xim,wayland,waylandim,ibusfrontend,fcitx4frontend,kimpanel,notificationitem"
    daemon = subprocess.Popen(
        ["fcitx5", "--disable", others], start_new_session=True, stderr=subprocess.DEVNULL
    )
    started.append(daemon)

    def running():
        # Asked so that the bus does not start one of its own, with the machine's settings.
        question = ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                    "org.freedesktop.DBus.NameHasOwner", "string:org.fcitx.Fcitx5"]
        answer = subprocess.run(question, capture_output=True, text=True).stdout
        return answer.split()[-1:] == ["true"]

    wait_for("the pinyin input method", running)
    return daemon.pid, dict(QT_IM_MODULE="fcitx")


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


def record(units, code, fields):
    found = [row for row in rows(units, "b01 " + fields) if row[0] == code]
    return found[0][1:] if found else None


def end_screen():
    """Ends the entry screen with a blank code."""
    at_typing_pace("Return")
    wait_for_window(MAIN_WINDOW)


def click_registration_slot():
    window = subprocess.run(
        ["xdotool", "getactivewindow"], capture_output=True, text=True, check=True
    ).stdout.strip()
    x, y = (str(place) for place in REGISTRATION_SLOT)
    subprocess.run(["xdotool", "mousemove", "--window", window, x, y, "click", "1"], check=True)


def click_and_take_the_keyboard(units, code):
    """A clerk who clicks takes the hand back to the keys, and meanwhile the name is stored."""
    click_registration_slot()
    wait_for("the name to be stored", lambda: record(units, code, "b02")[0] != "")


def typed(keys):
    return lambda units, code: at_typing_pace(keys)


# The ways to leave the name slot while the input method shows a word, and what is typed then into
# the registration slot, which all of them but PageDown reach.
LEAVING = [
    ("a click on another slot", click_and_take_the_keyboard, "123"),
    ("Return", typed("Return"), "123"),
    ("Tab", typed("Tab"), "123"),
    ("PageDown", typed("Next"), ""),
]


def leave_while_composing(units):
    """The name slot keeps, once, what the input method shows, however it is left."""
    keys = [*"shanghai"]
    spoilt = []
    for number, (way, leave, registered) in enumerate(LEAVING):
        code = f"1101082{number:02d}"
        at_typing_pace(*code, "Tab")
        wait_for("the unit to be saved", lambda: record(units, code, "b02") is not None)
        at_typing_pace(*keys)
        leave(units, code)
        at_typing_pace(*([*registered, "Next"] if registered else []), "y")
        wait_for("the name to be stored", lambda: record(units, code, "b02")[0] != "")
        wait_for(
            f"{registered!r} as registration of {code}, its name left by {way}",
            lambda: record(units, code, "no") == (registered,),
        )
        name = record(units, code, "b02")[0]
        if os.environ.get("PINYIN_VERBOSE"):
            print(f"{code}: {name!r} when left by {way}")
        if not typed_for_the_slot(name, keys, "上海"):
            spoilt.append(f"{code}: {name!r} stored when the name was left by {way}")
    end_screen()
    return spoilt


# The key that switches each input method between its pinyin and plain letters, and what each shows
# when Ctrl+Shift+U begins its Unicode entry.
SWITCH = {"ibus": "shift", "fcitx": "ctrl+space"}
UNICODE_SHOWN = {"ibus": "u", "fcitx": "U+"}


def no_chinese(text):
    return not CJK.search(text)


def settled(find, holds, seconds=5):
    """What `find` finds once it `holds`, or after `seconds`."""
    deadline = time.monotonic() + seconds
    found = find()
    while not holds(found) and time.monotonic() < deadline:
        time.sleep(0.05)
        found = find()
    return found


def open_new_unit(units, code):
    """Types a new unit's code and waits until its form is ready for the name. The record can be
    on the disk before the form is drawn and its name slot has the keyboard, and keys typed before
    then come in plain, as for a clerk who types ahead."""
    at_typing_pace(*code, "Return")
    wait_for("the unit to be saved", lambda: record(units, code, "b02") is not None)
    time.sleep(SAVE_ENDS_SECONDS)


def typing_cases(input_method):
    """Ways of typing a name into a slot that is ready for it, and the registration number after
    it: what each must store. The Unicode entry comes first, so that one that the input method went
    on with would spoil the names after it."""
    switch = SWITCH[input_method]
    digits = (["1", "2", "3"], "123".__eq__)
    return [
        ("the Unicode entry left by Enter", ["ctrl+shift+u"], UNICODE_SHOWN[input_method], digits),
        ("the input method switched off and on around letters",
         [switch, "a", "b", switch, *"beijing", "space"], "ab北京", digits),
        ("Esc while a word is shown", [*"shang", "Escape", *"beijing", "space"], "北京", digits),
        ("pinyin in a slot for a code", [*"beijing", "space"], "北京", ([*"tong", "space"], no_chinese)),
    ]


def type_into_ready_slots(units, cases, first_code):
    """Each name is typed once its slot is ready, so that the input method takes it whole."""
    spoilt = []
    for number, (what, keys, name, (registration_keys, registered)) in enumerate(cases):
        code = str(first_code + number)
        open_new_unit(units, code)
        at_typing_pace(*keys, "Return", *registration_keys, "Next", "y")
        wait_for(f"the name of {what} to be stored", lambda: record(units, code, "b02") != ("",))
        stored = settled(lambda: record(units, code, "b02 no"), lambda found: registered(found[1]))
        if os.environ.get("PINYIN_VERBOSE"):
            print(f"{code}: {stored} for {what}")
        if stored[0] != name or not registered(stored[1]):
            spoilt.append(f"{code}: {stored} stored for {what}")
    return spoilt


def stopped_input_method(units, group):
    """What an input method that stops took is lost, but nothing more: the keys after it come in
    plain, and once it goes on, nothing of it lands late elsewhere."""
    spoilt = []
    code = "110108400"
    open_new_unit(units, code)
    os.killpg(group, signal.SIGSTOP)
    try:
        # The digit would choose a word, and is never handed back.
        at_typing_pace(*"wang", "1", "Return", *"123", "Next", "y")
        wait_for("the registration number", lambda: record(units, code, "no") == ("123",))
    finally:
        os.killpg(group, signal.SIGCONT)
    stored = record(units, code, "b02 no")
    if stored != ("", "123"):
        spoilt.append(f"{code}: {stored} stored while the input method stood still")
    after = "110108401"
    at_typing_pace(*after, "Return")
    wait_for("the unit to be saved", lambda: record(units, after, "b02") is not None)
    at_typing_pace(*"beijing", "space", "Return", "4", "5", "6", "Next", "y")
    wait_for("the next unit", lambda: record(units, after, "no") == ("456",))
    stored = record(units, after, "b02 no")
    if os.environ.get("PINYIN_VERBOSE"):
        print(f"{code}: {record(units, code, 'b02 no')}, then {after}: {stored}")
    if not no_chinese(stored[0].replace("北京", "")) or "wang" in stored[0]:
        spoilt.append(f"{after}: {stored} stored after the input method went on")
    # Once it has answered again, it is the clerk's again: a digit that it hands back in a name is
    # the clerk's, and a name typed slowly a while later is Chinese, as is one at the clerk's pace.
    for number, (pause, milliseconds, keys, name) in enumerate(
        [(5, 250, ["1", *"beijing", "space"], "1北京"), (1, KEY_MILLISECONDS, [*"beijing", "space"], "北京")]
    ):
        later = f"11010840{number + 2}"
        time.sleep(pause)
        open_new_unit(units, later)
        subprocess.run(["xdotool", "key", "--delay", str(milliseconds), *keys], check=True)
        at_typing_pace("Return", "7", "8", "9", "Next", "y")
        wait_for("the unit after", lambda: record(units, later, "no") == ("789",))
        stored = record(units, later, "b02 no")
        if os.environ.get("PINYIN_VERBOSE"):
            print(f"{later}: {stored} typed {pause} s later at {milliseconds} ms a key")
        if stored != (name, "789"):
            spoilt.append(f"{later}: {stored} stored once the input method answered again")
    return spoilt


def names_typed(units, first_code, keys_of, word, how, around=contextlib.nullcontext):
    """Three new units, each named by `keys_of(number)` typed `around` something, and registered as
    123: what was stored of the names that did not come out as `word`."""
    spoilt = []
    for number in range(3):
        code = str(first_code + number)
        open_new_unit(units, code)
        with around():
            at_typing_pace(*keys_of(number), "Return", *"123", "Next", "y")
        wait_for("the registration number", lambda: record(units, code, "no") == ("123",))
        stored = record(units, code, "b02")
        if os.environ.get("PINYIN_VERBOSE"):
            print(f"{code}: {stored} typed {how}")
        if stored != (word,):
            spoilt.append(f"{code}: {stored} stored for {word} typed {how}")
    return spoilt


def answered_late(units, group):
    """An input method that answers a run of keys late, in one burst, still takes the keys typed
    while the burst comes in: the name is the word, with no letters handed over on the way."""

    @contextlib.contextmanager
    def stopped_a_while():
        os.killpg(group, signal.SIGSTOP)
        going_on = threading.Timer(0.3, os.killpg, (group, signal.SIGCONT))
        going_on.start()
        try:
            yield
        finally:
            going_on.join()

    return names_typed(units, 110108800, lambda number: [*"shanghai", "space"], "上海",
                       "while the input method answered late", stopped_a_while)


def input_method_killed(units, group):
    """An input method killed in the middle of a word: what it showed comes first, and the keys
    typed after it follow, in order."""
    code = "110108600"
    at_typing_pace(*code, "Return")
    wait_for("the unit to be saved", lambda: record(units, code, "b02") is not None)
    at_typing_pace(*"shang")
    time.sleep(0.5)
    end_process_group(group)
    at_typing_pace(*"hai", "space", "Return", *"123", "Next", "y")
    wait_for("the registration number", lambda: record(units, code, "no") == ("123",))
    stored = record(units, code, "b02 no")
    if os.environ.get("PINYIN_VERBOSE"):
        print(f"{code}: {stored} when the input method was killed in a word")
    return [] if stored[0] == "shanghai" else [f"{code}: {stored} stored when it was killed"]


def folder_named_in_chinese(home):
    """Qt's own folder chooser takes the input method, as the offices name their folders in
    Chinese: the backup goes into the folder whose name is typed in pinyin."""
    folder = home / "数据"
    folder.mkdir()
    at_typing_pace("alt+b", *["Down"] * 9, "Return")
    wait_for_window("年报表数据备份")
    at_typing_pace("shift+Tab", "space")
    wait_for_window("选择目录")
    # Letters typed before the chooser has put the keyboard into its file name stay letters.
    time.sleep(0.5)
    at_typing_pace(*"shuju", "space", "Return")
    wait_for_window("年报表数据备份")
    # Once to begin, and once more when told where the backup goes.
    at_typing_pace("Return", "Return")
    wait_for("the backup in the folder named in Chinese", (folder / "vemo16.dbf").exists)
    # The message that it is done, and the form.
    at_typing_pace("Return", "Escape")
    wait_for_window(MAIN_WINDOW)


def switched_off_at_once(units, input_method):
    """Letters typed at once after the input method is switched off keep their order."""

    def keys(number):
        # Off, and for the later units on again and off.
        return [SWITCH[input_method]] * (1 if number == 0 else 2) + [*"shanghai"]

    return names_typed(units, 110108700, keys, "shanghai",
                       "just after the input method was switched off")


def unit_code(run):
    return f"1101080{run:02d}"


def registration(run):
    return f"{run:02d}0108", f"6{run:02d}"


def legal_entities():
    """New units, their names typed straight after the code that saves them, and then numbers in
    slots for text, which the input method hands back as keys."""
    keys = [*"beijing", "space"]
    for run in range(1, RUNS + 1):
        number, office = registration(run)
        at_typing_pace(*unit_code(run), "Return", *keys, "Return", *number, "Return", *office)
        at_typing_pace("Next", "y")
    return keys, "北京"


def labour(run):
    return [100 + run, 40 + run, run]


def labour_forms():
    """Each unit's name typed anew and its first lines, in one stream with the code."""
    keys = [*"jishu", "1", *"yiyuan", "1"]
    for run in range(1, RUNS + 1):
        figures = [key for figure in labour(run) for key in (*str(figure), "Return")]
        at_typing_pace(*unit_code(run), "Return", "Return", *keys, "Return", *figures[:-1])
        at_typing_pace("Next", "y")
    return keys, "技术医院"


def check_units(units, keys, word, with_figures):
    spoilt = []
    for run in range(1, RUNS + 1):
        code = unit_code(run)
        found = record(units, code, "b02 b109 b0011 no b001 w01 w02 w03")
        if found is None:
            spoilt.append(f"{code}: lost")
            continue
        name, passed, numbers, figures = found[0], found[1:3], found[3:5], list(found[5:])
        if os.environ.get("PINYIN_VERBOSE"):
            print(f"{code}: {name!r} {passed} {numbers} {figures}")
        # The slots that the clerk passed with Enter must stay blank.
        if (
            not typed_for_the_slot(name, keys, word)
            or any(passed)
            or numbers != registration(run)
            or figures != (labour(run) if with_figures else [0, 0, 0])
        ):
            spoilt.append(f"{code}: {name!r} {passed} {numbers} {figures} stored")
    exact = sum(record(units, unit_code(run), "b02") == (word,) for run in range(1, RUNS + 1))
    print(f"{exact} of {RUNS} names came out as {word}")
    return spoilt


# Names that each pinyin input method makes one word of, the first it offers.
CITIES = [
    ("nanjing", "南京"),
    ("tianjin", "天津"),
    ("shanghai", "上海"),
    ("hangzhou", "杭州"),
    ("guangzhou", "广州"),
    ("zhongguo", "中国"),
    ("beijing", "北京"),
    ("shenzhen", "深圳"),
]
STREAM_UNITS = int(os.environ.get("PINYIN_STREAM_UNITS", "16"))
# Fast enough that the next unit's keys come while the last one is saved.
STREAM_KEY_MILLISECONDS = int(os.environ.get("PINYIN_STREAM_KEY_MILLISECONDS", "30"))


def stream_code(number):
    return f"1101085{number:02d}"


def word_left_shown(input_method, pinyin, word):
    """What a slot keeps of a word that the input method still shows when the slot is left: ibus
    shows the Chinese, fcitx5 the pinyin."""
    return word if input_method == "ibus" else pinyin


def typed_ahead_with_words_shown(units, input_method):
    """Units typed in one stream, each name left while its word is still shown, and the next code
    typed at once: each name is the word that was shown, and each code opens its own unit."""
    keys = []
    for number in range(STREAM_UNITS):
        pinyin, _ = CITIES[number % len(CITIES)]
        keys += [*stream_code(number), "Return", *pinyin, "Next", "y"]
    subprocess.run(["xdotool", "key", "--delay", str(STREAM_KEY_MILLISECONDS), *keys], check=True)
    last = stream_code(STREAM_UNITS - 1)
    wait_for("the last unit of the stream", lambda: (record(units, last, "b02") or ("",))[0] != "")
    spoilt = []
    for number in range(STREAM_UNITS):
        pinyin, word = CITIES[number % len(CITIES)]
        code = stream_code(number)
        stored = record(units, code, "b02")
        if os.environ.get("PINYIN_VERBOSE"):
            print(f"{code}: {stored} for {pinyin}")
        if stored != (word_left_shown(input_method, pinyin, word),):
            spoilt.append(f"{code}: {stored} stored for {pinyin} left shown")
    return spoilt


def enter_units(office, home, input_method, group):
    """Returns what was stored wrong."""
    units = office / "ld/vemo.dbf"
    press_menu = ["alt+b", "2"]
    only = os.environ.get("PINYIN_ONLY")
    if only:
        # One case alone, to be measured.
        at_typing_pace(*press_menu, "Return")
        wait_for_window(LEGAL_ENTITY_SCREEN)
        case = {"stream": lambda: typed_ahead_with_words_shown(units, input_method),
                "stopped": lambda: stopped_input_method(units, group),
                "killed": lambda: input_method_killed(units, group),
                "late": lambda: answered_late(units, group),
                "ready": lambda: type_into_ready_slots(units, typing_cases(input_method), 110108300),
                "order": lambda: switched_off_at_once(units, input_method)}[only]
        spoilt = case()
        end_screen()
        return spoilt
    at_typing_pace(*press_menu, "Return")
    wait_for_window(LEGAL_ENTITY_SCREEN)
    # First, while the input method is fresh.
    spoilt = type_into_ready_slots(units, typing_cases(input_method), 110108300)
    spoilt += leave_while_composing(units)

    at_typing_pace(*press_menu, "Return")
    wait_for_window(LEGAL_ENTITY_SCREEN)
    spoilt += typed_ahead_with_words_shown(units, input_method)
    end_screen()

    at_typing_pace(*press_menu, "Return")
    wait_for_window(LEGAL_ENTITY_SCREEN)
    keys, word = legal_entities()
    end_screen()
    named = check_units(units, keys, word, with_figures=False)

    at_typing_pace(*press_menu, "Down", "Return")
    wait_for_window(LABOUR_SCREEN)
    keys, word = labour_forms()
    end_screen()
    counted = check_units(units, keys, word, with_figures=True)

    at_typing_pace(*press_menu, "Return")
    wait_for_window(LEGAL_ENTITY_SCREEN)
    # Again, now that the input method has run a while.
    spoilt += type_into_ready_slots(units, typing_cases(input_method), 110108310)
    spoilt += stopped_input_method(units, group)
    spoilt += answered_late(units, group)
    end_screen()
    folder_named_in_chinese(home)
    if input_method == "fcitx":
        # Last, for it is gone then. ibus's part of Qt loses the keys that it was handing to a
        # daemon that is gone, which nothing here can bring back.
        at_typing_pace(*press_menu, "Return")
        wait_for_window(LEGAL_ENTITY_SCREEN)
        spoilt += input_method_killed(units, group)
        end_screen()
    return spoilt + named + counted


def start_window_manager(ready):
    if os.environ.get("PINYIN_WINDOW_MANAGER") == "metacity":
        manager = subprocess.Popen(["metacity", "--replace"], stderr=subprocess.DEVNULL)
        time.sleep(1)
        ready.touch()
        return manager
    return subprocess.Popen(["openbox", "--startup", f"touch {ready}"])


def run_under(input_method, programs, slow_medium):
    with tempfile.TemporaryDirectory() as scratch:
        office, home = Path(scratch, "office"), Path(scratch, "home")
        home.mkdir(mode=0o700)
        # Nothing of the machine's own settings: the input method starts as a new user's does.
        environment = os.environ | dict(
            HOME=str(home),
            XDG_RUNTIME_DIR=str(home),
            XDG_CONFIG_HOME=str(home / ".config"),
            XDG_CACHE_HOME=str(home / ".cache"),
            XDG_DATA_HOME=str(home / ".local/share"),
            GSETTINGS_BACKEND="memory",
            LC_ALL="C.UTF-8",
            QT_QPA_PLATFORM="xcb",
        )
        os.environ.update(environment)
        subprocess.run([programs / "vemo-install", office], check=True)
        ready = Path(scratch, "ready")
        started = [start_window_manager(ready)]
        group = None
        try:
            wait_for("the window manager", ready.exists)
            start = {"ibus": start_ibus, "fcitx": start_fcitx}[input_method]
            group, chosen = start(started, home)
            # A sanitized program must have its runtime first, yet still takes the slow disk.
            asan = [os.environ.get("ASAN_OPTIONS", ""), "verify_asan_link_order=0"]
            slow = dict(LD_PRELOAD=str(slow_medium), ASAN_OPTIONS=":".join(filter(None, asan)))
            program = subprocess.Popen([programs / "vemo"], cwd=office, env=os.environ | chosen | slow)
            started.append(program)
            wait_for_window(MAIN_WINDOW)
            spoilt = enter_units(office, home, input_method, group)
            at_typing_pace("alt+d")
            if program.wait(PATIENCE_SECONDS) != 0:
                sys.exit("the program did not end well")
        finally:
            for process in started:
                process.kill()
                process.wait()
            # The engines keep their user dictionaries in the home folder, which goes next.
            if group is not None:
                end_process_group(group)
    for problem in spoilt:
        print(f"{input_method}: {problem}", file=sys.stderr)
    print(f"{input_method}: {len(spoilt)} units typed at {KEY_MILLISECONDS} ms a key were spoilt")
    return not spoilt


def main():
    programs, slow_medium = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    results = [run_under(name, programs, slow_medium) for name in INPUT_METHODS]
    if not all(results):
        sys.exit(1)


if __name__ == "__main__":
    main()
