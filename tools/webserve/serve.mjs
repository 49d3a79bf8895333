// Serves the browser build from one folder on 127.0.0.1 only, with the types and isolation headers a page
// with WebAssembly and shared memory needs. Further folders are looked in, in order, for what the first does
// not hold (a settings file beside a build, say). Usage: node serve.mjs FOLDER PORT [FOLDER...]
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
  const found = await find(path === '/' ? '/zorvex.html' : path);
  if (!found) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, {
    'Content-Type': types[extname(found.file)] ?? 'application/octet-stream',
    'Cross-Origin-Opener-Policy': 'same-origin',
    'Cross-Origin-Embedder-Policy': 'require-corp',
    'Cache-Control': 'no-store',
  });
  response.end(found.body);
});
server.listen(port, '127.0.0.1', () => console.log(`Serving ${root} on http://127.0.0.1:${server.address().port}/`));
