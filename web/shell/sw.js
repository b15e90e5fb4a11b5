// Offline use. The site's own files are kept at install in the site's cache,
// which a new build (a new version) replaces. The speech clips live in a
// cache of their own, named by a digest of the clips, so a build that leaves
// them alone keeps them: once the page has drawn its home screen it asks for
// the whole clip set in its format, and the worker fetches every clip not yet
// kept, one at a time at low priority, the folder of the clip played last
// (the opened week) first. A clip that fails is not kept and is fetched again
// when next asked for.
'use strict';

const VERSION = '@WS_SITE_VERSION@';
const CACHE = 'wordstudy-' + VERSION;
const CLIP_CACHE = 'wordstudy-clips-@WS_CLIP_VERSION@';
const PRECACHE = @WS_SITE_PRECACHE@;
// The clip manifests (name<TAB>file<TAB>seconds) whose files make the clip set.
const CLIP_MANIFESTS = @WS_CLIP_MANIFESTS@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(PRECACHE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('wordstudy-') && name !== CACHE &&
                                                          name !== CLIP_CACHE)
                                        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

function isClip(url) {
  return /\.(opus|ogg|m4a)$/.test(url.pathname);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const name = isClip(url) ? CLIP_CACHE : CACHE;
  event.respondWith(
    caches.open(name).then((cache) =>
      cache.match(request, { ignoreSearch: true }).then((kept) => {
        if (kept) return kept;
        return fetch(request).then((response) => {
          if (response.ok && response.type === 'basic') cache.put(request, response.clone());
          return response;
        });
      })));
});

// ---- The clip set, fetched in the background.

let queue = null;       // Clip files still to fetch, in order.
let format = '';
let total = 0;
let running = null;     // The fetch loop while it runs.
let failed = 0;

function clipFilesOf(manifest) {
  const files = [];
  for (const line of manifest.split('\n')) {
    if (line.startsWith('#')) continue;
    const file = line.split('\t')[1];
    // The manifest's rows were checked when made; one that would leave the
    // site is not fetched.
    if (!file || file.startsWith('/') || file.split('/').includes('..')) continue;
    files.push(format === 'aac' ? file.replace(/\.(opus|ogg)$/, '.m4a') : file);
  }
  return files;
}

async function clipSet() {
  const lists = await Promise.all(CLIP_MANIFESTS.map(async (manifest) => {
    const response = await caches.match(manifest, { ignoreSearch: true }) || await fetch(manifest);
    return response.ok ? clipFilesOf(await response.text()) : [];
  }));
  return [...new Set(lists.flat())];
}

// Clips of `folder` move to the front of the queue, in their order.
function putFirst(folder) {
  if (!queue || !folder) return;
  const prefix = folder.endsWith('/') ? folder : folder + '/';
  const first = queue.filter((file) => file.startsWith(prefix));
  if (first.length === 0) return;
  queue = first.concat(queue.filter((file) => !file.startsWith(prefix)));
}

async function report(clients) {
  const all = clients || await self.clients.matchAll({ includeUncontrolled: true });
  const state = { type: 'clips', total, missing: queue ? queue.length : total, failed };
  for (const client of all) client.postMessage(state);
}

async function fetchClipSet() {
  const cache = await caches.open(CLIP_CACHE);
  const keptUrls = new Set((await cache.keys()).map((request) => new URL(request.url).pathname));
  const scope = new URL(self.registration.scope).pathname;
  queue = queue.filter((file) => !keptUrls.has(scope + file));
  failed = 0;
  await report();
  const retry = [];
  while (queue.length > 0) {
    const file = queue[0];
    try {
      const response = await fetch(file, { priority: 'low' });
      if (response.ok) await cache.put(file, response);
      else retry.push(file);
    } catch (error) {
      // Offline: what is left waits for the next visit.
      retry.push(file);
    }
    if (queue[0] === file) queue.shift();
    else queue = queue.filter((f) => f !== file);
    if (queue.length % 50 === 0) await report();
  }
  failed = retry.length;
  queue = retry;
  await report();
}

self.addEventListener('message', (event) => {
  const message = event.data || {};
  if (message.type === 'clip-set') {
    event.waitUntil((async () => {
      if (!queue || format !== message.format) {
        format = message.format === 'aac' ? 'aac' : 'opus';
        queue = await clipSet();
        total = queue.length;
      }
      putFirst(message.first);
      if (!running) running = fetchClipSet().finally(() => { running = null; });
      await running;
    })());
  } else if (message.type === 'clips-first') {
    putFirst(message.folder);
  } else if (message.type === 'clips-state') {
    event.waitUntil(report([event.source]));
  }
});
