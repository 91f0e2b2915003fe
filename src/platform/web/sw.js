// sw.js - the page's service worker: keeps every file of one version of the page, so the game
// starts without a network after one visit, and replaces them whole when a new version comes.
// The build fills in the version's name (its number and a digest of its files) and the files.
'use strict';

var kCache = '@GLOOMFEN_CACHE@';
var kFiles = @GLOOMFEN_FILES@;

// A new version fetches all its files before it takes over; a file that cannot be had leaves the
// old version in charge.
self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(kCache).then(function (cache) {
    return cache.addAll(['./'].concat(kFiles).map(function (name) { return new Request(name, { cache: 'reload' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

// Once it has them, every other version's files go.
self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('gloomfen-') === 0 && name !== kCache;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// The page's files come from the kept version, all of one build; the browser looks for a new
// sw.js on each visit, and a new version is fetched whole beside the old one.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(kCache).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (kept) { return kept || fetch(request); });
  }));
});
