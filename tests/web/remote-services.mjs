// The browser build's outside services through the browser's own fetch, against a local server of another
// origin: the page takes its settings file from its own server, applies the remote ad record, shows a game
// of the served promotion sheet with its picture in the small view, and dates the day from the time
// source's header. Then the same services failing (500, or no answer at all) leave the game on its defaults
// and playable; an endless picture is cut at its cap, redirects are refused, plain http to another machine
// is refused, and a settings address on another server is never asked.
// Usage: node remote-services.mjs BUILD_FOLDER OUTPUT_FOLDER
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { checks, clickAt, clickThrough, launchBrowser, startServer, state, waitFor } from './page.mjs';
import { games, servedRecord, startServices } from './service-server.mjs';

const build = resolve(process.argv[2]);
const output = resolve(process.argv[3]);
mkdirSync(output, { recursive: true });
const { check, fail, finish } = checks();

const services = await startServices();
const base = services.base;
const folder = mkdtempSync(join(tmpdir(), 'zorvex-settings-'));
const settingsFile = (name, settings) => writeFileSync(join(folder, name), JSON.stringify(settings));
// No banner, which would cover the small promotion view at the foot of the menu.
settingsFile('settings-up.json', {
  ads: { isUsingVireoRemoteConfig: true, isStartBanner: false },
  remoteSettings: { url: `${base}/remote/settings.json`, timeout: 5 },
  promo: { sheetHost: base, sheetKey: 'web', sheetTimeout: 5, mediaTimeout: 5 },
  daily: { timeSource: `${base}/time`, timeout: 5 },
});
// No ad over the menu on a first launch, so the Play button is free to click on the build's record.
settingsFile('settings-down.json', {
  ads: { isUsingVireoRemoteConfig: true, record: { IsFirstTimeOpenShow: false, IsAfterLoadShowFull: false } },
  remoteSettings: { url: `${base}/broken/settings.json`, timeout: 2 },
  promo: { sheetHost: `${base}/silent`, sheetKey: 'web', sheetTimeout: 4, mediaTimeout: 4 },
  daily: { timeSource: `${base}/silent/time`, timeout: 4 },
});

// Plain http is for the local machine only; anything else is refused before a request is made.
settingsFile('settings-plain.json', {
  promo: { sheetHost: 'http://zorvex.invalid', sheetKey: 'web' },
  daily: { timeSource: 'http://zorvex.invalid/time' },
});

// A picture whose body never ends and one that is sent elsewhere, and a time source that redirects.
settingsFile('settings-hostile.json', {
  promo: { sheetHost: base, sheetKey: 'hostile', pictureMaxBytes: 100000, sheetTimeout: 5, mediaTimeout: 10 },
  daily: { timeSource: `${base}/moved/time`, timeout: 5 },
});

const { server, url } = await startServer(build, [folder]);
const { browser, close } = await launchBrowser();
const asked = (what) => services.log.filter((line) => line.includes(what));

// A fresh profile per launch: nothing stored by one launch reaches the next.
async function open(settings, toMenu = true) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 540, height: 960 });
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  const said = [];
  page.on('console', (message) => said.push(message.text()));
  await page.goto(`${url}?settings=${encodeURIComponent(settings)}`);
  if (toMenu) await waitFor(page, 'the main menu', (s) => s.screens && s.screens.main, 60);
  return { page, context, said };
}

try {
  {
    const { page, context } = await open('/settings-up.json');
    const served = servedRecord.timeInterstitial;
    const ads = await waitFor(page, 'the remote ad record',
                              (s) => s.ads.record && s.ads.record.timeInterstitial === served, 15);
    check('the served ad record tunes the ads', ads.ads.record.maxClickBanner === servedRecord.maxClickBanner,
          JSON.stringify(ads.ads.record));
    const daily = await waitFor(page, 'the time source', (s) => s.daily.fetch !== 'waiting', 15);
    check('the day comes from the served date header',
          daily.daily.fetch === 'answered' && daily.daily.currentDate === '07/14/2031',
          `${daily.daily.fetch} ${daily.daily.currentDate}`);
    const promo = await waitFor(page, 'the small promotion view', (s) => s.promo.smallView.showing, 20);
    const names = games.map((game) => game.name);
    check('the catalogue is the served sheet',
          JSON.stringify(promo.promo.catalogue) === JSON.stringify(names), JSON.stringify(promo.promo.catalogue));
    check('the small view shows a served game with its picture',
          names.includes(promo.promo.smallView.game) && !promo.promo.smallView.video &&
            promo.promo.pictures.small.length >= 1,
          JSON.stringify(promo.promo.smallView));
    await new Promise((r) => setTimeout(r, 500));
    await page.screenshot({ path: join(output, '5-promo.png') });
    // Coming back to the page gives the refocus slot to the full promotion view.
    await page.evaluate(() => {
      window.dispatchEvent(new FocusEvent('blur'));
      window.dispatchEvent(new FocusEvent('focus'));
    });
    const full = await waitFor(page, 'the full promotion view', (s) => s.promo.fullView.picture, 10);
    check('the full view shows a served game with its picture',
          names.includes(full.promo.fullView.game) && full.promo.fullView.picture &&
            !full.promo.fullView.video,
          JSON.stringify(full.promo.fullView));
    await new Promise((r) => setTimeout(r, 800));
    await page.screenshot({ path: join(output, '6-promo-full.png') });
    await clickAt(page, '_zorvex_button_point', 'CloseMoregameFull');
    await waitFor(page, 'the full view to close', (s) => !s.promo.fullView.on, 10);
    // A tap on the small view opens the game's store page in a tab of its own.
    const store = 'https://play.google.com/store/apps/details?id=com.zorvex.web.';
    const opened = context.waitForTarget((target) => target.url().startsWith(store), { timeout: 10000 });
    await clickAt(page, '_zorvex_button_point', 'IconView');
    const tab = await opened;
    check('a tap on the small view opens a served game\'s store page',
          games.some((game) => tab.url() === store + game.id), tab.url());
    check('no video is fetched where none can play', asked('.mp4').length === 0, asked('.mp4').join('; '));
    check('the time source was asked with HEAD', asked('HEAD /time 200').length === 1,
          services.log.join('; '));
    await context.close();
  }
  {
    const { page, context } = await open('/settings-down.json', false);
    const asking = await waitFor(page, 'the time request', () => asked('/silent/time').length > 0, 60);
    const daily = await waitFor(page, 'the time source to give up', (s) => s.daily.fetch !== 'waiting', 15);
    check('an unanswered time source leaves the device clock', daily.daily.fetch === 'failed' &&
            daily.daily.year === new Date().getFullYear(), `${daily.daily.fetch} ${daily.daily.currentDate}`);
    // A page that waited for the answer would draw nothing until the time-out.
    check('the frames went on while it waited', daily.frames >= asking.frames + 5,
          `${asking.frames} -> ${daily.frames}`);
    await waitFor(page, 'the main menu', (s) => s.screens.main, 60);
    const ads = await waitFor(page, 'the ad record', (s) => s.ads.record, 15);
    check('a failing remote settings server leaves the build\'s record',
          ads.ads.record.timeInterstitial === 20,
          JSON.stringify(ads.ads.record));
    const promo = await waitFor(page, 'the sheet to give up', (s) => s.promo.loaded, 15);
    check('an unanswered sheet leaves the promotion empty',
          promo.promo.catalogue.length === 0 && !promo.promo.smallView.showing, JSON.stringify(promo.promo));
    const level = await clickThrough(page, 'BtnStart', 'level 1',
                                     (s) => s.screens.gameplay && s.level.mode === 'route', 20);
    check('the game plays on', level.screens.gameplay);
    await page.screenshot({ path: join(output, '7-services-down.png') });
    check('the failing services were asked',
          asked('/broken/settings.json 500').length === 1 && asked('/silent/time unanswered').length === 1 &&
            asked('/silent/spreadsheet/ccc unanswered').length === 1,
          services.log.join('; '));
    await context.close();
  }
  {
    const before = services.log.length;
    const { page, context } = await open('/settings-hostile.json');
    const since = () => services.log.slice(before);
    const cut = await waitFor(page, 'the endless picture to be cut',
                              () => since().some((line) => line.includes('closed after')), 15);
    const bytes = Number(/closed after (\d+) bytes/.exec(since().join(' '))[1]);
    check('an endless picture is dropped soon after its cap', bytes < 2000000, `${bytes} bytes sent`);
    const daily = await waitFor(page, 'the time source', (s) => s.daily.fetch !== 'waiting', 15);
    check('a redirected time source is refused, not followed',
          daily.daily.fetch === 'failed' && !since().some((line) => line.startsWith('HEAD /time')),
          `${daily.daily.fetch}; ${since().join('; ')}`);
    const promo = await waitFor(page, 'the small promotion view', (s) => s.promo.smallView.showing, 20);
    check('a redirected picture is refused, not followed',
          promo.promo.pictures.full.length === 0 && !since().some((line) => line.includes('/media/lava-full.png')),
          `${JSON.stringify(promo.promo.pictures)}; ${since().join('; ')}`);
    check('the game plays on past them', cut.screens.main && promo.promo.smallView.showing);
    await context.close();
  }
  {
    const { page, context, said } = await open('/settings-plain.json');
    const now = await waitFor(page, 'the time source', (s) => s.daily.fetch !== 'waiting', 15);
    await waitFor(page, 'the sheet', (s) => s.promo.loaded, 15);
    const refused = (what) => said.some((line) => line.includes(`${what}: only https addresses are fetched`));
    check('plain http to another machine is refused', now.daily.fetch === 'failed' && refused('time source') &&
            refused('promotion sheet'), said.filter((line) => /time source|promotion sheet/.test(line)).join('; '));
    await context.close();
  }
  {
    const before = services.log.length;
    const { page, context } = await open(`${base}/remote/settings.json`);
    await new Promise((r) => setTimeout(r, 1000));
    const now = await state(page);
    check('settings on another server are not fetched', services.log.length === before,
          services.log.slice(before).join('; '));
    check('the game starts on its defaults', now.daily.fetch === 'failed' && now.screens.main);
    await context.close();
  }
} catch (error) {
  fail(error.message);
} finally {
  await close();
  server.kill();
  services.close();
  rmSync(folder, { recursive: true, force: true });
}
finish();
