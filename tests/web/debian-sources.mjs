// The deb-src list the browser build fetches the libraries' sources with is the twin of the machine's own
// package sources for its release, whatever archive they name: deb822 stanzas and one-line entries become
// deb-src stanzas with their archive, suites, components and key; entries switched off, commented out, of
// another release, of source packages already, or in the list the build wrote itself are left out.
// Usage: node debian-sources.mjs
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { checks } from './page.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const script = join(here, '../../scripts/web-libs/debian-sources');
const { check, fail, finish } = checks();
const release = /^VERSION_CODENAME=(.*)$/m.exec(readFileSync('/etc/os-release', 'utf8'))?.[1] ?? '';

const apt = mkdtempSync(join(tmpdir(), 'zorvex-apt-'));
try {
  mkdirSync(join(apt, 'sources.list.d'));
  writeFileSync(join(apt, 'sources.list.d', 'archive.sources'), [
    'Types: deb',
    '# a mirror chosen by hand',
    'URIs: http://archive.example/debian',
    `Suites: ${release} ${release}-updates`,
    'Components: main contrib',
    'Signed-By: /usr/share/keyrings/example.gpg',
    '',
    'Types: deb',
    'URIs: http://archive.example/debian-security',
    `Suites: ${release}-security`,
    'Components: main',
    'Enabled: no',
    '',
    'Types: deb',
    'URIs: http://other.example/debian',
    'Suites: someotherrelease',
    'Components: main',
    '',
  ].join('\n'));
  writeFileSync(join(apt, 'sources.list.d', 'zorvex-web-src.sources'),
    `Types: deb-src\nURIs: http://stale.example/debian\nSuites: ${release}\nComponents: main\n`);
  writeFileSync(join(apt, 'sources.list'), [
    `deb [arch=amd64 signed-by=/usr/share/keyrings/line.gpg] http://line.example/debian ${release} main non-free`,
    `# deb http://commented.example/debian ${release} main`,
    `deb-src http://already.example/debian ${release} main`,
    'deb http://old.example/debian someotherrelease main',
  ].join('\n'));

  const run = spawnSync(script, [apt], { encoding: 'utf8' });
  check('the script succeeds', run.status === 0, run.stderr);
  const stanzas = run.stdout.trim().split(/\n\s*\n/).map((stanza) => Object.fromEntries(stanza.split('\n')
    .map((line) => line.split(/:\s*(.*)/s).slice(0, 2))));
  check('two twins: the enabled deb822 stanza of this release and the one-line entry', stanzas.length === 2,
    run.stdout);
  const [first, second] = stanzas;
  check('the deb822 twin keeps its archive, suites, components and key', first.Types === 'deb-src' &&
    first.URIs === 'http://archive.example/debian' && first.Suites === `${release} ${release}-updates` &&
    first.Components === 'main contrib' && first['Signed-By'] === '/usr/share/keyrings/example.gpg',
  JSON.stringify(first));
  check('the one-line twin keeps its archive, suite, components and key', second.Types === 'deb-src' &&
    second.URIs === 'http://line.example/debian' && second.Suites === release &&
    second.Components === 'main non-free' && second['Signed-By'] === '/usr/share/keyrings/line.gpg',
  JSON.stringify(second));
  check('nothing switched off, commented out, of another release or already a source list is copied',
    !/security|other\.example|commented|already|old\.example|stale|#/.test(run.stdout), run.stdout);

  const empty = mkdtempSync(join(tmpdir(), 'zorvex-apt-'));
  const none = spawnSync(script, [empty], { encoding: 'utf8' });
  check('no package source at all gives an empty list', none.status === 0 && none.stdout.trim() === '', none.stdout);
  rmSync(empty, { recursive: true, force: true });
} catch (error) {
  fail(error.message);
} finally {
  rmSync(apt, { recursive: true, force: true });
}
finish();
