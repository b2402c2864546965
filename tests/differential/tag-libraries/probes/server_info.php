<?php
// What DedeSqli::Open() compares to decide whether to run its connection
// set-up (charset and sql_mode=''): mysqli_get_server_info() > '4.1' / '5.0'.
// Usage: PHP=8.2 npx php-wasm-cli probes/server_info.php  (FACTS_DB=host,user,pwd,port)
list($h, $u, $p, $port) = explode(',', getenv('FACTS_DB') ?: '127.0.0.1,facts,facts,3307');
$l = mysqli_init();
mysqli_real_connect($l, $h, $u, $p, false, (int)$port);
$si = mysqli_get_server_info($l);
printf("PHP %s: server_info=%s  >'4.1':%s  >'5.0':%s  session sql_mode=%s\n", PHP_VERSION, $si,
    var_export($si > '4.1', true), var_export($si > '5.0', true),
    mysqli_fetch_row(mysqli_query($l, 'SELECT @@session.sql_mode'))[0]);
