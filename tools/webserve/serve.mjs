// Serves the browser build from one folder on 127.0.0.1 only, with the types and isolation headers a page
// with WebAssembly and shared memory needs. Further folders are looked in, in order, for what the first does
// not hold (a settings file beside a build, say). A deployable folder (scripts/web --dist) is served as a
// static host would: its index.html at /, and a file's precompressed twin (.br, .gz) to a browser that
// accepts it. Usage: node serve.mjs FOLDER PORT [FOLDER...]
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';

const root = resolve(process.argv[2] ?? '.');
const port = Number(process.argv[3] ?? 8080);
const roots = [root, ...process.argv.slice(4).map((folder) => resolve(folder))];
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
};

// The file's bytes from the first folder that holds it; null when none does or the path leaves them.
async function find(path) {
  for (const folder of roots) {
    const file = normalize(join(folder, path));
    if (!file.startsWith(folder + '/')) return null;
    try {
      return { file, body: await readFile(file) };
    } catch {
      // not in this folder
    }
  }
  return null;
}

const server = createServer(async (request, response) => {
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
  } catch {
    response.writeHead(400).end();
    return;
  }
  if (path === '/') {
    path = (await find('/zorvex.html')) ? '/zorvex.html' : '/index.html';
  }
  const accepted = request.headers['accept-encoding'] ?? '';
  let encoding = null;
  let found = null;
  for (const [suffix, name] of [['.br', 'br'], ['.gz', 'gzip']]) {
    if (!found && accepted.includes(name)) {
      found = await find(path + suffix);
      encoding = found ? name : null;
    }
  }
  found = found ?? await find(path);
  if (!found) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, {
    ...(encoding ? { 'Content-Encoding': encoding } : {}),
    'Content-Type': types[extname(encoding ? found.file.slice(0, found.file.lastIndexOf('.')) : found.file)] ??
                    'application/octet-stream',
    'Cross-Origin-Opener-Policy': 'same-origin',
    'Cross-Origin-Embedder-Policy': 'require-corp',
    'Cache-Control': 'no-store',
  });
  response.end(found.body);
});
server.listen(port, '127.0.0.1', () => console.log(`Serving ${root} on http://127.0.0.1:${server.address().port}/`));
