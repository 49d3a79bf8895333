// What the browser scripts share: the page server on 127.0.0.1, headless Chromium, and reading the game's
// state through the page's own hook.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = dirname(fileURLToPath(import.meta.url));

export function startServer(build) {
  const server = spawn('node', [join(here, '../../tools/webserve/serve.mjs'), build, '0'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolveUrl, reject) => {
    server.stdout.on('data', (chunk) => {
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(chunk.toString());
      if (found) resolveUrl({ server, url: found[0] });
    });
    server.on('exit', (code) => reject(new Error(`the page server stopped (${code})`)));
  });
}

// One browser profile for the whole run, so the page's stored data survives a reload; removed on close.
export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'zorvex-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
  });
  const close = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// The same JSON as a headless run's --state dump; null until the game has started.
export async function state(page) {
  const text = await page.evaluate(() => (typeof Module !== 'undefined' && Module.calledRun)
    ? Module.UTF8ToString(Module._zorvex_state()) : '');
  return text ? JSON.parse(text) : null;
}

export async function waitFor(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const now = await state(page);
    if (now && test(now)) return now;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}
