#!/usr/bin/env bash
# The README and the manual in docs/ hold for the program as built: their
# commands run with the exit codes they state, their links resolve, and they
# name the options and checker rules the program has (tests/docs.py says how).
#
#   bash tests/docs.sh PROGRAM SOURCE_DIR [--neovim]
# Exits 77 (ctest's skip) when python3, or with --neovim nvim, is missing.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/results.sh"
command -v python3 >/dev/null 2>&1 || skip_test "docs: python3 is not installed (scripts/test installs it)"
exec python3 "$(dirname "${BASH_SOURCE[0]}")/docs.py" "$@"
