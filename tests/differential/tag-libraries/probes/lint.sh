#!/bin/bash
# Compiles (php -l) the DedeCMS files that PHP 8 refuses, under each PHP
# version of php-wasm. Usage: DEDE=/work/dede probes/lint.sh
cd "$(dirname "$0")/.."
for f in include/ftp.class.php include/json.class.php include/shopcar.class.php include/autoload.inc.php member/buy_action.php dede/inc/inc_archives_all.php; do
  for v in 7.4 8.0 8.2 8.4; do
    printf '%-32s PHP %-4s ' "$f" "$v"
    PHP=$v node node_modules/@php-wasm/cli/php-wasm.js -l "$DEDE/$f" 2>&1 | grep -E "error|No syntax" | head -1
  done
done
