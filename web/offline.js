// What keeps the game on the device: the service worker (sw.js), which makes
// the game open with no network after one visit, and the request that the
// browser keep the session log even when space runs short or the site goes
// unvisited for a while.
//
// Runs right after the page's script (web/page, app.js in the site), before
// the game's runtime: it follows the game's start through Module.postRun and
// the log's rows through the log storage's onRowStored.
//
// localStorage['boramnip.storagePersisted'] says how the browser answered:
// "granted", "denied" or "unsupported" (no such request in this browser).
(function () {
    'use strict';

    var PERSISTED_KEY = 'boramnip.storagePersisted';
    var Module = window.Module;
    if (!Module) {
        return;
    }

    function remember(outcome) {
        try {
            window.localStorage.setItem(PERSISTED_KEY, outcome);
        } catch (e) {
            // No local storage (a private window): nothing to show later either.
        }
    }

    // Asked once a row exists, so that a browser that asks its user does so
    // when there is something to keep, and once per visit (the answer of an
    // earlier visit may have changed since, e.g. after installing the page).
    var asked = false;

    function keepLog() {
        if (asked) {
            return;
        }
        asked = true;
        var storage = navigator.storage;
        if (!storage || typeof storage.persist !== 'function') {
            remember('unsupported');
            return;
        }
        storage.persist().then(function (granted) {
            remember(granted ? 'granted' : 'denied');
        }, function () {
            remember('denied');
        });
    }

    var logStorage = window.BoramnipPage && window.BoramnipPage.logStorage;
    if (logStorage) {
        logStorage.onRowStored(keepLog);
    }

    // The worker is registered once the game runs, so that its copying of
    // the files does not compete with the first load for the network; the
    // browser serves that copying from what it has just downloaded.
    function registerWorker() {
        if (!('serviceWorker' in navigator) || !window.isSecureContext) {
            return;
        }
        navigator.serviceWorker.register('sw.js').catch(function () {
            // Without a worker the game still runs; it then needs the network.
        });
    }

    function afterStart() {
        setTimeout(registerWorker, 0);
    }

    if (Module.calledRun) {
        afterStart();
    } else {
        var postRun = Module.postRun;
        Module.postRun = (Array.isArray(postRun) ? postRun : postRun ? [postRun] : [])
            .concat([afterStart]);
    }
})();
