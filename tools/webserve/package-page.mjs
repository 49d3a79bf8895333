// Finishes the browser page in its build folder: copies the web app manifest, writes the offline worker with
// the list of the page's files and a version made from their contents, and stores each file compressed
// beside itself (.br and .gz), so the page server sends the smallest form a browser takes.
// Usage: node package-page.mjs BUILD_FOLDER WEB_SOURCE_FOLDER
import { createHash } from 'node:crypto';
import { copyFileSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const build = resolve(process.argv[2]);
const web = resolve(process.argv[3]);

copyFileSync(join(web, 'zorvex.webmanifest'), join(build, 'zorvex.webmanifest'));
const kept = ['zorvex.html', 'zorvex.js', 'zorvex.wasm', 'zorvex.data', 'zorvex.webmanifest', 'icon-192.png',
  'icon-512.png'];
const hash = createHash('sha256');
for (const name of kept) hash.update(name).update(readFileSync(join(build, name)));
const worker = readFileSync(join(web, 'zorvex-offline.js'), 'utf8')
  .replace('@VERSION@', hash.digest('hex').slice(0, 16))
  .replace('@FILES@', JSON.stringify(kept));
writeFileSync(join(build, 'zorvex-offline.js'), worker);

// Pictures are compressed already.
for (const name of [...kept, 'zorvex-offline.js'].filter((file) => !file.endsWith('.png'))) {
  const body = readFileSync(join(build, name));
  writeFileSync(join(build, `${name}.br`), brotliCompressSync(body, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
      [constants.BROTLI_PARAM_LGWIN]: constants.BROTLI_MAX_WINDOW_BITS,
      [constants.BROTLI_PARAM_SIZE_HINT]: body.length,
    },
  }));
  writeFileSync(join(build, `${name}.gz`), gzipSync(body, { level: 9 }));
}
