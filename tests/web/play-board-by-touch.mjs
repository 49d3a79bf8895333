// A board level on a phone (412 x 915 at density 2.6) played with a finger: the player, whose stored
// progress has reached level 21 (the native game's own store, put in the page's storage), opens the page,
// presses Play, and drags his finger from the start button through the two above it, a third of a second on
// the way to each; mid-drag the board is drawn as the native window draws the same drag, and the release
// sends the army of 12 against the boss's 9 and wins. Screenshots go to the output folder.
// Usage: node play-board-by-touch.mjs BUILD_FOLDER OUTPUT_FOLDER NATIVE_ZORVEX DATA_FOLDER
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  checks, closeAdWhereShown, pause, playArguments, evaluate, launchBrowser, openDevice, pointOf, press, startServer, state, waitFor,
} from './page.mjs';
import { makeJudge, openComparer, runNative } from './screen.mjs';

const { build, output, nativeBinary, data } = playArguments();
const { check, fail, finish } = checks();

const native = runNative(nativeBinary, data, [
  'wait 3', 'ad close', 'wait 1', 'click BtnStart', 'wait 2', 'screenshot board',
  'press-button 0', 'wait 0.4', 'enter-button 1', 'wait 0.4', 'enter-button 2', 'wait 0.4', 'screenshot board-drag',
  'release', 'wait 1',
], ['--pref', 'Level=21', '--pref', 'LevelMax=21']);

const phone = { name: 'phone-412x915-density-2.6', width: 412, height: 915, density: 2.6, touch: true };

// Puts `bytes` in the page's storage as the preference store, from a page of the same site that does not
// run the game (its manifest), so the game finds it when it next starts.
async function storePrefs(page, url, bytes) {
  await page.goto(new URL('zorvex.webmanifest', url).href);
  await evaluate(page, (contents) => new Promise((done, failed) => {
    const open = indexedDB.open('/persist');
    open.onerror = () => failed(new Error('no page storage'));
    open.onsuccess = () => {
      const files = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      const path = '/persist/zorvex/prefs.sqlite';
      const read = files.get(path);
      read.onsuccess = () => {
        if (!read.result) {
          failed(new Error(`${path} is not in the page storage`));
          return;
        }
        const put = files.put({ ...read.result, timestamp: new Date(), contents: Uint8Array.from(contents) },
          path);
        put.onsuccess = () => done(true);
        put.onerror = () => failed(new Error('the store could not be written'));
      };
    };
  }), [...native.prefs]);
}

// A finger moved from one page point to another in steps over `seconds`, as a hand drags.
async function dragTo(page, from, to, seconds) {
  const steps = 10;
  for (let i = 1; i <= steps; ++i) {
    await page.touchscreen.touchMove(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    await pause(seconds / steps);
  }
}

const { server, url } = await startServer(build);
const { browser, close } = await launchBrowser();
const player = await openDevice(browser, phone);
const { page } = player;
const shot = async (name) => {
  const picture = await page.screenshot();
  writeFileSync(join(output, `${phone.name}-${name}.png`), picture);
  return picture;
};
try {
  const judge = makeJudge(check, await openComparer(browser), native.pictures);
  // A first visit makes the page's storage; the stored progress then replaces its preference store.
  await page.goto(url);
  await waitFor(page, 'the main menu', (s) => s.screens && s.screens.main, 60);
  await pause(1.5);
  await storePrefs(page, url, native.prefs);
  // What the manifest's page asked for (a site icon) is not the game's.
  await pause(1);
  player.errors.length = 0;
  await page.goto(url);
  await waitFor(page, 'the main menu', (s) => s.screens && s.screens.main, 60);
  await pause(1.5);
  const menu = await state(page);
  check('the stored progress offers level 21', menu.screens.labels.level === 'LEVEL 21/60', menu.screens.labels.level);
  await closeAdWhereShown(player);
  for (let tries = 0; tries < 3; ++tries) {
    await press(page, phone, await pointOf(page, '_zorvex_button_point', 'BtnStart'));
    const now = await waitFor(page, 'level 21', (s) => s.level.mode === 'board' || s.ads.showing, 20);
    if (now.level.mode === 'board') break;
    await closeAdWhereShown(player);
  }
  await pause(2);
  await closeAdWhereShown(player);
  await judge('the board is drawn as the native window draws it', await shot('6-board'), 'board');

  const buttons = [];
  for (const index of [0, 1, 2]) buttons.push(await pointOf(page, '_zorvex_board_button_point', index));
  if (buttons.some((spot) => !spot)) throw new Error('the board buttons are not on screen');
  await page.touchscreen.touchStart(buttons[0].x, buttons[0].y);
  await pause(0.3);
  await dragTo(page, buttons[0], buttons[1], 0.33);
  await pause(0.1);
  await dragTo(page, buttons[1], buttons[2], 0.33);
  await pause(0.3);
  await judge('mid-drag, the board is drawn as the native window draws the same drag', await shot('7-board-mid-drag'),
    'board-drag');
  await page.touchscreen.touchEnd();
  const won = await waitFor(page, 'the board fight to end', (s) => s.screens.win || s.screens.lose, 30);
  check('the army of the three buttons beats the boss', won.screens.win, JSON.stringify(won.screens));
  await pause(2);
  await shot('8-board-won');
  check('the console carries no errors', player.errors.length === 0, JSON.stringify(player.errors.slice(0, 5)));
  const last = await state(page);
  check('the board level is counted won', last.prefs.LevelMax === 22, JSON.stringify(last.prefs.LevelMax));
} catch (error) {
  fail(error.message);
} finally {
  await close();
  server.kill();
}
finish();
