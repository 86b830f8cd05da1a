#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into tests/fuzz/corpus/<target>/.

The seeds are small and mostly hand-made; the pictures are built byte by byte here
(the JPEG ones start from a tiny picture made by ImageMagick's convert), and each
has versions whose headers lie about size, depth, offset or length. The results
are committed; run this again only after changing it. The journal import's seeds
are not made here: they are files of the game's own export, left in place.
"""
import os
import shutil
import struct
import subprocess
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")
SEP = b"\x1f"  # ends a field of an input (see FuzzSupport.h)
KEY = 0x1C     # the scramble of the best-results records


def cp1251(text):
    return text.encode("cp1251")


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def fields(*parts):
    return SEP.join(parts)


def profile_ini():
    t = "fuzz_profile_ini"
    write(t, "replace", fields(b"5", b"0", b"value", b"[5]\r\n0=old\r\n1=x\r\n"))
    write(t, "new-file", fields(b"temp.ini", b"Index", b"7", b""))
    write(t, "comments-case", fields(b"Pelmora", b"key", b"\"quoted\"",
                                     b"; comment\n[other]\nkey=1\n[PELMORA]\n KEY = 2 \n\n[x]\n"))
    write(t, "cyrillic", fields(cp1251("Уровень"), cp1251("Ключ"), cp1251("Значение"),
                                cp1251("[уровень]\r\nключ=старое\r\n")))
    write(t, "line-break", fields(b"s", b"k", b"a\r\nb", b"k=before\n[s]\r\n\r\nk=1\r\n[s]\nk=2"))
    write(t, "blanks", fields(b" banner ", b" key ", b"v", b"[ banner ]\n key =\t'1'\t\n"))
    write(t, "odd-lines", fields(b"a]b", b"", b"=", b"[a]b]\n=\n[\n]\n[]\nx\r\r\n;=\n"))


def text_section():
    t = "fuzz_read_text_section"
    example = b"[a]\nx=1\n[banner]\n\none\n[two\nthree]\n four \n[c]\nfive\n"
    write(t, "example", fields(b"banner", example))
    write(t, "example-crlf", fields(b"banner", example.replace(b"\n", b"\r\n")))
    write(t, "lone-cr", fields(b"banner", example.replace(b"\n", b"\r")))
    write(t, "second-section", fields(b"banner", b"[banner]\nfirst\n[x]\n[banner]\nsecond\n"))
    write(t, "trailing-blank", fields(b"banner", b"[banner] \none\n"))
    write(t, "letter-case", fields(b"Banner", b"[banner]\none\n[Banner]\ntwo"))
    write(t, "cyrillic", fields(cp1251("баннер"), cp1251("[баннер]\r\nстрока=1\r\n")))


def scrambled(record):
    return bytes(b ^ KEY for b in record)


def record(points, name, date):
    return points + b" " + name.ljust(25, b" ") + b" " + date


def results():
    t = "fuzz_results"
    full = [record(b"%06d" % (10 * (i + 1)), b"Player%d" % i, b"05.03.2002") for i in range(10)]
    empty = record(b"999999", b"", b"")

    def ini(records, section=b"5"):
        lines = [b"[" + section + b"]"]
        lines += [b"%d=" % i + scrambled(r) for i, r in enumerate(records)]
        return b"\r\n".join(lines) + b"\r\n"

    write(t, "first-result", fields(b"25", cp1251("Вася"), b"05.03.2002", b""))
    write(t, "full-table-better", fields(b"5", b"Ann", b"01.01.2003", ini(full)))
    write(t, "full-table-equal-tenth", fields(b"100", b"Bob", b"01.01.2003", ini(full)))
    write(t, "full-table-worse", fields(b"1000", b"Eve", b"01.01.2003", ini(full)))
    write(t, "zero-moves", fields(b"0", b"Zed", b"02.02.2002", ini([full[0]] + [empty] * 9)))
    write(t, "no-new-result", fields(b"", b"", b"", ini([empty] * 3 + full[:4])))
    damaged = [scrambled(b"12x456 name"), scrambled(b"000007"), b"", scrambled(b"   ")]
    lines = b"[3]\n0=x\n[5]\n" + b"".join(b"%d=" % i + v + b"\n" for i, v in enumerate(damaged))
    write(t, "damaged-records", fields(b"42", b"N" * 30, b"31.12.19999", lines))


def split_url():
    t = "fuzz_split_url"
    write(t, "banner-image", b"http://banners.example.org/banner/td88x31x2.gif")
    write(t, "upper-scheme", b"HTTP://Banners.Example.org/banner.ini")
    write(t, "no-scheme", b"banners.example.org/banner/banner.ini")
    write(t, "https", b"https://banners.example.org/x")
    write(t, "port", b"http://banners.example.org:8080/x")
    write(t, "no-slash", b"http://banners.example.org")
    write(t, "cyrillic", "http://пример.рф/путь".encode("utf-8"))


def http_response():
    t = "fuzz_http_response"
    write(t, "ok", b"HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello")
    write(t, "no-length", b"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nhello")
    write(t, "chunked", b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n")
    write(t, "not-found", b"HTTP/1.0 404 Not Found\r\ncontent-length: 9\r\n\r\nnot found")
    write(t, "empty-body", b"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n")
    write(t, "continue", b"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabc")
    write(t, "short-body", b"HTTP/1.0 200 OK\r\nContent-Length: 3000\r\n\r\n" + b"x" * 2100)
    write(t, "long-body", b"HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nabcdef")
    write(t, "bad-length", b"HTTP/1.0 200 OK\r\nContent-Length: 12ab\r\n\r\n12ab")
    write(t, "negative-length", b"HTTP/1.0 200 OK\r\nContent-Length: -1\r\n\r\n")
    write(t, "huge-length", b"HTTP/1.0 200 OK\r\nContent-Length: 99999999999\r\n\r\nabc")
    write(t, "zero-bytes", b"HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\na\x00\x00b")
    write(t, "bare-lf", b"HTTP/1.0 200 OK\nContent-Length: 2\n\nok")


def registry_store():
    t = "fuzz_registry_store"
    store = ("REGEDIT4\n\n[HKEY_CURRENT_USER\\SoftWare\\Tandrel]\n\n"
             "[HKEY_CURRENT_USER\\SoftWare\\Tandrel\\Pelmora]\n"
             "\"Уровень\"=\"7\"\n\"Рисунок\"=\"99\"\n\"Файл\"=\"C:\\\\dir\\\\\\\"x\\\".bmp\"\n"
             "\"Count\"=dword:0000002a\n@=\"default\"\n\n")
    write(t, "settings", store.encode("utf-8"))
    write(t, "bom-crlf", b"\xef\xbb\xbf" + store.replace("\n", "\r\n").encode("utf-8"))
    write(t, "escapes", b"REGEDIT4\n; note\n[HKEY_CURRENT_USER]\n\"a\\nb\"=\"c\\rd\\\\\"\n"
                        b"[hkey_current_user\\A\\b]\n[HKEY_CURRENT_USER\\a\\B\\c]\n\"X\" = DWORD:ffffffff\n")
    write(t, "damaged-header", b"REGEDIT4\n[HKEY_LOCAL_MACHINE\\x]\n")
    write(t, "damaged-escape", b"REGEDIT4\n[HKEY_CURRENT_USER\\x]\n\"a\"=\"\\q\"\n")
    write(t, "hex-value", b"REGEDIT4\n[HKEY_CURRENT_USER\\x]\n\"a\"=hex:00,01\n")
    write(t, "not-utf8", b"REGEDIT4\n[HKEY_CURRENT_USER\\\xcf\xe5\xeb]\n")


def bmp(width, height, bits, pixels=None, palette=None, compression=0, size_image=None,
        info_size=40, offset=None):
    stride = (width * bits + 31) // 32 * 4
    if pixels is None:
        pixels = bytes((x * 37 + y * 11) & 0xFF for y in range(abs(height)) for x in range(stride))
    if palette is None:
        palette = b"" if bits > 8 else b"".join(struct.pack("<BBBB", i, 255 - i, i // 2, 0)
                                                for i in range(1 << bits))
    if info_size == 12:
        info = struct.pack("<IHHHH", 12, width, height, 1, bits)
        palette = b"".join(palette[i:i + 3] for i in range(0, len(palette), 4))
    else:
        info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression,
                           len(pixels) if size_image is None else size_image, 2835, 2835, 0, 0)
    data_offset = 14 + len(info) + len(palette) if offset is None else offset
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(palette) + len(pixels), 0, 0, data_offset)
    return head + info + palette + pixels


def png(width, height, claim=None, cut=None):
    raw = b"".join(b"\x00" + bytes((x * 40 + y * 20) & 0xFF for x in range(width * 3))
                   for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    w, h = claim if claim else (width, height)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
    return data[:cut] if cut else data


def jpeg_seed():
    convert = shutil.which("convert")
    if not convert:
        raise SystemExit("ImageMagick's convert is needed for the JPEG seeds")
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "p.jpg")
        subprocess.run([convert, "-size", "8x8", "gradient:red-blue", "-strip",
                        "-quality", "50", path], check=True)
        with open(path, "rb") as f:
            return f.read()


def with_jpeg_size(data, width, height):
    at = data.index(b"\xff\xc0")
    return data[:at + 5] + struct.pack(">HH", height, width) + data[at + 9:]


def picture():
    t = "fuzz_picture"
    write(t, "bmp-8bit", bmp(6, 4, 8))
    write(t, "bmp-24bit-top-down", bmp(5, -3, 24))
    write(t, "bmp-os2", bmp(4, 4, 8, info_size=12))
    write(t, "bmp-rle8", bmp(4, 2, 8, pixels=b"\x04\x07\x00\x00\x04\x09\x00\x01", compression=1))
    write(t, "bmp-lies-height", bmp(6, 4, 8)[:-20])
    write(t, "bmp-lies-offset", bmp(6, 4, 8, offset=0x7FFFFFF0))
    write(t, "bmp-lies-huge", bmp(60000, 60000, 24, pixels=b"\x00" * 64))
    write(t, "png", png(4, 3))
    write(t, "png-lies-size", png(4, 3, claim=(30000, 30000)))
    write(t, "png-truncated", png(16, 16, cut=60))
    jpeg = jpeg_seed()
    write(t, "jpeg", jpeg)
    write(t, "jpeg-lies-size", with_jpeg_size(jpeg, 20000, 20000))
    write(t, "jpeg-truncated", jpeg[:len(jpeg) * 2 // 3])


def stats():
    t = "fuzz_stats"
    game = fields(b"4", b"t", b"57", b"83", b"")
    hinted = fields(b"3", b"t", b"12", b"30", b"1")
    write(t, "no-file", fields(b"4", b"t", b"57", b"83", b"", b""))
    write(t, "played", fields(b"4", b"t", b"57", b"83", b"",
                               b"; the player's games\r\n[4]\r\nStarted=3\r\n"
                               b"Game2=2026-03-02T10:00:00Z,12,61,1\r\n"
                               b"Game1=2026-03-01T09:00:00Z,30,200,0\r\n\r\n[12]\r\nStarted=1\r\n"))
    write(t, "blanks-and-case", fields(b"12", b"t", b"5", b"6", b"1",
                                        b"[ 12 ]\n\t started = 2 \nGAME1 = 2026-01-01T08:00:00Z,20,45,0\n"))
    write(t, "lost-start", fields(b"3", b"t", b"12", b"30", b"1",
                                   b"[3]\r\nGame1=2026-01-01T08:00:00Z,20,45,0\r\n"))
    write(t, "leading-zero", game + SEP + b"[04]\r\nStarted=1\r\n")
    write(t, "gap", hinted + SEP + b"[3]\r\nGame2=2026-01-01T08:00:00Z,20,45,0\r\n")
    write(t, "bad-date", hinted + SEP + b"[3]\r\nGame1=2026-13-01T08:00:00Z,20,45,0\r\n")
    write(t, "garbage", game + SEP + b"\x00\xff[\r\n=\r\n")


def leb128(value):
    out = bytearray()
    while value >= 0x80:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    out.append(value)
    return bytes(out)


def move_column(moves):
    """The journal's moves column (scores/journal/MoveColumn.h) of (at ms, kind, source,
    line, cells) moves, as the game writes it."""
    if not moves:
        return b""
    out = bytearray(b"\x01")
    previous = 0
    for at, kind, source, line, cells in moves:
        out += leb128(at - previous)
        previous = at
        out += bytes([kind | (source << 2), line])
        out += leb128(cells)
    return bytes(out)


def journal_row():
    t = "fuzz_journal_row"
    # Rows as the game records them: a 3 x 3 game shuffled by two shifts and
    # solved by a press and a key, a 5 x 5 game with an undo and a redo among
    # its moves, a 9 x 9 game stopped after one drag, a game moved in from the
    # old statistics file (no board, no moves).
    write(t, "solved-3x3", fields(b"3", bytes([0, 2, 1, 3, 4, 5, 8, 6, 7]),
                                  move_column([(1200, 0, 0, 0, 1), (2500, 2, 1, 2, 1)])))
    board5 = bytes([1, 2, 3, 4, 0] + list(range(5, 25)))
    write(t, "undo-redo-5x5", fields(b"5", board5,
                                     move_column([(800, 1, 2, 0, 4), (1700, 0, 3, 0, 4), (2100, 1, 4, 0, 4),
                                                  (9000, 3, 0, 4, 2), (86_400_000, 2, 1, 3, 3)])))
    board9 = bytes(list(range(9, 81)) + list(range(9)))
    write(t, "stopped-9x9", fields(b"9", board9, move_column([(3000, 3, 2, 8, 8)])))
    write(t, "moved-in", fields(b"4", b"", b""))
    # Damage a quick check of the file does not see.
    write(t, "moves-cut-off", fields(b"3", bytes([0, 2, 1, 3, 4, 5, 8, 6, 7]), b"\x01\x85"))
    write(t, "unknown-version", fields(b"3", bytes([0, 2, 1, 3, 4, 5, 8, 6, 7]), b"\x02\x00\x00\x00\x01"))
    write(t, "board-of-4000-cells", fields(b"14", bytes(4000), move_column([(10, 0, 0, 0, 1)])))
    write(t, "tile-twice", fields(b"2", bytes([0, 1, 1, 3]), b""))
    write(t, "size-0", fields(b"0", b"", b""))


# Seeds written by the game itself and kept as they are: the import's are files
# of the journal's own export (JournalToJson), a few cut or changed by hand; the
# submission's are solves of the day's puzzle that the tests' own helper made
# (tests/support/DailySolves), a few changed by hand.
KEPT = {"fuzz_journal_import", "fuzz_submission"}


def main():
    for target in os.listdir(CORPUS) if os.path.isdir(CORPUS) else []:
        if target not in KEPT:
            shutil.rmtree(os.path.join(CORPUS, target))
    profile_ini()
    text_section()
    results()
    split_url()
    http_response()
    registry_store()
    picture()
    stats()
    journal_row()


if __name__ == "__main__":
    main()
