<?php
/*
 * Runs probe cases against a working copy of a DedeCMS tree and prints one
 * JSON record per case: every SQL statement sent to MySQL (with the server's
 * error, if any), every PHP warning/notice/deprecation, the first uncaught
 * Throwable, and the text the tag produced. Cases run one after another in
 * the same PHP process; the globals are put back to their start-up values
 * before each case. If a case ends the process (exit() inside DedeCMS, a
 * compile error in a file it includes), its record is still printed from
 * the shutdown hook and the driver starts a new process for the rest.
 *
 * Environment:
 *   DEDE_COPY  root of the working copy (include/, templets/, install/, data/)
 *   FACTS_DB   host:port,user,password,dbname of the MySQL/MariaDB to use
 *   CASE_FILE  PHP file returning the case table (see cases.php)
 *   CASE_IDS   comma-separated case ids, run in this order
 *
 * Nothing of DedeCMS is copied into this file; it only includes files from
 * DEDE_COPY, the same way DedeCMS's own front controllers do.
 */

error_reporting(E_ALL);
ini_set('display_errors', '0');

function facts_new_record($id)
{
    return [
    'php' => PHP_VERSION,
    'case' => $id,
    'sql' => [],
    'errors' => [],
    'fatal' => null,
    'exit' => false,
    'output' => '',
    'getarray_calls' => 0,
    ];
}
$FACTS = facts_new_record(null);
$GLOBALS['FACTS_ROOT'] = rtrim(getenv('DEDE_COPY'), '/');

function facts_rel($file)
{
    $root = $GLOBALS['FACTS_ROOT'] . '/';
    return strpos($file, $root) === 0 ? substr($file, strlen($root)) : basename($file);
}

set_error_handler(function ($no, $msg, $file, $line) {
    $kinds = [E_WARNING => 'Warning', E_NOTICE => 'Notice', E_DEPRECATED => 'Deprecated',
              E_STRICT => 'Strict', E_USER_WARNING => 'Warning', E_USER_NOTICE => 'Notice',
              E_USER_DEPRECATED => 'Deprecated', E_RECOVERABLE_ERROR => 'Recoverable'];
    $GLOBALS['FACTS']['errors'][] = [
        'kind' => isset($kinds[$no]) ? $kinds[$no] : (string)$no,
        'msg' => $msg,
        'at' => facts_rel($file) . ':' . $line,
        'silenced' => !(error_reporting() & $no),
    ];
    return true;
});

// Everything is reported from the shutdown hook so that exit()/die() inside
// DedeCMS (e.g. its SQL safety check) still yields a record.
register_shutdown_function(function () {
    global $FACTS;
    while (ob_get_level() > 1) {
        ob_end_flush();
    }
    $buffered = ob_get_level() ? ob_get_clean() : '';
    if ($FACTS['output'] === '' && $buffered !== '') {
        $FACTS['output'] = $buffered;
    } elseif ($buffered !== '') {
        $FACTS['stray_output'] = $buffered;
    }
    if ($FACTS['case'] === null) {
        return;
    }
    if (empty($GLOBALS['FACTS_DONE'])) {
        $FACTS['exit'] = true;
        $last = error_get_last();
        if ($last && in_array($last['type'], [E_ERROR, E_PARSE, E_CORE_ERROR, E_COMPILE_ERROR])) {
            $FACTS['fatal'] = ['class' => 'E_ERROR', 'msg' => $last['message'],
                               'at' => facts_rel($last['file']) . ':' . $last['line']];
            $FACTS['exit'] = false;
        }
    }
    echo "\n@@FACTS@@" . json_encode($FACTS, JSON_UNESCAPED_UNICODE | JSON_UNESCAPED_SLASHES | JSON_PARTIAL_OUTPUT_ON_ERROR) . "\n";
});

$cases = require getenv('CASE_FILE');
$caseIds = array_filter(explode(',', getenv('CASE_IDS')), 'strlen');

// ---------------------------------------------------------------- bootstrap
$root = $GLOBALS['FACTS_ROOT'];
list($dbhost, $dbuser, $dbpwd, $dbname) = explode(',', getenv('FACTS_DB') ?: '127.0.0.1:3307,facts,facts,dede');

define('DEDE_ENVIRONMENT', 'production');
define('DEDEINC', $root . '/include');
define('DEDEROOT', $root);
define('DEDEDATA', $root . '/data');
define('DEDEMEMBER', $root . '/member');
define('DEDETEMPLATE', $root . '/templets');
define('DEDEMODEL', './model');
define('DEDECONTROL', './control');
define('DEDEAPPTPL', './templates');
define('DEBUG_LEVEL', false);

$_SERVER['HTTP_HOST'] = 'www.example.test';
$_SERVER['SERVER_NAME'] = 'www.example.test';
$_SERVER['REQUEST_URI'] = '/plus/list.php?tid=1';
$_SERVER['PHP_SELF'] = '/plus/list.php';

// Site configuration: the installer's defaults, then the values an installed
// site derives at start-up (kept here in our own words).
require $root . '/install/config.cache.inc.php';
$cfg_basehost = 'http://www.example.test';
$cfg_cmspath = '';
$cfg_indexurl = '/';
$cfg_webname = 'Example';
$cfg_cookie_encode = 'factsfactsfacts';
$cfg_dbhost = $dbhost; $cfg_dbuser = $dbuser; $cfg_dbpwd = $dbpwd; $cfg_dbname = $dbname;
$cfg_dbprefix = 'dede_'; $cfg_db_language = 'utf8'; $cfg_dbtype = 'mysql'; $cfg_mysql_type = 'mysqli';
$cfg_basedir = $root;
$cfg_mainsite = ($cfg_multi_site == 'Y') ? $cfg_basehost : '';
$cfg_templets_dir = $cfg_cmspath . '/templets';
$cfg_templeturl = $cfg_mainsite . $cfg_templets_dir;
$cfg_templets_skin = $cfg_mainsite . $cfg_templets_dir . '/' . $cfg_df_style;
$cfg_cmsurl = $cfg_mainsite . $cfg_cmspath;
$cfg_plus_dir = $cfg_cmspath . '/plus';
$cfg_phpurl = $cfg_mainsite . $cfg_plus_dir;
$cfg_member_dir = $cfg_cmspath . '/member';
$cfg_memberurl = $cfg_mainsite . $cfg_member_dir;
$cfg_special = $cfg_cmspath . '/special';
$cfg_specialurl = $cfg_mainsite . $cfg_special;
$cfg_medias_dir = $cfg_cmspath . $cfg_medias_dir;
$cfg_soft_lang = 'utf-8';
$cfg_df_ext = '.html';
$cfg_df_namerule = '{typedir}/{Y}/{M}{D}/{aid}' . $cfg_df_ext;
$_sys_globals = ['curfile' => '', 'typeid' => 0, 'typename' => '', 'aid' => 0];
// Parallel runs must not share the compiled-template cache or the list
// template file: each process gets its own cache folder and its own style
// folder (categories point at {style}/list_case.htm).
$FACTS_WORKER = preg_replace('/[^A-Za-z0-9_.-]/', '', getenv('FACTS_WORKER') ?: 'solo');
$cfg_tplcache_dir = '/data/tplcache/w-' . $FACTS_WORKER;
$cfg_df_style = 'facts-' . $FACTS_WORKER;
@mkdir($root . $cfg_tplcache_dir, 0777, true);
@mkdir($root . '/templets/' . $cfg_df_style, 0777, true);
$raw = mysqli_init();
list($h, $p) = explode(':', $dbhost);
mysqli_real_connect($raw, $h, $dbuser, $dbpwd, $dbname, (int)$p);

ob_start();

if (version_compare(PHP_VERSION, '7.2.0', '>=')) {
    require_once DEDEINC . '/autoload7.inc.php';
} else {
    require_once DEDEINC . '/autoload.inc.php';
}
require_once DEDEINC . '/dedesqli.class.php';
require_once DEDEINC . '/common.func.php';
require_once DEDEDATA . '/helper.inc.php';
helper($cfg_helper_autoload);
require_once DEDEINC . '/dedetag.class.php';
require_once DEDEINC . '/channelunit.func.php';

// Same connection class, with every statement and its MySQL error recorded,
// and a guard against loops that would otherwise spin until the time limit.
class FactsSqli extends DedeSqli
{
    function Execute($id = "me", $sql = '')
    {
        if (!empty($sql)) {
            $this->SetQuery($sql);
        }
        $n = count($GLOBALS['FACTS']['sql']);
        $GLOBALS['FACTS']['sql'][$n] = ['q' => $this->queryString, 'error' => null];
        parent::Execute($id, '');
        if (isset($this->result[$id]) && $this->result[$id] === false) {
            $GLOBALS['FACTS']['sql'][$n]['error'] = mysqli_error($this->linkID);
        }
    }

    function ExecuteNoneQuery($sql = '')
    {
        $rs = parent::ExecuteNoneQuery($sql);
        $GLOBALS['FACTS']['sql'][] = ['q' => $this->queryString, 'error' => $rs === false ? mysqli_error($this->linkID) : null, 'write' => true];
        return $rs;
    }

    function GetArray($id = "me", $acctype = MYSQLI_ASSOC)
    {
        if (++$GLOBALS['FACTS']['getarray_calls'] > 5000) {
            throw new RuntimeException('runaway loop: GetArray() called 5000 times (a real page would run until max_execution_time)');
        }
        return parent::GetArray($id, $acctype);
    }

    function GetObject($id = "me")
    {
        if (++$GLOBALS['FACTS']['getarray_calls'] > 5000) {
            throw new RuntimeException('runaway loop: GetObject() called 5000 times');
        }
        return parent::GetObject($id);
    }
}
$dsql = $dsqli = $db = new FactsSqli(false);

// Load up front what DedeCMS would include lazily (require_once) and which
// sets globals when first included: otherwise only the first case of a
// batch would see them. {dede:json}'s library stays lazy because on PHP 8
// the class it includes does not compile.
require_once DEDEDATA . '/cache/inc_catalog_base.inc';
require_once DEDEDATA . '/tag/sql.inc.php';
require_once DEDEINC . '/arc.partview.class.php';
require_once DEDEINC . '/arc.listview.class.php';
require_once DEDEINC . '/arc.sglistview.class.php';
require_once DEDEINC . '/arc.archives.class.php';
foreach (array_merge(glob(DEDEINC . '/taglib/*.lib.php'), glob(DEDEINC . '/taglib/channel/*.lib.php')) as $lib) {
    if (basename($lib) !== 'json.lib.php') {
        include_once $lib;
    }
}
$FACTS['errors'] = [];

// ---------------------------------------------------------------- run
$FACTS_SNAPSHOT = [];
foreach (array_keys($GLOBALS) as $k) {
    if ($k !== 'GLOBALS' && $k !== 'FACTS') {
        $FACTS_SNAPSHOT[$k] = $GLOBALS[$k];
    }
}
ob_end_clean();

foreach ($caseIds as $caseId) {
    // Back to the start-up state.
    $keep = ['GLOBALS', 'FACTS', 'FACTS_SNAPSHOT', 'caseId', 'caseIds', 'cases', 'raw', 'keep', 'k', 'v', 'f', 'q', 'iniBefore', 'level', 'stray'];
    foreach (array_keys($GLOBALS) as $k) {
        if (!in_array($k, $keep, true) && !array_key_exists($k, $FACTS_SNAPSHOT)) {
            unset($GLOBALS[$k]);
        }
    }
    foreach ($FACTS_SNAPSHOT as $k => $v) {
        if (!in_array($k, $keep, true)) {
            $GLOBALS[$k] = $v;
        }
    }
    $dsql->result = ['me' => 0];
    foreach (glob(DEDEROOT . $GLOBALS['cfg_tplcache_dir'] . '/*') as $f) {
        @unlink($f);
    }
    mysqli_query($raw, "DELETE FROM dede_arccache");
    mysqli_query($raw, "DELETE FROM dede_arcmulti");
    $FACTS = facts_new_record($caseId);
    if (!isset($cases[$caseId])) {
        $FACTS['fatal'] = ['class' => 'harness', 'msg' => 'unknown case', 'at' => ''];
        echo "\n@@FACTS@@" . json_encode($FACTS) . "\n";
        continue;
    }
    $case = $cases[$caseId] + ['ctx' => 'index', 'globals' => [], 'pre' => null, 'post' => null, 'ini' => []];
    $iniBefore = [];
    foreach ($case['ini'] as $k => $v) {
        $iniBefore[$k] = ini_set($k, $v);
    }
    foreach ($case['globals'] as $k => $v) {
        $GLOBALS[$k] = $v;
    }
    if ($case['pre']) {
        foreach ((array)$case['pre'] as $q) {
            mysqli_query($raw, $q);
        }
    }
    $GLOBALS['FACTS_DONE'] = false;
    $level = ob_get_level();
    ob_start();
    facts_run_case($case, $root);
    // A Throwable may leave buffers opened by DedeCMS (or by us) behind.
    $stray = '';
    while (ob_get_level() > $level) {
        $stray = ob_get_clean() . $stray;
    }
    if ($stray !== '') {
        $FACTS['stray_output'] = $stray;
    }
    $GLOBALS['FACTS_DONE'] = true;
    foreach ((array)$case['post'] as $q) {
        if ($q) {
            mysqli_query($raw, $q);
        }
    }
    foreach ($iniBefore as $k => $v) {
        ini_set($k, $v);
    }
    echo "\n@@FACTS@@" . json_encode($FACTS, JSON_UNESCAPED_UNICODE | JSON_UNESCAPED_SLASHES | JSON_PARTIAL_OUTPUT_ON_ERROR) . "\n";
    flush();
}
$FACTS = facts_new_record(null);

function facts_run_case($case, $root)
{
    global $FACTS;
try {
    if (getenv('FACTS_DEBUG')) fwrite(STDERR, "case {$case['ctx']}\n");
    $tpl = $case['tpl'];
    $ctx = $case['ctx'];
    if (preg_match('/^(index|type:(\d+))$/', $ctx, $m)) {
        require_once DEDEINC . '/arc.partview.class.php';
        $pv = new PartView(isset($m[2]) ? (int)$m[2] : 0);
        $pv->SetTemplet($tpl, 'string');
        $FACTS['output'] = $pv->GetResult();
    } elseif (preg_match('/^arc:(\d+)$/', $ctx, $m)) {
        require_once DEDEINC . '/arc.archives.class.php';
        $arc = new Archives((int)$m[1]);
        $arc->dtp->LoadSource($tpl);
        $arc->ParseTempletsFirst();
        $FACTS['output'] = $arc->dtp->GetResult();
    } elseif (preg_match('/^(list|listmake|sglist|sglistmake):(\d+)$/', $ctx, $m)) {
        // The list engine loads the category's list template from disk.
        file_put_contents($root . '/templets/' . $GLOBALS['cfg_df_style'] . '/list_case.htm', $tpl);
        if ($m[1] === 'list' || $m[1] === 'listmake') {
            require_once DEDEINC . '/arc.listview.class.php';
            $lv = new ListView((int)$m[2]);
        } else {
            require_once DEDEINC . '/arc.sglistview.class.php';
            $lv = new SgListView((int)$m[2]);
        }
        if (getenv('FACTS_DEBUG')) fwrite(STDERR, "list object built\n");
        if ($m[1] === 'list' || $m[1] === 'sglist') {
            ob_start();
            $lv->Display();
            $FACTS['output'] = ob_get_clean();
        } else {
            // What "generate HTML" does for page 1, minus writing the file.
            $lv->CountRecord();
            $lv->ParseTempletsFirst();
            $lv->PageNo = 1;
            $lv->ParseDMFields(1, 1);
            $FACTS['output'] = $lv->dtp->GetResult();
        }
    } elseif (preg_match('/^spec:(\d+)$/', $ctx, $m)) {
        // A special-topic note list, as {dede:field name='note'/} renders it.
        $arc = new Archives((int)$m[1]);
        $dtp = new DedeTagParse();
        $dtp->LoadSource($tpl);
        $FACTS['output'] = ch_specialtopic($case['note'], $dtp->CTags[0], $arc);
    } elseif (preg_match('/^call:(\w+)$/', $ctx, $m)) {
        // Direct call of a field handler / helper with a parsed tag.
        $dtp = new DedeTagParse();
        $dtp->LoadSource($tpl);
        $FACTS['output'] = call_user_func($case['call'], $dtp);
    } else {
        throw new InvalidArgumentException("unknown context $ctx");
    }
} catch (Throwable $e) {
    if (getenv('FACTS_DEBUG')) fwrite(STDERR, "caught " . get_class($e) . "\n");
    $FACTS['fatal'] = ['class' => get_class($e), 'msg' => $e->getMessage(), 'at' => facts_rel($e->getFile()) . ':' . $e->getLine()];
}
}
