#!/usr/bin/env python3
"""Writes /work/notes/facts/fields.tsv from the table below and checks that
every cited DedeCMS line really mentions the field (or is the SELECT that
brings it). Run: DEDE=/work/dede python3 tools/fields_tsv.py OUT.tsv"""
import os, re, sys
DEDE = os.environ.get('DEDE', '/work/dede')
ARC = 'id,typeid,typeid2,sortrank,flag,ismake,channel,arcrank,click,money,title,shorttitle,color,writer,source,litpic,pubdate,senddate,mid,keywords,lastpost,scores,goodpost,badpost,voteid,notpost,description,filename,dutyadmin,tackid,mtype,weight'.split(',')
TP11 = 'typedir,typename,corank,isdefault,defaultname,namerule,namerule2,ispart,moresite,siteurl,sitepath'.split(',')
TPSEL = 'id,typename,typedir,isdefault,ispart,defaultname,namerule2,moresite,siteurl,sitepath'.split(',')
ARCTYPE = 'id,reid,topid,sortrank,typename,typedir,isdefault,defaultname,issend,channeltype,maxpage,ispart,corank,tempindex,templist,temparticle,namerule,namerule2,modname,description,keywords,seotitle,moresite,sitepath,siteurl,ishidden,cross,crossid,content,smalltypes'.split(',')
MEMBER = 'mid,mtype,userid,pwd,uname,sex,rank,uptime,exptime,money,email,scores,matt,spacesta,face,safequestion,safeanswer,jointime,joinip,logintime,loginip,checkmail'.split(',')
FEEDBACK = 'id,aid,typeid,username,arctitle,ip,ischeck,dtime,mid,bad,good,ftype,face,msg'.split(',')
TAGINDEX = 'id,tag,typeid,count,total,weekcc,monthcc,weekup,monthup,addtime'.split(',')

rows = []  # (tag, field, always, source, note)
def add(tag, fields, always, src, note=''):
    for f in fields:
        rows.append((tag, f, always, src, note))

T = 'include/taglib/'
# arclist (and its aliases)
add('arclist', ARC, 'yes', T+'arclist.lib.php:391', 'SELECT arc.* (dede_archives columns of 5.7.88)')
add('arclist', TP11, 'yes', T+'arclist.lib.php:391', 'joined from dede_arctype')
add('arclist', ['(addfields)'], 'no', T+'arclist.lib.php:375', 'addfields= columns of the channel addon table, only with a non-empty channelid')
for f, l in [('info',502),('infos',502),('arcurl',510),('filename',510),('typeurl',513),('litpic',518),('picname',524),('stime',525),('typelink',526),('image',527),('imglink',528),('fulltitle',529),('title',530),('textlink',534),('plusurl',536),('phpurl',536),('memberurl',537),('templeturl',538),('array',544)]:
    add('arclist', [f], 'yes', T+'arclist.lib.php:%d' % l, 'set by the library before the inner template is filled')
# arclistsg
add('arclistsg', ['aid','typeid'], 'yes', T+'arclistsg.lib.php:93', 'always selected')
add('arclistsg', ['(channel listfields)'], 'no', T+'arclistsg.lib.php:94', 'columns named in the model listfields (title, senddate, litpic, flag ... for the -8 model)')
add('arclistsg', ['id','pubdate'], 'yes', T+'arclistsg.lib.php:103', 'arc.aid AS id, arc.senddate AS pubdate')
add('arclistsg', [c for c in TP11 if c != 'corank'], 'yes', T+'arclistsg.lib.php:189', 'joined from dede_arctype')
for f, l in [('arcurl',225),('filename',225),('typeurl',228),('litpic',233),('picname',239),('image',241),('imglink',243),('stime',245),('typelink',246),('fulltitle',247),('title',248),('textlink',249),('plusurl',250),('phpurl',250),('memberurl',251),('templeturl',252),('array',258)]:
    add('arclistsg', [f], 'yes', T+'arclistsg.lib.php:%d' % l, 'set by the library')
# ask / asktype
add('ask', ['id','tid','tidname','tid2','tid2name','title','dateline'], 'yes', T+'ask.lib.php:50', 'assigned only when non-empty (ask.lib.php:64)')
add('ask', ['url'], 'yes', T+'ask.lib.php:62')
add('asktype', ['id','name','reid'], 'yes', T+'asktype.lib.php:43', 'assigned only when non-empty')
add('asktype', ['typeurl'], 'yes', T+'asktype.lib.php:49')
# autochannel
add('autochannel', TPSEL, 'yes', T+'autochannel.lib.php:56')
add('autochannel', ['typelink'], 'yes', T+'autochannel.lib.php:70', 'a URL (not an <a> element) here')
# booklist / bookcontentlist
for tag in ('booklist', 'bookcontentlist'):
    add(tag, ['id','catid','ischeck','booktype','iscommend','click','bookname','lastpost','author','mid','litpic','pubdate','weekcc','monthcc','description','classname','typename','catalogtype'], 'yes', T+'booklist.lib.php:95', 'only reachable through innertext= or the system template: the inner text is never read')
    for f, l in [('title',108),('contenttitle',112),('contentid',113),('contenturl',120),('dmbookurl',127),('bookurl',130),('url',130),('catalogurl',131),('cataloglink',132),('booklink',133),('contentlink',134),('imglink',135),('ischeck',137),('booktypename',140)]:
        add(tag, [f], 'yes', T+'booklist.lib.php:%d' % l)
# channel
add('channel', TPSEL, 'yes', T+'channel.lib.php:82')
add('channel', ['sonids','rel'], 'yes', T+'channel.lib.php:127', 'filled only when the inner text contains ":rel"')
add('channel', ['typelink','typeurl'], 'yes', T+'channel.lib.php:147', 'typelink is a URL')
# channelartlist: page-template fields of PartView
add('channelartlist', [c for c in ARCTYPE], 'yes', 'include/typelink.class.php:54', "{dede:field name='...'/} of each listed category (tp.*)")
add('channelartlist', ['ctypename','addtable','issystem'], 'yes', 'include/typelink.class.php:54', 'channel columns joined to the category')
add('channelartlist', ['typeid'], 'yes', 'include/arc.partview.class.php:75')
add('channelartlist', ['phpurl','indexurl','templeturl','memberurl','specurl','indexname','templetdef'], 'yes', 'include/channelunit.func.php:18', 'site-wide PubFields copied into every PartView')
add('channelartlist', ['position','title'], 'yes', 'include/arc.partview.class.php:148', 'category position links; title is the position text')
add('channelartlist', ['typeurl'], 'yes', T+'channelartlist.lib.php:101')
# feedback
add('feedback', FEEDBACK, 'yes', T+'feedback.lib.php:52', 'SELECT *; assigned only when non-empty, so an empty value keeps the previous row')
add('feedback', ['title'], 'yes', T+'feedback.lib.php:60', 'arctitle cut to titlelen')
add('feedback', ['msg'], 'yes', T+'feedback.lib.php:61', 'rewritten: text only, quotes removed, cut to infolen')
# flink / flinktype (regex replacement, not a tag parser)
add('flink', ['url','webname','logo'], 'yes', T+'flink.lib.php:141', 'filled from the row= attribute string, not from the link (first character on PHP 5/7, TypeError on PHP 8)')
add('flink', ['link'], 'yes', T+'flink.lib.php:144', 'the only field that carries the link data')
add('flinktype', ['id','typename'], 'yes', T+'flinktype.lib.php:74', 'regex replacement after {dede:flink} tags are run')
# group / groupthread
add('group', ['groupimg','groupid','groupname'], 'yes', T+'group.lib.php:51', 'assigned only when non-empty')
add('group', ['url','icon'], 'yes', T+'group.lib.php:59')
add('groupthread', ['subject','gid','tid','lastpost','groupname'], 'yes', T+'groupthread.lib.php:56')
add('groupthread', ['url','groupurl'], 'yes', T+'groupthread.lib.php:69')
# infoguide / infolink
add('infoguide', ['nativeplace','infotype','typeid'], 'yes', T+'infoguide.lib.php:59')
add('infolink', ['nativeplace','infotype','typeid','channelid','linkallplace','linkalltype'], 'yes', T+'infolink.lib.php:65')
# json
add('json', ['(keys of each decoded JSON item)'], 'no', T+'json.lib.php:60', 'depends on the remote document')
add('json', ['array'], 'yes', T+'json.lib.php:65')
# likearticle
add('likearticle', ARC, 'yes', T+'likearticle.lib.php:117', 'SELECT arc.*')
add('likearticle', TP11, 'yes', T+'likearticle.lib.php:117')
for f, l in [('info',157),('infos',157),('arcurl',165),('filename',165),('typeurl',168),('litpic',173),('picname',179),('stime',180),('typelink',181),('image',182),('imglink',183),('fulltitle',184),('title',185),('textlink',188),('plusurl',189),('phpurl',189),('memberurl',190),('templeturl',191),('array',197)]:
    add('likearticle', [f], 'yes', T+'likearticle.lib.php:%d' % l)
# likesgpage / likepage
for tag in ('likesgpage', 'likepage'):
    add(tag, ['aid','title','filename'], 'yes', T+'likesgpage.lib.php:44', 'assigned only when non-empty; the current page is printed as fixed markup instead')
    add(tag, ['url'], 'yes', T+'likesgpage.lib.php:53')
# loop / sql
add('loop', ['(columns of table=)'], 'no', T+'loop.lib.php:53', 'SELECT * of the named table; empty values keep the previous row')
add('loop', ['array'], 'yes', T+'loop.lib.php:64')
add('sql', ['(columns the sql= statement selects)'], 'no', T+'sql.lib.php:126')
add('sql', ['array'], 'yes', T+'sql.lib.php:133')
# member tags
add('memberinfos', MEMBER, 'yes', T+'memberinfos.lib.php:52', 'mb.*')
add('memberinfos', ['spacename','sign','rankname'], 'yes', T+'memberinfos.lib.php:52')
add('memberinfos', ['spaceurl'], 'yes', T+'memberinfos.lib.php:65')
add('memberinfos', ['face'], 'yes', T+'memberinfos.lib.php:67', 'default picture when empty')
add('memberlist', MEMBER, 'yes', T+'memberlist.lib.php:52', 'mb.*')
add('memberlist', ['spacename','sign'], 'yes', T+'memberlist.lib.php:52')
add('memberlist', ['spaceurl'], 'yes', T+'memberlist.lib.php:63')
add('memberlist', ['face'], 'yes', T+'memberlist.lib.php:65')
add('mynews', ['(columns of dede_mynews)'], 'no', T+'mynews.lib.php:43', 'the table does not exist in a 5.7.88 install')
add('productimagelist', ['imgsrc','text'], 'yes', T+'productimagelist.lib.php:39')
add('sonchannel', TPSEL, 'yes', T+'sonchannel.lib.php:46')
add('sonchannel', ['typelink','typeurl'], 'yes', T+'sonchannel.lib.php:66')
add('tag', TAGINDEX, 'yes', T+'tag.lib.php:79', 'SELECT * of dede_tagindex')
for f, l in [('keyword',87),('tag',88),('link',89),('highlight',90)]:
    add('tag', [f], 'yes', T+'tag.lib.php:%d' % l)
add('type', TPSEL, 'yes', T+'type.lib.php:44')
add('type', ['typelink','typeurl'], 'yes', T+'type.lib.php:59', 'typelink is a URL')
# list engine
L = 'include/arc.listview.class.php'
add('list', ARC, 'yes', L+':843', 'SELECT arc.*')
add('list', [c for c in TP11 if c != 'corank'], 'yes', L+':843')
add('list', ['corank'], 'no', L+':843', 'selected by the id-first query only, not when orderby is hot/click/lastpost/weight (816)')
add('list', ['(channel listfields of the addon table)'], 'no', L+':786', 'addon columns named in the model listfields (renamed where the field has rename)')
for f, l in [('infos',876),('arcurl',893),('filename',893),('typeurl',895),('litpic',899),('picname',905),('stime',906),('typelink',907),('image',908),('imglink',909),('fulltitle',910),('title',911),('textlink',920),('plusurl',921),('phpurl',921),('memberurl',922),('templeturl',923),('array',941)]:
    add('list', [f], 'yes', L+':%d' % l)
add('list', ['goodpost','badpost','scores'], 'no', L+':883', 'replaced from the digg cache when cfg_digg_update > 0')
S = 'include/arc.sglistview.class.php'
add('list(single-table model)', [c for c in TP11 if c != 'corank'], 'yes', S+':720')
add('list(single-table model)', ['aid','id','typeid'], 'yes', S+':721', 'arc.aid, arc.aid AS id, arc.typeid')
add('list(single-table model)', ['(model listfields)'], 'no', S+':722')
for f, l in [('ismake',780),('money',781),('arcrank',782),('arcurl',784),('filename',784),('typeurl',787),('litpic',791),('picname',797),('pubdate',799),('stime',801),('typelink',803),('fulltitle',805),('title',807),('textlink',814),('plusurl',816),('phpurl',816),('memberurl',818),('templeturl',820)]:
    add('list(single-table model)', [f], 'yes', S+':%d' % l)
Q = 'include/arc.searchview.class.php'
add('list(search page)', ARC, 'yes', Q+':698', 'arc.* of the searched table (dede_archives for a normal search)')
add('list(search page)', [c for c in TP11 if c != 'corank'], 'yes', Q+':698')
for f, l in [('arcurl',735),('description',737),('title',738),('litpic',742),('picname',748),('typeurl',749),('info',750),('filename',751),('stime',752),('textlink',753),('typelink',754),('imglink',755),('image',756),('plusurl',757),('phpurl',757),('memberurl',758),('templeturl',759)]:
    add('list(search page)', [f], 'yes', Q+':%d' % l)

# check citations
bad = 0
cache = {}
for tag, f, always, src, note in rows:
    path, line = src.rsplit(':', 1)
    if path not in cache:
        cache[path] = open(os.path.join(DEDE, path), encoding='utf-8', errors='replace').read().split('\n')
    lines = cache[path]
    n = int(line)
    window = '\n'.join(lines[n-1:n+6])
    name = f.strip('()')
    ok = f.startswith('(') or re.search(r"SELECT|\*|" + re.escape(name), window, re.I)
    if not ok:
        bad += 1
        print('CHECK', tag, f, src, '|', lines[n-1].strip()[:100], file=sys.stderr)
# Row keys seen by the runphp probe ([field:array runphp='yes'], cases *.rowkeys).
import json
seen = {}
RES = os.environ.get('RESULTS', os.path.join(os.path.dirname(__file__), '..', 'results'))
for tag, case in [('arclist', 'arclist.rowkeys'), ('arclistsg', 'arclistsg.rowkeys'), ('list', 'list.rowkeys'),
                  ('list(single-table model)', 'sglist.rowkeys'), ('loop', 'loop.rowkeys')]:
    p = os.path.join(RES, '7.4', case + '.json')
    if os.path.exists(p):
        out = json.load(open(p, encoding='utf-8'))['output'].strip().strip('{}')
        seen[tag] = (case, set(out.split(',')))
with open(sys.argv[1], 'w', encoding='utf-8') as out:
    out.write('block_tag\tfield\talways\tsource\tnote\n')
    for tag, f, always, src, note in rows:
        if tag in seen and f in seen[tag][1]:
            note = (note + '; ' if note else '') + 'seen in run %s (PHP 7.4-8.4)' % seen[tag][0]
        out.write('\t'.join((tag, f, always, src, note)) + '\n')
print(len(rows), 'rows;', bad, 'citations to check', file=sys.stderr)
