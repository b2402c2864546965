<?php
// Starts DedeCMS the way every front-end script does (include/common.inc.php)
// with one query-string parameter, as a dynamic list page request has.
// Usage: DEDE_COPY=run/dede PHP=8.2 npx php-wasm-cli probes/entry.php
$_GET = ['tid' => '1'];
$_REQUEST = $_GET;
$_SERVER['HTTP_HOST'] = 'www.example.test';
$_SERVER['REQUEST_URI'] = '/plus/list.php?tid=1';
$_SERVER['PHP_SELF'] = '/plus/list.php';
$cfg_NotPrintHead = 'Y';
register_shutdown_function(function () {
    $e = error_get_last();
    echo "\nPHP " . PHP_VERSION . ': ' . (defined('FACTS_BOOTED') ? 'common.inc.php finished' : 'stopped inside common.inc.php')
        . ($e ? "; last error: {$e['message']} at " . basename($e['file']) . ":{$e['line']}" : '') . "\n";
});
try {
    require rtrim(getenv('DEDE_COPY'), '/') . '/include/common.inc.php';
    define('FACTS_BOOTED', 1);
} catch (Throwable $t) {
    echo get_class($t) . ': ' . $t->getMessage() . ' at ' . basename($t->getFile()) . ':' . $t->getLine() . "\n";
}
