// Keeps the page's own files so a later visit plays without the network. The build writes the version (a
// hash of the files) below: a new build is a new worker, which fetches its files and drops the old copy.
const version = '@VERSION@';
const files = @FILES@;
const cacheName = `zorvex-${version}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('zorvex-') && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page's files come from the copy, whatever query the page's address carries (a settings file, say);
// anything else (settings, the outside services) goes to the network as it is.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  let name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (name === '') name = 'zorvex.html';
  if (name === null || !files.includes(name)) return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(name))
    .then((kept) => kept ?? fetch(request)));
});
