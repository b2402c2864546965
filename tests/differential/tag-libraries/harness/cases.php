<?php
/*
 * Case table for run_case.php. Each case is a small template text run in a
 * page context:
 *   index       home-page style build (PartView, no category)
 *   type:N      category N cover/part build (PartView(N))
 *   arc:N       article N page (Archives(N)), tags parsed as on article pages
 *   list:N      dynamic list page of category N (ListView::Display)
 *   listmake:N  static list generation, page 1 (ListView, ismake=1)
 *   sglist:N    single-table model list (SgListView::Display)
 * Attribute values probed: a word, an empty value, a negative number, a
 * number with trailing letters, and for some attributes special values.
 */

$V = ['word' => 'abc', 'empty' => '', 'neg' => '-1', 'lead' => '5abc'];
$ROWKEYS = "[field:array runphp='yes']@me = '{'.implode(',', array_keys(@me)).'}';[/field:array]";

// tag => [context, inner template or null for a single tag, base attributes, attributes to vary (=> extra values)]
$T = [
  'arclist' => ['index', '[field:id/]:[field:title/]|', "row='3'", [
      'row' => [], 'col' => ['two' => '2'], 'titlelen' => [], 'infolen' => [], 'imgwidth' => [], 'imgheight' => [],
      'typeid' => ['all' => 'all', 'fieldref' => '[field:topid /]', 'top' => 'top', 'list_word' => '1,abc', 'list' => '1,3'],
      'notypeid' => ['all' => 'all'], 'channelid' => [], 'idlist' => ['list' => '1,3'], 'limit' => ['pair' => '1,2', 'pair_word' => '0,abc'],
      'subday' => [], 'orderby' => ['near' => 'near', 'rand' => 'rand'], 'orderway' => ['asc' => 'asc'], 'flag' => ['hp' => 'h,p', 'quote' => "a'b"],
      'noflag' => ['hp' => 'h,p'], 'type' => ['image' => 'image', 'imagecommend' => 'image.commend', 'spec' => 'spec'],
      'keyword' => ['quote' => "x'y", 'tilde' => '~title~', 'ok' => 'story'], 'pagesize' => ['two' => '2'], 'isweight' => ['y' => 'y'],
      'tablewidth' => ['two_cols' => '50'], 'getall' => ['one' => '1'], 'addfields' => ['body' => 'body'], 'cross' => ['one' => '1'],
      'writer' => ['this' => 'this'], 'titlelength' => [], 'infolength' => [], 'att' => ['one' => '1'], 'sort' => [],
  ]],
  'arclistsg' => ['index', '[field:id/]:[field:title/]|', "channelid='-8' row='3'", [
      'row' => [], 'col' => ['two' => '2'], 'titlelen' => [], 'typeid' => ['all' => 'all', 'sg' => '4'], 'channelid' => ['one' => '1'],
      'flag' => ['p' => 'p'], 'idlist' => ['list' => '11,12'], 'limit' => ['pair' => '0,1'], 'subday' => [], 'sort' => ['near' => 'near'],
      'orderway' => [], 'imgwidth' => [], 'arcid' => [],
  ]],
  'arcpagelist' => ['index', null, "tagid='t1'", ['tagid' => [], 'style' => []]],
  'ask' => ['index', '[field:title/]|', '', ['row' => [], 'tid' => ['one' => '1'], 'qtype' => ['ok' => 'ok'], 'titlelen' => []]],
  'asktype' => ['index', '[field:name/]|', '', ['tid' => ['one' => '1'], 'reid' => ['one' => '1']]],
  'autochannel' => ['index', '[field:typename/]|[field:typelink/]', "typeid='1'", ['partsort' => ['one' => '1', 'two' => '2'], 'typeid' => []]],
  'bookcontentlist' => ['index', null, '', ['row' => []]],
  'booklist' => ['index', '[field:bookname/]', '', ['row' => [], 'booktype' => ['zero' => '0'], 'orderby' => ['commend' => 'commend'], 'author' => ['quote' => "a'b"], 'keyword' => ['two' => 'a,b'], 'titlelen' => [], 'imgwidth' => ['ok' => '80']]],
  'cattree' => ['index', null, '', ['typeid' => ['one' => '1'], 'catid' => ['one' => '1'], 'showall' => ['yes' => 'yes', 'one' => '1']]],
  'channel' => ['index', '[field:typename/]:[field:typelink/]|', "type='top'", [
      'row' => [], 'col' => ['two' => '2'], 'typeid' => ['one' => '1', 'fieldref' => '[field:topid /]'], 'reid' => [],
      'type' => ['son' => 'son', 'self' => 'self'], 'currentstyle' => ['ok' => "<b>~typename~</b>"], 'cacheid' => [],
  ]],
  'channelartlist' => ['index', "{dede:field name='typename'/}=[field:typename/]|", '', [
      'typeid' => ['one' => '1', 'top' => 'top', 'fieldref' => '[field:topid /]', 'list' => '1,3', 'list_word' => '1,abc'],
      'notypeid' => ['one' => '3', 'zero' => '0'], 'row' => ['one' => '1'], 'cacheid' => [],
  ]],
  'demotag' => ['index', null, '', ['row' => []]],
  'feedback' => ['index', '[field:title/]:[field:msg/]|', '', ['row' => [], 'titlelen' => [], 'infolen' => []]],
  'flink' => ['index', '[field:webname/]=[field:link/]|', '', [
      'row' => [], 'titlelen' => [], 'typeid' => ['one' => '1', 'n999abc' => '999abc'], 'linktype' => ['two' => '2'], 'type' => ['image' => 'image', 'text' => 'text', 'mixed' => 'mixed'],
  ]],
  'flinktype' => ['index', "<b>[field:typename/]</b>{dede:flink row='1'/}", '', ['row' => [], 'type' => ['dedecms' => 'dedecms'], 'titlelen' => []]],
  'group' => ['index', '[field:groupname/]', '', ['row' => [], 'orderby' => []]],
  'groupthread' => ['index', '[field:subject/]', '', ['row' => [], 'gid' => ['one' => '1'], 'orderby' => [], 'orderway' => ['asc' => 'asc']]],
  'hotwords' => ['index', null, '', ['num' => [], 'subday' => [], 'maxlength' => []]],
  'infoguide' => ['index', null, '', ['row' => []]],
  'infolink' => ['index', null, '', ['row' => []]],
  'json' => ['index', '[field:a/]', "url='/nonexistent'", ['url' => []]],
  'likearticle' => ['arc:1', '[field:id/]:[field:title/]|', '', [
      'row' => [], 'col' => ['two' => '2'], 'titlelen' => [], 'infolen' => [], 'mytypeid' => ['one' => '1', 'all' => 'all', 'list' => '1,3'],
      'orderby' => ['near' => 'near'], 'orderway' => [], 'imgwidth' => [], 'tablewidth' => [], 'byabs' => [],
  ]],
  'likepage' => ['index', '[field:title/]|', '', ['row' => []]],
  'likesgpage' => ['index', '[field:title/]:[field:url/]|', '', ['row' => []]],
  'loop' => ['index', '[field:title/]|', "table='dede_archives' row='2'", [
      'row' => [], 'sort' => ['click' => 'click'], 'orderway' => ['asc' => 'asc'], 'if' => ['ok' => 'id>1'], 'ifcase' => ['ok' => 'id>1'], 'table' => [], 'tablename' => ['ok' => 'dede_archives'],
  ]],
  'memberinfos' => ['index', '[field:uname/]|[field:spaceurl/]', '', ['mid' => ['two' => '2']]],
  'memberlist' => ['index', '[field:uname/]|', '', ['row' => [], 'iscommend' => ['one' => '1'], 'orderby' => ['mid' => 'mid'], 'signlen' => []]],
  'myad' => ['index', null, "name='ad1'", ['name' => [], 'typeid' => ['one' => '1']]],
  'mynews' => ['index', '[field:title/]', '', ['row' => [], 'titlelen' => []]],
  'mytag' => ['index', null, "name='banner'", ['name' => [], 'typeid' => ['one' => '1'], 'ismake' => ['yes' => 'yes']]],
  'php' => ['index', "echo 'php-ran';", '', ['x' => []]],
  'productimagelist' => ['arc:5', '[field:imgsrc/]|', '', ['desclen' => []]],
  'qrcode' => ['index', null, '', ['type' => ['arc' => 'arc'], 'id' => []]],
  'softmsg' => ['index', null, '', ['x' => []]],
  'sonchannel' => ['type:1', '[field:typename/]|', '', ['row' => [], 'col' => ['two' => '2'], 'nosonmsg' => ['ok' => 'none']]],
  'sql' => ['index', '[field:title/]|', "sql='SELECT id,title FROM dede_archives ORDER BY id LIMIT 2'", [
      'sql' => ['tilde' => "SELECT id,title FROM dede_archives WHERE typeid=~typeid~"], 'appname' => ['facts' => 'facts'],
  ]],
  'tag' => ['index', '[field:tag/]|', '', ['row' => [], 'sort' => ['hot' => 'hot'], 'getall' => ['one' => '1'], 'typeid' => ['two' => '2']]],
  'type' => ['index', '[field:typename/]:[field:typelink/]', "typeid='1'", ['typeid' => ['fieldref' => '[field:topid /]', 'two' => '2', 'zero' => '0']]],
  'vote' => ['index', null, '', ['id' => ['one' => '1'], 'lineheight' => [], 'tablewidth' => []]],
];

$cases = [];
foreach ($T as $tag => $spec) {
    list($ctx, $inner, $base, $vary) = $spec;
    $mk = function ($atts) use ($tag, $inner) {
        $a = trim($atts);
        $open = '{dede:' . $tag . ($a === '' ? '' : ' ' . $a);
        if ($inner === null) {
            return $open . '/}';
        }
        return $open . '}' . $inner . '{/dede:' . $tag . '}';
    };
    $cases["$tag.base"] = ['tpl' => $mk($base), 'ctx' => $ctx];
    foreach ($vary as $att => $extra) {
        foreach ($V + $extra as $key => $val) {
            // Drop the attribute from the base set when we vary it.
            $b = preg_replace('/\b' . preg_quote($att, '/') . "='[^']*'/", '', $base);
            $q = strpos($val, "'") !== false ? '"' . $val . '"' : "'" . $val . "'";
            $cases["$tag.$att.$key"] = ['tpl' => $mk($b . " $att=$q"), 'ctx' => $ctx];
        }
    }
}
// The php tag is disabled unless the site enables it.
foreach ($cases as $id => $c) {
    if (strpos($id, 'php.') === 0) {
        $cases[$id]['globals'] = ['cfg_disable_tags' => ''];
    }
}
$cases['php.disabled'] = ['tpl' => "{dede:php}echo 'php-ran';{/dede:php}", 'ctx' => 'index'];

// Which keys each block tag hands to its inner template (runphp probe).
foreach (['arclist' => "row='1'", 'arclistsg' => "channelid='-8' row='1'", 'likearticle' => "row='1'", 'loop' => "table='dede_archives' row='1'",
          'sql' => "sql='SELECT id FROM dede_archives LIMIT 1'"] as $tag => $atts) {
    $cases["$tag.rowkeys"] = ['tpl' => "{dede:$tag $atts}$ROWKEYS{/dede:$tag}", 'ctx' => $tag === 'likearticle' ? 'arc:1' : 'index'];
}

// Aliases routed to arclist by the tag dispatcher.
foreach (['imglist', 'imginfolist', 'coolart', 'hotart', 'specart', 'artlist', 'likeart', 'autolist'] as $alias) {
    $cases["alias.$alias"] = ['tpl' => "{dede:$alias row='2'}[field:id/]|{/dede:$alias}", 'ctx' => 'index'];
}
$cases['alias.friendlink'] = ['tpl' => "{dede:friendlink row='1'/}", 'ctx' => 'index'];

// Context variants.
$cases['channel.ctx.type1.son'] = ['tpl' => "{dede:channel type='son'}[field:typename/]|{/dede:channel}", 'ctx' => 'type:1'];
$cases['channel.ctx.type1.self'] = ['tpl' => "{dede:channel type='self'}[field:typename/]|{/dede:channel}", 'ctx' => 'type:2'];
$cases['channel.ctx.type1.rel'] = ['tpl' => "{dede:channel type='top'}[field:typename/][field:rel/]|{/dede:channel}", 'ctx' => 'type:1'];
$cases['sonchannel.ctx.index'] = ['tpl' => "{dede:sonchannel nosonmsg='none'}[field:typename/]|{/dede:sonchannel}", 'ctx' => 'index'];
$cases['type.ctx.type2.fieldref'] = ['tpl' => "{dede:type typeid='[field:topid /]'}[field:typename/]{/dede:type}", 'ctx' => 'type:2'];
$cases['type.ctx.type2.zero'] = ['tpl' => "{dede:type}[field:typename/]{/dede:type}", 'ctx' => 'type:2'];
$cases['channelartlist.ctx.nested'] = ['tpl' => "{dede:channelartlist typeid='top'}{dede:field name='typename'/}:{dede:arclist row='1'}[field:title/]{/dede:arclist}|{/dede:channelartlist}", 'ctx' => 'index'];
$cases['flinktype.then.flink'] = ['tpl' => "{dede:flinktype}[field:typename/]{/dede:flinktype}#{dede:flink}[field:link/]{/dede:flink}", 'ctx' => 'index'];
$cases['flink.fields'] = ['tpl' => "{dede:flink row='5'}url=[field:url/] name=[field:webname/] logo=[field:logo/] link=[field:link/]|{/dede:flink}", 'ctx' => 'index'];
$cases['flink.fields.row_empty'] = ['tpl' => "{dede:flink row=''}url=[field:url/]|{/dede:flink}", 'ctx' => 'index'];
$cases['tag.ctx.arc'] = ['tpl' => "{dede:tag}[field:tag/]|{/dede:tag}", 'ctx' => 'arc:1'];
$cases['adminname.ctx.arc'] = ['tpl' => "{dede:adminname/}", 'ctx' => 'arc:1'];
$cases['mynews.ctx.type1'] = ['tpl' => "{dede:mynews/}", 'ctx' => 'type:1'];
$cases['booklist.inner_ignored'] = ['tpl' => "{dede:booklist row='1'}INNER[field:bookname/]{/dede:booklist}", 'ctx' => 'index'];
$cases['likearticle.ctx.index'] = ['tpl' => "{dede:likearticle row='2'}[field:title/]|{/dede:likearticle}", 'ctx' => 'index'];
$cases['qrcode.ctx.arc'] = ['tpl' => "{dede:qrcode/}", 'ctx' => 'arc:1'];
$cases['memberinfos.ctx.arc'] = ['tpl' => "{dede:memberinfos}[field:uname/]{/dede:memberinfos}", 'ctx' => 'arc:1'];
$cases['arclist.ctx.arc.keyword_tilde'] = ['tpl' => "{dede:arclist keyword='~keywords~' row='3'}[field:id/]|{/dede:arclist}", 'ctx' => 'arc:1'];
$cases['arclist.ctx.type1.typeid_empty'] = ['tpl' => "{dede:arclist row='5'}[field:id/]|{/dede:arclist}", 'ctx' => 'type:1'];
$cases['arclist.info_vs_infos'] = ['tpl' => "{dede:arclist row='1' idlist='1'}info=[field:info/] infos=[field:infos/]{/dede:arclist}", 'ctx' => 'index'];

// List-page engine: {dede:list} / {dede:page} / {dede:pagelist}.
$L = "{dede:list %s}[field:id/]:[field:title/]|{/dede:list}#{dede:pagelist listsize='2'/}";
$cases['list.base'] = ['tpl' => sprintf($L, "pagesize='2'"), 'ctx' => 'list:1'];
foreach (['pagesize' => ['zero' => '0'], 'col' => ['two' => '2'], 'titlelen' => [], 'infolen' => [], 'imgwidth' => [], 'imgheight' => [],
          'orderby' => ['hot' => 'hot', 'click' => 'click'], 'orderway' => ['asc' => 'asc'], 'listtype' => [], 'tablewidth' => []] as $att => $extra) {
    foreach ($V + $extra as $key => $val) {
        $atts = ($att === 'pagesize' ? '' : "pagesize='2' ") . "$att='$val'";
        $cases["list.$att.$key"] = ['tpl' => sprintf($L, $atts), 'ctx' => 'list:1'];
    }
}
$cases['list.page_tag_pagesize'] = ['tpl' => "{dede:page pagesize='1'/}{dede:list pagesize='3'}[field:id/]|{/dede:list}#{dede:pagelist/}", 'ctx' => 'list:1'];
$cases['list.info_vs_infos'] = ['tpl' => "{dede:list pagesize='1'}info=[field:info/] infos=[field:infos/] desc=[field:description/]{/dede:list}", 'ctx' => 'list:1'];
$cases['list.rowkeys'] = ['tpl' => "{dede:list pagesize='1'}$ROWKEYS{/dede:list}", 'ctx' => 'list:1'];
foreach (['index,pre,pageno,next,end,option,info', 'info', 'previous', 'indexes,ends', 'PAGENO', 'abc', ''] as $i => $items) {
    $cases["pagelist.listitem.$i"] = ['tpl' => "{dede:list pagesize='1'}[field:id/]{/dede:list}#{dede:pagelist listitem='$items' listsize='1'/}", 'ctx' => 'list:1'];
    $cases["pagelist.make.listitem.$i"] = ['tpl' => "{dede:list pagesize='1'}[field:id/]{/dede:list}#{dede:pagelist listitem='$items' listsize='1'/}", 'ctx' => 'listmake:1'];
}
foreach ($V + ['zero' => '0'] as $key => $val) {
    $cases["pagelist.listsize.$key"] = ['tpl' => "{dede:list pagesize='1'}[field:id/]{/dede:list}#{dede:pagelist listsize='$val'/}", 'ctx' => 'list:1'];
}
$cases['sglist.base'] = ['tpl' => "{dede:list pagesize='1'}[field:id/]:[field:title/]|{/dede:list}#{dede:pagelist/}", 'ctx' => 'sglist:4'];
$cases['sglist.rowkeys'] = ['tpl' => "{dede:list pagesize='1'}$ROWKEYS{/dede:list}", 'ctx' => 'sglist:4'];
foreach ($V as $key => $val) {
    $cases["sglist.pagesize.$key"] = ['tpl' => "{dede:list pagesize='$val'}[field:id/]|{/dede:list}", 'ctx' => 'sglist:4'];
    $cases["sglist.col.$key"] = ['tpl' => "{dede:list pagesize='2' col='$val'}[field:id/]|{/dede:list}", 'ctx' => 'sglist:4'];
}

// Engine-level attributes every tag shares.
$cases['engine.function'] = ['tpl' => "{dede:arclist row='1' idlist='1'}[field:title function='strtoupper(@me)'/]{/dede:arclist}", 'ctx' => 'index'];
$cases['engine.runphp'] = ['tpl' => "{dede:arclist row='1' idlist='1'}[field:title runphp='yes']@me = 'R:'.@me;[/field:title]{/dede:arclist}", 'ctx' => 'index'];
$cases['engine.global'] = ['tpl' => "{dede:global.cfg_webname/}|{dede:global name='cfg_dbpwd'/}", 'ctx' => 'index'];
$cases['engine.include'] = ['tpl' => "{dede:include filename='nonexistent.htm'/}", 'ctx' => 'index'];

// Added after the first sweep.
$cases['arclist.tagid.pagesize'] = ['tpl' => "{dede:arclist row='3' pagesize='2' tagid='t1'}[field:id/]|{/dede:arclist}#{dede:arcpagelist tagid='t1'/}", 'ctx' => 'index'];
$cases['alias.autolist.partsort'] = ['tpl' => "{dede:autolist partsort='1' row='2'}[field:id/]|{/dede:autolist}", 'ctx' => 'type:1'];
$cases['arclistsg.keyword.word'] = ['tpl' => "{dede:arclistsg channelid='-8' keyword='abc'}[field:id/]|{/dede:arclistsg}", 'ctx' => 'index'];
$cases['arclistsg.keyword.empty'] = ['tpl' => "{dede:arclistsg channelid='-8' keyword=''}[field:id/]|{/dede:arclistsg}", 'ctx' => 'index'];
$note = "{dede:specnote imgheight='90' imgwidth='120' infolen='160' titlelen='60' col='1' idlist='1,3' name='Note A' noteid='a' isauto='0' rownum='5' keywords='' typeid='0'}<li>[field:title/]</li>{/dede:specnote}";
$cases['specnote.idlist'] = ['tpl' => "{dede:field name='note'/}", 'ctx' => 'spec:1', 'note' => $note];
$cases['specnote.auto'] = ['tpl' => "{dede:field name='note'/}", 'ctx' => 'spec:1', 'note' => str_replace("isauto='0'", "isauto='1'", $note)];
$cases['mytag.typeid.fieldref'] = ['tpl' => "{dede:mytag name='banner' typeid='[field:topid /]'/}", 'ctx' => 'type:2'];
$cases['arclist.typeid.fieldref_in_type'] = ['tpl' => "{dede:arclist typeid='[field:topid /]' row='2'}[field:id/]|{/dede:arclist}", 'ctx' => 'type:2'];
$cases['channel.typeid.missing'] = ['tpl' => "{dede:channel typeid='99' type='son'}[field:typename/]{/dede:channel}", 'ctx' => 'index'];
$cases['arclistsg.channelid.missing'] = ['tpl' => "{dede:arclistsg channelid='99'}[field:id/]{/dede:arclistsg}", 'ctx' => 'index'];
$cases['booklist.content.nochapter'] = ['tpl' => "{dede:bookcontentlist row='1'/}", 'ctx' => 'index'];
$cases['arclist.cross.missing'] = ['tpl' => "{dede:arclist typeid='99' cross='1' row='2'}[field:id/]{/dede:arclist}", 'ctx' => 'index'];
$cases['flink.typeid.n999'] = ['tpl' => "{dede:flink typeid='999'/}", 'ctx' => 'index'];
$pin = ["UPDATE dede_arctype SET namerule='{typedir}/{pinyin}.html' WHERE id=2"];
$unpin = ["UPDATE dede_arctype SET namerule='{typedir}/{Y}/{M}{D}/{aid}.html' WHERE id=2"];
$cases['arclist.namerule_pinyin'] = ['tpl' => "{dede:arclist idlist='1'}[field:arcurl/]{/dede:arclist}", 'ctx' => 'index', 'pre' => $pin, 'post' => $unpin];
$cases['sql.appname.connects'] = ['tpl' => "{dede:sql appname='facts' sql='SELECT id,title FROM dede_archives LIMIT 1'}[field:title/]{/dede:sql}", 'ctx' => 'index', 'ini' => ['mysqli.default_port' => '3307']];
$cases['sql.nosql'] = ['tpl' => "{dede:sql}[field:title/]{/dede:sql}", 'ctx' => 'index'];
$cases['probe.sql_mode'] = ['tpl' => "{dede:sql sql='SELECT @@session.sql_mode AS m'}[[field:m/]]{/dede:sql}", 'ctx' => 'index'];
$cases['probe.sql_mode2'] = ['tpl' => "{dede:sql sql=\"SELECT VARIABLE_VALUE AS m FROM information_schema.SESSION_VARIABLES WHERE VARIABLE_NAME='SQL_MODE'\"}[[field:m/]]{/dede:sql}", 'ctx' => 'index'];
$cases['engine.foreach_var'] = ['tpl' => "{dede:arclist row='2' idlist='1,3'}[[field:global name='autoindex'/]][field:var name='x' value='1'/]{/dede:arclist}", 'ctx' => 'index'];

return $cases;
