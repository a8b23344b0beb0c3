// Keeps the session log in the browser's lasting storage (IndexedDB, through
// the runtime's IDBFS): the game writes it to a folder of its file system,
// which is filled from storage before the game starts and written back after
// every row and every journal of the open session.
(function () {
    'use strict';

    // Where the game writes its session log; kept in the browser's IndexedDB.
    var LOG_DIR = '/shared/session_logs';

    // Keeps the session log in IndexedDB. The log folder is filled from it
    // before the game starts, so a row written earlier is never overwritten.
    function mountLogDir() {
        if (typeof FS === 'undefined' || typeof IDBFS === 'undefined') {
            return;
        }
        try {
            FS.mkdirTree(LOG_DIR);
            FS.mount(IDBFS, {}, LOG_DIR);
        } catch (e) {
            return;
        }
        var Module = window.Module;
        var addDep = Module.addRunDependency || window.addRunDependency;
        var removeDep = Module.removeRunDependency || window.removeRunDependency;
        if (addDep) {
            addDep('boramnip-session-logs');
        }
        FS.syncfs(true, function () {
            if (removeDep) {
                removeDep('boramnip-session-logs');
            }
        });
    }

    // Writes the log folder back to IndexedDB. The game calls it after every
    // row and every journal of the open session; a call during a running
    // write is done again once that one ends.
    var syncing = false;
    var syncAgain = false;

    function syncLogs() {
        if (typeof FS === 'undefined' || typeof IDBFS === 'undefined') {
            return;
        }
        if (syncing) {
            syncAgain = true;
            return;
        }
        syncing = true;
        try {
            FS.syncfs(false, function () {
                syncing = false;
                if (syncAgain) {
                    syncAgain = false;
                    syncLogs();
                }
            });
        } catch (e) {
            syncing = false;
        }
    }

    // A phone session usually ends with the tab hidden, closed or reloaded:
    // the journal of the open session goes to storage then too.
    document.addEventListener('visibilitychange', function () {
        if (document.visibilityState === 'hidden') {
            syncLogs();
        }
    });
    window.addEventListener('pagehide', syncLogs);

    var page = window.BoramnipPage = window.BoramnipPage || {};
    page.logStorage = {dir: LOG_DIR, mount: mountLogDir, sync: syncLogs};
})();
