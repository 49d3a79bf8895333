// What the browser scripts share: the page server on 127.0.0.1, headless Chromium, devices with their
// screens and pointers, what the page sends to its console and its speakers, and reading the game's state
// through the page's own hook.
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = dirname(fileURLToPath(import.meta.url));

// The page server on a free port; `more` are folders it also serves from (settings files beside the build).
export function startServer(build, more = []) {
  const server = spawn('node', [join(here, '../../tools/webserve/serve.mjs'), build, '0', ...more],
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
    // Sound starts as a real browser lets it: only after a user activation.
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--autoplay-policy=document-user-activation-required'],
  });
  const close = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// Runs `fn(...args)` in the page and returns its (JSON) result. Unlike puppeteer's own evaluate, which runs
// as if the user had just acted, this gives the page no user activation: a page that may start its sound
// only after the player's own tap must not be let off by the test reading its state.
const sessions = new WeakMap();
export async function evaluate(page, fn, ...args) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  const { result, exceptionDetails } = await sessions.get(page).send('Runtime.evaluate', {
    expression: `(${fn})(...${JSON.stringify(args)})`, awaitPromise: true, returnByValue: true,
    userGesture: false,
  });
  if (exceptionDetails) throw new Error(exceptionDetails.exception?.description ?? exceptionDetails.text);
  return result.value;
}

// Listens to what the page sends to its speakers: every node that connects to the output also feeds an
// analyser, and the loudest sample heard so far is kept in window.zorvexHeard. Installed before the page's
// own scripts run.
export async function listenToSound(page) {
  await page.evaluateOnNewDocument(() => {
    window.zorvexHeard = 0;
    const connect = AudioNode.prototype.connect;
    AudioNode.prototype.connect = function (target, ...rest) {
      if (target instanceof AudioDestinationNode && !this.zorvexListened) {
        this.zorvexListened = true;
        const analyser = this.context.createAnalyser();
        connect.call(this, analyser);
        const samples = new Float32Array(analyser.fftSize);
        setInterval(() => {
          analyser.getFloatTimeDomainData(samples);
          for (const sample of samples) window.zorvexHeard = Math.max(window.zorvexHeard, Math.abs(sample));
        }, 20);
      }
      return connect.call(this, target, ...rest);
    };
  });
}

export async function soundHeard(page) {
  return evaluate(page, () => ({
    loudest: window.zorvexHeard ?? 0,
    audio: (typeof Module !== 'undefined' && Module.SDL2 && Module.SDL2.audioContext)
      ? Module.SDL2.audioContext.state : 'none',
  }));
}

// A device: a fresh private profile (or the browser's own, with `ownProfile`) with its screen (CSS size and
// density) and pointer (touch or mouse); every console error and uncaught page error is kept in `errors`.
// `close` ends it.
export async function openDevice(browser, device) {
  const context = device.ownProfile ? browser.defaultBrowserContext() : await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({
    width: device.width, height: device.height, deviceScaleFactor: device.density,
    isMobile: device.touch, hasTouch: device.touch, isLandscape: device.width > device.height,
  });
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
  page.on('response', (response) => {
    if (response.status() >= 400) errors.push(`${response.status()} for ${response.url()}`);
  });
  await listenToSound(page);
  const close = () => (device.ownProfile ? page.close() : context.close());
  return { context, page, errors, device, close };
}

// Where the game says a button or route point is, in page (CSS) pixels; null when it is not there.
export async function pointOf(page, hook, argument) {
  return evaluate(page, (hookName, arg) => {
    const text = Module.UTF8ToString(typeof arg === 'number' ? Module[hookName](arg)
      : Module.ccall(hookName.slice(1), 'number', ['string'], [arg]));
    if (!text) return null;
    const [x, y] = text.split(' ').map(Number);
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return { x: box.left + x * box.width / canvas.width, y: box.top + y * box.height / canvas.height };
  }, hook, argument);
}

// A press at a page point as the device's player makes it: a finger's tap, or a mouse click, held down a
// tenth of a second as a person's is.
export async function press(page, device, spot) {
  const held = () => new Promise((r) => setTimeout(r, 100));
  if (device.touch) {
    await page.touchscreen.touchStart(spot.x, spot.y);
    await held();
    await page.touchscreen.touchEnd();
  } else {
    await page.mouse.move(spot.x, spot.y);
    await page.mouse.down();
    await held();
    await page.mouse.up();
  }
}

// The same JSON as a headless run's --state dump; null until the game has started.
export async function state(page) {
  const text = await evaluate(page, () => (typeof Module !== 'undefined' && Module.calledRun)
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

// Clicks with the mouse where the page's own hook says the thing is on the canvas.
export async function clickAt(page, hook, argument) {
  const spot = await pointOf(page, hook, argument);
  if (!spot) throw new Error(`nothing to click for ${hook}(${argument})`);
  await page.mouse.click(spot.x, spot.y);
}

// A full-screen ad over the game is closed as its player would: a tap or click on its close button.
export async function closeAdWhereShown(player) {
  const { page, device } = player;
  const now = await state(page);
  if (!now.ads.showing) return false;
  const spot = await pointOf(page, '_zorvex_button_point', 'BtnCloseAd');
  if (!spot) throw new Error('an ad without its close button');
  await press(page, device, spot);
  await waitFor(page, 'the ad to close', (s) => !s.ads.showing, 10);
  return true;
}

// The test's verdicts, one line each, and the exit code they add up to.
// What a browser play script is given: BUILD OUTPUT NATIVE_BINARY DATA, the output folder made.
export function playArguments() {
  const [build, output, nativeBinary, data] = process.argv.slice(2, 6).map((path) => resolve(path));
  mkdirSync(output, { recursive: true });
  return { build, output, nativeBinary, data };
}

export const pause = (seconds) => new Promise((done) => setTimeout(done, seconds * 1000));

export function checks() {
  let passed = 0;
  let failed = 0;
  const check = (what, ok, detail = '') => {
    if (ok) {
      passed += 1;
      console.log(`ok: ${what}`);
    } else {
      failed += 1;
      console.log(`FAILED: ${what} ${detail}`);
    }
  };
  const fail = (message) => check(message, false);
  const finish = () => {
    console.log(`${passed} passed, ${failed} failed`);
    process.exit(failed ? 1 : 0);
  };
  return { check, fail, finish };
}

// A full-screen ad over the game is closed as a player would, with its close button.
export async function closeAd(page) {
  const now = await state(page);
  if (!now.ads.showing) return false;
  await clickAt(page, '_zorvex_button_point', 'BtnCloseAd');
  await waitFor(page, 'the ad to close', (s) => !s.ads.showing, 10);
  return true;
}

// Clicks a button until `test` holds: an ad that covers the game before or after the click is closed and
// the button clicked again.
export async function clickThrough(page, name, what, test, seconds) {
  for (let tries = 0; tries < 3; ++tries) {
    await clickAt(page, '_zorvex_button_point', name);
    const now = await waitFor(page, what, (s) => test(s) || s.ads.showing, seconds);
    if (test(now)) return now;
    await closeAd(page);
  }
  throw new Error(`ads kept covering ${name}`);
}
