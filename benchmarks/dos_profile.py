#!/usr/bin/python3
"""Where a run of TAMRIK.EXE spends its instructions, function by function.

The linked image runs in a CPU emulator (unicorn, 16-bit real mode) on a
small fake PC: a PSP with the command tail, an environment block with the
program's path, a parent shell's PSP and environment with its memory control
block, a BIOS data area and a colour text screen. The script answers the
interrupts itself: int 21h (the file calls go to a temporary folder, which
stands for drive C:), 10h, 15h, 16h, 1Ah and 33h. Every instruction inside
the program's image is counted, and the link map gives each address its
function, so the counts are exact and the same on every machine: the
figures are the program's own work, the fake DOS and BIOS cost nothing.

It reports figures and judges none: it fails only when a run cannot be made
(a missing file, an interrupt it cannot answer, a run that does not end).

    benchmarks/dos_profile.py TAMRIK.EXE TAMRIK.EXE.map            all three runs
    benchmarks/dos_profile.py --top 25 EXE MAP -- /v1 /nA /b@       one command tail
    benchmarks/dos_profile.py --readme CONTRIBUTING.md EXE MAP      also writes the table
"""

import argparse
import bisect
import collections
import datetime
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

try:
    import unicorn
    from unicorn import x86_const as x86
except ImportError:
    sys.exit("dos_profile.py: needs python3-unicorn (apt-get install python3-unicorn)")

# The runs that the report shows: a silent run of the README's example, a
# switch that is refused, and the help screen.
RUNS = [
    ("silent run", "/v000345 /nMYVAR /c$ /sL /i5 /b@"),
    ("refused switch", "/v000345 /jQ /b@"),
    ("help screen", "/?"),
]

# Where the fake PC keeps things (segments).
PARENT_ENVIRONMENT = 0x0600  # the shell's environment, its MCB one paragraph below
PARENT_PSP = 0x0700
ENVIRONMENT = 0x0800
PSP = 0x1000
BIOS_STUBS = 0xF000
SCREEN = 0xB800

PROGRAM_PATH = "C:\\TOOLS\\TAMRIK.EXE"
PARENT_ENTRIES = ["COMSPEC=C:\\COMMAND.COM", "PATH=C:\\DOS;C:\\TOOLS", "PROMPT=$P$G"]
PARENT_BLOCK_PARAGRAPHS = 16  # a 256-byte environment, as COMMAND.COM gives by default
LIMIT = 2_000_000  # instructions: a run that takes more has lost its way

# DOS error codes that the fake file calls give.
FILE_NOT_FOUND, PATH_NOT_FOUND, ACCESS_DENIED, BAD_HANDLE, BAD_FUNCTION = 2, 3, 5, 6, 1


class Functions:
    """The link map's code sections and the global symbols inside them."""

    SECTION = re.compile(r"^ (\.text\S*|\.startup)(?:\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+\S.*)?$")
    PLACE = re.compile(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+\S")
    SYMBOL = re.compile(r"^\s+0x([0-9a-f]+)\s+([A-Za-z_][\w.$]*)$")

    def __init__(self, map_path):
        starts = {}
        with open(map_path, encoding="utf-8", errors="replace") as lines:
            pending = None
            for line in lines:
                line = line.rstrip("\n")
                found = self.SECTION.match(line)
                if found:
                    pending = found.group(1)
                    if found.group(2) is not None:
                        self._add(starts, pending, int(found.group(2), 16), int(found.group(3), 16))
                        pending = None if int(found.group(3), 16) else pending
                    continue
                place = self.PLACE.match(line)
                if place and pending is not None:
                    self._add(starts, pending, int(place.group(1), 16), int(place.group(2), 16))
                    pending = None
                    continue
                symbol = self.SYMBOL.match(line)
                if symbol and not symbol.group(2).startswith("__"):
                    address = int(symbol.group(1), 16)
                    if address in starts or any(s <= address for s in starts):
                        starts[address] = symbol.group(2)
                if line.startswith(" .rodata"):
                    pending = None
        if not starts:
            sys.exit(f"dos_profile.py: no code sections in {map_path}")
        self.addresses = sorted(starts)
        self.names = demangle([starts[a] for a in self.addresses])

    @staticmethod
    def _add(starts, section, address, size):
        if size == 0:
            return
        name = section.split(".", 2)[2] if section.count(".") >= 2 else section.lstrip(".")
        starts.setdefault(address, name)

    def name(self, offset):
        at = bisect.bisect_right(self.addresses, offset) - 1
        return self.names[at] if at >= 0 else "(before the code)"

    def is_start(self, offset):
        at = bisect.bisect_left(self.addresses, offset)
        return at < len(self.addresses) and self.addresses[at] == offset


def demangle(names):
    """Readable names, in one call of c++filt for all of them."""
    bases, suffixes = [], []
    for name in names:
        suffix = ""
        for clone in (".isra.", ".part.", ".constprop.", ".cold"):
            if clone in name:
                name = name.partition(clone)[0]
                suffix = " [" + clone.strip(".") + "]"
                break
        bases.append(name)
        suffixes.append(suffix)
    if shutil.which("c++filt") is not None:
        plain = subprocess.run(["c++filt"], input="\n".join(bases), capture_output=True,
                               text=True).stdout.splitlines()
        if len(plain) == len(bases):
            bases = plain
    tidy = [b.replace("tamrik::", "").replace("platform::", "").replace("(anonymous namespace)::", "")
            for b in bases]
    return [b + s for b, s in zip(tidy, suffixes)]


class FakePc:
    """One run of the program on the fake PC."""

    def __init__(self, exe, functions, tail, folder):
        self.functions = functions
        self.folder = folder
        self.output = bytearray()
        self.handles = {}
        self.exit_code = None
        self.failure = None
        self.cursor = [0, 0]  # column, row
        self.mode = 3
        self.counts = collections.Counter()
        self.calls = collections.Counter()

        header = exe[:32]
        if header[:2] != b"MZ":
            sys.exit("dos_profile.py: not an MZ executable")
        paragraphs, = struct.unpack_from("<H", header, 8)
        sp, = struct.unpack_from("<H", header, 16)
        ip, = struct.unpack_from("<H", header, 20)
        image = exe[paragraphs * 16:]
        self.code_start = PSP * 16 + 0x100
        self.code_end = self.code_start + len(image)

        self.uc = unicorn.Uc(unicorn.UC_ARCH_X86, unicorn.UC_MODE_16)
        self.uc.mem_map(0, 0x110000)
        self.uc.mem_write(self.code_start, image)
        self._psp(tail)
        self._environments()
        self._bios()
        for segment in ("CS", "DS", "ES", "SS"):
            self.uc.reg_write(getattr(x86, "UC_X86_REG_" + segment), PSP)
        self.uc.reg_write(x86.UC_X86_REG_SP, sp)
        self.ip = ip

        self.uc.hook_add(unicorn.UC_HOOK_CODE, self._count, begin=self.code_start, end=self.code_end - 1)
        self.uc.hook_add(unicorn.UC_HOOK_INTR, self._interrupt)
        self.uc.hook_add(unicorn.UC_HOOK_INSN, self._port_in, None, 1, 0, x86.UC_X86_INS_IN)
        self.uc.hook_add(unicorn.UC_HOOK_INSN, self._port_out, None, 1, 0, x86.UC_X86_INS_OUT)

    # --- the machine at start-up -------------------------------------------

    def _psp(self, tail):
        raw = tail.encode("cp437")
        if len(raw) > 126:
            sys.exit("dos_profile.py: a DOS command tail holds at most 126 characters")
        psp = bytearray(256)
        psp[0:2] = b"\xcd\x20"
        struct.pack_into("<H", psp, 0x16, PARENT_PSP)
        struct.pack_into("<H", psp, 0x2C, ENVIRONMENT)
        psp[0x80] = len(raw)
        psp[0x81:0x81 + len(raw)] = raw
        psp[0x81 + len(raw)] = 0x0D
        self.uc.mem_write(PSP * 16, bytes(psp))

    def _environments(self):
        block = b"".join(e.encode() + b"\0" for e in PARENT_ENTRIES) + b"\0"
        mcb = b"M" + struct.pack("<HH", PARENT_PSP, PARENT_BLOCK_PARAGRAPHS)
        self.uc.mem_write(PARENT_ENVIRONMENT * 16 - 16, mcb)
        self.uc.mem_write(PARENT_ENVIRONMENT * 16, block)
        parent = bytearray(256)
        parent[0:2] = b"\xcd\x20"
        struct.pack_into("<H", parent, 0x16, PARENT_PSP)
        struct.pack_into("<H", parent, 0x2C, PARENT_ENVIRONMENT)
        self.uc.mem_write(PARENT_PSP * 16, bytes(parent))
        # The program's copy, with its own path after the entries (DOS 3.0 on).
        own = block + struct.pack("<H", 1) + PROGRAM_PATH.encode() + b"\0"
        self.uc.mem_write(ENVIRONMENT * 16, own)

    def _bios(self):
        data = bytearray(256)
        struct.pack_into("<HH", data, 0x1A, 0x1E, 0x1E)  # keyboard buffer: empty
        data[0x49] = 3  # video mode
        struct.pack_into("<H", data, 0x4A, 80)  # columns
        data[0x84] = 24  # rows - 1
        data[0x96] = 0x10  # a 101-key keyboard
        self.uc.mem_write(0x400, bytes(data))
        self.uc.mem_write(SCREEN * 16, b" \x07" * 80 * 25)
        # Each vector leads to "INT n; RETF 2", so that the flags the fake
        # handler sets reach the caller, as a real BIOS returns them.
        for number in (0x10, 0x15, 0x16, 0x1A, 0x33):
            self.uc.mem_write(BIOS_STUBS * 16 + number * 8, bytes([0xCD, number, 0xCA, 0x02, 0x00]))
            self.uc.mem_write(number * 4, struct.pack("<HH", number * 8, BIOS_STUBS))

    # --- running ---------------------------------------------------------------

    def run(self):
        try:
            self.uc.emu_start(PSP * 16 + self.ip, 0xFFFFF, count=LIMIT)
        except unicorn.UcError as error:
            ip = self.reg("IP")
            sys.exit(f"dos_profile.py: the emulator stopped at {self.reg('CS'):04X}:{ip:04X}"
                     f" ({self.functions.name(ip)}): {error}")
        if self.failure:
            sys.exit("dos_profile.py: " + self.failure)
        if self.exit_code is None:
            sys.exit(f"dos_profile.py: the run did not end within {LIMIT:,} instructions")
        for handle in self.handles.values():
            handle.close()

    def _count(self, uc, address, size, _):
        offset = address - PSP * 16
        self.counts[offset] += 1

    def _stop(self, why):
        self.failure = why
        self.uc.emu_stop()

    def reg(self, name):
        return self.uc.reg_read(getattr(x86, "UC_X86_REG_" + name))

    def set(self, name, value):
        self.uc.reg_write(getattr(x86, "UC_X86_REG_" + name), value & 0xFFFF)

    def carry(self, on):
        flags = self.reg("EFLAGS")
        self.uc.reg_write(x86.UC_X86_REG_EFLAGS, flags | 1 if on else flags & ~1)

    def zero(self, on):
        flags = self.reg("EFLAGS")
        self.uc.reg_write(x86.UC_X86_REG_EFLAGS, flags | 0x40 if on else flags & ~0x40)

    def _port_in(self, uc, port, size, _):
        return 0

    def _port_out(self, uc, port, size, value, _):
        pass

    def _interrupt(self, uc, number, _):
        handler = {0x21: self._dos, 0x10: self._video, 0x15: self._system, 0x16: self._keyboard,
                   0x1A: self._clock, 0x33: self._mouse}.get(number)
        if handler is None:
            self._stop(f"int {number:02X}h is not answered by the fake PC")
        else:
            handler()

    # --- BIOS --------------------------------------------------------------

    def _video(self):
        ah, al = self.reg("AH"), self.reg("AL")
        if ah == 0x0F:
            self.set("AX", 80 << 8 | self.mode)
            self.set("BX", self.reg("BX") & 0x00FF)
        elif ah == 0x00:
            self.mode = al & 0x7F
        elif ah == 0x02:
            dx = self.reg("DX")
            self.cursor = [dx & 0xFF, dx >> 8]
        elif ah == 0x03:
            self.set("DX", self.cursor[1] << 8 | self.cursor[0])
            self.set("CX", 0x0607)
        elif ah == 0x06:
            self._scroll(al, self.reg("BH"), self.reg("CX"), self.reg("DX"))
        elif ah == 0x08:
            cell = self._cell(*self.cursor)
            self.set("AX", struct.unpack("<H", self.uc.mem_read(cell, 2))[0])
        elif ah == 0x09:
            for i in range(self.reg("CX")):
                column = self.cursor[0] + i
                if column < 80:
                    self.uc.mem_write(self._cell(column, self.cursor[1]), bytes([al, self.reg("BL")]))
        elif ah == 0x1A and al == 0x00:
            self.set("AX", 0x001A)
            self.set("BX", 0x0008)  # a VGA with a colour display
        elif ah == 0x1C:
            self.set("AX", 0x001C)
        # 01h (cursor shape) and what else a VGA BIOS is asked change nothing here.

    @staticmethod
    def _cell(column, row):
        return SCREEN * 16 + (row * 80 + column) * 2

    def _scroll(self, lines, attribute, top_left, bottom_right):
        top, left = top_left >> 8, top_left & 0xFF
        bottom, right = min(bottom_right >> 8, 24), min(bottom_right & 0xFF, 79)
        for row in range(top, bottom + 1):
            source = row + lines
            for column in range(left, right + 1):
                if lines and source <= bottom:
                    cell = self.uc.mem_read(self._cell(column, source), 2)
                else:
                    cell = bytes([0x20, attribute])
                self.uc.mem_write(self._cell(column, row), bytes(cell))

    def _system(self):
        if self.reg("AH") == 0x86:  # wait: the fake clock has no time to lose
            self.carry(False)
        else:
            self.carry(True)

    def _keyboard(self):
        ah = self.reg("AH")
        if ah in (0x00, 0x10):
            self.set("AX", 0x1C0D)  # Enter
        elif ah in (0x01, 0x11):
            self.zero(True)  # no key waiting

    def _clock(self):
        if self.reg("AH") == 0x00:
            self.set("CX", 0)
            self.set("DX", 0)
            self.set("AX", 0)

    def _mouse(self):
        if self.reg("AX") == 0x0000:
            self.set("AX", 0)  # no mouse driver answers

    # --- DOS ---------------------------------------------------------------

    def _asciiz(self, segment_register, offset_register):
        address = self.reg(segment_register) * 16 + self.reg(offset_register)
        raw = bytearray()
        while True:
            byte = self.uc.mem_read(address + len(raw), 1)[0]
            if byte == 0:
                return raw.decode("cp437")
            raw.append(byte)

    def _host_path(self, name):
        """A DOS name on drive C: (the current directory is its root)."""
        upper = name.upper()
        if len(upper) >= 2 and upper[1] == ":":
            if upper[0] != "C":
                return None
            upper = upper[2:]
        parts = [p for p in upper.replace("\\", "/").split("/") if p]
        return os.path.join(self.folder, *parts)

    def _fail(self, code):
        self.set("AX", code)
        self.carry(True)

    def _done(self, ax=None):
        if ax is not None:
            self.set("AX", ax)
        self.carry(False)

    def _dos(self):
        ah = self.reg("AH")
        if ah == 0x30:
            self.set("AX", 0x0005)  # DOS 5.0
            self.set("BX", 0)
            self.set("CX", 0)
        elif ah == 0x09:
            at = self.reg("DS") * 16 + self.reg("DX")
            while (byte := self.uc.mem_read(at, 1)[0]) != ord("$"):
                self.output.append(byte)
                at += 1
        elif ah == 0x25:  # set an interrupt vector
            self.uc.mem_write(self.reg("AL") * 4, struct.pack("<HH", self.reg("DX"), self.reg("DS")))
        elif ah == 0x4C:
            self.exit_code = self.reg("AL")
            self.uc.emu_stop()
        elif ah in (0x3C, 0x41, 0x43, 0x56):
            self._file_by_name(ah)
        elif ah == 0x40:
            handle, count = self.reg("BX"), self.reg("CX")
            data = bytes(self.uc.mem_read(self.reg("DS") * 16 + self.reg("DX"), count))
            if handle in (1, 2):
                self.output += data
            elif handle in self.handles:
                self.handles[handle].write(data)
            else:
                return self._fail(BAD_HANDLE)
            self._done(count)
        elif ah == 0x3E:
            file = self.handles.pop(self.reg("BX"), None)
            if file is None:
                return self._fail(BAD_HANDLE)
            file.close()
            self._done()
        else:
            self._stop(f"int 21h function {ah:02X}h is not answered by the fake DOS")

    def _file_by_name(self, ah):
        path = self._host_path(self._asciiz("DS", "DX"))
        if path is None or not os.path.isdir(os.path.dirname(path)):
            return self._fail(PATH_NOT_FOUND)
        if ah == 0x3C:
            if os.path.isdir(path):
                return self._fail(ACCESS_DENIED)
            handle = 5 + len(self.handles)
            self.handles[handle] = open(path, "wb")
            self._done(handle)
        elif ah == 0x41:
            if not os.path.isfile(path):
                return self._fail(FILE_NOT_FOUND)
            os.remove(path)
            self._done()
        elif ah == 0x43:
            if not os.path.exists(path):
                return self._fail(FILE_NOT_FOUND)
            if self.reg("AL") == 0:
                self.set("CX", 0x10 if os.path.isdir(path) else 0x20)
            self._done()
        else:
            target = self._host_path(self._asciiz("ES", "DI"))
            if not os.path.exists(path):
                return self._fail(FILE_NOT_FOUND)
            if target is None or os.path.exists(target):
                return self._fail(ACCESS_DENIED)
            os.rename(path, target)
            self._done()

    # --- the figures ---------------------------------------------------------

    def per_function(self):
        totals = collections.Counter()
        calls = collections.Counter()
        for offset, count in self.counts.items():
            name = self.functions.name(offset)
            totals[name] += count
            if self.functions.is_start(offset):
                calls[name] += count
        return totals, calls


def profile(exe, functions, tail):
    with tempfile.TemporaryDirectory(prefix="dos_profile.") as folder:
        os.makedirs(os.path.join(folder, "TOOLS"))
        pc = FakePc(exe, functions, tail, folder)
        pc.run()
        files = sorted(os.path.relpath(os.path.join(where, name), folder).replace("/", "\\")
                       for where, _, names in os.walk(folder) for name in names)
        return pc, files


def thousands(n):
    return f"{n:,}"


def report(label, tail, pc, files, top):
    totals, calls = pc.per_function()
    whole = sum(totals.values())
    print(f"{label}: TAMRIK {tail}")
    print(f"  {thousands(whole)} instructions, exit code {pc.exit_code}, files: {' '.join(files)}")
    for name, count in totals.most_common(top):
        print(f"  {count:>8,}  {100 * count / whole:5.1f}%  {calls[name]:>5} calls  {name}")
    print()
    return whole, totals


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("exe")
    parser.add_argument("map")
    parser.add_argument("tail", nargs="*", help="one command tail instead of the three runs")
    parser.add_argument("--top", type=int, default=12, help="functions shown per run")
    parser.add_argument("--readme", metavar="FILE", help="write the table into FILE's speed section")
    options = parser.parse_args()

    with open(options.exe, "rb") as file:
        exe = file.read()
    functions = Functions(options.map)
    runs = [("run", " ".join(options.tail))] if options.tail else RUNS

    rows = []
    for label, tail in runs:
        pc, files = profile(exe, functions, tail)
        whole, totals = report(label, tail, pc, files, options.top)
        rows.append((label, tail, whole, totals))

    if options.readme:
        write_readme(options.readme, len(exe), rows)


def write_readme(path, size, rows):
    root = os.path.dirname(os.path.abspath(path))
    commit = subprocess.run(["git", "-C", root, "rev-parse", "--short", "HEAD"],
                            capture_output=True, text=True).stdout.strip() or "unknown"
    lines = [f"Counted on {datetime.datetime.now(datetime.timezone.utc):%Y-%m-%d} (commit {commit})"
             f" by `benchmarks/dos_profile.py` in unicorn {unicorn.__version__} (16-bit real mode,"
             f" a fake DOS 5.0 and VGA BIOS), TAMRIK.EXE of {size:,} bytes, the program's own"
             " instructions per run:", "",
             "| run | instructions | the five costliest functions |", "|---|---|---|"]
    for label, tail, whole, totals in rows:
        top = ", ".join(f"`{name}` {count:,}" for name, count in totals.most_common(5))
        lines.append(f"| {label}: `TAMRIK {tail}` | {whole:,} | {top} |")
    with open(path, encoding="utf-8") as file:
        text = file.read()
    begin, end = "<!-- dos_profile.py begin -->", "<!-- dos_profile.py end -->"
    if begin not in text or end not in text:
        sys.exit(f"dos_profile.py: {path} has no {begin} ... {end} section")
    head, rest = text.split(begin, 1)
    _, tail = rest.split(end, 1)
    with open(path, "w", encoding="utf-8") as file:
        file.write(head + begin + "\n" + "\n".join(lines) + "\n" + end + tail)


if __name__ == "__main__":
    main()
