// Keeps the session log in the browser's lasting storage (IndexedDB) as
// records that are only ever added: each open session's journal (the row it
// would get if the tab closed now) and each session's row, keyed by
// [session id, kind, number] and written, each in a transaction of its own,
// the moment the game hands it over. No tab removes or replaces what another
// tab wrote: a tab holds each of its sessions by a Web Lock
// ("boramnip-session-<id>") until the session's row is stored, and the
// journal of a session is turned into its row only by the tab holding it.
// The log the records view reads is composed from the rows in the order they
// were stored, after the log's header.
//
// The game calls window.__relkoSessionLog (protocol.sessionLog; what each
// call means is in game/platform/page_log_storage.h). IndexedDB answers
// later than the call: a record that could not be stored is kept here and
// stored again at the next call, and the page tells the player (onChange,
// failing, unsaved). The page's own parts use BoramnipPage.logStorage.
(function () {
    'use strict';

    var page = window.BoramnipPage = window.BoramnipPage || {};
    var protocol = page.protocol;

    var DB_NAME = 'boramnip-session-log';
    var STORE = 'records';
    var ORDER = 'order';
    var HEADER_KEY = ['', 'header', 0];
    var LOCK_PREFIX = 'boramnip-session-';
    // Earlier versions of the page mirrored a folder of files into a
    // database named after the folder (the runtime's IDBFS).
    var EARLIER_DIR = '/shared/session_logs';
    var EARLIER_STORE = 'FILE_DATA';
    // Without Web Locks, a journal is taken for one a closed tab left once
    // it is this old.
    var LEFT_AFTER_MS = 60 * 60 * 1000;
    // A storage that fails to open at the start is tried once more after
    // this pause; the game does not wait for it longer than the limit.
    var REOPEN_PAUSE_MS = 300;
    var PREPARE_LIMIT_MS = 8000;

    var db = null;
    var opening = false;
    var openError = '';
    var waiting = [];

    // Rows handed over and not stored yet, and the latest journal record of
    // each session: session -> {text, state: 'handed' | 'failed', ...}.
    var rows = new Map();
    var journals = new Map();
    // session -> the function that lets its lock go; sessions whose row is
    // stored (a lock granted after that goes at once).
    var held = new Map();
    var done = new Set();
    // Sessions with a journal and no row when the page started.
    var left = [];
    // The log's first line, as the game gives it.
    var logHeader = '';
    var earlierLoaded = false;
    // Until the game starts, a storage that failed to open is tried again
    // before the player is told.
    var preparing = false;
    var changeListeners = [];
    var storedListeners = [];

    function noop() {}

    function reasonOf(error) {
        return error ? String(error.name || 'Error') + ': ' + String(error.message || '') :
            'the storage failed';
    }

    function each(list, argument) {
        list.forEach(function (listener) {
            try {
                listener(argument);
            } catch (e) {
                // a listener's fault is not the storage's
            }
        });
    }

    function changed() {
        each(changeListeners);
    }

    function factory() {
        try {
            return window.indexedDB || null;
        } catch (e) {
            return null;  // storage refused to this page altogether
        }
    }

    function locks() {
        var l = navigator.locks;
        return l && typeof l.request === 'function' ? l : null;
    }

    // ------------------------------------------------------------------
    // The database

    function finishOpen(opened, reason) {
        db = opened;
        openError = reason;
        opening = false;
        var callbacks = waiting;
        waiting = [];
        callbacks.forEach(function (use) {
            try {
                use(db, reason);
            } catch (e) {
                // each use guards its own records
            }
        });
        changed();
    }

    // use(db) once the database is open, or use(null, reason).
    function withDb(use) {
        if (db) {
            use(db, '');
            return;
        }
        waiting.push(use);
        if (opening) {
            return;
        }
        opening = true;
        var idb = factory();
        if (!idb) {
            finishOpen(null, 'this browser keeps no IndexedDB for the page');
            return;
        }
        var request;
        try {
            request = idb.open(DB_NAME, 1);
        } catch (e) {
            finishOpen(null, reasonOf(e));
            return;
        }
        request.onupgradeneeded = function () {
            var store = request.result.createObjectStore(STORE, {keyPath: ['session', 'kind', 'seq']});
            store.createIndex(ORDER, 'order', {unique: true});
        };
        request.onsuccess = function () {
            var opened = request.result;
            var forget = function () {
                if (db === opened) {
                    db = null;
                }
            };
            opened.onversionchange = function () {
                opened.close();
                forget();
            };
            opened.onclose = forget;
            finishOpen(opened, '');
        };
        request.onerror = function (e) {
            if (e && e.preventDefault) {
                e.preventDefault();
            }
            finishOpen(null, reasonOf(request.error));
        };
    }

    // A transaction over the records, or null (and `failed` called) when
    // none can be made.
    function transaction(open, mode, failed) {
        try {
            return open.transaction(STORE, mode, {durability: mode === 'readwrite' ? 'strict' : 'default'});
        } catch (e) {
            if (e && e.name === 'InvalidStateError' && db === open) {
                db = null;  // closed under us: opened again next time
            }
            failed(reasonOf(e));
            return null;
        }
    }

    // Hands the transaction over at once, rather than when it goes idle: a
    // tab closed a moment later still has its record stored.
    function commit(tx) {
        if (typeof tx.commit === 'function') {
            tx.commit();
        }
    }

    function journalRange(session, below) {
        return IDBKeyRange.bound([session, 'journal', 0],
                                 [session, 'journal', below === undefined ? Infinity : below],
                                 false, below !== undefined);
    }

    // The next number of the row order, asked for last in a transaction, so
    // that `then` runs once every earlier request of it has its answer.
    function nextOrder(store, then) {
        var last = store.index(ORDER).openCursor(null, 'prev');
        last.onsuccess = function () {
            then(last.result ? last.result.key + 1 : 1);
        };
    }

    function addHeader(store, headerRequest, header) {
        if (!headerRequest.result && header) {
            store.add({session: HEADER_KEY[0], kind: HEADER_KEY[1], seq: HEADER_KEY[2], text: header});
        }
    }

    // ------------------------------------------------------------------
    // Locks

    function randomId() {
        var bytes = new Uint8Array(8);
        try {
            crypto.getRandomValues(bytes);
        } catch (e) {
            for (var i = 0; i < bytes.length; i++) {
                bytes[i] = Math.floor(Math.random() * 256);
            }
        }
        return Array.prototype.map.call(bytes, function (b) {
            return (b < 16 ? '0' : '') + b.toString(16);
        }).join('');
    }

    // Holds the session's lock for this tab until its row is stored.
    function hold(session) {
        var l = locks();
        if (!l) {
            return;
        }
        try {
            l.request(LOCK_PREFIX + session, function () {
                if (done.has(session)) {
                    return null;
                }
                return new Promise(function (release) {
                    held.set(session, release);
                });
            }).catch(noop);
        } catch (e) {
            // no lock: the journal is then left alone for LEFT_AFTER_MS
        }
    }

    function letGo(session) {
        var release = held.get(session);
        held.delete(session);
        if (release) {
            release();
        }
    }

    // ------------------------------------------------------------------
    // Journals and rows

    function writeJournal(session, seq, text) {
        journals.set(session, {seq: seq, text: text, state: 'handed'});
        var failed = function (reason) {
            var journal = journals.get(session);
            if (journal && journal.seq === seq) {
                journal.state = 'failed';
                journal.reason = reason;
                changed();
            }
        };
        withDb(function (open, reason) {
            var journal = journals.get(session);
            if (!journal || journal.seq !== seq) {
                return;  // a later one, or the row, took its place
            }
            if (!open) {
                failed(reason);
                return;
            }
            var tx = transaction(open, 'readwrite', failed);
            if (!tx) {
                return;
            }
            tx.oncomplete = function () {
                var kept = journals.get(session);
                if (kept && kept.seq === seq && kept.state !== 'stored') {
                    kept.state = 'stored';
                    changed();
                }
            };
            tx.onabort = function () {
                failed(reasonOf(tx.error));
            };
            try {
                var store = tx.objectStore(STORE);
                store.add({session: session, kind: 'journal', seq: seq, at: Date.now(), text: text});
                if (seq > 0) {
                    store.delete(journalRange(session, seq));
                }
                commit(tx);
            } catch (e) {
                tx.abort();
            }
        });
    }

    function rowFailed(session, reason) {
        var row = rows.get(session);
        if (!row) {
            return;
        }
        row.state = 'failed';
        row.reason = reason;
        // Kept in the journal too, for a later visit if this tab closes.
        if (!row.journaled) {
            row.journaled = true;
            var journal = journals.get(session);
            writeJournal(session, journal ? journal.seq + 1 : 0, row.text);
        }
        changed();
    }

    function rowStored(session) {
        done.add(session);
        rows.delete(session);
        journals.delete(session);
        letGo(session);
        each(storedListeners);
        changed();
    }

    // The row, once: not added when the session has one already; its
    // journal goes in the same transaction.
    function writeRow(session) {
        var row = rows.get(session);
        row.state = 'handed';
        var failed = function (reason) {
            rowFailed(session, reason);
        };
        withDb(function (open, reason) {
            if (!open) {
                failed(reason);
                return;
            }
            var tx = transaction(open, 'readwrite', failed);
            if (!tx) {
                return;
            }
            tx.oncomplete = function () {
                rowStored(session);
            };
            tx.onabort = function () {
                failed(reasonOf(tx.error));
            };
            try {
                var store = tx.objectStore(STORE);
                store.delete(journalRange(session));
                var existing = store.get([session, 'row', 0]);
                var header = store.get(HEADER_KEY);
                nextOrder(store, function (order) {
                    try {
                        addHeader(store, header, row.header);
                        if (!existing.result) {
                            store.add({session: session, kind: 'row', seq: 0, order: order, text: row.text});
                        }
                        commit(tx);
                    } catch (e) {
                        tx.abort();
                    }
                });
            } catch (e) {
                tx.abort();
            }
        });
    }

    // Rows whose writing failed, tried again (at every answer and end).
    function retryFailed() {
        rows.forEach(function (row, session) {
            if (row.state === 'failed') {
                writeRow(session);
            }
        });
    }

    // A session another tab left: its latest journal becomes its row, unless
    // it has one; called while this tab holds the session's lock.
    function recoverSession(session, done) {
        withDb(function (open) {
            if (!open) {
                done();
                return;
            }
            var tx = transaction(open, 'readwrite', done);
            if (!tx) {
                return;
            }
            tx.oncomplete = function () {
                done();
                each(storedListeners);
                changed();
            };
            tx.onabort = done;
            try {
                var store = tx.objectStore(STORE);
                var existing = store.get([session, 'row', 0]);
                var latest = store.openCursor(journalRange(session), 'prev');
                var header = store.get(HEADER_KEY);
                nextOrder(store, function (order) {
                    try {
                        var journal = latest.result ? latest.result.value : null;
                        var young = journal && !locks() && Date.now() - journal.at < LEFT_AFTER_MS;
                        if (!journal || young) {
                            commit(tx);
                            return;
                        }
                        if (!existing.result && journal.text) {
                            store.add({session: session, kind: 'row', seq: 0, order: order, text: journal.text});
                            addHeader(store, header, logHeader);
                        }
                        store.delete(journalRange(session));
                        commit(tx);
                    } catch (e) {
                        tx.abort();
                    }
                });
            } catch (e) {
                tx.abort();
            }
        });
    }

    function recoverWhenFree(session) {
        var l = locks();
        if (!l) {
            recoverSession(session, noop);
            return;
        }
        try {
            // Waits while another tab plays it; its row is then stored and
            // nothing is added.
            l.request(LOCK_PREFIX + session, function () {
                return new Promise(function (release) {
                    recoverSession(session, release);
                });
            }).catch(noop);
        } catch (e) {
            // left for a later visit
        }
    }

    // ------------------------------------------------------------------
    // Before the game starts: the database opened, the sessions other tabs
    // left, and the earlier page's folder copied in for the game to carry
    // over.

    function findLeft(open, next) {
        var tx = transaction(open, 'readonly', next);
        if (!tx) {
            return;
        }
        var keys = tx.objectStore(STORE).getAllKeys();
        tx.oncomplete = function () {
            var journaled = new Set();
            var withRow = new Set();
            (keys.result || []).forEach(function (key) {
                if (key[1] === 'row') {
                    withRow.add(key[0]);
                } else if (key[1] === 'journal') {
                    journaled.add(key[0]);
                }
            });
            journaled.forEach(function (session) {
                if (!withRow.has(session)) {
                    left.push(session);
                }
            });
            next();
        };
        tx.onabort = next;
    }

    function isFile(mode) {
        return (mode & 61440) === 32768;
    }

    function loadEarlier(next) {
        var request;
        try {
            request = factory().open(EARLIER_DIR);
        } catch (e) {
            next();
            return;
        }
        // Asked without a version, a database that is not there would be
        // made: the making is undone instead.
        request.onupgradeneeded = function () {
            request.transaction.abort();
        };
        request.onerror = function (e) {
            if (e && e.preventDefault) {
                e.preventDefault();
            }
            next();
        };
        request.onsuccess = function () {
            var earlier = request.result;
            if (!earlier.objectStoreNames.contains(EARLIER_STORE)) {
                earlier.close();
                next();
                return;
            }
            var tx;
            try {
                tx = earlier.transaction(EARLIER_STORE, 'readonly');
            } catch (e) {
                earlier.close();
                next();
                return;
            }
            var store = tx.objectStore(EARLIER_STORE);
            var keys = store.getAllKeys();
            var values = store.getAll();
            tx.oncomplete = function () {
                earlier.close();
                try {
                    FS.mkdirTree(EARLIER_DIR);
                    (keys.result || []).forEach(function (path, i) {
                        var entry = values.result[i];
                        if (typeof path === 'string' && path.indexOf(EARLIER_DIR + '/') === 0 &&
                            entry && isFile(entry.mode) && entry.contents) {
                            // Stored as the runtime kept them, as Int8Array or Uint8Array.
                            var contents = entry.contents;
                            FS.writeFile(path, new Uint8Array(contents.buffer, contents.byteOffset,
                                                              contents.byteLength));
                        }
                    });
                    earlierLoaded = true;
                } catch (e) {
                    earlierLoaded = false;  // carried over at a later visit
                }
                next();
            };
            tx.onabort = function () {
                earlier.close();
                next();
            };
        };
    }

    function forgetEarlier() {
        earlierLoaded = false;
        try {
            factory().deleteDatabase(EARLIER_DIR);
        } catch (e) {
            // left, and carried over again (each row once) at the next visit
        }
    }

    function prepare() {
        var Module = window.Module;
        var addDep = Module.addRunDependency || window.addRunDependency;
        var removeDep = Module.removeRunDependency || window.removeRunDependency;
        var name = 'boramnip-session-log';
        var ended = false;
        var end = function () {
            if (!ended) {
                ended = true;
                preparing = false;
                changed();
                if (removeDep) {
                    removeDep(name);
                }
            }
        };
        if (addDep) {
            addDep(name);
        }
        preparing = true;
        setTimeout(end, PREPARE_LIMIT_MS);
        var ready = function (open) {
            findLeft(open, function () {
                loadEarlier(end);
            });
        };
        withDb(function (open) {
            if (open) {
                ready(open);
                return;
            }
            setTimeout(function () {
                withDb(function (again) {
                    if (again) {
                        ready(again);
                    } else {
                        end();
                    }
                });
            }, REOPEN_PAUSE_MS);
        });
    }

    // ------------------------------------------------------------------
    // What the game calls

    function parse(json) {
        try {
            return JSON.parse(json);
        } catch (e) {
            return null;
        }
    }

    function takeHeader(record) {
        if (record && typeof record.header === 'string' && record.header) {
            logHeader = record.header;
        }
    }

    window[protocol.sessionLog] = {
        open: function (json) {
            takeHeader(parse(json));
            if (db || opening) {
                return '';
            }
            var reason = openError;
            withDb(noop);  // tried again for the records to come
            return reason;
        },
        newSession: function () {
            var session = randomId();
            hold(session);
            return session;
        },
        putJournal: function (json) {
            var record = parse(json);
            if (!record) {
                return;
            }
            retryFailed();
            writeJournal(String(record.session), Number(record.seq), String(record.rows));
        },
        putRow: function (json) {
            var record = parse(json);
            if (!record) {
                return;
            }
            takeHeader(record);
            retryFailed();
            var session = String(record.session);
            if (!rows.has(session)) {
                rows.set(session, {header: String(record.header), text: String(record.rows)});
            }
            writeRow(session);
        },
        recover: function (json) {
            takeHeader(parse(json));
            var sessions = left;
            left = [];
            sessions.forEach(recoverWhenFree);
            return String(sessions.length);
        },
        earlierLogDir: function () {
            return earlierLoaded ? EARLIER_DIR : '';
        },
        // All the earlier rows in one transaction, each added once; the
        // earlier database goes only once they are in.
        carryOver: function (json) {
            var carried = parse(json);
            if (!carried || !Array.isArray(carried.rows)) {
                return;
            }
            withDb(function (open) {
                if (!open) {
                    return;  // carried over at a later visit
                }
                var tx = transaction(open, 'readwrite', noop);
                if (!tx) {
                    return;
                }
                tx.oncomplete = function () {
                    forgetEarlier();
                    each(storedListeners);
                    changed();
                };
                try {
                    var store = tx.objectStore(STORE);
                    var header = store.get(HEADER_KEY);
                    var found = carried.rows.map(function (row) {
                        return store.get([String(row.session), 'row', 0]);
                    });
                    nextOrder(store, function (order) {
                        try {
                            addHeader(store, header, String(carried.header || ''));
                            carried.rows.forEach(function (row, i) {
                                if (!found[i].result) {
                                    store.add({session: String(row.session), kind: 'row', seq: 0,
                                               order: order++, text: String(row.text)});
                                }
                            });
                            commit(tx);
                        } catch (e) {
                            tx.abort();
                        }
                    });
                } catch (e) {
                    tx.abort();
                }
            });
        }
    };

    // ------------------------------------------------------------------
    // What the page's other parts use

    // The stored log as its file would hold it: the header and every stored
    // row in the order stored; null before the first row. Rejects with the
    // reason when the storage cannot be read.
    function readLog() {
        return new Promise(function (resolve, reject) {
            withDb(function (open, reason) {
                if (!open) {
                    reject(new Error(reason));
                    return;
                }
                var tx = transaction(open, 'readonly', function (why) {
                    reject(new Error(why));
                });
                if (!tx) {
                    return;
                }
                var store = tx.objectStore(STORE);
                var header = store.get(HEADER_KEY);
                var stored = store.index(ORDER).getAll();
                tx.oncomplete = function () {
                    var list = stored.result || [];
                    if (!list.length) {
                        resolve(null);
                        return;
                    }
                    var text = (header.result ? header.result.text : '') +
                        list.map(function (row) { return row.text; }).join('');
                    resolve(new TextEncoder().encode(text));
                };
                tx.onabort = function () {
                    reject(new Error(reasonOf(tx.error)));
                };
            });
        });
    }

    // True while something the game handed over could not be stored, or the
    // storage cannot be opened at all.
    function failing() {
        if (preparing) {
            return false;
        }
        if (!db && !opening && openError) {
            return true;
        }
        var any = false;
        rows.forEach(function (row) {
            any = any || row.state === 'failed';
        });
        journals.forEach(function (journal, session) {
            any = any || (journal.state === 'failed' && !rows.has(session));
        });
        return any;
    }

    // The rows not stored (yet): the rows handed over, then the open
    // sessions' rows as their latest journal holds them.
    function unsaved() {
        var list = [];
        rows.forEach(function (row) {
            list.push(row.text);
        });
        journals.forEach(function (journal, session) {
            if (journal.state !== 'stored' && !rows.has(session)) {
                list.push(journal.text);
            }
        });
        return list;
    }

    // The rows not stored as a log file of their own, header first.
    function unsavedLog() {
        var list = unsaved();
        return list.length ? new TextEncoder().encode(logHeader + list.join('')) : null;
    }

    page.logStorage = {
        prepare: prepare,
        readLog: readLog,
        failing: failing,
        unsaved: unsaved,
        unsavedLog: unsavedLog,
        onChange: function (listener) {
            changeListeners.push(listener);
        },
        onRowStored: function (listener) {
            storedListeners.push(listener);
        }
    };
})();
