// What the player sees, judged against the native window's pictures of the same moment: the page's
// screenshot is cut to the game's portrait frame (found from the screenshot's own size, not asked of the
// game), both pictures are shrunk to the same small grid and compared colour by colour in a page of the
// browser. A blank, hidden, shrunk or shifted frame differs from the native picture about as much as a flat
// colour does; a frame drawn as the native window draws it differs only where the two are at different
// moments of an animation.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const grid = { width: 90, height: 160 };

// The largest 9:16 rectangle centred in a picture of width x height, as the game lays out its frame.
export function portraitFrame(width, height) {
  let w = width;
  let h = height;
  if (width * 16 > height * 9) w = Math.max(1, Math.floor(height * 9 / 16));
  else h = Math.max(1, Math.floor(width * 16 / 9));
  return { x: Math.floor((width - w) / 2), y: Math.floor((height - h) / 2), w, h };
}

// The native window's pictures, 1080 x 1920, made by the desktop build running the script `lines`
// headless in a fresh data folder with no settings file, with the command line's `args` besides; returns
// { pictures: { name: PNG bytes } for the screenshots the script names, prefs: the preference store it left,
// as a file with a rollback journal, the form a browser page's store takes }.
export function runNative(binary, data, lines, args = []) {
  const folder = mkdtempSync(join(tmpdir(), 'zorvex-native-'));
  try {
    const names = [];
    const script = lines.map((line) => {
      const shot = /^screenshot (\S+)$/.exec(line);
      if (!shot) return line;
      names.push(shot[1]);
      return `screenshot ${join(folder, `${shot[1]}.png`)}`;
    });
    writeFileSync(join(folder, 'script.txt'), `${script.join('\n')}\nquit\n`);
    const run = spawnSync(binary, ['--headless', '--window', '540x960', '--seed', '7', '--data-dir',
      join(folder, 'data'), '--script', join(folder, 'script.txt'), ...args], {
      env: { ...process.env, SDL_AUDIODRIVER: 'dummy', ZORVEX_DATA: data, XDG_CONFIG_HOME: join(folder, 'config') },
      encoding: 'utf8',
    });
    if (run.status !== 0) throw new Error(`the native game failed (${run.status}): ${run.stderr}`);
    const store = join(folder, 'data', 'prefs.sqlite');
    const journal = spawnSync('python3', ['-c', 'import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); ' +
      'c.execute("PRAGMA journal_mode=DELETE"); c.close()', store], { encoding: 'utf8' });
    if (journal.status !== 0) throw new Error(`the native store could not be read: ${journal.stderr}`);
    return {
      pictures: Object.fromEntries(names.map((name) => [name, readFileSync(join(folder, `${name}.png`))])),
      prefs: readFileSync(store),
    };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// A page of the browser that compares pictures; one for the whole run.
export async function openComparer(browser) {
  const page = await browser.newPage();
  await page.goto('about:blank');
  return page;
}

// Compares the part `from` (shares 0..1 of the frame: x, y, w, h) of the frame in `shot` with the same
// part of `reference`. Returns { difference, flat }: the mean colour difference (0..255) of the two, and
// that of the reference against its own mean colour, which is what a blank frame would score.
export async function compare(comparer, shot, reference, from = { x: 0, y: 0, w: 1, h: 1 }) {
  return comparer.evaluate(async (shotText, referenceText, part, size) => {
    const load = (text) => new Promise((done, failed) => {
      const image = new Image();
      image.onload = () => done(image);
      image.onerror = () => failed(new Error('not a picture'));
      image.src = `data:image/png;base64,${text}`;
    });
    const [a, b] = await Promise.all([load(shotText), load(referenceText)]);
    const frameOf = (width, height) => {
      let w = width;
      let h = height;
      if (width * 16 > height * 9) w = Math.max(1, Math.floor(height * 9 / 16));
      else h = Math.max(1, Math.floor(width * 16 / 9));
      return { x: Math.floor((width - w) / 2), y: Math.floor((height - h) / 2), w, h };
    };
    const cells = (image) => {
      const frame = frameOf(image.width, image.height);
      const canvas = new OffscreenCanvas(size.width, size.height);
      const context = canvas.getContext('2d');
      context.imageSmoothingQuality = 'high';
      context.drawImage(image, frame.x + part.x * frame.w, frame.y + part.y * frame.h, part.w * frame.w,
        part.h * frame.h, 0, 0, size.width, size.height);
      return context.getImageData(0, 0, size.width, size.height).data;
    };
    const pa = cells(a);
    const pb = cells(b);
    const mean = [0, 0, 0];
    for (let i = 0; i < pb.length; i += 4) for (let c = 0; c < 3; ++c) mean[c] += pb[i + c];
    for (let c = 0; c < 3; ++c) mean[c] /= pb.length / 4;
    let difference = 0;
    let flat = 0;
    for (let i = 0; i < pb.length; i += 4) {
      for (let c = 0; c < 3; ++c) {
        difference += Math.abs(pa[i + c] - pb[i + c]);
        flat += Math.abs(mean[c] - pb[i + c]);
      }
    }
    const count = (pb.length / 4) * 3;
    return { difference: difference / count, flat: flat / count };
  }, Buffer.from(shot).toString('base64'), Buffer.from(reference).toString('base64'), from,
  from.w === 1 ? grid : { width: 24, height: 24 });
}

// Whether a comparison says "drawn as the native window draws it": well under what a blank frame scores.
export function looksAlike({ difference, flat }) {
  return difference < 0.5 * flat && difference < 24;
}

// judge(what, shot, reference, part): one check that the frame in `shot` (or the `part` of it) looks as the
// native picture named `reference`, with both differences in its line.
export function makeJudge(check, comparer, pictures) {
  return async (what, shot, reference, part) => {
    const result = await compare(comparer, shot, pictures[reference], part);
    check(`${what} (difference ${result.difference.toFixed(1)}, a blank frame's ${result.flat.toFixed(1)})`,
      looksAlike(result));
    return result;
  };
}

// The part of the page's frame around a page point: a sixth of its width, a twelfth of its height.
export async function partAround(page, spot) {
  const view = page.viewport();
  const frame = portraitFrame(view.width, view.height);
  return {
    x: (spot.x - frame.x) / frame.w - 1 / 12, y: (spot.y - frame.y) / frame.h - 1 / 24, w: 1 / 6, h: 1 / 12,
  };
}
