#!/usr/bin/env python3
"""Summarise results/<php>/<case>.json into two TSV files:

  results/summary.tsv  one line per case and PHP version: what happened
  results/differ.tsv   cases whose outcome differs between PHP versions

An outcome is the first Throwable (class and file:line), or "sql-error" when
MySQL rejected a statement and PHP carried on, or "ok"; plus the produced
text, the failing statement and the warnings raised by DedeCMS code.

Usage: python3 harness/report.py [results-dir]
"""
import glob
import json
import os
import sys

RES = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'results')
# Raised by the page builder itself on every home-page style build; not
# caused by the tag under test.
NOISE = {
    ('include/arc.partview.class.php:69', 'Trying to access array offset on value of type null'),
    ('include/arc.partview.class.php:72', 'Trying to access array offset on value of type null'),
}


def clip(s, n=160):
    s = (s or '').replace('\r', '').replace('\n', '\\n').replace('\t', ' ')
    return s if len(s) <= n else s[:n] + '…'


def outcome(r):
    if r.get('harness_failure'):
        return 'harness-failure'
    f = r.get('fatal')
    if f:
        cls = f['class']
        if cls == 'RuntimeException' and 'runaway' in f['msg']:
            return 'runaway-loop'
        return '%s@%s' % (cls, f['at'])
    if r.get('exit'):
        return 'exit()'
    if any(q.get('error') for q in r.get('sql', [])):
        return 'sql-error'
    return 'ok'


def warnings(r):
    out = []
    for e in r.get('errors', []):
        key = (e['at'], e['msg'])
        if key in NOISE or not e['at'].startswith('include/'):
            continue
        w = '%s: %s @%s%s' % (e['kind'], e['msg'], e['at'], ' (@)' if e.get('silenced') else '')
        if w not in out:
            out.append(w)
    return out


def main():
    versions = sorted(d for d in os.listdir(RES) if os.path.isdir(os.path.join(RES, d)))
    cases = sorted({os.path.basename(p)[:-5] for v in versions for p in glob.glob(os.path.join(RES, v, '*.json'))})
    rows, diff = [], []
    for c in cases:
        per = {}
        for v in versions:
            p = os.path.join(RES, v, c + '.json')
            if not os.path.exists(p):
                continue
            r = json.load(open(p, encoding='utf-8'))
            bad = [q for q in r.get('sql', []) if q.get('error')]
            fatal = r.get('fatal') or {}
            per[v] = {
                'outcome': outcome(r),
                'fatal_msg': clip(fatal.get('msg', ''), 200),
                'output': clip(r.get('output', ''), 200),
                'sql_error': clip(bad[0]['error'], 160) if bad else '',
                'bad_sql': clip(' '.join(bad[0]['q'].split()), 400) if bad else '',
                'last_sql': clip(' '.join(r['sql'][-1]['q'].split()), 400) if r.get('sql') else '',
                'warnings': ' | '.join(warnings(r)),
            }
            rows.append([c, v] + [per[v][k] for k in ('outcome', 'fatal_msg', 'output', 'sql_error', 'bad_sql', 'last_sql', 'warnings')])
        keys = [(p['outcome'], p['output']) for p in per.values()]
        if len(set(keys)) > 1:
            diff.append([c] + ['%s => %s' % (per[v]['outcome'], per[v]['output'][:80]) if v in per else '' for v in versions])
    with open(os.path.join(RES, 'summary.tsv'), 'w', encoding='utf-8') as f:
        f.write('case\tphp\toutcome\tthrowable_message\toutput\tsql_error\tfailing_sql\tlast_sql\twarnings\n')
        for r in rows:
            f.write('\t'.join(r) + '\n')
    with open(os.path.join(RES, 'differ.tsv'), 'w', encoding='utf-8') as f:
        f.write('case\t' + '\t'.join('php ' + v for v in versions) + '\n')
        for r in diff:
            f.write('\t'.join(r) + '\n')
    print('%d cases, %d differ between PHP versions' % (len(cases), len(diff)))


if __name__ == '__main__':
    main()
