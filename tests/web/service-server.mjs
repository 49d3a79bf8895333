// The outside services a browser page reaches, played by one local server on 127.0.0.1 of another origin
// than the page: the remote settings with the ad record, the promotion sheet and its pictures, and a time
// source whose "date" header names a chosen day. Under /broken/ every request answers 500, under /silent/
// none is ever answered, under /moved/ each is sent elsewhere and under /endless/ the body never ends. Cross-origin answers carry the headers a browser needs to hand them to the page.
import { createServer } from 'node:http';
import { deflateSync } from 'node:zlib';

export const servedDate = 'Mon, 14 Jul 2031 12:00:00 GMT';

// Two promoted games, each with a small and a full picture and video links, which a page without a video
// player must not fetch.
export const games = [
  { name: 'Comet Courier', id: 'comet', colour: [230, 40, 160] },
  { name: 'Lava Lanes', id: 'lava', colour: [250, 140, 20] },
];

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

// An RGB picture in the game's colour with a white diagonal band, so it is plain to see in a screenshot.
export function picture(width, height, colour) {
  const rows = [];
  for (let y = 0; y < height; ++y) {
    const row = Buffer.alloc(1 + width * 3);
    for (let x = 0; x < width; ++x) {
      const band = Math.abs(x / width - y / height) < 0.12;
      row.set(band ? [255, 255, 255] : colour, 1 + x * 3);
    }
    rows.push(row);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
                        chunk('IDAT', deflateSync(Buffer.concat(rows))), chunk('IEND', Buffer.alloc(0))]);
}

// The sheet; in the hostile one the full pictures are an endless answer and a redirect.
function sheet(base, hostile) {
  const lines = ['Name,Link,Icon,Enabled,Full,FullIcon,TimeSmall,TimeFull,VideoSmall,VideoFull'];
  games.forEach((game, n) => {
    const media = `${base}/media/${game.id}`;
    const full = hostile ? `${base}/${n ? 'moved' : 'endless'}/${game.id}-full.png` : `${media}-full.png`;
    lines.push([game.name, `https://play.google.com/store/apps/details?id=com.zorvex.web.${game.id}`,
                `${media}-icon.png`, 'TRUE', '', full, '3', '4', `${media}-small.mp4`,
                `${media}-full.mp4`].join(','));
  });
  return lines.join('\r\n') + '\r\n';
}

// Picture bytes for as long as the client reads them, at a pace a test can bound.
function endless(request, response, log) {
  response.writeHead(200, { 'Access-Control-Allow-Origin': '*', 'Content-Type': 'image/png' });
  const chunk = Buffer.alloc(16384, 7);
  let sent = 0;
  const timer = setInterval(() => {
    sent += chunk.length;
    response.write(chunk);
  }, 5);
  response.on('close', () => {
    clearInterval(timer);
    log.push(`${request.method} ${request.url} closed after ${sent} bytes`);
  });
}

// The remote ad record: the build's networks with pacing values of its own, and no ad over the menu.
export const servedRecord = {
  IsUseAdmob: true, IsUseVireoAds: true, AdNetworkCalls: [0, 1], timeInterstitial: 47, maxClickBanner: 7,
  IsAfterLoadShowFull: false, IsFirstTimeOpenShow: false, timeBetweenRefocusShow: 0,
};

export function startServices() {
  const log = [];
  const server = createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const answer = (status, headers = {}, body = '') => {
      log.push(`${request.method} ${url.pathname} ${status}`);
      response.writeHead(status, {
        'Access-Control-Allow-Origin': '*',
        'Access-Control-Expose-Headers': 'Date',
        'Cross-Origin-Resource-Policy': 'cross-origin',
        'Cache-Control': 'no-store',
        ...headers,
      });
      response.end(request.method === 'HEAD' ? undefined : body);
    };
    if (url.pathname.startsWith('/silent/')) {
      log.push(`${request.method} ${url.pathname} unanswered`);
      return;
    }
    if (url.pathname.startsWith('/broken/')) {
      answer(500, { 'Content-Type': 'text/plain' }, 'server error');
      return;
    }
    const media = /^\/media\/(\w+)-(icon|full)\.png$/.exec(url.pathname);
    const game = media && games.find((g) => g.id === media[1]);
    if (url.pathname === '/remote/settings.json') {
      answer(200, { 'Content-Type': 'application/json' },
             JSON.stringify({ APIInfo_android: JSON.stringify(servedRecord) }));
    } else if (url.pathname === '/spreadsheet/ccc' && ['web', 'hostile'].includes(url.searchParams.get('key'))) {
      answer(200, { 'Content-Type': 'text/csv' },
             sheet(`http://127.0.0.1:${server.address().port}`, url.searchParams.get('key') === 'hostile'));
    } else if (url.pathname.startsWith('/endless/')) {
      endless(request, response, log);
    } else if (url.pathname === '/moved/time') {
      answer(302, { Location: '/time' });
    } else if (url.pathname.startsWith('/moved/')) {
      answer(302, { Location: url.pathname.replace('/moved/', '/media/') });
    } else if (game) {
      const [width, height] = media[2] === 'icon' ? [128, 128] : [250, 390];
      answer(200, { 'Content-Type': 'image/png' }, picture(width, height, game.colour));
    } else if (url.pathname === '/time') {
      answer(200, { Date: servedDate, 'Content-Type': 'text/plain' }, 'time');
    } else {
      answer(404);
    }
  });
  return new Promise((resolveStarted) => {
    server.listen(0, '127.0.0.1', () => {
      resolveStarted({
        base: `http://127.0.0.1:${server.address().port}`,
        log,
        close: () => {
          server.closeAllConnections();
          server.close();
        },
      });
    });
  });
}
