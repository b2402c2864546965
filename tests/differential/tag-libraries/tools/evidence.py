#!/usr/bin/env python3
"""Print one compact line per PHP version for the given case ids:
outcome, produced text and the failing SQL. Usage: tools/evidence.py RESULTS id..."""
import json, os, sys
res = sys.argv[1]
for cid in sys.argv[2:]:
    print('case %s' % cid)
    for v in sorted(os.listdir(res)):
        p = os.path.join(res, v, cid + '.json')
        if not os.path.isdir(os.path.join(res, v)) or not os.path.exists(p):
            continue
        r = json.load(open(p, encoding='utf-8'))
        f = r.get('fatal')
        bad = [q for q in r.get('sql', []) if q.get('error')]
        out = (r.get('output') or '').replace('\r', '').replace('\n', '\\n')
        s = '  PHP %-4s ' % v
        if f:
            s += '%s: %s at %s' % (f['class'], f['msg'][:110], f['at'])
        else:
            s += 'output "%s"' % out[:110]
        if bad:
            s += ' | SQL "%s" -> %s' % (' '.join(bad[0]['q'].split())[-110:], bad[0]['error'][:80])
        w = [e for e in r.get('errors', []) if not e['at'].startswith('include/arc.partview.class.php:6') and not e['at'].startswith('include/arc.partview.class.php:7')]
        if w:
            s += ' | %s: %s at %s' % (w[0]['kind'], w[0]['msg'][:80], w[0]['at'])
        print(s)
