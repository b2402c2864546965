<?php
// What DedeCMS's DedeTemplate makes of templates, as JSON lines: the tags
// ParseTemplate finds pass by pass (names, attributes, their text with the
// compiled PHP left out), and the PHP that the whole compile gives. DedeCMS's own include/dedetemplate.class.php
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

// DedeTemplate, with the tags of each pass written down: CompilerAll is
// called once a pass, with the tags ParseTemplate found in that pass's text.
class PassRecorder extends DedeTemplate
{
    var $passes = array();

    function CompilerAll()
    {
        $tags = array();
        foreach ($this->cTags as $tag) {
            $items = array();
            if (isset($tag->cAtt->items)) {
                foreach ($tag->cAtt->items as $k => $v) {
                    if ($k !== 'tagname' && $k !== 'code') $items[$k] = $v;
                }
            }
            // The tag's text in this pass's output, its compiled PHP left out.
            $text = substr($this->sourceString, $tag->startPos, $tag->endPos - $tag->startPos);
            $tags[] = array('pass' => $this->loopNum, 'name' => $tag->tagName, 'items' => $items,
                            'text' => preg_replace('/<\?php.*?\?>(\r\n)?/s', '', $text));
        }
        $this->passes[] = $tags;
        parent::CompilerAll();
    }
}

for ($i = 2; $i < $argc; $i++) {
    $file = $argv[$i];
    $src = file_get_contents($file);
    // The whole compile, as DedeTemplate writes it to its cache.
    $t = new PassRecorder();
    $t->isCache = FALSE;
    $t->sourceString = $src;
    ob_start();
    $t->ParseTemplate();
    $compileEchoed = ob_get_clean();
    $tags = array();
    foreach ($t->passes as $pass) {
        $tags = array_merge($tags, $pass);
    }
    $result = trim($t->GetResult());
    $compiled = $out.'/'.md5($file).'.php';
    file_put_contents($compiled, $result);
    $err = '';
    $disabled = $t->CheckDisabledFunctions($result, $err) ? '' : $err;
    echo json_encode(array('file' => $file, 'tags' => $tags, 'echoed' => $compileEchoed, 'compiled' => $compiled,
        'leftover' => preg_match('/\{\/?dede:/', preg_replace('/<\?php.*?\?>/s', '', $result)) ? 1 : 0,
        'disabled' => $disabled), JSON_UNESCAPED_UNICODE | JSON_UNESCAPED_SLASHES)."\n";
}
