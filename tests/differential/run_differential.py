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
read with the field namespace at the top (--top=field).

--mutations N also checks N mutants of each file, each made by one edit of
the kinds in MUTATIONS (taken in turn), from a generator seeded by --seed and
the file's path: the same command makes the same mutants.

Exit code: 0 when the parsers agree on every file, 1 when some differ, 2 when
a dumper could not run.
"""
import argparse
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


def typo(word, rng):
    """One slip of the keyboard in a word: a letter swapped, dropped, added or replaced."""
    if not word:
        return bytes([rng.choice(LETTERS)])
    i = rng.randrange(len(word))
    kind = rng.randrange(4)
    if kind == 0 and len(word) > 1:
        i = min(i, len(word) - 2)
        return word[:i] + word[i + 1:i + 2] + word[i:i + 1] + word[i + 2:]
    if kind == 1 and len(word) > 1:
        return word[:i] + word[i + 1:]
    if kind == 2:
        return word[:i] + bytes([rng.choice(LETTERS)]) + word[i:]
    return word[:i] + bytes([rng.choice(LETTERS)]) + word[i + 1:]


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


def drop_closer(data, rng):
    found = list(CLOSER.finditer(data))
    if not found:
        return None
    m = rng.choice(found)
    return data[:m.start()] + data[m.end():], "dropped closer %r" % m.group(0)


def tag_typo(data, rng):
    found = openers(data)
    if not found:
        return None
    m = rng.choice(found)
    name = m.group(2)
    new = typo(name, rng)
    return data[:m.start(2)] + new + data[m.end(2):], "tag name %r -> %r" % (name, new)


def attribute_typo(data, rng):
    found = attributes(data)
    if not found:
        return None
    _, a = rng.choice(found)
    new = typo(a.group(2), rng)
    return data[:a.start(2)] + new + data[a.end(2):], "attribute name %r -> %r" % (a.group(2), new)


def value_typo(data, rng):
    found = attributes(data)
    if not found:
        return None
    _, a = rng.choice(found)
    value = a.group(4)
    quoted = value[:1] in (b"'", b'"')
    inner = value[1:-1] if quoted else value
    # A slip in the text, or one of the characters the parser treats apart.
    if rng.randrange(2):
        new_inner = typo(inner, rng)
    else:
        i = rng.randrange(len(inner) + 1)
        new_inner = inner[:i] + rng.choice([b" ", b"\\", b"}", b"]", b"/", b"=", b"  "]) + inner[i:]
    new = value[:1] + new_inner + value[-1:] if quoted else new_inner
    return data[:a.start(4)] + new + data[a.end(4):], "value %r -> %r" % (value, new)


def stray_closer(data, rng):
    names = [m.group(2).split(b".")[0] for m in openers(data) if m.group(1) == b"{dede:"]
    if not names:
        return None
    name = rng.choice(names)
    lines = [m.end() for m in re.finditer(rb"\n", data)] or [len(data)]
    at = rng.choice(lines)
    closer = b"{/dede:" + name + b"}"
    return data[:at] + closer + data[at:], "stray closer %r at %d" % (closer, at)


def quoted_values(data):
    return [(m, a) for m, a in attributes(data) if a.group(4)[:1] in (b"'", b'"')]


def quote_drop(data, rng):
    found = quoted_values(data)
    if not found:
        return None
    _, a = rng.choice(found)
    at = a.start(4) if rng.randrange(2) else a.end(4) - 1
    return data[:at] + data[at + 1:], "dropped quote of %r" % a.group(4)


def quote_add(data, rng):
    found = attributes(data)
    if not found:
        return None
    _, a = rng.choice(found)
    at = rng.randrange(a.start(4), a.end(4) + 1)
    quote = rng.choice([b"'", b'"'])
    return data[:at] + quote + data[at:], "added %r into %r" % (quote, a.group(4))


def quote_double(data, rng):
    found = quoted_values(data)
    if not found:
        return None
    _, a = rng.choice(found)
    at = a.start(4) if rng.randrange(2) else a.end(4) - 1
    return data[:at] + data[at:at + 1] + data[at:], "doubled quote of %r" % a.group(4)


def stray_character(data, rng):
    found = [m for m in openers(data) if ATTRIBUTE.search(data, m.start(3), m.end(3))]
    if not found:
        return None
    m = rng.choice(found)
    last = list(ATTRIBUTE.finditer(data, m.start(3), m.end(3)))[-1]
    char = rng.choice([b"x", b"'", b'"', b",", b"=", b"\\", b" x", b"\xef\xbc\x8c", b"/"])
    return data[:last.end()] + char + data[last.end():], "%r after %r" % (char, last.group(0).strip())


def drop_slash(data, rng):
    found = [m for m in openers(data) if m.group(4) == b"/"]
    if not found:
        return None
    m = rng.choice(found)
    return data[:m.start(4)] + data[m.end(4):], "dropped / of %r" % m.group(0)[:60]


def move_block(data, rng):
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
    return rest[:at] + block + rest[at:], "moved %r into %r" % (moved[0].group(0)[:40], host[0].group(0)[:40])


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
    """count mutants of data, the kinds taken in turn; a kind that finds
    nothing to edit gives way to the next."""
    out = []
    for i in range(count):
        rng = random.Random("%s|%s|%d" % (seed, path, i))
        for k in range(len(MUTATIONS)):
            kind, make = MUTATIONS[(i + k) % len(MUTATIONS)]
            made = make(data, rng)
            if made is not None:
                out.append((kind, made[1], made[0]))
                break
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


def is_inner_template(path):
    parts = path.replace("\\", "/").split("/")
    return any(parts[i] == "templets" and parts[i + 1] == "system" for i in range(len(parts) - 1))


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
    files = templates(paths)
    if not files:
        parser.error("no templates found")

    scratch = tempfile.mkdtemp(prefix="differential-")
    try:
        cases = []  # (file read, label, top, source file)
        for f in files:
            with open(f, "rb") as h:
                data = h.read()
            if b"\0" in data:
                continue
            top = "field" if is_inner_template(f) else "page"
            cases.append((f, f, top, None))
            for i, (kind, what, mutant) in enumerate(mutants(os.path.relpath(f, args.dede if f.startswith(
                    os.path.abspath(args.dede)) else "/"), data, args.mutations, args.seed)):
                name = os.path.join(scratch, "%d-%d%s" % (len(cases), i, os.path.splitext(f)[1]))
                with open(name, "wb") as h:
                    h.write(mutant)
                cases.append((name, "%s [%s: %s]" % (f, kind, what), top, kind))

        os.environ["DEDE"] = args.dede
        php = args.php.split() + [os.path.join(HERE, "dump_tags.php")]
        theirs, ours = {}, {}
        for top in ("page", "field"):
            batch = [c[0] for c in cases if c[2] == top]
            if batch:
                theirs.update(run_dumper(php, top, batch))
                ours.update(run_dumper([args.dumper], top, batch))

        originals = sum(1 for c in cases if c[3] is None)
        differing = []
        groups = collections.Counter()
        by_kind = collections.Counter()
        for name, label, top, kind in cases:
            a, b = theirs.get(name), ours.get(name)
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
        print("\n%d files and %d mutants compared (seed %s, %d mutations a file); %d differ" %
              (originals, len(cases) - originals, args.seed, args.mutations, len(differing)))
        for sig, n in groups.most_common():
            print("  %5d at %s" % (n, sig))
        for kind, n in by_kind.most_common():
            print("  %5d from %s" % (n, kind))
        return 1 if differing else 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
