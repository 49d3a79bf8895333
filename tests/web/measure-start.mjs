// Time from opening the page to its first drawn frame in headless Chromium, in the page's own clock, the
// median of several fresh loads, in milliseconds. Usage: node measure-start.mjs BUILD_FOLDER [LOADS]
import { resolve } from 'node:path';
import { launchBrowser, startServer, waitFor } from './page.mjs';

const build = resolve(process.argv[2]);
const loads = Number(process.argv[3] ?? 5);
const { server, url } = await startServer(build);
const { browser, close } = await launchBrowser();
const times = [];
try {
  for (let i = 0; i < loads; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 540, height: 960 });
    await page.goto(url);
    await waitFor(page, 'the first frame', (s) => s.frames >= 1, 60);
    times.push(await page.evaluate(() => Module.zorvexFirstFrameAt));
    await context.close();
  }
} finally {
  await close();
  server.kill();
}
times.sort((a, b) => a - b);
console.log(Math.round(times[Math.floor(times.length / 2)]));
