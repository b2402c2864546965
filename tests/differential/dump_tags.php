<?php
// The tags DedeCMS 5.7's own parser finds in a template, as JSON: the
// reference side of the differential test (run_differential.py). DedeCMS is
// loaded from $DEDE at run time; nothing of it is kept here.
//
//   DEDE=/path/to/DedeCMS php dump_tags.php [--top=page|field] FILE…
//
// --top=page (the default) reads FILE as the page engine does: a
// DedeTagParse in the namespace dede with { }, the template cache off,
// LoadTemplate(). --top=field reads it as a tag library reads an inner
// template (templets/system/*.htm): the namespace field with [ ].
//
// Each block's inner template is read again as its tag library reads it:
//   fields       [field:…] tags (SetNameSpace('field', '[', ']'), most libraries);
//   page         {dede:…} page tags, each block of them read again in turn
//                (channelartlist hands its inner template to PartView);
//   page+fields  both (flinktype: {dede:flink} tags, then [field:id/] and
//                [field:typename/] replaced by pattern);
//   text         not read for tags: PHP code ({dede:php}, runphp='yes').
// Which library reads how is taken from $DEDE/include/taglib itself: a
// library that calls SetNameSpace('dede', …) or hands its inner template to
// PartView reads page tags; one that also replaces [field:…] by pattern reads
// both; php.lib.php runs PHP; every other tag (the engines' own list,
// fieldlist, freelist … and libraries that ignore their inner template) reads
// fields.
//
// Output, one line a file: {"file", "errors": [[pos, name]…], "tags": [tag…]},
// each tag {"start", "end" (byte offsets, CTag->StartPos/EndPos, relative to
// the text read), "name" (CTag->TagName), "items" ([key, value] pairs of
// CAttribute->Items in their order, "tagname" and a dotted "name" included),
// "inner" (InnerText), and for a {dede:} tag with a non-empty inner template
// "read" and "tags" (the tags of the inner template, offsets relative to it)
// and "errors"}. Strings are the template's bytes: valid UTF-8 as it stands,
// every other byte as \xNN (so GBK files compare byte for byte); a backslash
// is doubled.

ini_set('display_errors', 'stderr');
error_reporting(E_ALL & ~E_DEPRECATED);

$dede = getenv('DEDE');
if ($dede === false || $dede === '' || !is_file($dede . '/include/dedetag.class.php')) {
    fwrite(STDERR, "dump_tags.php: set DEDE to a DedeCMS 5.7 tree (with include/dedetag.class.php)\n");
    exit(2);
}
$top = 'page';
$files = array();
foreach (array_slice($argv, 1) as $arg) {
    if ($arg === '--top=page' || $arg === '--top=field') {
        $top = substr($arg, 6);
    } elseif (substr($arg, 0, 2) !== '--') {
        $files[] = $arg;
    } else {
        fwrite(STDERR, "usage: DEDE=… php dump_tags.php [--top=page|field] FILE…\n");
        exit(2);
    }
}

define('DEDEINC', $dede . '/include');
// LoadSource writes its text to DEDEDATA/tplcache; it is never called here.
define('DEDEDATA', '/nonexistent');
// The constructor turns the template cache off in this environment.
define('DEDE_ENVIRONMENT', 'development');
$GLOBALS['cfg_tplcache'] = 'N';
require DEDEINC . '/dedetag.class.php';

const MOST_DEPTH = 32;

// How each tag library reads its inner template, from the libraries' source.
function library_readings($dede)
{
    $readings = array();
    foreach (glob($dede . '/include/taglib/*.lib.php') as $path) {
        $name = basename($path, '.lib.php');
        $source = file_get_contents($path);
        if ($name === 'php') {
            $readings[$name] = 'text';
            continue;
        }
        // PartView reads a text as a page; mytag hands it a text of its own, not its inner template.
        $page = preg_match('/SetNameSpace\(\s*[\'"]dede[\'"]/i', $source)
            || preg_match('/->SetTemplet\(\s*\$innertext\b/i', $source);
        $fields = preg_match('/preg_replace\(\s*"\/\\\\\[field:/', $source);
        $readings[$name] = $page ? ($fields ? 'page+fields' : 'page') : 'fields';
    }
    return $readings;
}
$READINGS = library_readings($dede);
if (getenv('DUMP_READINGS')) {
    foreach ($READINGS as $k => $v) {
        fwrite(STDERR, "$k $v\n");
    }
}

function reading_of($ctag)
{
    global $READINGS;
    if ($ctag->GetAtt('runphp') == 'yes') {
        return 'text';  // AssignSysTag runs the inner template as PHP
    }
    $name = $ctag->GetName();
    // MakeOneTag's aliases.
    if (preg_match("/^(artlist|likeart|hotart|imglist|imginfolist|coolart|specart|autolist)$/", $name)) {
        $name = 'arclist';
    }
    if ($name == 'friendlink') {
        $name = 'flink';
    }
    return isset($READINGS[$name]) ? $READINGS[$name] : 'fields';
}

function esc($bytes)
{
    $bytes = (string)$bytes;
    if (preg_match('//u', $bytes)) {
        return str_replace('\\', '\\\\', $bytes);
    }
    // Not UTF-8 throughout (a GBK file): sequence by sequence, as dump_tags.cpp does.
    $out = '';
    $n = strlen($bytes);
    for ($i = 0; $i < $n;) {
        $len = utf8_length($bytes, $i, $n);
        if ($len === 0) {
            $out .= sprintf('\\x%02X', ord($bytes[$i]));
            $i += 1;
        } elseif ($bytes[$i] === '\\') {
            $out .= '\\\\';
            $i += 1;
        } else {
            $out .= substr($bytes, $i, $len);
            $i += $len;
        }
    }
    return $out;
}

// The length of the valid UTF-8 sequence at $b[$i], or 0.
function utf8_length($b, $i, $n)
{
    $c = ord($b[$i]);
    if ($c < 0x80) {
        return 1;
    }
    $cont = function ($k) use ($b, $i, $n) {
        return $i + $k < $n && (ord($b[$i + $k]) & 0xC0) === 0x80;
    };
    if ($c >= 0xC2 && $c <= 0xDF) {
        return $cont(1) ? 2 : 0;
    }
    if ($c >= 0xE0 && $c <= 0xEF) {
        if (!$cont(1) || !$cont(2)) {
            return 0;
        }
        $c1 = ord($b[$i + 1]);
        return ($c === 0xE0 && $c1 < 0xA0) || ($c === 0xED && $c1 >= 0xA0) ? 0 : 3;
    }
    if ($c >= 0xF0 && $c <= 0xF4) {
        if (!$cont(1) || !$cont(2) || !$cont(3)) {
            return 0;
        }
        $c1 = ord($b[$i + 1]);
        return ($c === 0xF0 && $c1 < 0x90) || ($c === 0xF4 && $c1 >= 0x90) ? 0 : 4;
    }
    return 0;
}

// ParseTemplet over bytes in one namespace: the tags and the errors it prints.
function parse_bytes($bytes, $space, $open, $close)
{
    $dtp = new DedeTagParse();
    $dtp->SetNameSpace($space, $open, $close);
    $dtp->SetDefault();
    $dtp->SourceString = $bytes;
    ob_start();
    $dtp->ParseTemplet();
    return array(is_array($dtp->CTags) ? $dtp->CTags : array(), errors_of(ob_get_clean()));
}

function errors_of($printed)
{
    $errors = array();
    if (preg_match_all("/Tag Character postion (\\d+), '(.*?)' Error！/s", $printed, $m, PREG_SET_ORDER)) {
        foreach ($m as $e) {
            $errors[] = array((int)$e[1], esc($e[2]));
        }
    }
    return $errors;
}

function dump_list($ctags, $space, $depth)
{
    $out = array();
    foreach ($ctags as $ctag) {
        $out[] = dump_tag($ctag, $space, $depth);
    }
    return $out;
}

function dump_tag($ctag, $space, $depth)
{
    $items = array();
    foreach ($ctag->CAttribute->Items as $k => $v) {
        $items[] = array(esc((string)$k), esc($v));
    }
    $node = array(
        'start' => $ctag->StartPos,
        'end' => $ctag->EndPos,
        'name' => esc($ctag->TagName),
        'items' => $items,
        'inner' => esc($ctag->InnerText),
    );
    if ($space !== 'dede' || $ctag->InnerText === '' || $depth >= MOST_DEPTH) {
        return $node;
    }
    $read = reading_of($ctag);
    $node['read'] = $read;
    $inner = $ctag->InnerText;
    $tags = array();
    $errors = array();
    if ($read === 'page' || $read === 'page+fields') {
        list($ctags, $errors) = parse_bytes($inner, 'dede', '{', '}');
        $tags = dump_list($ctags, 'dede', $depth + 1);
    }
    if ($read === 'fields' || $read === 'page+fields') {
        list($ctags, $fieldErrors) = parse_bytes($inner, 'field', '[', ']');
        // flinktype replaces its two fields by pattern: no parse of its own prints an error.
        if ($read === 'fields') {
            $errors = array_merge($errors, $fieldErrors);
        }
        foreach (dump_list($ctags, 'field', $depth + 1) as $f) {
            // A field tag inside a nested block is that block's.
            $nested = false;
            foreach ($tags as $t) {
                if ($f['start'] >= $t['start'] && $f['start'] < $t['end'] && $t['name'] !== '') {
                    $nested = true;
                    break;
                }
            }
            if (!$nested) {
                $tags[] = $f;
            }
        }
        usort($tags, function ($a, $b) { return $a['start'] - $b['start']; });
    }
    $node['tags'] = $tags;
    if ($errors) {
        $node['errors'] = $errors;
    }
    return $node;
}

function dump_file($file, $top)
{
    if (!is_file($file)) {
        return array('file' => $file, 'error' => 'no such file');
    }
    if ($top === 'page') {
        $dtp = new DedeTagParse();
        $dtp->SetNameSpace('dede', '{', '}');
        ob_start();
        $dtp->LoadTemplate($file);
        $errors = errors_of(ob_get_clean());
        $ctags = is_array($dtp->CTags) ? $dtp->CTags : array();
        $tags = dump_list($ctags, 'dede', 0);
    } else {
        list($ctags, $errors) = parse_bytes(file_get_contents($file), 'field', '[', ']');
        $tags = dump_list($ctags, 'field', 0);
    }
    return array('file' => $file, 'errors' => $errors, 'tags' => $tags);
}

// One line of JSON a file.
foreach ($files as $file) {
    echo json_encode(dump_file($file, $top), JSON_UNESCAPED_UNICODE | JSON_UNESCAPED_SLASHES), "\n";
}
