// The page server as a browser meets it, on a folder of its own: each file in the smallest stored form the
// browser takes (brotli, else gzip, else as it is), never a compressed copy older than the file, "not
// modified" for a browser that has the file, nothing outside the folder, and only this machine let in
// unless asked otherwise.
// Usage: node page-server.mjs
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { networkInterfaces, tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { checks } from './page.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const { check, fail, finish } = checks();

const folder = mkdtempSync(join(tmpdir(), 'zorvex-serve-'));
const text = 'the page script '.repeat(200);
writeFileSync(join(folder, 'zorvex.js'), text);
writeFileSync(join(folder, 'zorvex.js.br'), brotliCompressSync(text));
writeFileSync(join(folder, 'zorvex.js.gz'), gzipSync(text));
// A compressed copy left from an earlier build: older than its file, so never sent.
writeFileSync(join(folder, 'zorvex.html'), '<p>new page</p>');
writeFileSync(join(folder, 'zorvex.html.br'), brotliCompressSync('<p>old page</p>'));
const past = new Date(Date.now() - 60000);
utimesSync(join(folder, 'zorvex.html.br'), past, past);
writeFileSync(join(tmpdir(), 'zorvex-outside.txt'), 'not the page');

function fetchFrom(port, path, headers = {}) {
  return new Promise((done, failed) => {
    const asked = request({ host: '127.0.0.1', port, path, headers }, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () => done({ status: response.statusCode, headers: response.headers,
        body: Buffer.concat(parts) }));
    });
    asked.on('error', failed);
    asked.end();
  });
}

function startOn(args) {
  const server = spawn('node', [join(here, '../../tools/webserve/serve.mjs'), ...args],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((done, failed) => {
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk.toString();
      const found = /:(\d+)\//.exec(said);
      if (found) setTimeout(() => done({ server, port: Number(found[1]), said }), 50);
    });
    server.on('exit', (code) => failed(new Error(`the page server stopped (${code})`)));
  });
}

let server;
try {
  const started = await startOn([folder, '0']);
  server = started.server;
  const { port } = started;
  check('by default only this machine is let in', started.said.includes('http://127.0.0.1:') &&
    !/http:\/\/(?!127\.0\.0\.1)/.test(started.said), started.said);

  const brotli = await fetchFrom(port, '/zorvex.js', { 'Accept-Encoding': 'gzip, deflate, br' });
  check('a browser that takes brotli gets the brotli copy',
    brotli.headers['content-encoding'] === 'br' && brotliDecompressSync(brotli.body).toString() === text &&
    brotli.headers['content-type'] === 'text/javascript', JSON.stringify(brotli.headers));
  check('the copy is much smaller than the file', brotli.body.length * 10 < text.length, String(brotli.body.length));
  const gzip = await fetchFrom(port, '/zorvex.js', { 'Accept-Encoding': 'gzip' });
  check('one that takes gzip only gets the gzip copy',
    gzip.headers['content-encoding'] === 'gzip' && gunzipSync(gzip.body).toString() === text);
  const plain = await fetchFrom(port, '/zorvex.js');
  check('one that takes neither gets the file as it is',
    !plain.headers['content-encoding'] && plain.body.toString() === text);
  const stale = await fetchFrom(port, '/', { 'Accept-Encoding': 'br' });
  check('a copy older than its file is not sent', stale.body.toString() === '<p>new page</p>' &&
    !stale.headers['content-encoding'], stale.body.toString());

  check('every answer can be kept and is asked for again', brotli.headers['cache-control'] === 'no-cache' &&
    Boolean(brotli.headers.etag) && brotli.headers.vary === 'Accept-Encoding', JSON.stringify(brotli.headers));
  const again = await fetchFrom(port, '/zorvex.js',
    { 'Accept-Encoding': 'gzip, deflate, br', 'If-None-Match': brotli.headers.etag });
  check('a browser that has the file is told it is not modified', again.status === 304 && again.body.length === 0,
    String(again.status));
  const otherForm = await fetchFrom(port, '/zorvex.js', { 'Accept-Encoding': 'gzip', 'If-None-Match': brotli.headers.etag });
  check('the brotli copy\'s validator does not stand for the gzip copy', otherForm.status === 200,
    String(otherForm.status));

  for (const path of ['/../zorvex-outside.txt', '/%2e%2e/zorvex-outside.txt', '/missing.js']) {
    const answer = await fetchFrom(port, path);
    check(`${path} is not served`, answer.status === 404 && !answer.body.toString().includes('not the page'),
      String(answer.status));
  }
  server.kill();

  const open = await startOn(['--host', '0.0.0.0', folder, '0']);
  server = open.server;
  const addresses = Object.values(networkInterfaces()).flat().filter((item) => item.family === 'IPv4')
    .map((item) => item.address);
  check('--host 0.0.0.0 names every address a phone on the network can use',
    addresses.every((address) => open.said.includes(`http://${address}:${open.port}/`)), open.said);
  const reached = await Promise.all(addresses.map((address) => new Promise((done) => {
    request({ host: address, port: open.port, path: '/zorvex.js' }, (response) => done(response.statusCode === 200))
      .on('error', () => done(false)).end();
  })));
  check('and answers on each of them', reached.every(Boolean), JSON.stringify(addresses));
} catch (error) {
  fail(error.message);
} finally {
  if (server) server.kill();
  rmSync(folder, { recursive: true, force: true });
  rmSync(join(tmpdir(), 'zorvex-outside.txt'), { force: true });
}
finish();
