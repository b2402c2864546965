#!/usr/bin/env python3
"""Our reading of DedeCMS's DedeTemplate and LURD files against DedeCMS's own.

    DEDE=/path/to/dedecms PHP7='php7.4' python3 compare.py build/tests/dump_dedetemplate [FILE…]

PHP7 is a shell command that runs a PHP 7 script (DedeTemplate stops on PHP 8,
see dump.php); `php` (any version) lints the compiled templates. Every .htm of
member/templets, member/space, templets/plus, templets/lurd and
templets/default that our checker reads as DedeTemplate or LURD is compared:
the tags, pass by pass (names, attributes, the text of each in its pass), then
what the whole compile shows (the "Tpl Character postion" messages, tags left
in the output, PHP that does not parse, forbidden functions) beside our error
findings. FILEs (our fragments, fragments/*.htm) are compared too, each read
as DedeTemplate.
"""
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile


def main():
    dede = os.environ.get("DEDE")
    php7 = os.environ.get("PHP7", "php")
    if not dede or len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    dumper = sys.argv[1]
    here = os.path.dirname(os.path.abspath(__file__))
    files = []
    for folder in ("member/templets", "member/space", "templets/plus", "templets/lurd", "templets/default"):
        for root, _, names in os.walk(os.path.join(dede, folder)):
            files += [os.path.join(root, n) for n in names if n.lower().endswith(".htm")]
    files.sort()

    ours = {}
    extra = [os.path.abspath(f) for f in sys.argv[2:]]
    lines = subprocess.run([dumper] + files, capture_output=True, text=True, check=True).stdout.splitlines()
    if extra:
        lines += subprocess.run([dumper, "--dedetemplate"] + extra, capture_output=True, text=True,
                                check=True).stdout.splitlines()
    for line in lines:
        o = json.loads(line)
        if o["engine"] in ("dedetemplate", "lurd"):
            ours[o["file"]] = o
    out = tempfile.mkdtemp(prefix="dedetemplate-")
    command = php7 + " " + shlex.quote(os.path.join(here, "dump.php")) + " " + shlex.quote(out) + " " + \
        " ".join(shlex.quote(f) for f in ours)
    run = subprocess.run(command, shell=True, capture_output=True, text=True, env=dict(os.environ, DEDE=dede))
    theirs = {}
    for line in run.stdout.splitlines():
        if line.startswith("{"):
            o = json.loads(line)
            theirs[o["file"]] = o
    if len(theirs) != len(ours):
        print(run.stderr or run.stdout[-2000:], file=sys.stderr)
        return 2

    def key(t):
        items = {k: v for k, v in (t["items"] or {}).items() if k != "tagname"}
        return (t["pass"], t["name"], json.dumps(items, sort_keys=True, ensure_ascii=False), t["text"])

    differing = linted = 0
    print(f"{len(ours)} files read by DedeTemplate or LURD\n")
    for f in ours:
        a = [key(t) for t in ours[f]["tags"]]
        b = [key(t) for t in theirs[f]["tags"]]
        shown = os.path.relpath(f, dede) if f.startswith(dede) else os.path.relpath(f)
        if a != b:
            differing += 1
            print(f"{shown}: the tags differ")
            for t in [t for t in a if t not in b][:5]:
                print("    ours only:    ", t)
            for t in [t for t in b if t not in a][:5]:
                print("    DedeCMS only: ", t)
        trouble = []
        if theirs[f]["echoed"]:
            trouble.append("prints " + theirs[f]["echoed"].strip())
        if theirs[f]["leftover"]:
            trouble.append("tags left in the output")
        if theirs[f]["disabled"]:
            trouble.append("forbidden function")
        lint = subprocess.run(["php", "-l", theirs[f]["compiled"]], capture_output=True, text=True)
        linted += 1
        if lint.returncode != 0:
            trouble.append("compiled PHP: " + lint.stdout.strip().splitlines()[0])
        errors = [x for x in ours[f]["findings"] if x["rule"].startswith(("tpl-", "lurd-"))]
        if trouble or errors:
            print(f"{shown}: DedeCMS: {'; '.join(trouble) or 'nothing'}")
            for x in errors:
                print(f"    ours: {x['rule']} line {x['line']}: {x['message']}")
    shutil.rmtree(out, ignore_errors=True)
    print(f"\n{differing} of {len(ours)} files with tags that differ; {linted} compiled templates linted")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
