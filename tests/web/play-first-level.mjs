// The browser build as players meet it on their devices: phones held upright with a finger at densities
// 1, 2 and 2.6, and a high-density laptop with a mouse. On each, headless Chromium opens the page, and the
// player sees the menu and level 1 drawn as the native window draws them (the screenshot against the native
// game's picture of the same moment), presses Play and the route points where the screenshot shows them,
// hears the game after his first tap, and wins level 1, with nothing in the console's errors. One phone is
// turned on its side in the middle of the level and plays on. The laptop reloads the page and finds the
// level unlocked, shares the game's link from the settings panel, then plays the page again with the
// network off. Screenshots of each step go to the output folder.
// Usage: node play-first-level.mjs BUILD_FOLDER OUTPUT_FOLDER NATIVE_ZORVEX DATA_FOLDER
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  checks, closeAdWhereShown, pause, playArguments, evaluate, launchBrowser, openDevice, pointOf, press, soundHeard, startServer, state,
  waitFor,
} from './page.mjs';
import { makeJudge, openComparer, partAround, runNative } from './screen.mjs';

const { build, output, nativeBinary, data } = playArguments();
const { check, fail, finish } = checks();

// Level 1: the weaker enemy (route point 1), then the boss (route point 2).
const native = runNative(nativeBinary, data, [
  'wait 3', 'ad close', 'wait 1.5', 'screenshot menu',
  'click BtnStart', 'wait 1.5', 'screenshot level-1',
  'tap-point 1', 'wait 6', 'screenshot level-1-first-fight',
]).pictures;
for (const [name, picture] of Object.entries(native)) writeFileSync(join(output, `native-${name}.png`), picture);

const devices = [
  { name: 'phone-412x915-density-2.6', width: 412, height: 915, density: 2.6, touch: true },
  { name: 'phone-540x960-density-2', width: 540, height: 960, density: 2, touch: true, turnMidLevel: true },
  { name: 'phone-412x915-density-1', width: 412, height: 915, density: 1, touch: true },
  // The browser's own profile, not a private one: a private window cannot install a page.
  { name: 'laptop-1440x900-density-2', width: 1440, height: 900, density: 2, touch: false, laptop: true,
    ownProfile: true },
];

// Presses what the game calls `name` where the screenshot shows it: its part of the frame looks as in the
// native picture `reference`.
async function pressWhereShown(player, judge, what, hook, argument, reference) {
  const { page, device } = player;
  const spot = await pointOf(page, hook, argument);
  if (!spot) throw new Error(`${what}: not on screen`);
  await judge(`${device.name}: ${what} is drawn where it is pressed`, await page.screenshot(), reference,
    await partAround(page, spot));
  await press(page, device, spot);
}

// Presses until `test` holds; an ad that covers the game is closed with its own button and the press made
// again.
async function pressThroughAds(player, judge, what, hook, argument, reference, test, seconds) {
  for (let tries = 0; tries < 3; ++tries) {
    if (tries === 0) await pressWhereShown(player, judge, what, hook, argument, reference);
    else await press(player.page, player.device, await pointOf(player.page, hook, argument));
    const now = await waitFor(player.page, what, (s) => test(s) || s.ads.showing, seconds);
    if (test(now)) return now;
    await closeAdWhereShown(player);
  }
  throw new Error(`ads kept covering ${what}`);
}

async function play(browser, judge, url, device) {
  const player = await openDevice(browser, device);
  const { page } = player;
  const shot = async (name) => {
    const picture = await page.screenshot();
    writeFileSync(join(output, `${device.name}-${name}.png`), picture);
    return picture;
  };
  try {
    await page.goto(url);
    await waitFor(page, 'the main menu', (s) => s.screens && s.screens.main, 60);
    const canvas = await evaluate(page, () => {
      const element = document.getElementById('canvas');
      return { width: element.width, height: element.height, page: [innerWidth, innerHeight] };
    });
    check(`${device.name}: the canvas is the whole page in device pixels`,
      Math.abs(canvas.width - device.width * device.density) <= 1 &&
      Math.abs(canvas.height - device.height * device.density) <= 1, JSON.stringify(canvas));
    await pause(1.5);
    if (await closeAdWhereShown(player)) console.log(`${device.name}: closed the after-load ad`);
    await pause(0.5);
    await judge(`${device.name}: the menu is drawn as the native window draws it`, await shot('1-menu'),
      'menu');
    const before = await soundHeard(page);

    await pressThroughAds(player, judge, 'Play', '_zorvex_button_point', 'BtnStart', 'menu',
      (s) => s.screens.gameplay && s.level.mode === 'route', 20);
    await pause(1.5);
    await judge(`${device.name}: level 1 is drawn as the native window draws it`, await shot('2-level-1'),
      'level-1');
    let heard = await soundHeard(page);
    for (let waited = 0; heard.loudest < 0.001 && waited < 30; ++waited) {
      await pause(0.1);
      heard = await soundHeard(page);
    }
    check(`${device.name}: the game is heard after the first ${device.touch ? 'tap' : 'click'}`,
      heard.audio === 'running' && heard.loudest >= 0.001,
      `(before it: ${JSON.stringify(before)}; after it: ${JSON.stringify(heard)})`);

    const army = (await state(page)).hero.army;
    await pressWhereShown(player, judge, 'the weaker enemy', '_zorvex_route_point', 1, 'level-1');
    await pause(0.3);
    await shot('3-level-1-walking');
    if (device.turnMidLevel) {
      await page.setViewport({ width: device.height, height: device.width, deviceScaleFactor: device.density,
        isMobile: true, hasTouch: true, isLandscape: true });
      console.log(`${device.name}: turned on its side while the hero walks`);
    }
    await waitFor(page, 'the first fight', (s) => s.hero.army !== army, 15);
    await pause(3);
    await judge(`${device.name}: the first fight ends as in the native window` +
      (device.turnMidLevel ? ', turned on its side' : ''), await shot('4-level-1-first-fight'),
    'level-1-first-fight');
    await pressWhereShown(player, judge, 'the boss', '_zorvex_route_point', 2, 'level-1-first-fight');
    const won = await waitFor(page, 'the win screen', (s) => s.screens.win, 30);
    check(`${device.name}: level 1 is won by ${device.touch ? 'touch' : 'mouse'}`, won.screens.win);
    await pause(2);
    await shot('5-win');
    if (device.laptop) await laptopAfterTheWin(player, url, shot, judge);
    check(`${device.name}: the console carries no errors`, player.errors.length === 0,
      JSON.stringify(player.errors.slice(0, 5)));
  } catch (error) {
    fail(`${device.name}: ${error.message}`);
  } finally {
    await player.close();
  }
}

async function laptopAfterTheWin(player, url, shot, judge) {
  const { page, context, device } = player;
  await waitFor(page, 'the win to be stored', (s) => s.prefs.LevelMax === 2, 20);
  // The write-back to the browser's storage runs after the commit; give it a moment before the reload.
  await pause(1.5);
  await page.reload();
  await waitFor(page, 'the main menu after the reload', (s) => s.screens && s.screens.main, 60);
  await pause(1.5);
  await closeAdWhereShown(player);
  await shot('6-after-reload');
  const back = await state(page);
  check('the reloaded page remembers the win', back.prefs.LevelMax === 2 && back.prefs.Level === 2,
    JSON.stringify({ Level: back.prefs.Level, LevelMax: back.prefs.LevelMax }));
  check('the menu offers level 2 after the reload', back.screens.labels.level === 'LEVEL 2/60',
    back.screens.labels.level);

  // Sharing from the settings panel puts the game's store link on the browser's clipboard.
  await context.overridePermissions(url, ['clipboard-read', 'clipboard-sanitized-write']);
  await press(page, device, await pointOf(page, '_zorvex_button_point', 'ShowSetting'));
  await waitFor(page, 'the settings panel', (s) => s.screens.setting, 10);
  // The panel grows in first; a click before it stands misses the button, as a hurried player's would.
  const link = 'https://play.google.com/store/apps/details?id=';
  let shared = '';
  for (let tries = 0; tries < 5 && !shared.startsWith(link); ++tries) {
    await pause(1);
    await press(page, device, await pointOf(page, '_zorvex_button_point', 'BtnShareClick'));
    await pause(0.3);
    shared = await page.evaluate(() => navigator.clipboard.readText());
  }
  check('sharing puts the store link on the clipboard', shared.startsWith(link), shared);

  // The page can be installed, and a later visit plays with the network off.
  const session = await page.createCDPSession();
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  check('the browser can install the page', installabilityErrors.length === 0, JSON.stringify(installabilityErrors));
  await evaluate(page, () => navigator.serviceWorker.ready.then(() => true));
  await page.setOfflineMode(true);
  try {
    await page.reload();
    await waitFor(page, 'the main menu offline', (s) => s.screens && s.screens.main, 60);
    await pause(1.5);
    await closeAdWhereShown(player);
    await judge('offline, the page opens on the menu drawn as the native window draws it',
      await shot('7-offline-menu'), 'menu');
    const offline = await state(page);
    check('offline, the page still holds the progress', offline.screens.labels.level === 'LEVEL 2/60',
      offline.screens.labels.level);
  } finally {
    await page.setOfflineMode(false);
  }
}

const { server, url } = await startServer(build);
const { browser, close } = await launchBrowser();
try {
  const judge = makeJudge(check, await openComparer(browser), native);
  for (const device of devices) await play(browser, judge, url, device);
} catch (error) {
  fail(error.message);
} finally {
  await close();
  server.kill();
}
finish();
