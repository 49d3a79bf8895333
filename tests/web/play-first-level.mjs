// The browser build as a player meets it: headless Chromium opens the page from 127.0.0.1, clicks Play,
// plays level 1 by clicking its route points, sees the win screen, reloads the page and finds the level
// unlocked, then shares the game's link from the settings panel. Screenshots of each step go to the output
// folder.
// Usage: node play-first-level.mjs BUILD_FOLDER OUTPUT_FOLDER
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import {
  checks, clickAt, clickThrough, closeAd, launchBrowser, startServer, state, waitFor,
} from './page.mjs';

const build = resolve(process.argv[2]);
const output = resolve(process.argv[3]);
mkdirSync(output, { recursive: true });

const { check, fail, finish } = checks();

const { server, url } = await startServer(build);
const { browser, close } = await launchBrowser();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960 });
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  const opened = Date.now();
  await page.goto(url);
  await waitFor(page, 'the main menu', (s) => s.screens && s.screens.main, 60);
  console.log(`main menu after ${Date.now() - opened} ms`);
  // The browser is online, so the ads start; the after-load interstitial may then cover the menu.
  const ads = await waitFor(page, 'the ads to start', (s) => s.ads.inited, 15);
  check('the ads start in the page', ads.ads.inited);
  await new Promise((r) => setTimeout(r, 1500));
  if (await closeAd(page)) console.log('closed the after-load ad');
  await page.screenshot({ path: join(output, '1-menu.png') });
  const menu = await state(page);
  check('the main menu offers level 1', menu.screens.labels.level === 'LEVEL 1/60', menu.screens.labels.level);

  await clickThrough(page, 'BtnStart', 'level 1', (s) => s.screens.gameplay && s.level.mode === 'route', 20);
  await new Promise((r) => setTimeout(r, 1000));
  await page.screenshot({ path: join(output, '2-level-1.png') });

  // Level 1: the weaker enemy first, then the boss.
  await clickAt(page, '_zorvex_route_point', 1);
  await new Promise((r) => setTimeout(r, 6000));
  await clickAt(page, '_zorvex_route_point', 2);
  const won = await waitFor(page, 'the win screen', (s) => s.screens.win, 30);
  await new Promise((r) => setTimeout(r, 1500));
  await page.screenshot({ path: join(output, '3-win.png') });
  check('level 1 is won', won.screens.win);
  await waitFor(page, 'the win to be stored', (s) => s.prefs.LevelMax === 2, 20);
  // The write-back to the browser's storage runs after the commit; give it a moment before the reload.
  await new Promise((r) => setTimeout(r, 1500));

  await page.reload();
  await waitFor(page, 'the main menu after the reload', (s) => s.screens && s.screens.main, 60);
  await new Promise((r) => setTimeout(r, 1500));
  if (await closeAd(page)) console.log('closed the after-load ad');
  await page.screenshot({ path: join(output, '4-after-reload.png') });
  const back = await state(page);
  check('the reloaded page remembers the win', back.prefs.LevelMax === 2 && back.prefs.Level === 2,
        JSON.stringify({ Level: back.prefs.Level, LevelMax: back.prefs.LevelMax }));
  check('the menu offers level 2 after the reload', back.screens.labels.level === 'LEVEL 2/60',
        back.screens.labels.level);

  // Sharing from the settings panel puts the game's store link on the browser's clipboard.
  await browser.defaultBrowserContext().overridePermissions(url, ['clipboard-read', 'clipboard-sanitized-write']);
  await clickThrough(page, 'ShowSetting', 'the settings panel', (s) => s.screens.setting, 10);
  // The panel grows in first; a click before it stands misses the button, as a hurried player's would.
  const link = 'https://play.google.com/store/apps/details?id=';
  let shared = '';
  for (let tries = 0; tries < 5 && !shared.startsWith(link); ++tries) {
    await new Promise((r) => setTimeout(r, 1000));
    await clickAt(page, '_zorvex_button_point', 'BtnShareClick');
    await new Promise((r) => setTimeout(r, 300));
    shared = await page.evaluate(() => navigator.clipboard.readText());
  }
  check('sharing puts the store link on the clipboard',
        shared.startsWith(link), shared);
} catch (error) {
  fail(error.message);
} finally {
  await close();
  server.kill();
}
finish();
