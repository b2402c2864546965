// Runs the cases of cases.php (or those named on the command line) under
// each PHP version in PHP_VERSIONS and stores one JSON record per case in
// results/<php-version>/<case>.json. Cases go to PHP in batches; when a case
// ends its PHP process, a new process picks up with the next case.
//   PHP_VERSIONS=7.4,8.0,8.2 node harness/run_all.mjs [case ...]
import { spawn } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const lab = join(here, '..');
const cli = join(lab, 'node_modules/@php-wasm/cli/php-wasm.js');
const versions = (process.env.PHP_VERSIONS || '7.4,8.2').split(',');
const caseFile = process.env.CASE_FILE || join(here, 'cases.php');
const copy = process.env.DEDE_COPY || join(lab, 'run/dede');
const parallel = Number(process.env.PARALLEL || 2);
const batchSize = Number(process.env.BATCH || 60);
const outDir = process.env.RESULTS || join(lab, 'results');

function run(args, env, timeoutMs) {
  return new Promise((resolve) => {
    const p = spawn(process.execPath, [cli, ...args], { env: { ...process.env, ...env }, cwd: lab });
    let out = '', err = '', killed = false;
    const t = setTimeout(() => { killed = true; p.kill('SIGKILL'); }, timeoutMs);
    p.stdout.on('data', (d) => (out += d));
    p.stderr.on('data', (d) => (err += d));
    p.on('close', (code) => { clearTimeout(t); resolve({ code, out, err, killed }); });
  });
}

function records(out) {
  return out.split('\n').filter((l) => l.startsWith('@@FACTS@@')).map((l) => JSON.parse(l.slice(9)));
}

function save(v, rec) {
  mkdirSync(join(outDir, v), { recursive: true });
  writeFileSync(join(outDir, v, `${rec.case}.json`), JSON.stringify(rec, null, 1));
}

const wanted = process.argv.slice(2);
let ids = wanted;
if (!ids.length) {
  const r = await run(['-r', `echo json_encode(array_keys(require '${caseFile}'));`], { PHP: versions[0] }, 60000);
  ids = JSON.parse(r.out.trim());
}
const jobs = [];
for (const v of versions) for (let i = 0; i < ids.length; i += batchSize) jobs.push([v, ids.slice(i, i + batchSize)]);
let done = 0;
async function worker(w) {
  while (jobs.length) {
    let [v, batch] = jobs.shift();
    while (batch.length) {
      const r = await run([join(here, 'run_batch.php')],
        { PHP: v, DEDE_COPY: copy, CASE_FILE: caseFile, CASE_IDS: batch.join(','), FACTS_WORKER: `${v}-w${w}` }, 60000 + 8000 * batch.length);
      const recs = records(r.out);
      for (const rec of recs) save(v, rec);
      done += recs.length;
      const seen = new Set(recs.map((x) => x.case));
      let k = 0;
      while (k < batch.length && seen.has(batch[k])) k++;
      if (k < batch.length && !recs.length) {
        // Nothing came back for this case: record why and move on.
        save(v, { php: v, case: batch[k], harness_failure: true, killed: r.killed, code: r.code,
                  stdout: r.out.slice(-1500), stderr: r.err.slice(-1500) });
        k++;
      }
      batch = batch.slice(k);
    }
    process.stderr.write(`${done} records\n`);
  }
}
await Promise.all(Array.from({ length: parallel }, (_, w) => worker(w)));
process.stderr.write(`finished: ${done} records\n`);
