#!/usr/bin/env python3
"""Builds attributes.tsv: one line per tag attribute, with how DedeCMS uses
the value (read from the source, cited as file:line) and what a word and an
empty value do on PHP 7.4 and on PHP 8.0 / 8.2, taken from the probe runs in
results/ (case ids <tag>.<attribute>.word / .empty, see harness/cases.php).

Usage: python3 tools/attributes_tsv.py RESULTS_DIR OUT.tsv
"""
import json
import os
import sys

RES, OUT = sys.argv[1], sys.argv[2]
T = 'include/taglib/'
L = 'include/arc.listview.class.php'

# tag, attribute, default, use, source, note, case-prefix (None: not run)
A = [
 # ---- arclist
 ('arclist', 'row', '10', 'sql-unquoted', T+'arclist.lib.php:177,364,492', 'AttDef() keeps any non-empty text; goes into LIMIT 0,row and bounds the row loop ($i<$line)'),
 ('arclist', 'col', '1', 'arithmetic', T+'arclist.lib.php:197-198,484,495', 'empty() -> 1, then ceil(100/$col); col>1 switches to a <table> layout'),
 ('arclist', 'titlelen', '30', 'string', T+'arclist.lib.php:110,178,530', 'cn_substr() length of title; titlelength= wins when present'),
 ('arclist', 'titlelength', '(titlelen)', 'string', T+'arclist.lib.php:109', 'alias of titlelen, checked first'),
 ('arclist', 'infolen', '160', 'string', T+'arclist.lib.php:114,179,502', 'cn_substr() length of description for info/infos'),
 ('arclist', 'infolength', '(infolen)', 'string', T+'arclist.lib.php:113', 'alias of infolen, checked first'),
 ('arclist', 'imgwidth', '120', 'string', T+'arclist.lib.php:180,527', 'pasted into width= of [field:image]'),
 ('arclist', 'imgheight', '120', 'string', T+'arclist.lib.php:181,527', 'pasted into height= of [field:image] (default 120, not 90)'),
 ('arclist', 'typeid', "page category (Fields['typeid'] / envs)", 'sql-unquoted', T+'arclist.lib.php:116-119,255-307; include/helpers/channelunit.helper.php:409,417', "empty() -> page category; 'top' skips the filter; with a comma the list goes into IN (...) unquoted; one value goes through GetSonIds(), whose loose == 0 tests decide PHP 5/7 vs 8"),
 ('arclist', 'notypeid', '0', 'sql-unquoted', T+'arclist.lib.php:311-312; include/helpers/channelunit.helper.php:409,417', 'empty() -> no filter; else NOT IN (GetSonIds(value))'),
 ('arclist', 'channelid', '0', 'sql-quoted', T+'arclist.lib.php:184,318,380', "AttDef 0; non-empty -> arc.channel = 'value'"),
 ('arclist', 'idlist', '', 'sql-unquoted', T+'arclist.lib.php:218,423-430', 'non-empty -> WHERE arc.id in(idlist) and every other filter is dropped'),
 ('arclist', 'limit', '', 'sql-unquoted', T+'arclist.lib.php:357-362', "the word 'limit' is removed, the rest goes into LIMIT as typed; the second number becomes the loop bound"),
 ('arclist', 'subday', '0', 'arithmetic', T+'arclist.lib.php:187,228-232', 'subday > 0 -> senddate > today - subday*86400'),
 ('arclist', 'orderby', 'default', 'other', T+'arclist.lib.php:98-100,185,344-354', 'lowercased and matched against hot/click/sortrank/pubdate/id/near/lastpost/scores/goodpost/badpost/rand; anything else sorts by sortrank'),
 ('arclist', 'sort', '(orderby)', 'other', T+'arclist.lib.php:98', 'alias of orderby, checked first'),
 ('arclist', 'orderway', 'desc', 'sql-unquoted', T+'arclist.lib.php:186,344-354', 'AttDef desc; pasted after ORDER BY column (not used by near/rand)'),
 ('arclist', 'flag', '', 'sql-quoted', T+'arclist.lib.php:125-130,211-213,250-253', "split on commas, each -> FIND_IN_SET('x', arc.flag)>0, not escaped; att='0/1/3' map to ''/h/f"),
 ('arclist', 'att', '(flag)', 'sql-quoted', T+'arclist.lib.php:125-130', 'older name of flag, wins when non-empty'),
 ('arclist', 'noflag', '', 'sql-quoted', T+'arclist.lib.php:320-334', "each comma part -> FIND_IN_SET('x', arc.flag)<1"),
 ('arclist', 'type', 'all', 'other', T+'arclist.lib.php:94,182,248-249,316', "preg_match /commend/i and /image/i anywhere in the value (so 'image.commend' gives both); /spec/ has no effect"),
 ('arclist', 'keyword', '', 'sql-quoted', T+'arclist.lib.php:191,235-246', "~name~ takes the page field; commas become |; pasted into REGEXP '...' without escaping (a quote breaks the SQL)"),
 ('arclist', 'pagesize', '0', 'compare-zero', T+'arclist.lib.php:70-76,188,402,483,555-631', 'pagesize > 0 wraps output in <div id=tagid> and writes dede_arcmulti for {dede:arcpagelist}'),
 ('arclist', 'isweight', 'N', 'string', T+'arclist.lib.php:78,583-592', "lowercased == 'y' re-sorts the rows by weight"),
 ('arclist', 'tablewidth', '100', 'string', T+'arclist.lib.php:194-199,484', "'%' appended; only visible with col>1"),
 ('arclist', 'getall', '0', 'compare-zero', T+'arclist.lib.php:208,261', '== 1 loosely: expand each comma-listed typeid to its sub-categories'),
 ('arclist', 'addfields', '', 'sql-unquoted', T+'arclist.lib.php:375-388', 'with a non-empty channelid: ,addf.a,addf.b column list pasted into SELECT'),
 ('arclist', 'cross', '', 'other', T+'arclist.lib.php:278-307', "=='1' also takes cross-linked categories (extra queries with the typeid quoted)"),
 ('arclist', 'writer', '', 'other', T+'arclist.lib.php:195,222-225', "=='this' limits to the page document's author (arc.mid='mid')"),
 ('arclist', 'tagid', "'tag'+hash", 'sql-quoted', T+'arclist.lib.php:75,402,483,606', 'only with pagesize: <div id> and dede_arcmulti key'),
 ('arclist', 'partsort', '', 'ignored', T+'arclist.lib.php:90-91,121', 'read for the autolist alias but never used: $listtype is left unset there'),
 # ---- arclistsg
 ('arclistsg', 'row', '10', 'sql-unquoted', T+'arclistsg.lib.php:54,58,179,216', 'FillAttsDefault only fills a missing attribute, so row=\'\' stays empty: LIMIT 0,'),
 ('arclistsg', 'col', '1', 'arithmetic', T+'arclistsg.lib.php:60,218-220,279', "''->1; col>1 adds <div> and $i += col-1"),
 ('arclistsg', 'titlelen', '30', 'string', T+'arclistsg.lib.php:248', 'cn_substr() length'),
 ('arclistsg', 'typeid', "0 (envs['typeid'])", 'sql-unquoted', T+'arclistsg.lib.php:70-80,124-159', "single -> GetSonIds(); comma list -> typeid IN (...) unquoted; also quoted in the model lookup id='typeid'"),
 ('arclistsg', 'channelid', "0 (envs['channelid'])", 'sql-quoted', T+'arclistsg.lib.php:66-79,164', "id='channelid' to find the addon table, then AND arc.channel='channelid'"),
 ('arclistsg', 'flag', '', 'sql-quoted', T+'arclistsg.lib.php:118-122', "FIND_IN_SET('x',flag)>0 per comma part"),
 ('arclistsg', 'idlist', '', 'sql-unquoted', T+'arclistsg.lib.php:106,196-206', 'arc.aid IN(idlist), except on the home page build ($_arclistEnv index)'),
 ('arclistsg', 'limit', '', 'sql-unquoted', T+'arclistsg.lib.php:177-178', 'as typed after removing the word limit'),
 ('arclistsg', 'subday', '0', 'arithmetic', T+'arclistsg.lib.php:110-115', 'subday>0 -> senddate > today - subday*86400'),
 ('arclistsg', 'sort', 'default', 'other', T+'arclistsg.lib.php:59,171-175', "hot/click/id/near/rand else arc.aid; near uses arc.id, a column addon tables do not have"),
 ('arclistsg', 'orderway', 'desc', 'sql-unquoted', T+'arclistsg.lib.php:171-175', 'pasted after ORDER BY column'),
 ('arclistsg', 'keyword', '', 'ignored', T+'arclistsg.lib.php:108', 'never reaches the SQL'),
 ('arclistsg', 'innertext', '', 'ignored', T+'arclistsg.lib.php:63', 'overwritten by the inner text'),
 ('arclistsg', 'arcid', '0', 'sql-unquoted', T+'arclistsg.lib.php:173', 'only in ORDER BY ABS(arc.id - arcid) for sort=near'),
 ('arclistsg', 'imgwidth', '""', 'string', T+'arclistsg.lib.php:61,241', 'empty -> ""; pasted into width= of [field:image] (also imgheight)'),
 # ---- arcpagelist
 ('arcpagelist', 'tagid', '', 'sql-quoted', T+'arcpagelist.lib.php:21,27', "tagid='x' lookup in dede_arcmulti, also printed in the div id"),
 ('arcpagelist', 'style', '1', 'ignored', T+'arcpagelist.lib.php:17', 'filled by FillAttsDefault, never read'),
 # ---- ask / asktype (optional module)
 ('ask', 'row', '6', 'sql-unquoted', T+'ask.lib.php:17,50', 'limit 0, row'),
 ('ask', 'tid', '0', 'compare-zero', T+'ask.lib.php:35', "tid > 0 -> (tid=VALUE unquoted Or tid2='VALUE')"),
 ('ask', 'qtype', 'new', 'other', T+'ask.lib.php:38-44', 'commend/ok/high, anything else = new'),
 ('ask', 'titlelen', '24', 'string', T+'ask.lib.php:55', 'cn_substr length'),
 ('asktype', 'tid', '0', 'compare-zero', T+'asktype.lib.php:35', 'tid > 0 -> WHERE reid=VALUE unquoted'),
 ('asktype', 'reid', '0', 'compare-zero', T+'asktype.lib.php:37', 'reid > 0 -> WHERE reid > 0 (value itself unused)'),
 ('asktype', 'name', '24', 'ignored', T+'asktype.lib.php:18', 'never read'),
 # ---- autochannel
 ('autochannel', 'partsort', '0', 'arithmetic', T+'autochannel.lib.php:38,45-49', 'empty -> 1; LIMIT (partsort-1),1'),
 ('autochannel', 'typeid', '(none: attlist typo)', 'sql-quoted', T+'autochannel.lib.php:32,37-48', "'typeid=-1' lacks '|' so there is no default (Notice/Warning 'Undefined offset/array key 1'); '' or -1 -> current category; reid='value'"),
 # ---- booklist / bookcontentlist (optional module)
 ('booklist', 'row', '12', 'sql-unquoted', T+'booklist.lib.php:48,98', 'LIMIT 0, row'),
 ('booklist', 'booktype', '-1', 'sql-quoted', T+'booklist.lib.php:62-63', "!= -1 loosely -> AND b.booktype='value'"),
 ('booklist', 'orderby', 'lastpost', 'sql-unquoted', T+'booklist.lib.php:67-71,98', "commend -> iscommend filter + lastpost; else ORDER BY b.{orderby}"),
 ('booklist', 'author', '', 'sql-quoted', T+'booklist.lib.php:74-77', "b.author LIKE 'value', not escaped"),
 ('booklist', 'keyword', '', 'sql-quoted', T+'booklist.lib.php:80-92', "each comma part -> LIKE '%part%'"),
 ('booklist', 'titlelen', '30', 'ignored', T+'booklist.lib.php:48', 'filled but never used'),
 ('booklist', 'innertext', '(system booklist.htm)', 'other', T+'booklist.lib.php:55-59', 'the only way to give a row template: the text between the tags is never read'),
 ('booklist', 'imgwidth', '(undefined)', 'string', T+'booklist.lib.php:135', 'not in the default list: Notice/Warning Undefined variable when absent (also imgheight)'),
 ('bookcontentlist', 'row', '12', 'sql-unquoted', T+'bookcontentlist.lib.php:46-52; '+T+'booklist.lib.php:98', 'same as booklist, with the latest chapter'),
 # ---- cattree
 ('cattree', 'typeid', '(page category)', 'sql-quoted', T+'cattree.lib.php:40-65', "empty() -> page category; else id='value'; not found -> everything 0"),
 ('cattree', 'catid', '0', 'sql-quoted', T+'cattree.lib.php:66-69', "!empty -> reid='catid' (wins over typeid/showall)"),
 ('cattree', 'showall', '', 'sql-quoted', T+'cattree.lib.php:72-84', "'yes' -> whole tree of topid; '' -> channeltype of the category (or 6); else channeltype='value'"),
 # ---- channel
 ('channel', 'typeid', '0', 'sql-quoted', T+'channel.lib.php:55-75', "empty() -> page category; else SELECT * ... id='value' and $row2['id'] (PHP 8: TypeError when no such category)"),
 ('channel', 'reid', '0', 'ignored', T+'channel.lib.php:52', 'overwritten before use'),
 ('channel', 'row', '100', 'sql-unquoted', T+'channel.lib.php:42,83-114,119', "empty -> 100; limit 0, row and loop bound"),
 ('channel', 'col', '1', 'arithmetic', T+'channel.lib.php:121-166', 'col>1 -> <dl>/<dd>; $j<col loop; $i += col-1'),
 ('channel', 'type', 'son', 'other', T+'channel.lib.php:77-105', "''/sun -> son; top/son/self; any other value builds no query and prints nothing"),
 ('channel', 'currentstyle', '', 'string', T+'channel.lib.php:135-143', 'used for the current category, with ~rel~ ~id~ ~typelink~ ~typename~ replaced'),
 ('channel', 'cacheid', '', 'other', T+'channel.lib.php:46-50,170-172', 'file name of a cache block in data/cache/<cacheid>.inc'),
 # ---- channelartlist
 ('channelartlist', 'typeid', '0', 'compare-zero', T+'channelartlist.lib.php:58-80', "empty -> page category; ==0 or 'top' -> top-level; one value -> reid='value'; comma list -> id IN(value) unquoted"),
 ('channelartlist', 'notypeid', '0', 'compare-zero', T+'channelartlist.lib.php:82-84', '!= 0 loosely -> AND id NOT IN (value) unquoted'),
 ('channelartlist', 'row', '20', 'sql-unquoted', T+'channelartlist.lib.php:64-65,87', 'empty -> 20; LIMIT row'),
 ('channelartlist', 'cacheid', '', 'other', T+'channelartlist.lib.php:52-56,109-111', 'cache block file name'),
 # ---- demotag
 ('demotag', 'row', '12', 'ignored', T+'demotag.lib.php:34', 'sample tag: prints Hello Word! whatever the attributes (titlelen too)'),
 # ---- feedback
 ('feedback', 'row', '12', 'sql-unquoted', T+'feedback.lib.php:45,52', 'LIMIT 0 , row'),
 ('feedback', 'titlelen', '24', 'string', T+'feedback.lib.php:60', 'cn_substr of arctitle'),
 ('feedback', 'infolen', '100', 'string', T+'feedback.lib.php:61', 'cn_substr of msg'),
 # ---- flink
 ('flink', 'row', '24', 'sql-unquoted', T+'flink.lib.php:42,112,141-143', 'limit 0,row; the same string is then indexed as $row[\'url\'] for [field:url/webname/logo]'),
 ('flink', 'type', 'textall', 'other', T+'flink.lib.php:103-110,122-140', 'image -> logo<>\'\' rows as <img>; text -> logo=\'\' rows; textall -> all as text; other -> logo if any'),
 ('flink', 'titlelen', '24', 'string', T+'flink.lib.php:124,134', 'cn_substr of webname'),
 ('flink', 'linktype', '1', 'sql-quoted', T+'flink.lib.php:49', "ischeck >= 'value'"),
 ('flink', 'typeid', '0', 'compare-zero', T+'flink.lib.php:44-46,51-102', "inside {dede:flinktype} the type id wins; ==0 -> all; ==999 -> remote DedeCMS link list (network fetch); else typeid = 'value'"),
 # ---- flinktype
 ('flinktype', 'row', '24', 'sql-unquoted', T+'flinktype.lib.php:34,41', 'limit 0,row'),
 ('flinktype', 'type', '', 'string', T+'flinktype.lib.php:45,61', "=='dedecms' appends the pseudo type 999"),
 ('flinktype', 'titlelen', '24', 'ignored', T+'flinktype.lib.php:34', 'never read'),
 # ---- group / groupthread (optional module)
 ('group', 'row', '6', 'sql-unquoted', T+'group.lib.php:51', 'never reached with the module installed: preg() at line 44 is not a PHP function'),
 ('group', 'orderby', 'threads', 'sql-unquoted', T+'group.lib.php:51', 'ORDER BY value DESC (after the fatal preg() call)'),
 ('group', 'titlelen', '30', 'string', T+'group.lib.php:58', 'cn_substr'),
 ('groupthread', 'gid', '0', 'compare-zero', T+'groupthread.lib.php:54', "gid > 0 -> AND t.gid='value'"),
 ('groupthread', 'orderby', 'dateline', 'sql-unquoted', T+'groupthread.lib.php:53,58', "ORDER BY t.value"),
 ('groupthread', 'orderway', 'desc', 'sql-unquoted', T+'groupthread.lib.php:58', 'after ORDER BY'),
 ('groupthread', 'row', '12', 'sql-unquoted', T+'groupthread.lib.php:58', 'LIMIT 0,row'),
 ('groupthread', 'titlelen', '30', 'string', T+'groupthread.lib.php:68', 'cn_substr'),
 # ---- hotwords
 ('hotwords', 'num', '6', 'sql-unquoted', T+'hotwords.lib.php:39,44', 'empty -> 6; LIMIT 0,num'),
 ('hotwords', 'subday', '365', 'arithmetic', T+'hotwords.lib.php:38,42', 'empty -> 365; now - subday*24*3600'),
 ('hotwords', 'maxlength', '16 (20 when empty)', 'arithmetic', T+'hotwords.lib.php:40-41,44', 'maxlength+1, then length(keyword)<value unquoted'),
 # ---- attribute-less tags
 ('infoguide', '(any)', '', 'ignored', T+'infoguide.lib.php:31-33', 'reads no attribute (attribute handling commented out)'),
 ('infolink', '(any)', '', 'ignored', T+'infolink.lib.php:36-38', 'reads no attribute'),
 ('softmsg', '(any)', '', 'ignored', T+'softmsg.lib.php:33-35', 'reads no attribute'),
 ('adminname', '(any)', '', 'ignored', T+'adminname.lib.php:35-48', "reads no attribute; uses the page document's dutyadmin"),
 ('php', '(any)', '', 'ignored', T+'php.lib.php:31-43', 'inner text is eval()ed; the tag is disabled unless cfg_disable_tags is changed'),
 ('productimagelist', 'desclen', '80', 'ignored', T+'productimagelist.lib.php:18', 'filled, never read'),
 # ---- json
 ('json', 'url', '', 'other', T+'json.lib.php:27-56', 'file_get_contents(url) on every cache miss; empty url -> nothing'),
 # ---- likearticle
 ('likearticle', 'row', '12', 'arithmetic', T+'likearticle.lib.php:77,120,130,146-147', '$row - count($ids) first (TypeError on PHP 8 for a non-number), then LIMIT 0, row'),
 ('likearticle', 'col', '1', 'arithmetic', T+'likearticle.lib.php:47-48,139-219', 'empty -> 1; ceil(100/col)'),
 ('likearticle', 'titlelen', '28', 'string', T+'likearticle.lib.php:185', 'cn_substr'),
 ('likearticle', 'infolen', '150', 'string', T+'likearticle.lib.php:157', 'cn_substr'),
 ('likearticle', 'tablewidth', '100', 'string', T+'likearticle.lib.php:46,49,140', "empty -> 100, '%' appended"),
 ('likearticle', 'mytypeid', '0', 'sql-unquoted', T+'likearticle.lib.php:62-75,115,125', '!empty -> GetSonIds(value) (no comma) then arc.typeid IN(...) unquoted'),
 ('likearticle', 'byabs', '0', 'ignored', T+'likearticle.lib.php:41', 'filled, never read'),
 ('likearticle', 'imgwidth', '120', 'string', T+'likearticle.lib.php:182', 'width= of [field:image] (imgheight too, default 90)'),
 ('likearticle', 'orderby', '', 'other', T+'likearticle.lib.php:99-110', 'whitelist hot/click/sortrank/pubdate/id/near/lastpost/scores/senddate/weight/goodpost/badpost/rand, else sortrank'),
 ('likearticle', 'orderway', 'desc', 'sql-unquoted', T+'likearticle.lib.php:99-110', 'after ORDER BY column'),
 # ---- likesgpage / likepage
 ('likesgpage', 'row', '8', 'sql-unquoted', T+'likesgpage.lib.php:32,44', 'LIMIT 0,row'),
 ('likepage', 'row', '8', 'sql-unquoted', T+'likepage.lib.php:33; '+T+'likesgpage.lib.php:44', 'same code as likesgpage'),
 # ---- loop
 ('loop', 'table', '', 'sql-unquoted', T+'loop.lib.php:46-53', 'table name pasted into SELECT * FROM (wins over tablename)'),
 ('loop', 'tablename', '', 'sql-unquoted', T+'loop.lib.php:46-53', 'table name; empty with no table -> nothing'),
 ('loop', 'row', '8', 'sql-unquoted', T+'loop.lib.php:53', 'LIMIT 0,row'),
 ('loop', 'sort', '', 'sql-unquoted', T+'loop.lib.php:51', 'ORDER BY sort orderway'),
 ('loop', 'orderway', 'desc', 'sql-unquoted', T+'loop.lib.php:51', 'only with sort'),
 ('loop', 'if', '', 'sql-unquoted', T+'loop.lib.php:49,52', 'raw WHERE condition (wins over ifcase)'),
 ('loop', 'ifcase', '', 'sql-unquoted', T+'loop.lib.php:52', 'raw WHERE condition'),
 # ---- member tags
 ('memberinfos', 'mid', '0', 'int-cast', T+'memberinfos.lib.php:38-46,55', "empty -> page document's mid or 1; else intval(); mid='n'"),
 ('memberlist', 'row', '6', 'sql-unquoted', T+'memberlist.lib.php:54', 'LIMIT 0,row'),
 ('memberlist', 'iscommend', '0', 'compare-zero', T+'memberlist.lib.php:50', "iscommend > 0 -> AND mb.matt='value'"),
 ('memberlist', 'orderby', 'logintime', 'sql-unquoted', T+'memberlist.lib.php:54', 'order by mb.{orderby}'),
 ('memberlist', 'signlen', '50', 'ignored', T+'memberlist.lib.php:40', 'filled, never read'),
 # ---- myad / mytag
 ('myad', 'name', '', 'sql-quoted', T+'mytag.lib.php:51,58', "'' -> nothing; tagname LIKE 'value'"),
 ('myad', 'typeid', '0', 'compare-zero', T+'mytag.lib.php:52-56', "'' -> 0; ==0 -> page category; >0 -> typeid IN(0,parents) unquoted"),
 ('mytag', 'name', '', 'sql-quoted', T+'mytag.lib.php:51,58', "'' -> nothing; tagname LIKE 'value'"),
 ('mytag', 'typeid', '0', 'compare-zero', T+'mytag.lib.php:52-56', "as myad"),
 ('mytag', 'ismake', 'no', 'string', T+'mytag.lib.php:35-44', "'yes' parses the stored body as a template ({dede:} tags)"),
 # ---- mynews
 ('mynews', 'row', '1', 'sql-unquoted', T+'mynews.lib.php:37,43', 'empty -> 1; LIMIT 0,row (the table is missing in 5.7.88)'),
 ('mynews', 'titlelen', '24', 'ignored', T+'mynews.lib.php:38', 'set, never used'),
 # ---- qrcode
 ('qrcode', 'type', '', 'string', T+'qrcode.lib.php:13-39', "with id also empty the page kind decides; printed into a JS string"),
 ('qrcode', 'id', '', 'string', T+'qrcode.lib.php:13-38', 'printed unquoted into JavaScript (var __dedeqrcode_aid=id;)'),
 # ---- sonchannel
 ('sonchannel', 'row', '100', 'sql-unquoted', T+'sonchannel.lib.php:35,47,55-58', 'LIMIT 0,row and loop bound'),
 ('sonchannel', 'col', '1', 'arithmetic', T+'sonchannel.lib.php:60-82', 'col>1 -> <dl>/<dd>; $j<col; $i += col-1'),
 ('sonchannel', 'nosonmsg', '', 'string', T+'sonchannel.lib.php:40-44', 'printed when the page has no category (not when it has no sub-categories)'),
 # ---- sql
 ('sql', 'sql', "'appname' (attlist 'sql|appname')", 'sql-unquoted', T+'sql.lib.php:37-58,126', "~field~ -> quoted page field; statement run as written; without sql= the default text 'appname' is run as SQL"),
 ('sql', 'appname', 'default', 'other', T+'sql.lib.php:43,68-94', 'other than default: connect with data/tag/sql.inc.php through mysql_* functions'),
 # ---- tag
 ('tag', 'row', '30', 'sql-unquoted', T+'tag.lib.php:36,45,79', 'LIMIT 0,row'),
 ('tag', 'sort', 'new', 'other', T+'tag.lib.php:44,72-77', 'rand/week/month/hot/total else addtime'),
 ('tag', 'getall', '0', 'compare-zero', T+'tag.lib.php:49', "== 0 loosely on an article page -> only this document's tags"),
 ('tag', 'typeid', '0', 'sql-quoted', T+'tag.lib.php:66-68', "!empty -> WHERE typeid='value'"),
 # ---- type
 ('type', 'typeid', '0', 'compare-zero', T+'type.lib.php:38-45', "== 0 loosely -> page category; then id='value' quoted"),
 # ---- vote
 ('vote', 'id', '0', 'compare-zero', T+'vote.lib.php:45-52; include/dedevote.class.php:34', "empty/==0 loosely -> newest vote; else aid='value'"),
 ('vote', 'lineheight', '24', 'string', T+'vote.lib.php:53; include/dedevote.class.php:114-158', 'height= in the vote form (tablewidth, titlebgcolor, titlebackgroup, tablebg likewise)'),
 ('vote', 'tablewidth', '100%', 'string', T+'vote.lib.php:53; include/dedevote.class.php:118-138', 'width= of the vote table'),
 # ---- list engine
 ('list', 'pagesize', '20', 'arithmetic', L+':250-270,630-631,829', '{dede:page pagesize} wins over the first {dede:list pagesize}; TotalResult/PageSize and (PageNo-1)*PageSize, then LIMIT start,pagesize'),
 ('list', 'col', '1', 'arithmetic', L+':752-753,864-868', "''->1; ceil(100/col); col>1 adds <div>"),
 ('list', 'titlelen', '100', 'string', L+':736,911', "''->100 (not 30); cn_substr"),
 ('list', 'infolen', '250', 'string', L+':737,876', "''->250; only [field:infos] (there is no [field:info] in list)"),
 ('list', 'imgwidth', '120', 'string', L+':738,908', 'width= of [field:image] (imgheight likewise, default 120)'),
 ('list', 'orderby', 'default', 'other', L+':743-778,814', 'senddate/id, hot/click, lastpost, weight; else sortrank'),
 ('list', 'orderway', 'desc', 'sql-unquoted', L+':741,765-777', "''->desc; pasted after ORDER BY column"),
 ('list', 'listtype', 'all', 'ignored', L+':740', 'defaulted, never used'),
 ('list', 'tablewidth', '100', 'ignored', L+':750-754', 'computed, never printed'),
 ('list(search page)', 'col', '1', 'arithmetic', 'include/arc.searchview.class.php:516,610-611', "''->1; ceil(100/col) (same PHP 8 TypeError for a word as in {dede:list}); col>1 -> <table>"),
 ('list(search page)', 'titlelen', '30', 'string', 'include/arc.searchview.class.php:602,738', "''->30; cn_substr then keyword highlighting"),
 ('list(search page)', 'infolen', '250', 'string', 'include/arc.searchview.class.php:603,737', "''->250; cut description"),
 ('list(search page)', 'imgwidth', '120', 'string', 'include/arc.searchview.class.php:604,755-756', 'width= of imglink/image'),
 ('list(search page)', 'imgheight', "'' always", 'ignored', 'include/arc.searchview.class.php:605', "written as if($imgheight='') — an assignment — so the value is always emptied: height=''"),
 ('list(search page)', 'tablewidth', '100', 'string', 'include/arc.searchview.class.php:608-612,709', "'%' appended; only with col>1"),
 ('likewords', 'num', '(none)', 'sql-unquoted', 'include/arc.searchview.class.php:278-309,536-539', "search page only; LIMIT 0,num — without num the SQL ends in 'LIMIT 0,' (error) whenever the search words give a LIKE list"),
 ('pagelist(search page)', 'listsize', '3', 'arithmetic', 'include/arc.searchview.class.php:527-535,814-830', "''->3; no listitem on the search page"),
 ('pagelist', 'listsize', '3', 'arithmetic', L+':660-665,991-994,1055-1083', "'' or any non-digit -> 3; listsize*2+1 page numbers"),
 ('pagelist', 'listitem', 'index,pre,pageno,next,end,option', 'other', L+':661,1085-1091,1195-1201', 'each item is found with preg_match as a case-insensitive substring anywhere in the value'),
]

# Which probe case ids stand for a word and an empty value.
CASES = {  # tag.attribute -> case prefix when it differs
    'pagelist.listsize': 'pagelist.listsize',
}


def load(v, cid):
    p = os.path.join(RES, v, cid + '.json')
    if not os.path.exists(p):
        return None
    return json.load(open(p, encoding='utf-8'))


def brief(r, base):
    if r is None:
        return None
    if r.get('harness_failure'):
        return 'harness failure'
    f = r.get('fatal')
    bad = [q for q in r.get('sql', []) if q.get('error')]
    sqlpart = ''
    if bad:
        q = ' '.join(bad[0]['q'].split())
        sqlpart = 'MySQL error "%s"' % bad[0]['error'][:90]
    if f:
        if 'runaway' in f['msg']:
            return 'endless loop (page runs until max_execution_time)' + ('; ' + sqlpart if sqlpart else '')
        where = f['at']
        if f['class'] == 'mysqli_sql_exception':
            return 'fatal: uncaught mysqli_sql_exception "%s" @%s' % (f['msg'][:70], where)
        if f['class'] == 'TypeError' and 'mysqli_' in f['msg'] and 'bool given' in f['msg']:
            return 'fatal: TypeError (%s on the failed result) @%s; after %s' % (f['msg'].split('(')[0], where, sqlpart or 'a MySQL error')
        return 'fatal: %s "%s" @%s' % (f['class'], f['msg'][:90], where) + ('; after ' + sqlpart if sqlpart else '')
    if r.get('exit'):
        return 'exit(): ' + (r.get('output') or '')[:80]
    out = (r.get('output') or '').replace('\r', '').replace('\n', ' ').strip()
    same = base is not None and not base.get('fatal') and (base.get('output') or '').strip() == (r.get('output') or '').strip()
    warns = []
    for e in r.get('errors', []):
        if e['at'].startswith('include/arc.partview.class.php:'):
            continue
        w = '%s %s @%s' % (e['kind'], e['msg'][:70], e['at'])
        if w not in warns:
            warns.append(w)
    s = sqlpart + ('; tag prints nothing' if not out else '; prints "%s"' % out[:60]) if bad else \
        ('ok, same output as the base case' if same else ('ok, prints nothing' if not out else 'ok, prints "%s"' % out[:70]))
    if warns:
        s += ' [+ ' + '; '.join(warns[:2]) + (' ...' if len(warns) > 2 else '') + ']'
    return s


OVERRIDE = {('pagelist', 'listitem', 'word'): 'pagelist.listitem.5', ('pagelist', 'listitem', 'empty'): 'pagelist.listitem.6'}


def cell(tag, att, key, versions):
    cid = OVERRIDE.get((tag, att, key), '%s.%s.%s' % (tag, att, key))
    res = {}
    for v in versions:
        base = load(v, tag + '.base')
        if tag in ('list',):
            base = load(v, 'list.base')
        res[v] = brief(load(v, cid), base)
    return cid, res


EXTRA = {  # tag.attribute -> further probe cases that exercise it
    'arclist.typeid': ['arclist.typeid.all', 'arclist.typeid.fieldref', 'arclist.typeid.fieldref_in_type', 'arclist.typeid.list_word', 'arclist.typeid.top'],
    'arclist.notypeid': ['arclist.notypeid.all'],
    'arclist.tagid': ['arclist.tagid.pagesize'],
    'arclist.partsort': ['alias.autolist.partsort'],
    'arclist.cross': ['arclist.cross.missing'],
    'arclist.keyword': ['arclist.keyword.quote', 'arclist.keyword.tilde', 'arclist.ctx.arc.keyword_tilde'],
    'arclist.flag': ['arclist.flag.quote', 'arclist.flag.hp'],
    'arclist.type': ['arclist.type.imagecommend'],
    'arclistsg.channelid': ['arclistsg.channelid.missing', 'arclistsg.channelid.one'],
    'arclistsg.sort': ['arclistsg.sort.near'],
    'channel.typeid': ['channel.typeid.missing', 'channel.typeid.fieldref'],
    'channelartlist.typeid': ['channelartlist.typeid.fieldref', 'channelartlist.typeid.list_word', 'channelartlist.ctx.nested'],
    'flink.typeid': ['flink.typeid.n999abc', 'flink.typeid.n999'],
    'flink.row': ['flink.fields', 'flink.fields.row_empty'],
    'flinktype.type': ['flinktype.type.dedecms'],
    'mytag.typeid': ['mytag.typeid.fieldref'],
    'type.typeid': ['type.ctx.type2.fieldref', 'type.typeid.fieldref'],
    'sql.appname': ['sql.appname.connects'],
    'booklist.innertext': ['booklist.inner_ignored'],
    'pagelist.listitem': ['pagelist.listitem.%d' % i for i in range(7)] + ['pagelist.make.listitem.%d' % i for i in range(7)],
    'list.pagesize': ['list.pagesize.zero', 'list.page_tag_pagesize'],
}


def main():
    vers8 = ['8.0', '8.2', '8.4']
    rows = []
    for tag, att, default, use, src, note in A:
        cells = {}
        verified = []
        for key in ('word', 'empty'):
            cid, res = cell(tag, att, key, ['7.4'] + vers8)
            if res['7.4'] is None:
                has_extra = any(os.path.exists(os.path.join(RES, '7.4', c + '.json')) for c in EXTRA.get(tag + '.' + att, []))
                txt = '(no word/empty probe; see the runs in verified)' if has_extra else '(not run; read only)'
                cells[key] = (txt, txt)
                continue
            verified.append(cid)
            if res['8.0'] == res['8.2'] == res['8.4']:
                p8 = res['8.0']
            elif res['8.2'] == res['8.4']:
                p8 = '8.0: %s || 8.2/8.4: %s' % (res['8.0'], res['8.2'])
            else:
                p8 = '8.0: %s || 8.2: %s || 8.4: %s' % (res['8.0'], res['8.2'], res['8.4'])
            cells[key] = (res['7.4'], p8)
        extra = [c for c in EXTRA.get(tag + '.' + att, []) if os.path.exists(os.path.join(RES, '7.4', c + '.json'))]
        allrun = verified + extra
        ver = ('yes: harness/cases.php ' + ', '.join(allrun) + ' on PHP 7.4, 8.0, 8.2, 8.4') if allrun else 'read-only'
        rows.append([tag, att, default, use, cells['word'][0], cells['word'][1], cells['empty'][0], cells['empty'][1], src, ver, note])
    with open(OUT, 'w', encoding='utf-8') as f:
        f.write('tag\tattribute\tdefault\tuse\ton_word_php7\ton_word_php8\ton_empty_php7\ton_empty_php8\tsource\tverified\tnote\n')
        for r in rows:
            f.write('\t'.join(x.replace('\t', ' ').replace('\n', ' ') for x in r) + '\n')
    print(len(rows), 'attribute rows')


if __name__ == '__main__':
    main()
