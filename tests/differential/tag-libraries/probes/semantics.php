<?php
// Plain-PHP probes of the language rules the tag libraries lean on.
error_reporting(E_ALL);
$log = [];
set_error_handler(function ($no, $msg, $file, $line) use (&$log) {
    $names = [E_WARNING => 'Warning', E_NOTICE => 'Notice', E_DEPRECATED => 'Deprecated', E_USER_WARNING => 'UserWarning'];
    $log[] = ($names[$no] ?? $no) . ': ' . $msg . ((error_reporting() & $no) ? '' : ' (suppressed by @)');
    return true;
});
function probe($label, $fn) {
    global $log;
    $log = [];
    try { $r = $fn(); $res = var_export($r, true); }
    catch (Throwable $e) { $res = 'THROWS ' . get_class($e) . ': ' . $e->getMessage(); }
    printf("%-46s => %s%s\n", $label, str_replace("\n", ' ', $res), $log ? '   [' . implode(' | ', $log) . ']' : '');
}
probe("'all' == 0", fn() => 'all' == 0);
probe("'' == 0", fn() => '' == 0);
probe("'abc' != 0", fn() => 'abc' != 0);
probe("'' != 0", fn() => '' != 0);
probe("'5abc' == 5", fn() => '5abc' == 5);
probe("'999abc' == 999", fn() => '999abc' == 999);
probe("'[field:topid /]' == 0", fn() => '[field:topid /]' == 0);
probe("'abc' > 0", fn() => 'abc' > 0);
probe("'abc' > 1", fn() => 'abc' > 1);
probe("'' > 0", fn() => '' > 0);
probe("0 < 'abc'", fn() => 0 < 'abc');
probe("123 < 'abc'", fn() => 123 < 'abc');
probe("0 < ''", fn() => 0 < '');
probe("'abc' != -1", fn() => 'abc' != -1);
probe("'' != -1", fn() => '' != -1);
probe("'abc' + 1", fn() => 'abc' + 1);
probe("'' - 0", fn() => '' - 0);
probe("'5abc' - 1", fn() => '5abc' - 1);
probe("'abc' * 24", fn() => 'abc' * 24);
probe("100 / 'abc'", fn() => 100 / 'abc');
probe("100 / ''", fn() => 100 / '');
probe("100 / '0'", fn() => 100 / '0');
probe("ceil(100/'5abc')", fn() => ceil(100 / '5abc'));
probe("'15' / 'abc'", fn() => '15' / 'abc');
probe("'abc' % 500", fn() => 'abc' % 500);
probe("''['id'] (GetOne found nothing)", function () { $r = ''; return $r['id']; });
probe("'24'['url'] (string row)", function () { $r = '24'; return $r['url']; });
probe("''['url']", function () { $r = ''; return @$r['url']; });
probe("null['id']", function () { $r = null; return $r['id']; });
probe("false->id = 999", function () { $o = false; $o->id = 999; return $o; });
probe("null->id = 1", function () { $o = null; $o->id = 1; return $o; });
probe("''->id = 1", function () { $o = ''; $o->id = 1; return $o; });
probe("count(null)", fn() => count(null));
probe("count('')", fn() => count(''));
probe("list(\$k,\$v)=explode('|','typeid=-1')", function () { list($k, $v) = explode('|', 'typeid=-1'); return [$k, $v]; });
probe("undefined constant MYSQL_ASSOC", fn() => constant('MYSQL_ASSOC'));
probe("@mysqli_fetch_array(false)", fn() => function_exists('mysqli_fetch_array') ? @mysqli_fetch_array(false, MYSQLI_ASSOC) : 'no mysqli');
probe("user fn 2 params called with 1", function () { $f = function ($a, $b) { return 1; }; return $f(1); });
probe("\$this outside object", function () { return eval('function _t(){ return $this; } return _t();'); });
probe("function_exists each/create_function", fn() => [function_exists('each'), function_exists('create_function')]);
probe("trim(false)", fn() => trim(false));
probe("strlen(null)", fn() => strlen(null));
probe("\$i<\$row where \$row is array", function () { $row = ['a' => 1]; return 5 < $row; });
probe("0 < false", fn() => 0 < false);
