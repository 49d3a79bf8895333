// Serves the browser build from one folder, with the types and isolation headers a page with WebAssembly
// and shared memory needs. Each file goes out in the smallest stored form the browser takes (the .br or .gz
// copy the build wrote beside it), with a validator, so a browser that has the file asks again cheaply and
// gets "not modified". Further folders are looked in, in order, for what the first does not hold (a settings
// file beside a build, say). By default only this machine can reach it; --host 0.0.0.0 opens it to the
// network (a phone on the same network, say).
// Usage: node serve.mjs [--host ADDRESS] FOLDER PORT [FOLDER...]
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { networkInterfaces } from 'node:os';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';

const args = process.argv.slice(2);
let host = '127.0.0.1';
if (args[0] === '--host') {
  host = args[1];
  args.splice(0, 2);
}
const root = resolve(args[0] ?? '.');
const port = Number(args[1] ?? 8080);
const roots = [root, ...args.slice(2).map((folder) => resolve(folder))];
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};
const encodings = [['br', '.br'], ['gzip', '.gz']];

// The file's path in the first folder that holds it; null when none does or the path leaves them.
async function find(path) {
  for (const folder of roots) {
    const file = normalize(join(folder, path));
    if (!file.startsWith(folder + '/')) return null;
    try {
      if ((await stat(file)).isFile()) return file;
    } catch {
      // not in this folder
    }
  }
  return null;
}

// The stored form to send: a compressed copy newer than the file when the browser takes its encoding.
async function chooseForm(file, accepted) {
  const original = await stat(file);
  for (const [encoding, suffix] of encodings) {
    if (!accepted.includes(encoding)) continue;
    try {
      const copy = await stat(file + suffix);
      if (copy.mtimeMs >= original.mtimeMs) return { path: file + suffix, encoding };
    } catch {
      // no such copy
    }
  }
  return { path: file, encoding: null };
}

const server = createServer(async (request, response) => {
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
  } catch {
    response.writeHead(400).end();
    return;
  }
  // A build folder's page is zorvex.html; a deployable folder's is index.html, as a static host serves it.
  const page = (await find('/zorvex.html')) ? '/zorvex.html' : '/index.html';
  const file = await find(path === '/' ? page : path);
  if (!file) {
    response.writeHead(404).end();
    return;
  }
  const accepted = String(request.headers['accept-encoding'] ?? '').split(',').map((part) => part.trim().split(';')[0]);
  const form = await chooseForm(file, accepted);
  const body = await readFile(form.path);
  const tag = `"${createHash('sha256').update(body).digest('base64url').slice(0, 22)}"`;
  const headers = {
    'Content-Type': types[extname(file)] ?? 'application/octet-stream',
    'Cross-Origin-Opener-Policy': 'same-origin',
    'Cross-Origin-Embedder-Policy': 'require-corp',
    // The file names stay the same from build to build: a browser may keep a file but asks each time.
    'Cache-Control': 'no-cache',
    ETag: tag,
    Vary: 'Accept-Encoding',
  };
  if (form.encoding) headers['Content-Encoding'] = form.encoding;
  if (request.headers['if-none-match'] === tag) {
    response.writeHead(304, headers).end();
    return;
  }
  headers['Content-Length'] = body.length;
  response.writeHead(200, headers);
  response.end(request.method === 'HEAD' ? undefined : body);
});

server.listen(port, host, () => {
  const shown = host === '0.0.0.0' || host === '::'
    ? Object.values(networkInterfaces()).flat().filter((item) => item.family === 'IPv4').map((item) => item.address)
    : [host];
  for (const address of shown) console.log(`Serving ${root} on http://${address}:${server.address().port}/`);
});
