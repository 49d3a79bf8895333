// The browser page's figures on a phone (412 x 915 at density 2.6, touch) in headless Chromium, as one JSON
// object: the bytes a first visit takes off the wire (compressed, as the page server sends them), the time
// from opening the page to its first drawn frame (median of several fresh loads, in the page's own clock;
// also with the CPU slowed 4 times), the frames per second while level 1 is played, and the page's memory
// (JavaScript heap and the game's WebAssembly memory) once level 1 has been played.
// Usage: node measure-page.mjs BUILD_FOLDER [LOADS]
import { resolve } from 'node:path';
import { evaluate, launchBrowser, openDevice, pointOf, press, startServer, state, waitFor } from './page.mjs';

const build = resolve(process.argv[2]);
const loads = Number(process.argv[3] ?? 5);
const phone = { name: 'phone', width: 412, height: 915, density: 2.6, touch: true };
const pause = (seconds) => new Promise((r) => setTimeout(r, seconds * 1000));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const { server, url } = await startServer(build);
const { browser, close } = await launchBrowser();
const figures = {};
try {
  // A first visit: every response's bytes as they came over the wire, headers included.
  {
    const player = await openDevice(browser, phone);
    const session = await player.page.createCDPSession();
    await session.send('Network.enable');
    // Chromium counts a body compiled as it streams in (the WebAssembly) as its headers alone: such a
    // response is counted by the length its headers give.
    const sent = new Map();
    let wire = 0;
    session.on('Network.responseReceived', (event) => {
      const headers = Object.fromEntries(Object.entries(event.response.headers)
        .map(([name, value]) => [name.toLowerCase(), value]));
      sent.set(event.requestId, Number(headers['content-length'] ?? 0));
    });
    session.on('Network.loadingFinished', (event) => {
      wire += Math.max(event.encodedDataLength, sent.get(event.requestId) ?? 0);
    });
    await player.page.goto(url);
    await waitFor(player.page, 'the main menu', (s) => s.screens && s.screens.main, 60);
    await pause(1);
    figures.wireBytes = wire;
    await player.close();
  }

  for (const [key, slowdown] of [['firstFrameMs', 1], ['firstFrameSlowCpuMs', 4]]) {
    const times = [];
    for (let i = 0; i < loads; ++i) {
      const player = await openDevice(browser, phone);
      const session = await player.page.createCDPSession();
      await session.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
      await player.page.goto(url);
      await waitFor(player.page, 'the first frame', (s) => s.frames >= 1, 120);
      times.push(await player.page.evaluate(() => Module.zorvexFirstFrameAt));
      await player.close();
    }
    figures[key] = Math.round(median(times));
  }

  // Level 1 played by touch: frames counted while the hero walks to his first fight and fights it.
  {
    const player = await openDevice(browser, phone);
    const { page } = player;
    await page.goto(url);
    await waitFor(page, 'the main menu', (s) => s.screens && s.screens.main, 60);
    await pause(1.5);
    for (let tries = 0; tries < 3; ++tries) {
      const now = await state(page);
      if (now.screens.gameplay) break;
      const target = now.ads.showing ? 'BtnCloseAd' : 'BtnStart';
      await press(page, phone, await pointOf(page, '_zorvex_button_point', target));
      await pause(1.5);
    }
    await waitFor(page, 'level 1', (s) => s.screens.gameplay, 10);
    await pause(1);
    await press(page, phone, await pointOf(page, '_zorvex_route_point', 1));
    const start = await page.evaluate(() => ({ at: performance.now(), frames: JSON.parse(
      Module.UTF8ToString(Module._zorvex_state())).frames }));
    await pause(4);
    const end = await page.evaluate(() => ({ at: performance.now(), frames: JSON.parse(
      Module.UTF8ToString(Module._zorvex_state())).frames }));
    figures.phoneFps = Math.round(((end.frames - start.frames) * 1000 / (end.at - start.at)) * 10) / 10;
    const session = await page.createCDPSession();
    await session.send('HeapProfiler.collectGarbage');
    const heap = await page.evaluate(() => performance.memory.usedJSHeapSize);
    const wasm = await page.evaluate(() => Module.HEAP8.length);
    figures.pageMemoryBytes = heap + wasm;
    await player.close();
  }
} finally {
  await close();
  server.kill();
}
console.log(JSON.stringify(figures));
