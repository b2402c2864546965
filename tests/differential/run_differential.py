#!/usr/bin/env python3
"""Our template parser against DedeCMS 5.7's own, file by file.

Runs dump_tags.php (DedeCMS's DedeTagParse, loaded from $DEDE) and our
dump_tags (dede::parseTemplate) over the same files and reports every file
where the two disagree on a tag's start or end, name, attributes, inner
template, how an inner template is read, or the errors DedeCMS prints.

    DEDE=/path/to/DedeCMS tests/differential/run_differential.py [options] [PATH...]

PATH is a file or a folder (its .htm and .html files, recursively). --dede-tree
adds DedeCMS's own templates ($DEDE/templets and $DEDE/member). Files under a
folder named "system" inside "templets" are inner templates of tags and are
read with the field namespace at the top (--top=field), but for
part_channelartlist.htm, channelartlist's, which is read as a page. --fragments adds the
fragments of fragments.txt (our own edge cases, each written to a file of its
own), --fixtures the texts of tests/test_check_template.cpp's table rows.

--mutations N also checks N mutants of each file, each made by one edit of
the kinds in MUTATIONS (taken in turn), from a generator seeded by --seed and
the file's path: the same command makes the same mutants.

Exit code: 0 when the parsers agree on every file, 1 when some differ, 2 when
a dumper could not run.
"""
import argparse
import bisect
import collections
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

OPENER = re.compile(rb"(\{dede:|\[field:)([A-Za-z0-9_.\-]+)([^{}\[\]]*?)(/?)([}\]])")
CLOSER = re.compile(rb"\{/dede:([A-Za-z0-9_.\-]+)\}")
ATTRIBUTE = re.compile(rb"(\s)([A-Za-z_][A-Za-z0-9_\-]*)(\s*=\s*)('[^']*'|\"[^\"]*\"|[^\s'\"/}\]]+)")
LETTERS = b"abcdefghijklmnopqrstuvwxyz"


def typo(word, rng, codec):
    """One slip of the keyboard in a word: a character swapped, dropped, added or replaced
    (characters, not bytes, of the file's encoding: the mutant stays valid text)."""
    text = word.decode(codec, errors="surrogateescape")
    letter = chr(rng.choice(LETTERS))
    if not text:
        return letter.encode(codec)
    i = rng.randrange(len(text))
    kind = rng.randrange(4)
    if kind == 0 and len(text) > 1:
        i = min(i, len(text) - 2)
        text = text[:i] + text[i + 1:i + 2] + text[i:i + 1] + text[i + 2:]
    elif kind == 1 and len(text) > 1:
        text = text[:i] + text[i + 1:]
    elif kind == 2:
        text = text[:i] + letter + text[i:]
    else:
        text = text[:i] + letter + text[i + 1:]
    return text.encode(codec, errors="surrogateescape")


class Source:
    """A file's bytes, their encoding and where each character starts."""

    def __init__(self, data):
        self.data = data
        try:
            data.decode("utf-8")
            self.codec = "utf-8"
        except UnicodeDecodeError:
            self.codec = "gb18030"
        self.starts = []
        i = 0
        while i < len(data):
            self.starts.append(i)
            c = data[i]
            if self.codec == "utf-8":
                i += 1
                while i < len(data) and 0x80 <= data[i] <= 0xBF:
                    i += 1
            elif c < 0x81 or i + 1 >= len(data):
                i += 1
            elif 0x30 <= data[i + 1] <= 0x39:
                i += 4
            else:
                i += 2
        self.starts.append(len(data))

    def boundary(self, at):
        """`at`, or the nearest place before it where a character starts."""
        return self.starts[bisect.bisect_right(self.starts, at) - 1]


def show(b, n=40):
    """A short, readable form of some bytes for a mutant's description."""
    text = b.decode("utf-8", errors="backslashreplace")
    return repr(text if len(text) <= n else text[:n] + "…")


def openers(data):
    return list(OPENER.finditer(data))


def attributes(data):
    """(opener, attribute) pairs: the attributes written in tag openers."""
    out = []
    for m in openers(data):
        for a in ATTRIBUTE.finditer(data, m.start(3), m.end(3)):
            out.append((m, a))
    return out


def blocks(data):
    """(opener, closer) of the {dede:} blocks: an opener and the next closer of its name."""
    out = []
    for m in openers(data):
        if m.group(1) != b"{dede:" or m.group(4) == b"/":
            continue
        name = m.group(2)
        at = data.find(b"{/dede:" + name + b"}", m.end())
        if at >= 0:
            out.append((m, at, at + len(name) + 8))
    return out


def drop_closer(src, rng):
    data = src.data
    found = list(CLOSER.finditer(data))
    if not found:
        return None
    m = rng.choice(found)
    return data[:m.start()] + data[m.end():], "dropped closer %s" % show(m.group(0))


def tag_typo(src, rng):
    data = src.data
    found = openers(data)
    if not found:
        return None
    m = rng.choice(found)
    name = m.group(2)
    new = typo(name, rng, src.codec)
    return data[:m.start(2)] + new + data[m.end(2):], "tag name %s -> %s" % (show(name), show(new))


def attribute_typo(src, rng):
    data = src.data
    found = attributes(data)
    if not found:
        return None
    _, a = rng.choice(found)
    new = typo(a.group(2), rng, src.codec)
    return data[:a.start(2)] + new + data[a.end(2):], "attribute name %s -> %s" % (show(a.group(2)), show(new))


def value_typo(src, rng):
    data = src.data
    found = attributes(data)
    if not found:
        return None
    _, a = rng.choice(found)
    value = a.group(4)
    quoted = value[:1] in (b"'", b'"')
    inner = value[1:-1] if quoted else value
    # A slip in the text, or one of the characters the parser treats apart.
    if rng.randrange(2):
        new_inner = typo(inner, rng, src.codec)
    else:
        i = src.boundary(a.start(4) + (1 if quoted else 0) + rng.randrange(len(inner) + 1)) - a.start(4) - (
            1 if quoted else 0)
        i = max(0, i)
        new_inner = inner[:i] + rng.choice([b" ", b"\\", b"}", b"]", b"/", b"=", b"  "]) + inner[i:]
    new = value[:1] + new_inner + value[-1:] if quoted else new_inner
    return data[:a.start(4)] + new + data[a.end(4):], "value %s -> %s" % (show(value), show(new))


def stray_closer(src, rng):
    data = src.data
    names = [m.group(2).split(b".")[0] for m in openers(data) if m.group(1) == b"{dede:"]
    if not names:
        return None
    name = rng.choice(names)
    lines = [m.end() for m in re.finditer(rb"\n", data)] or [len(data)]
    at = rng.choice(lines)
    closer = b"{/dede:" + name + b"}"
    return data[:at] + closer + data[at:], "stray closer %s at %d" % (show(closer), at)


def quoted_values(data):
    return [(m, a) for m, a in attributes(data) if a.group(4)[:1] in (b"'", b'"')]


def quote_drop(src, rng):
    data = src.data
    found = quoted_values(data)
    if not found:
        return None
    _, a = rng.choice(found)
    at = a.start(4) if rng.randrange(2) else a.end(4) - 1
    return data[:at] + data[at + 1:], "dropped quote of %s" % show(a.group(4))


def quote_add(src, rng):
    data = src.data
    found = attributes(data)
    if not found:
        return None
    _, a = rng.choice(found)
    at = src.boundary(rng.randrange(a.start(4), a.end(4) + 1))
    quote = rng.choice([b"'", b'"'])
    return data[:at] + quote + data[at:], "added %s into %s" % (show(quote), show(a.group(4)))


def quote_double(src, rng):
    data = src.data
    found = quoted_values(data)
    if not found:
        return None
    _, a = rng.choice(found)
    at = a.start(4) if rng.randrange(2) else a.end(4) - 1
    return data[:at] + data[at:at + 1] + data[at:], "doubled quote of %s" % show(a.group(4))


def stray_character(src, rng):
    data = src.data
    found = [m for m in openers(data) if ATTRIBUTE.search(data, m.start(3), m.end(3))]
    if not found:
        return None
    m = rng.choice(found)
    last = list(ATTRIBUTE.finditer(data, m.start(3), m.end(3)))[-1]
    char = rng.choice(["x", "'", '"', ",", "=", "\\", " x", "\uff0c", "/"]).encode(src.codec)
    return data[:last.end()] + char + data[last.end():], "%s after %s" % (show(char), show(last.group(0).strip()))


def drop_slash(src, rng):
    data = src.data
    found = [m for m in openers(data) if m.group(4) == b"/"]
    if not found:
        return None
    m = rng.choice(found)
    return data[:m.start(4)] + data[m.end(4):], "dropped / of %s" % show(m.group(0))


def move_block(src, rng):
    data = src.data
    found = blocks(data)
    if len(found) < 2:
        return None
    moved = rng.choice(found)
    hosts = [b for b in found if b[2] <= moved[0].start() or b[0].start() >= moved[2]]
    if not hosts:
        return None
    host = rng.choice(hosts)
    block = data[moved[0].start():moved[2]]
    at = host[0].end()
    rest = data[:moved[0].start()] + data[moved[2]:]
    if at > moved[2]:
        at -= len(block)
    return rest[:at] + block + rest[at:], "moved %s into %s" % (show(moved[0].group(0)), show(host[0].group(0)))


MUTATIONS = [
    ("drop-closer", drop_closer),
    ("tag-typo", tag_typo),
    ("attribute-typo", attribute_typo),
    ("value-typo", value_typo),
    ("stray-closer", stray_closer),
    ("quote-drop", quote_drop),
    ("quote-add", quote_add),
    ("quote-double", quote_double),
    ("stray-character", stray_character),
    ("drop-slash", drop_slash),
    ("move-block", move_block),
]


def mutants(path, data, count, seed):
    """count mutants of data, the kinds taken in turn from one the file's path picks; a kind that
    finds nothing to edit gives way to the next."""
    out = []
    src = Source(data)
    # Each file starts at a kind of its own, so that a few mutants a file still try every kind.
    first = random.Random("%s|%s" % (seed, path)).randrange(len(MUTATIONS))
    for i in range(count):
        rng = random.Random("%s|%s|%d" % (seed, path, i))
        for k in range(len(MUTATIONS)):
            kind, make = MUTATIONS[(first + i + k) % len(MUTATIONS)]
            made = make(src, rng)
            if made is not None:
                out.append((kind, made[1], made[0]))
                break
    return out


def unescape_cpp(literal):
    """The text of a C++ u"…" literal's body."""
    out, i = [], 0
    simple = {"n": "\n", "t": "\t", "r": "\r", "f": "\f", "\\": "\\", '"': '"', "'": "'", "0": "\0", "v": "\v"}
    while i < len(literal):
        c = literal[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        e = literal[i + 1]
        if e in simple:
            out.append(simple[e])
            i += 2
        elif e == "x":
            m = re.match(r"[0-9A-Fa-f]+", literal[i + 2:])
            out.append(chr(int(m.group(0), 16)))
            i += 2 + len(m.group(0))
        elif e in "uU":
            n = 4 if e == "u" else 8
            out.append(chr(int(literal[i + 2:i + 2 + n], 16)))
            i += 2 + n
        else:
            raise ValueError("escape \\%s in %r" % (e, literal))
    return "".join(out)


def fixture_texts(source):
    """(label, text) of each table row of a Qt test whose first column is a u"…"_qs literal."""
    with open(source, encoding="utf-8") as h:
        code = h.read()
    row = re.compile(r'QTest::newRow\("((?:[^"\\]|\\.)*)"\)\s*<<\s*u"((?:[^"\\]|\\.)*)"_qs')
    return [(m.group(1), unescape_cpp(m.group(2)).encode("utf-8")) for m in row.finditer(code)]


def fragment_texts(source):
    """(label, bytes, top) of each fragment of fragments.txt: a line "==== label [flags]" starts
    one; flags: gbk (written in GBK), bom (a UTF-8 byte-order mark before it), escapes (\\xNN a
    byte, \\uNNNN a character), top=field, differs (a known difference, explained in README.md: reported apart,
    and as a surprise when the parsers agree); the line break before the next "====" is not part
    of it."""
    out = []
    with open(source, encoding="utf-8") as h:
        parts = re.split(r"^==== (.*)\n", h.read(), flags=re.M)
    for head, body in zip(parts[1::2], parts[2::2]):
        flags = re.findall(r"\[([^\]]*)\]", head)
        label = re.sub(r"\s*\[[^\]]*\]", "", head).strip()
        text = body[:-1] if body.endswith("\n") else body
        if "escapes" in flags:
            # \\xNN is that byte (0x80 and over: a raw byte, not a character), \\uNNNN that character.
            text = re.sub(r"\\x([0-9A-Fa-f]{2})|\\u([0-9A-Fa-f]{4})",
                          lambda m: chr(0xDC00 + int(m.group(1), 16)) if m.group(1) and int(m.group(1), 16) >= 0x80
                          else chr(int(m.group(1) or m.group(2), 16)), text)
        data = text.encode("gbk" if "gbk" in flags else "utf-8", errors="surrogateescape")
        if "bom" in flags:
            data = b"\xef\xbb\xbf" + data
        out.append((label + (" [known difference]" if "differs" in flags else ""), data,
                    "field" if "top=field" in flags else "page"))
    return out


def templates(paths):
    out = []
    for p in paths:
        if os.path.isfile(p):
            out.append(os.path.abspath(p))
            continue
        for folder, _, names in os.walk(p):
            for n in sorted(names):
                if n.lower().endswith((".htm", ".html")):
                    out.append(os.path.abspath(os.path.join(folder, n)))
    return sorted(set(out))


# The system templates that stand in for an inner template read as a page.
PAGE_SYSTEM_TEMPLATES = {"part_channelartlist.htm"}


def is_inner_template(path):
    """A templets/system file: the inner template of a tag when its own is empty."""
    parts = path.replace("\\", "/").split("/")
    return parts[-1].lower() not in PAGE_SYSTEM_TEMPLATES and any(
        parts[i] == "templets" and parts[i + 1] == "system" for i in range(len(parts) - 1))


def run_dumper(command, top, files):
    out = {}
    for i in range(0, len(files), 200):
        batch = files[i:i + 200]
        done = subprocess.run(command + ["--top=" + top] + batch, capture_output=True)
        if done.returncode != 0:
            sys.stderr.write(done.stderr.decode(errors="replace"))
            raise SystemExit("%s exited with %d" % (command[0], done.returncode))
        for line in done.stdout.decode("utf-8").splitlines():
            if line.strip():
                d = json.loads(line)
                out[d.pop("file")] = d
    return out


def first_difference(a, b, path="$"):
    if type(a) is not type(b):
        return path, a, b
    if isinstance(a, dict):
        for k in sorted(set(a) | set(b)):
            if k == "encoding":
                continue
            if k not in a or k not in b:
                return "%s.%s" % (path, k), a.get(k, "<none>"), b.get(k, "<none>")
            d = first_difference(a[k], b[k], "%s.%s" % (path, k))
            if d:
                return d
        return None
    if isinstance(a, list):
        for i, (x, y) in enumerate(zip(a, b)):
            d = first_difference(x, y, "%s[%d]" % (path, i))
            if d:
                return d
        if len(a) != len(b):
            return "%s.length" % path, len(a), len(b)
        return None
    return None if a == b else (path, a, b)


def signature(path):
    """The place of a difference without its indexes, to group like ones."""
    return re.sub(r"\[\d+\]", "[]", path)


def short(value, n=160):
    s = json.dumps(value, ensure_ascii=False)
    return s if len(s) <= n else s[:n] + "…"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("paths", nargs="*", help="templates or folders of templates")
    parser.add_argument("--dede", default=os.environ.get("DEDE"), help="the DedeCMS 5.7 tree (default: $DEDE)")
    parser.add_argument("--php", default=os.environ.get("PHP_CLI", "php"), help="the PHP command (default: php)")
    parser.add_argument("--dumper", default=os.path.join(ROOT, "build", "tests", "dump_tags"),
                        help="our dumper (default: build/tests/dump_tags)")
    parser.add_argument("--dede-tree", action="store_true", help="add $DEDE/templets and $DEDE/member")
    parser.add_argument("--fragments", action="store_true", help="add the fragments of fragments.txt")
    parser.add_argument("--fixtures", action="store_true", help="add the rows of tests/test_check_template.cpp")
    parser.add_argument("--mutations", type=int, default=0, metavar="N", help="N mutants of each file")
    parser.add_argument("--seed", default="1", help="the mutants' seed (default: 1)")
    parser.add_argument("--keep", metavar="DIR", help="copy each differing file and both dumps into DIR")
    parser.add_argument("--show", type=int, default=30, metavar="N", help="differences listed in full (default 30)")
    args = parser.parse_args()

    if not args.dede or not os.path.isfile(os.path.join(args.dede, "include", "dedetag.class.php")):
        parser.error("set DEDE or --dede to a DedeCMS 5.7 tree")
    if shutil.which(args.php.split()[0]) is None:
        print("run_differential: %s not found" % args.php, file=sys.stderr)
        return 2
    if not os.access(args.dumper, os.X_OK):
        print("run_differential: build our dumper first: cmake --build build --target dump_tags", file=sys.stderr)
        return 2
    paths = list(args.paths)
    if args.dede_tree:
        paths += [os.path.join(args.dede, "templets"), os.path.join(args.dede, "member")]
    scratch = tempfile.mkdtemp(prefix="differential-")
    try:
        # (label, bytes, top): the files, fragments and fixture rows to compare.
        sources = []
        for f in templates(paths):
            with open(f, "rb") as h:
                sources.append((f, h.read(), "field" if is_inner_template(f) else "page"))
        if args.fragments:
            sources += fragment_texts(os.path.join(HERE, "fragments.txt"))
        if args.fixtures:
            sources += [(label, data, "page") for label, data in
                        fixture_texts(os.path.join(ROOT, "tests", "test_check_template.cpp"))]
        if not sources:
            parser.error("nothing to compare: name templates, --dede-tree, --fragments or --fixtures")

        cases = []  # (file read, label, top, mutation kind or None)
        for label, data, top in sources:
            if b"\0" in data:
                continue
            if os.path.isfile(label):
                name = label
            else:
                name = os.path.join(scratch, "%d.htm" % len(cases))
                with open(name, "wb") as h:
                    h.write(data)
            cases.append((name, label, top, None))
            if label.endswith(" [known difference]"):
                continue
            seed_name = os.path.relpath(label, args.dede) if label.startswith(os.path.abspath(args.dede)) else label
            for i, (kind, what, mutant) in enumerate(mutants(seed_name, data, args.mutations, args.seed)):
                name = os.path.join(scratch, "%d-%d.htm" % (len(cases), i))
                with open(name, "wb") as h:
                    h.write(mutant)
                cases.append((name, "%s [%s: %s]" % (label, kind, what), top, kind))

        os.environ["DEDE"] = args.dede
        php = args.php.split() + [os.path.join(HERE, "dump_tags.php")]
        theirs, ours = {}, {}
        for top in ("page", "field"):
            batch = [c[0] for c in cases if c[2] == top]
            if batch:
                theirs.update(run_dumper(php, top, batch))
                ours.update(run_dumper([args.dumper], top, batch))

        originals = sum(1 for c in cases if c[3] is None)
        known = [c for c in cases if c[3] is None and c[1].endswith(" [known difference]")]
        differing = []
        groups = collections.Counter()
        by_kind = collections.Counter()
        surprises = []
        for name, label, top, kind in cases:
            a, b = theirs.get(name), ours.get(name)
            if (name, label, top, kind) in known:
                if a == b or (a and b and not first_difference(a, b)):
                    surprises.append(label)
                continue
            if a is None or b is None or "error" in a or "error" in b:
                differing.append((label, "$", a and a.get("error"), b and b.get("error"), name, top))
                continue
            d = first_difference(a, b)
            if d:
                differing.append((label, d[0], d[1], d[2], name, top))
                groups[signature(d[0])] += 1
                by_kind[kind or "original"] += 1

        for label, where, theirs_value, ours_value, name, top in differing[:args.show]:
            print("DIFFERS %s (--top=%s)\n  at %s\n  DedeCMS: %s\n  ours:    %s" %
                  (label, top, where, short(theirs_value), short(ours_value)))
        if len(differing) > args.show:
            print("… and %d more" % (len(differing) - args.show))
        if args.keep and differing:
            os.makedirs(args.keep, exist_ok=True)
            for n, (label, where, _, _, name, top) in enumerate(differing):
                base = os.path.join(args.keep, "%04d" % n)
                shutil.copyfile(name, base + os.path.splitext(name)[1])
                with open(base + ".txt", "w") as h:
                    h.write("%s\n--top=%s\nat %s\n" % (label, top, where))
                    h.write("DedeCMS: %s\nours:    %s\n" % (json.dumps(theirs.get(name), ensure_ascii=False),
                                                          json.dumps(ours.get(name), ensure_ascii=False)))
        print("\n%d texts and %d mutants compared (seed %s, %d mutations a file); %d differ" %
              (originals, len(cases) - originals, args.seed, args.mutations, len(differing)))
        if known:
            print("%d known differences (README.md, Known differences) differ as expected" % (len(known) - len(surprises)))
        for label in surprises:
            print("  SURPRISE: %s no longer differs; drop its differs flag and its note" % label)
        for sig, n in groups.most_common():
            print("  %5d at %s" % (n, sig))
        for kind, n in by_kind.most_common():
            print("  %5d from %s" % (n, kind))
        return 1 if differing or surprises else 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
