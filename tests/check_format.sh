#!/usr/bin/env bash
# The C and C++ sources are laid out as .clang-format says: clang-format
# would change nothing in them. (Tables keep their columns between
# "// clang-format off" and "// clang-format on".)
#
#   bash tests/check_format.sh SOURCE_DIR
set -u
root=${1:?usage: check_format.sh SOURCE_DIR}
format=$(command -v clang-format-14 || command -v clang-format) || {
    echo "SKIPPED: clang-format is not installed; install the clang-format-14 package to run this test." >&2
    exit 77
}
cd "$root" || exit 1
mapfile -t files < <(find app dede $(test -d lsp && echo lsp) ui windows tests bench tools -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) | sort)
if ((${#files[@]} == 0)); then
    echo "no sources found under $root" >&2
    exit 1
fi
"$format" --dry-run --Werror "${files[@]}" || {
    echo "Run: clang-format -i on the files above." >&2
    exit 1
}
echo "${#files[@]} files laid out as .clang-format says"
