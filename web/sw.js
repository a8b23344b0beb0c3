// Keeps one version of the game on the device, so that after one visit it
// opens with no network. A version is the set of files the site was put
// together with (scripts/site/make-site.js writes their paths and hashes
// below); it lives in a cache of its own, is filled completely before it is
// used, and is the only place pages are served from, so a page never gets
// files of two versions. A new version is fetched in the background and takes
// over at the next start; its predecessor's cache is then deleted. Files a
// page needs only sometimes (the font of letters the game's own texts lack)
// are not fetched with the version: each is kept in its cache the first time
// a page asks for it.
'use strict';

// {version, files: [{path, sha256}], onDemand: [{path, sha256}]}; null in the
// unbuilt template, which therefore never installs.
const SITE = /*SITE*/null/*SITE*/;
const CACHE_PREFIX = 'boramnip-';
const CACHE = SITE ? CACHE_PREFIX + SITE.version : null;
const SCOPE = new URL('./', self.location.href);
const INDEX = new URL('index.html', SCOPE).href;
// Asked of a waiting version by the page's worker when nothing else uses the
// old one.
const TAKE_OVER = 'boramnip-take-over';

function hex(buffer) {
    return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// Fetches one file past the browser's HTTP cache and checks that it is the
// file of this version: a host halfway through an upload must not leave a
// version made of old and new files.
async function fetchChecked(file) {
    const url = new URL(file.path, SCOPE).href;
    const response = await fetch(new Request(url, { cache: 'no-cache' }));
    if (!response.ok) {
        throw new Error(`${file.path}: ${response.status}`);
    }
    const body = await response.arrayBuffer();
    if (hex(await crypto.subtle.digest('SHA-256', body)) !== file.sha256) {
        throw new Error(`${file.path} is not the file of version ${SITE.version}`);
    }
    const type = response.headers.get('Content-Type');
    return [url, new Response(body, { headers: type ? { 'Content-Type': type } : {} })];
}

async function install() {
    if (!SITE) {
        throw new Error('a site without a version');
    }
    try {
        const entries = await Promise.all(SITE.files.map(fetchChecked));
        const cache = await caches.open(CACHE);
        await Promise.all(entries.map(([url, response]) => cache.put(url, response)));
    } catch (e) {
        // Half a version is no version: the one in use stays, and the next
        // start tries again.
        await caches.delete(CACHE);
        throw e;
    }
}

self.addEventListener('install', (event) => {
    event.waitUntil(install());
});

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const key of await caches.keys()) {
            if (key.startsWith(CACHE_PREFIX) && key !== CACHE) {
                await caches.delete(key);
            }
        }
    })());
});

self.addEventListener('message', (event) => {
    if (event.data === TAKE_OVER) {
        self.skipWaiting();
    }
});

// Opening the game (a navigation) while a new version waits and no other tab
// runs the old one: the new version takes over and the page loads again,
// wholly from the new version. The one window there may be is the one being
// reloaded when it is in view (a tab opened beside it hides it). With other
// tabs open the old version stays until they close.
async function handOver() {
    const waiting = self.registration.waiting;
    if (!waiting) {
        return null;
    }
    const windows = await self.clients.matchAll({ type: 'window' });
    if (windows.length > 1 || (windows.length === 1 && windows[0].visibilityState !== 'visible')) {
        return null;
    }
    waiting.postMessage(TAKE_OVER);
    return new Response('<!doctype html><meta http-equiv="refresh" content="0">',
                        { headers: { 'Content-Type': 'text/html; charset=utf-8' } });
}

async function respond(request) {
    const navigation = request.mode === 'navigate';
    if (navigation) {
        const handed = await handOver();
        if (handed) {
            return handed;
        }
    }
    const cache = await caches.open(CACHE);
    let hit = await cache.match(request, { ignoreSearch: navigation });
    if (!hit && navigation && new URL(request.url).pathname === SCOPE.pathname) {
        hit = await cache.match(INDEX);
    }
    if (hit) {
        return hit;
    }
    const wanted = onDemandFile(request.url);
    if (wanted) {
        try {
            const [url, response] = await fetchChecked(wanted);
            await cache.put(url, response.clone());
            return response;
        } catch (e) {
            // Offline, or the host has another version by now: the page
            // shows those letters in a system font until it can fetch them.
        }
    }
    // Files outside the version (none that the game needs) come from the network.
    return fetch(request);
}

function onDemandFile(url) {
    const path = new URL(url).pathname;
    return (SITE.onDemand || []).find((file) => new URL(file.path, SCOPE).pathname === path) || null;
}

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (!CACHE || request.method !== 'GET' || !request.url.startsWith(SCOPE.href)) {
        return;
    }
    event.respondWith(respond(request));
});
