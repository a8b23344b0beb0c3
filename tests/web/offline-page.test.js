// web/offline.js on its own, in a stand-in page (no browser): the request to
// keep the session log is made once, after the game's first row, and its
// answer lands where the records view reads it, for each way a browser can
// answer; the service worker is registered only once the game runs.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const SOURCE = fs.readFileSync(path.resolve(__dirname, '../../web/offline.js'), 'utf8');
const KEY = 'boramnip.storagePersisted';

// A page with app.js's Module, and a browser whose storage answers `persist`.
function page({ persist, calledRun = false, worker = true } = {}) {
    const stored = new Map();
    const calls = { persists: 0, registered: [] };
    const Module = { postRun: [() => {}], calledRun };
    // The log's storage, which tells of every row it stored.
    const rowStored = [];
    const logStorage = { onRowStored(listener) { rowStored.push(listener); } };
    const navigator = {};
    if (persist !== undefined) {
        navigator.storage = { persist() { calls.persists += 1; return persist(); } };
    }
    if (worker) {
        navigator.serviceWorker = { register(url) { calls.registered.push(url); return Promise.resolve(); } };
    }
    const window = {
        Module,
        BoramnipPage: { logStorage },
        isSecureContext: true,
        localStorage: { setItem: (k, v) => stored.set(k, String(v)), getItem: (k) => stored.get(k) ?? null },
    };
    const context = vm.createContext({ window, navigator, setTimeout: (fn) => fn() });
    vm.runInContext(SOURCE, context);
    return { Module, calls, stored, rowStored: () => rowStored.forEach((listener) => listener()) };
}

const settle = () => new Promise((r) => setImmediate(r));

test('the answer to keeping the log is stored once the first row is written', async () => {
    const cases = [
        ['granted', () => Promise.resolve(true)],
        ['denied', () => Promise.resolve(false)],
        ['denied', () => Promise.reject(new Error('not allowed'))],
        ['unsupported', undefined],
    ];
    for (const [expected, persist] of cases) {
        const p = page({ persist });
        await settle();
        assert.equal(p.stored.get(KEY), undefined, `${expected}: asked before any row`);
        p.rowStored();
        p.rowStored();
        await settle();
        assert.equal(p.stored.get(KEY), expected);
        assert.equal(p.calls.persists, persist ? 1 : 0, `${expected}: asked once only`);
    }
});

test('the service worker is registered once the game runs, and only then', () => {
    const waiting = page({ persist: () => Promise.resolve(true) });
    assert.deepEqual(waiting.calls.registered, []);
    assert.equal(waiting.Module.postRun.length, 2, 'app.js\'s own start step is kept');
    waiting.Module.postRun.forEach((fn) => fn());
    assert.deepEqual(waiting.calls.registered, ['sw.js']);

    // Loaded after the runtime already started: registered at once.
    assert.deepEqual(page({ calledRun: true }).calls.registered, ['sw.js']);
    // A browser without workers still runs the game.
    assert.doesNotThrow(() => page({ calledRun: true, worker: false }));
});
