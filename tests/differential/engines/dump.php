<?php
// What DedeCMS's DedeTemplate makes of templates, as JSON lines: the tags
// ParseTemplate finds (byte offsets, names, attributes) level by level, and
// the PHP that the whole compile gives. DedeCMS's own include/dedetemplate.class.php
// is loaded from the folder in $DEDE at run time.
//
//   DEDE=/path/to/dedecms php dump.php OUT_DIR FILE…
//
// Run it with PHP 7: on PHP 8, ParseTemplate stops with "Attempt to assign
// property "items" on array" (dedetemplate.class.php:640) on any template
// longer than nine bytes.

error_reporting(E_ALL & ~E_DEPRECATED & ~E_NOTICE);
$dede = getenv('DEDE');
if ($dede === false || !is_file($dede.'/include/dedetemplate.class.php')) {
    fwrite(STDERR, "DEDE must name a DedeCMS folder (with include/dedetemplate.class.php)\n");
    exit(2);
}
define('DEDEINC', $dede.'/include');
define('DEDEROOT', sys_get_temp_dir());
$GLOBALS['cfg_tplcache_dir'] = '';
function ExecTime() { return microtime(true); }
require DEDEINC.'/dedetemplate.class.php';
require DEDEINC.'/helpers/util.helper.php';  // token_get_all_nl()
// The warning of line 640 on PHP 7 is the same for every template.
set_error_handler(function ($no, $message) { return strpos($message, "property 'items'") !== false; });

$out = $argv[1];
@mkdir($out, 0777, true);

// Which tags keep their inner text in the compiled PHP (CompilerOneTag).
function compilesInner($tag)
{
    $n = $tag->tagName;
    if (preg_match('/^(config|global|cfg|name|object|var|field|echo|php|include|label|pagelist)$/', $n)
        || preg_match('/^key[0-9]{0,}/', $n) || preg_match('/^value[0-9]{0,}/', $n)) {
        return false;
    }
    if (preg_match('/^if[0-9]{0,}$/', $n) || preg_match('/^array[0-9]{0,}/', $n) || $n == 'datalist') {
        return true;
    }
    $rstype = $tag->GetAtt('resulttype') == '' ? $tag->GetAtt('rstype') : $tag->GetAtt('resulttype');
    return strtolower($rstype) != 'string';
}

// The tags of one level, and of the inner texts that are compiled again.
function level($src, $from, $to, $depth, $parent, &$tags)
{
    $text = substr($src, $from, $to - $from);
    // ParseTemplate reads nothing of nine bytes or less; an inner text is
    // read as part of the whole output, so it is padded.
    $t = new DedeTemplate();
    $t->isCompiler = FALSE;
    $t->sourceString = strlen($text) <= 9 ? $text.'          ' : $text;
    ob_start();
    $t->ParseTemplate();
    $echoed = ob_get_clean();
    $found = array();
    foreach ($t->cTags as $tag) {
        $start = $from + $tag->startPos;
        $end = $from + $tag->endPos;
        // The tag ends at its closer or at "/}"; the tag part runs to the first "}".
        $closed = substr($src, $end - 2, 2) != '/}';
        $endPos = $closed ? strrpos(substr($src, 0, $end), '{/dede:') : $end - 2;
        $brace = strpos($src, '}', $start + 6);
        $innerStart = ($brace !== false && $brace < $endPos) ? $brace + 1 : -1;
        $items = array();
        if (isset($tag->cAtt->items)) {
            foreach ($tag->cAtt->items as $k => $v) {
                if ($k !== 'tagname') $items[$k] = $v;
            }
        }
        if (isset($items['code'])) unset($items['code']);
        $found[] = array('start' => $start, 'end' => $end, 'name' => $tag->tagName, 'depth' => $depth,
                         'items' => $items, 'innerStart' => $innerStart, 'innerEnd' => $endPos,
                         'closed' => $closed, 'tag' => $tag);
    }
    foreach ($found as $f) {
        $tag = $f['tag'];
        unset($f['tag']);
        $index = count($tags);
        $f['parent'] = $parent;
        $tags[] = $f;
        // An inner text cut short at "/}" is not followed: it has no closer.
        if ($f['closed'] && $f['innerStart'] >= 0 && $f['innerEnd'] > $f['innerStart'] && compilesInner($tag)
            && $depth + 1 <= 10) {
            level($src, $f['innerStart'], $f['innerEnd'], $depth + 1, $index, $tags);
        }
    }
    return $echoed;
}

for ($i = 2; $i < $argc; $i++) {
    $file = $argv[$i];
    $src = file_get_contents($file);
    $tags = array();
    $echoed = strlen($src) > 9 ? level($src, 0, strlen($src), 0, -1, $tags) : '';
    // The whole compile, as DedeTemplate writes it to its cache.
    $t = new DedeTemplate();
    $t->isCache = FALSE;
    $t->sourceString = $src;
    ob_start();
    $t->ParseTemplate();
    $compileEchoed = ob_get_clean();
    $result = trim($t->GetResult());
    $compiled = $out.'/'.md5($file).'.php';
    file_put_contents($compiled, $result);
    $err = '';
    $disabled = $t->CheckDisabledFunctions($result, $err) ? '' : $err;
    echo json_encode(array('file' => $file, 'tags' => $tags, 'echoed' => $compileEchoed, 'compiled' => $compiled,
        'leftover' => preg_match('/\{\/?dede:/', preg_replace('/<\?php.*?\?>/s', '', $result)) ? 1 : 0,
        'disabled' => $disabled), JSON_UNESCAPED_UNICODE | JSON_UNESCAPED_SLASHES)."\n";
}
