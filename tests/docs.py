#!/usr/bin/env python3
"""The README and the manual in docs/ against the program as built.

    python3 tests/docs.py PROGRAM SOURCE_DIR            the commands, links, options and rules
    python3 tests/docs.py PROGRAM SOURCE_DIR --neovim   the Neovim set-ups, run by Neovim

Commands: in fenced blocks marked `sh`, a line whose command is
`yanchuan-toolbox --check …`, `--help` or `--version` (or `build/yanchuan-toolbox …`; alone or
at the end of a pipe), or `cmake --list-presets`, is run and must end with a
comment stating its exit code, `# exit N`. Commands naming build/ run from a
copy of the source tree's fixtures, as from the top of a source tree (with
build/yanchuan-toolbox the program under test); the others from a copy of
tests/fixtures/dede-site, as from a site's root folder, with
yanchuan-toolbox on PATH. No display is set, and where `unshare` can make
one, they run without a network.

Prints PASS or FAIL for each check and "N passed, N failed"; exits 1 when a
check failed and 77 when it cannot run here (Neovim missing for --neovim).
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata
from pathlib import Path

passed = 0
failed = 0


def check(ok, name, detail=""):
    global passed, failed
    if ok:
        passed += 1
        print(f"PASS: {name}")
    else:
        failed += 1
        print(f"FAIL: {name}")
        if detail:
            print("  " + detail.rstrip().replace("\n", "\n  "))


# ---- reading the Markdown -------------------------------------------------

FENCE = re.compile(r"^\s*(```+|~~~+)\s*([\w+-]*)")


def blocks(text):
    """(language, first line number, lines) of each fenced block."""
    out = []
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        m = FENCE.match(lines[i])
        if not m:
            i += 1
            continue
        fence, language, start = m.group(1), m.group(2), i + 1
        body = []
        i += 1
        while i < len(lines) and not lines[i].strip().startswith(fence):
            body.append(lines[i])
            i += 1
        out.append((language, start + 1, body))
        i += 1
    return out


def prose(text, blank_code=True):
    """The text outside fenced blocks and indented code, inline code blanked."""
    kept = []
    in_fence = None
    for line in text.split("\n"):
        m = FENCE.match(line)
        if in_fence:
            if line.strip().startswith(in_fence):
                in_fence = None
            kept.append("")
            continue
        if m:
            in_fence = m.group(1)
            kept.append("")
            continue
        if line.startswith("    ") and not line.lstrip().startswith(("-", "*", "|")) and not re.match(r"\s+\d+\.", line):
            kept.append("")
            continue
        kept.append(re.sub(r"`[^`]*`", lambda m: " " * len(m.group(0)), line) if blank_code else line)
    return "\n".join(kept)


def slug(heading):
    """The anchor GitHub makes of a heading's text."""
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", heading)  # a link's text
    text = text.replace("`", "").replace("*", "").lower()
    kept = "".join(c for c in text if c.isalnum() or c in " -_" or unicodedata.category(c).startswith("M"))
    return kept.strip().replace(" ", "-")


def anchors(text):
    found = set()
    seen = {}
    for line in prose(text, blank_code=False).split("\n"):
        m = re.match(r"^#{1,6}\s+(.*?)\s*#*\s*$", line)
        if m:
            s = slug(m.group(1))
            n = seen.get(s, 0)
            seen[s] = n + 1
            found.add(s if n == 0 else f"{s}-{n}")
    found.update(re.findall(r"""<a\s+(?:id|name)=["']([^"']+)["']""", text))
    return found


# ---- the commands ---------------------------------------------------------

RUNNABLE = re.compile(r"(^|\|\s*)(build/)?yanchuan-toolbox (--check|--help|--version)\b|^cmake --list-presets\b")
EXIT = re.compile(r"^(?P<command>.*?)\s+#\s*exit (?P<code>\d+)\b")


def network_wrapper():
    for wrapper in (["unshare", "-n"], ["unshare", "-rn"]):
        try:
            if subprocess.run(wrapper + ["true"], capture_output=True, timeout=20).returncode == 0:
                return wrapper
        except (OSError, subprocess.TimeoutExpired):
            pass
    print("  (unshare cannot make a network namespace here: the commands run with the network)")
    return []


def run_commands(docs, program, source, work):
    bin_dir = work / "bin"
    bin_dir.mkdir()
    (bin_dir / "yanchuan-toolbox").symlink_to(program)
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env["PATH"] = f"{bin_dir}:{env.get('PATH', '/usr/bin:/bin')}"
    env["LC_ALL"] = "C.UTF-8"
    wrapper = network_wrapper()
    site = source / "tests/fixtures/dede-site"
    presets = json.loads((source / "CMakePresets.json").read_text(encoding="utf-8"))
    names = {kind: {p["name"] for p in presets.get(kind, [])}
             for kind in ("configurePresets", "buildPresets", "testPresets")}
    ran = 0
    for path, text in docs.items():
        for language, first, lines in blocks(text):
            if language != "sh":
                continue
            for offset, line in enumerate(lines):
                where = f"{path}:{first + offset}"
                stripped = line.strip()
                # Every preset named exists.
                for tool, build, preset in re.findall(
                        r"\b(cmake|ctest)\b((?:\s+--build)?)[^&|;#]*?--preset[= ](\S+)", stripped):
                    kind = "testPresets" if tool == "ctest" else "buildPresets" if build else "configurePresets"
                    check(preset in names[kind], f"{where}: {tool}{build} --preset {preset} is in CMakePresets.json",
                          f"{kind}: {sorted(names[kind])}")
                m = EXIT.match(stripped)
                command = m.group("command") if m else stripped
                if not RUNNABLE.search(command):
                    continue
                if not m:
                    check(False, f"{where}: {stripped}", "a command the docs run says its exit code: end it with '# exit N'")
                    continue
                expected = int(m.group("code"))
                # A fresh copy for each command: some write files.
                cwd = work / f"run{ran}"
                ran += 1
                if "build/" in command or command.startswith("cmake "):
                    shutil.copytree(site, cwd / "tests/fixtures/dede-site", symlinks=True)
                    shutil.copy(source / "CMakePresets.json", cwd)
                    (cwd / "build").mkdir()
                    (cwd / "build/yanchuan-toolbox").symlink_to(program)
                else:
                    shutil.copytree(site, cwd, symlinks=True)
                try:
                    r = subprocess.run(wrapper + ["bash", "-c", command], cwd=cwd, env=env,
                                       capture_output=True, timeout=120, stdin=subprocess.DEVNULL)
                    detail = (f"exit code {r.returncode}, the docs say {expected}\n"
                              f"stdout: {r.stdout.decode(errors='replace')[-2000:]}\n"
                              f"stderr: {r.stderr.decode(errors='replace')[-2000:]}")
                    check(r.returncode == expected, f"{where}: {command}  (exit {expected})", detail)
                except subprocess.TimeoutExpired:
                    check(False, f"{where}: {command}", "did not end within 120 s")
    check(ran > 0, "the docs hold commands to run")


# ---- links ------------------------------------------------------------------

LINK = re.compile(r"!?\[[^\]]*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")


def check_links(docs, source):
    cache = {}
    for path, text in docs.items():
        here = (source / path).parent
        for target in LINK.findall(prose(text)):
            if re.match(r"^[a-z][a-z0-9+.-]*:", target):  # https:, mailto: …
                continue
            file_part, _, anchor = target.partition("#")
            resolved = (here / file_part).resolve() if file_part else (source / path).resolve()
            name = f"{path}: link to {target}"
            try:
                resolved.relative_to(source.resolve())
            except ValueError:
                check(False, name, "points outside the source tree")
                continue
            if not resolved.exists():
                check(False, name, f"{resolved} does not exist")
                continue
            if anchor:
                if resolved.suffix != ".md":
                    check(False, name, "an anchor into a file that is not Markdown")
                    continue
                if resolved not in cache:
                    cache[resolved] = anchors(resolved.read_text(encoding="utf-8"))
                check(anchor in cache[resolved], name,
                      f"no heading or anchor '{anchor}' in {resolved.name}: {sorted(cache[resolved])}")
            else:
                check(True, name)


# ---- options and rules ----------------------------------------------------------

def options_of_help(program):
    r = subprocess.run([str(program), "--check", "--help"], capture_output=True, timeout=60,
                       env={k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")})
    check(r.returncode == 0, "--check --help exits with 0", r.stderr.decode(errors="replace"))
    return set(re.findall(r"^\s+(--[a-z][a-z-]*)", r.stdout.decode(), re.M))


def section(text, heading):
    """The lines of a Markdown section, up to the next heading of its level or above."""
    lines = text.split("\n")
    level = len(heading) - len(heading.lstrip("#"))
    out, inside = [], False
    for line in lines:
        m = re.match(r"^(#+)\s", line)
        if inside and m and len(m.group(1)) <= level:
            break
        if line.strip() == heading:
            inside = True
            continue
        if inside:
            out.append(line)
    return out


def program_options(program):
    """The options the program's own usage (--help as the first argument) names."""
    r = subprocess.run([str(program), "--help"], capture_output=True, text=True, timeout=60,
                       env={k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")})
    check(r.returncode == 0, "yanchuan-toolbox --help prints the program's usage", r.stderr)
    return set(re.findall(r"--[a-z][a-z-]*", r.stdout))


def check_options(docs, program, source):
    help_options = options_of_help(program)
    check(len(help_options) > 0, "--check --help lists options")
    table = set()
    for line in section(docs["docs/command-line.md"], "## Options"):
        cells = [c.strip() for c in line.strip().strip("|").split("|")] if line.startswith("|") else []
        if cells:
            table.update(re.findall(r"--[a-z][a-z-]*", cells[0]))
    check(table == help_options, "docs/command-line.md's options table names the options --help lists",
          f"only in --help: {sorted(help_options - table)}; only in the table: {sorted(table - help_options)}")
    page = (source / "packaging/yanchuan-toolbox.1").read_text(encoding="utf-8").replace("\\-", "-")
    named = set(re.findall(r"--[a-z][a-z-]*", page))
    check(help_options <= named, "the manual page names every --check option",
          f"missing: {sorted(help_options - named)}")
    check(named <= help_options | program_options(program), "the manual page names no option the program lacks",
          f"unknown: {sorted(named - help_options - {'--check', '--lsp'})}")


RULE_ROW = re.compile(r'^\s*\{"([a-z0-9-]+)",\s*Severity::(\w+),\s*"(?:[^"\\]|\\.)*",\s*"([^"]*)"\}', re.M)


def check_rules(docs, source):
    rules = {i: (s.lower(), src) for i, s, src in RULE_ROW.findall((source / "dede/rules.h").read_text(encoding="utf-8"))}
    check(len(rules) > 0, "dede/rules.h's table is read")
    documented, twice = {}, []
    for line in section(docs["docs/checker.md"], "## The rules"):
        m = re.match(r"^\|\s*`([a-z0-9-]+)`\s*\|\s*(\w+)\s*\|.*\|\s*([^|]+?)\s*\|\s*$", line)
        if m:
            rule, severity, src = m.groups()
            if rule in documented:
                twice.append(rule)
            documented[rule] = (severity, src)
    check(not twice, "docs/checker.md lists each rule once", f"twice: {twice}")
    check(set(documented) == set(rules), "docs/checker.md's rules tables name exactly the rules of dede/rules.h",
          f"undocumented: {sorted(set(rules) - set(documented))}; not rules: {sorted(set(documented) - set(rules))}")
    for rule in sorted(set(rules) & set(documented)):
        check(documented[rule] == rules[rule], f"docs/checker.md gives {rule} the severity and source of dede/rules.h",
              f"docs: {documented[rule]}, dede/rules.h: {rules[rule]}")


# ---- Neovim -------------------------------------------------------------------

def check_neovim(docs, program, source, work):
    nvim = shutil.which("nvim")
    if not nvim:
        print("SKIPPED: nvim is not installed (scripts/test installs neovim)")
        sys.exit(77)
    site = work / "site"
    shutil.copytree(source / "tests/fixtures/dede-site", site, symlinks=True)
    template = site / "templets/default/misspelt.htm"
    template.write_text("<p>{dede:arclsit row='5'/}</p>\n", encoding="utf-8")
    probe = work / "probe.lua"
    probe.write_text(
        "vim.wait(20000, function() return #vim.diagnostic.get(0) > 0 end, 20)\n"
        "local out = io.open(os.getenv('DOCS_RESULT'), 'w')\n"
        "for _, d in ipairs(vim.diagnostic.get(0)) do out:write(tostring(d.code), '\\n') end\n"
        "out:write('omnifunc ', vim.bo.omnifunc, '\\n')\n"
        "out:close()\n"
        "vim.cmd('qa!')\n", encoding="utf-8")
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["HOME"] = str(work)
    env["XDG_CONFIG_HOME"] = str(work / "config")
    env["XDG_DATA_HOME"] = str(work / "data")
    env["XDG_STATE_HOME"] = str(work / "state")
    env["XDG_CACHE_HOME"] = str(work / "cache")
    ran = 0
    for path, text in docs.items():
        for language, first, lines in blocks(text):
            body = "\n".join(lines)
            if language != "lua" or "start_client" not in body:
                continue
            ran += 1
            init = work / f"init{ran}.lua"
            init.write_text(re.sub(r"'(?:/path/to/build/)?yanchuan-toolbox'", f"'{program}'", body), encoding="utf-8")
            result = work / f"result{ran}"
            env["DOCS_RESULT"] = str(result)
            name = f"{path}:{first}: Neovim set up as shown gets the findings of a template under templets/"
            try:
                r = subprocess.run([nvim, "--headless", "-u", str(init), "-c", f"luafile {probe}", str(template)],
                                   cwd=site, env=env, capture_output=True, timeout=60, stdin=subprocess.DEVNULL)
                got = result.read_text(encoding="utf-8") if result.exists() else ""
                check("unknown-tag" in got.split("\n") and "omnifunc v:lua.vim.lsp.omnifunc" in got, name,
                      f"exit code {r.returncode}; diagnostics: {got!r}\n{r.stderr.decode(errors='replace')[-2000:]}")
            except subprocess.TimeoutExpired:
                check(False, name, "Neovim did not end within 60 s")
    check(ran > 0, "the docs hold a Neovim set-up")


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    program = Path(sys.argv[1]).resolve()
    source = Path(sys.argv[2]).resolve()
    if not os.access(program, os.X_OK):
        print(f"FAIL: no program at {program}")
        return 1
    docs = {"README.md": (source / "README.md").read_text(encoding="utf-8")}
    for page in sorted((source / "docs").glob("*.md")):
        docs[f"docs/{page.name}"] = page.read_text(encoding="utf-8")
    with tempfile.TemporaryDirectory(prefix="docs-test.") as scratch:
        work = Path(scratch)
        if "--neovim" in sys.argv[3:]:
            check_neovim(docs, program, source, work)
        else:
            run_commands(docs, program, source, work)
            check_links(docs, source)
            check_options(docs, program, source)
            check_rules(docs, source)
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
