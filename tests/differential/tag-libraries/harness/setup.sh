#!/bin/bash
# Prepares everything the probes need:
#  1. a MariaDB server on 127.0.0.1:$FACTS_PORT (data under $FACTS_TMP),
#     with DedeCMS's stock tables built from the install SQL of $DEDE,
#     plus our fixture rows (fixtures.sql, module_tables.sql);
#  2. a working copy of the DedeCMS tree at $LAB/run/dede, so that files
#     DedeCMS writes while running (template cache, error trace, ...) never
#     land in the read-only source tree.
# Usage: DEDE=/path/to/DedeCMS harness/setup.sh
set -euo pipefail
: "${DEDE:?set DEDE to the DedeCMS 5.7 source root}"
LAB=$(cd "$(dirname "$0")/.." && pwd)
FACTS_TMP=${FACTS_TMP:-/tmp/facts-mariadb}
FACTS_PORT=${FACTS_PORT:-3307}
SOCK=$FACTS_TMP/sock
M="mariadb --socket=$SOCK -uroot"

if ! $M -e 'select 1' >/dev/null 2>&1; then
  command -v mariadbd >/dev/null || { echo "mariadb-server is not installed (apt-get install mariadb-server mariadb-client)"; exit 77; }
  mkdir -p "$FACTS_TMP"
  [ -d "$FACTS_TMP/data/mysql" ] || mariadb-install-db --user=root --datadir="$FACTS_TMP/data" >"$FACTS_TMP/install.log" 2>&1
  (mariadbd --user=root --datadir="$FACTS_TMP/data" --socket="$SOCK" --port="$FACTS_PORT" \
     --bind-address=127.0.0.1 >"$FACTS_TMP/server.log" 2>&1 &)
  for i in $(seq 1 30); do $M -e 'select 1' >/dev/null 2>&1 && break; sleep 1; done
fi
$M -e "DROP DATABASE IF EXISTS dede; CREATE DATABASE dede CHARACTER SET utf8;
       CREATE USER IF NOT EXISTS 'facts'@'127.0.0.1' IDENTIFIED BY 'facts';
       GRANT ALL ON dede.* TO 'facts'@'127.0.0.1';"
# Stock layout: table prefix filled in, old MyISAM syntax updated, and one
# SET column whose duplicated member newer MariaDB refuses.
sed -e 's/#@__/dede_/g' -e 's/TYPE=MyISAM/ENGINE=MyISAM/g' \
    -e "s/'迟钝','婆婆妈妈',/'迟钝',/" "$DEDE/install/sql-dftables.txt" > "$FACTS_TMP/schema.sql"
sed -e 's/#@__/dede_/g' "$DEDE/install/sql-dfdata.txt" > "$FACTS_TMP/data.sql"
$M --force dede < "$FACTS_TMP/schema.sql" 2>"$FACTS_TMP/schema.err" || true
$M --force dede < "$FACTS_TMP/data.sql" 2>"$FACTS_TMP/data.err" || true
$M dede < "$LAB/harness/fixtures.sql"
$M dede < "$LAB/harness/module_tables.sql"

# Working copy.
COPY=$LAB/run/dede
mkdir -p "$COPY/install" "$COPY/data"
rsync -a --delete "$DEDE/include/" "$COPY/include/"
rsync -a --delete "$DEDE/templets/" "$COPY/templets/"
cp "$DEDE/install/config.cache.inc.php" "$COPY/install/"
cp "$DEDE/data/helper.inc.php" "$COPY/data/"
mkdir -p "$COPY/data/tplcache" "$COPY/data/cache/json" "$COPY/data/enums" "$COPY/data/tag"

# Category cache in the layout DedeCMS's admin writes (reid, channel, issend, name).
{
  echo '<?php'
  echo 'global $cfg_Cs;'
  echo '$cfg_Cs=array();'
  $M -N dede -e "SELECT id,reid,channeltype,issend,typename FROM dede_arctype ORDER BY id" |
    while IFS=$'\t' read -r id reid ch issend name; do
      echo "\$cfg_Cs[$id]=array($reid,$ch,$issend,'$name');"
    done
  echo '?>'
} > "$COPY/data/cache/inc_catalog_base.inc"

# Two tiny enumeration groups for the classified-info tags.
for g in nativeplace infotype; do
  cat > "$COPY/data/enums/$g.php" <<PHP
<?php
global \$em_${g}s;
\$em_${g}s = array();
\$em_${g}s['500'] = 'Top A';
\$em_${g}s['501'] = 'Sub A1';
\$em_${g}s['1000'] = 'Top B';
?>
PHP
done

# What an installed site has in data/ so include/common.inc.php can start
# (used by probes/entry.php): the installer's defaults and our DB settings.
cp "$DEDE/install/config.cache.inc.php" "$COPY/data/config.cache.inc.php"
cat > "$COPY/data/common.inc.php" <<PHP
<?php
\$cfg_dbhost = '127.0.0.1:$FACTS_PORT';
\$cfg_dbname = 'dede';
\$cfg_dbuser = 'facts';
\$cfg_dbpwd = 'facts';
\$cfg_dbprefix = 'dede_';
\$cfg_db_language = 'utf8';
?>
PHP

# A second database connection for {dede:sql appname='...'}.
cat > "$COPY/data/tag/sql.inc.php" <<PHP
<?php
global \$sqltag;
\$sqltag['facts']['dbhost'] = '127.0.0.1';
\$sqltag['facts']['dbname'] = 'dede';
\$sqltag['facts']['dbuser'] = 'facts';
\$sqltag['facts']['dbpwd'] = 'facts';
\$sqltag['facts']['dbprefix'] = 'dede_';
\$sqltag['facts']['dblanguage'] = 'utf8';
?>
PHP
# PHP 8 refuses to compile include/ftp.class.php (string offsets written
# with braces), and every page builder requires that file. To see what the
# tag libraries themselves do on PHP 8 the copy gets that one spelling
# changed; set FACTS_NO_PATCH=1 to keep the copy byte-identical.
if [ -z "${FACTS_NO_PATCH:-}" ]; then
  sed -i "s/\['chmod'\]{0}/['chmod'][0]/g" "$COPY/include/ftp.class.php"
  echo "patched: include/ftp.class.php (brace string offsets -> brackets)"
fi
echo "ready: copy at $COPY, database dede on 127.0.0.1:$FACTS_PORT"
