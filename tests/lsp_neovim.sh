#!/usr/bin/env bash
# Neovim (headless) as the language server's client: lsp_neovim.sh PROGRAM SCRIPT.
# Exits 77 (skipped) when nvim is not installed.
set -euo pipefail
program=$1
script=$2
command -v nvim >/dev/null 2>&1 || { echo "nvim is not installed: skipped"; exit 77; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/templets/default" "$scratch/home"
template="$scratch/templets/default/index.htm"
printf '%s\n' '<ul>' "{dede:arclsit row='5'/}" "{dede:channel type='top'}" '<li>[field:typename/]</li>' '</ul>' \
    >"$template"
# A home and data folders of its own, so that no user configuration, shada or
# swap file is read or written.
HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home" XDG_DATA_HOME="$scratch/home" XDG_STATE_HOME="$scratch/home" \
    XDG_CACHE_HOME="$scratch/home" LSP_PROGRAM="$program" LSP_TEMPLATE="$template" \
    timeout 90 nvim --headless --clean -n -i NONE -u "$script" 2>&1
