// Keeps the session log in the browser's lasting storage (IndexedDB) as
// records that are only ever added: each open session's journal (the row it
// would get if the tab closed now) and each session's row, keyed by
// [log, session id, kind, number] and written, each in a transaction of its own,
// the moment the game hands it over. No tab removes or replaces what another
// tab wrote: a tab holds each of its sessions by a Web Lock
// ("boramnip-session-<id>") until the session's row is stored, and only the
// tab holding a session writes its records. The log the records view reads
// is composed from the rows in the order they were stored, after the header.
// The page keeps any number of logs (one for each player), each named by
// the game in every call: a log is composed from its own rows alone. The
// first player's log, the only one before there were players, is named ''.
//
// The game calls window.__relkoSessionLog (protocol.sessionLog; what each
// call means is in game/platform/page_log_storage.h). IndexedDB answers
// later than the call: a record it did not take is kept here and the rows
// are written again at the next call, and the page tells the player
// (failing, unsaved, onChange). The page's own parts use
// BoramnipPage.logStorage.
(function () {
    'use strict';

    var page = window.BoramnipPage = window.BoramnipPage || {};
    var protocol = page.protocol;

    var DB_NAME = 'boramnip-session-log';
    var STORE = 'records';
    var ORDER = 'order';
    // The first player's log, which the records view reads unless told another.
    var FIRST_LOG = '';
    var LOCK_PREFIX = 'boramnip-session-';
    // The name the log's file has wherever the game keeps it.
    var LOG_NAME = 'kestro_67_boramnip_sessions.csv';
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
    // Until the game starts, a storage that failed to open is tried again
    // before the player is told.
    var preparing = false;

    // What the game handed over and the storage has not taken (yet):
    // session -> {log, text, state: 'handed' | 'failed' | 'stored', ...},
    // the rows and each session's latest journal record (session ids are
    // unique among every log's).
    var rows = new Map();
    var journals = new Map();
    // session -> the function that lets its lock go; the sessions whose row
    // is stored (a lock granted after that goes at once).
    var held = new Map();
    var stored = new Set();
    // Sessions with a journal and no row when the page started: {log, session}.
    var left = [];
    // The log's first line, as the game gives it.
    var logHeader = '';
    var earlierLoaded = false;
    var changeListeners = [];
    var storedListeners = [];

    function noop() {}

    function reasonOf(error) {
        return error ? String(error.name || 'Error') + ': ' + String(error.message || '') :
            'the storage failed';
    }

    // Listeners of the page's other parts, whose faults are their own.
    function tell(list) {
        list.forEach(function (listener) {
            try {
                listener();
            } catch (e) {
                // not the storage's
            }
        });
    }

    function changed() {
        tell(changeListeners);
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
            use(db, reason);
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
        var request;
        try {
            request = factory().open(DB_NAME, 1);
        } catch (e) {
            finishOpen(null, factory() ? reasonOf(e) : 'this browser keeps no IndexedDB for the page');
            return;
        }
        request.onupgradeneeded = function () {
            var store = request.result.createObjectStore(STORE, {keyPath: ['log', 'session', 'kind', 'seq']});
            // Rows only (no other record has an order): each log's in the order stored.
            store.createIndex(ORDER, ['log', 'order'], {unique: true});
        };
        request.onsuccess = function () {
            var opened = request.result;
            var forget = function () {
                if (db === opened) {
                    db = null;  // opened again at the next call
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
            e.preventDefault();
            finishOpen(null, reasonOf(request.error));
        };
    }

    // A transaction over the records: place(store, guard, commit) places
    // its requests; guard(step) wraps a request's callback so that a fault
    // in it aborts the transaction instead of reaching the page; commit()
    // hands the transaction over at once rather than when it goes idle, so
    // that a tab closed a moment later still has its record stored. Then
    // done() or failed(reason).
    function run(mode, place, done, failed) {
        withDb(function (open, reason) {
            if (!open) {
                failed(reason);
                return;
            }
            var tx;
            try {
                tx = open.transaction(STORE, mode, {durability: mode === 'readwrite' ? 'strict' : 'default'});
            } catch (e) {
                if (db === open && e.name === 'InvalidStateError') {
                    db = null;  // closed under us: opened again next time
                }
                failed(reasonOf(e));
                return;
            }
            tx.oncomplete = function () {
                done();
            };
            tx.onabort = function () {
                failed(reasonOf(tx.error));
            };
            var guard = function (step) {
                return function () {
                    try {
                        step.apply(null, arguments);
                    } catch (e) {
                        try {
                            tx.abort();
                        } catch (finished) {
                            // already over
                        }
                    }
                };
            };
            guard(place)(tx.objectStore(STORE), guard, function () {
                if (typeof tx.commit === 'function') {
                    tx.commit();
                }
            });
        });
    }

    // A log's header: the record of no session.
    function headerKey(log) {
        return [log, '', 'header', 0];
    }

    function rowKey(log, session) {
        return [log, session, 'row', 0];
    }

    function rowRecord(log, session, order, text) {
        return {log: log, session: session, kind: 'row', seq: 0, order: order, text: text};
    }

    function journalRange(log, session, below) {
        return IDBKeyRange.bound([log, session, 'journal', 0],
                                 [log, session, 'journal', below === undefined ? Infinity : below],
                                 false, below !== undefined);
    }

    function orderRange(log) {
        return IDBKeyRange.bound([log, -Infinity], [log, Infinity]);
    }

    // The next number of the log's rows' order, asked for after the other
    // requests of a transaction, so that `then` has their answers too.
    function nextOrder(store, log, then) {
        var last = store.index(ORDER).openCursor(orderRange(log), 'prev');
        last.onsuccess = function () {
            then(last.result ? last.result.key[1] + 1 : 1);
        };
    }

    function addHeader(store, log, found, header) {
        if (!found.result && header) {
            store.add({log: log, session: '', kind: 'header', seq: 0, text: header});
        }
    }

    // ------------------------------------------------------------------
    // Sessions held by this tab

    function randomId() {
        var bytes = new Uint8Array(8);
        crypto.getRandomValues(bytes);
        return Array.prototype.map.call(bytes, function (b) {
            return (b < 16 ? '0' : '') + b.toString(16);
        }).join('');
    }

    function hold(session) {
        var l = locks();
        if (!l) {
            return;  // the journal is then left alone for LEFT_AFTER_MS
        }
        l.request(LOCK_PREFIX + session, function () {
            if (stored.has(session)) {
                return null;
            }
            return new Promise(function (release) {
                held.set(session, release);
            });
        }).catch(noop);
    }

    function writeJournal(log, session, seq, text) {
        journals.set(session, {log: log, seq: seq, text: text, state: 'handed'});
        var mark = function (state) {
            return function () {
                var journal = journals.get(session);
                if (journal && journal.seq === seq) {
                    journal.state = state;
                    changed();
                }
            };
        };
        run('readwrite', function (store, guard, commit) {
            var journal = journals.get(session);
            if (journal && journal.seq === seq) {  // not yet replaced by a later one, or the row
                store.add({log: log, session: session, kind: 'journal', seq: seq, at: Date.now(),
                           text: text});
                if (seq > 0) {
                    store.delete(journalRange(log, session, seq));
                }
            }
            commit();
        }, mark('stored'), mark('failed'));
    }

    function rowStored(session) {
        stored.add(session);
        rows.delete(session);
        journals.delete(session);
        var release = held.get(session);
        held.delete(session);
        if (release) {
            release();
        }
        tell(storedListeners);
        changed();
    }

    function rowFailed(session) {
        var row = rows.get(session);
        if (!row) {
            return;  // an earlier write of the same row was stored meanwhile
        }
        row.state = 'failed';
        // In a journal record too, for a later visit if this tab closes.
        if (!row.journaled) {
            row.journaled = true;
            var journal = journals.get(session);
            writeJournal(row.log, session, journal ? journal.seq + 1 : 0, row.text);
        }
        changed();
    }

    // The row, once (not added when the session has one already), its
    // journal going in the same transaction.
    function writeRow(session) {
        var row = rows.get(session);
        row.state = 'handed';
        var log = row.log;
        run('readwrite', function (store, guard, commit) {
            store.delete(journalRange(log, session));
            var existing = store.get(rowKey(log, session));
            var header = store.get(headerKey(log));
            nextOrder(store, log, guard(function (order) {
                addHeader(store, log, header, row.header);
                if (!existing.result) {
                    store.add(rowRecord(log, session, order, row.text));
                }
                commit();
            }));
        }, function () {
            rowStored(session);
        }, function () {
            rowFailed(session);
        });
    }

    // Rows the storage did not take, written again at every later call.
    function retryFailed() {
        rows.forEach(function (row, session) {
            if (row.state === 'failed') {
                writeRow(session);
            }
        });
    }

    // ------------------------------------------------------------------
    // Sessions other tabs left

    // The session's latest journal becomes its row, unless it has one; run
    // while this tab holds the session's lock.
    function recoverSession(log, session, release) {
        run('readwrite', function (store, guard, commit) {
            var existing = store.get(rowKey(log, session));
            var latest = store.openCursor(journalRange(log, session), 'prev');
            var header = store.get(headerKey(log));
            nextOrder(store, log, guard(function (order) {
                var journal = latest.result && latest.result.value;
                if (journal && (locks() || Date.now() - journal.at >= LEFT_AFTER_MS)) {
                    if (!existing.result && journal.text) {
                        store.add(rowRecord(log, session, order, journal.text));
                        addHeader(store, log, header, logHeader);
                    }
                    store.delete(journalRange(log, session));
                }
                commit();
            }));
        }, function () {
            release();
            tell(storedListeners);
            changed();
        }, release);
    }

    // Waits while another tab plays the session: once it lets go, the row
    // it stored is there, and nothing is added.
    function recoverWhenFree(found) {
        var l = locks();
        if (!l) {
            recoverSession(found.log, found.session, noop);
            return;
        }
        l.request(LOCK_PREFIX + found.session, function () {
            return new Promise(function (release) {
                recoverSession(found.log, found.session, release);
            });
        }).catch(noop);
    }

    function findLeft(next) {
        var keys = null;
        run('readonly', function (store) {
            keys = store.getAllKeys();
        }, function () {
            // session -> its log, for the sessions with a journal.
            var journaled = new Map();
            var withRow = new Set();
            keys.result.forEach(function (key) {
                if (key[2] === 'row') {
                    withRow.add(key[1]);
                } else if (key[2] === 'journal') {
                    journaled.set(key[1], key[0]);
                }
            });
            journaled.forEach(function (log, session) {
                if (!withRow.has(session)) {
                    left.push({log: log, session: session});
                }
            });
            next();
        }, next);
    }

    // ------------------------------------------------------------------
    // The earlier page's folder, copied into the runtime's file system for
    // the game to carry over (with the desktop's recovery of its journals),
    // left in its database until every row is in.

    function loadEarlier(next) {
        var request;
        try {
            request = factory().open(EARLIER_DIR);
        } catch (e) {
            next();
            return;
        }
        // Asked for without a version, a database that is not there would
        // be made: the making is undone instead.
        request.onupgradeneeded = function () {
            request.transaction.abort();
        };
        request.onerror = function (e) {
            e.preventDefault();
            next();
        };
        request.onsuccess = function () {
            var earlier = request.result;
            var keys = null;
            var values = null;
            var tx = null;
            try {
                tx = earlier.transaction(EARLIER_STORE, 'readonly');
                keys = tx.objectStore(EARLIER_STORE).getAllKeys();
                values = tx.objectStore(EARLIER_STORE).getAll();
            } catch (e) {
                earlier.close();
                next();
                return;
            }
            tx.oncomplete = function () {
                earlier.close();
                try {
                    FS.mkdirTree(EARLIER_DIR);
                    keys.result.forEach(function (path, i) {
                        var entry = values.result[i];
                        // Files only, kept as the runtime kept them (an
                        // Int8Array or a Uint8Array).
                        if (String(path).indexOf(EARLIER_DIR + '/') === 0 && entry &&
                            (entry.mode & 61440) === 32768 && entry.contents) {
                            var c = entry.contents;
                            FS.writeFile(path, new Uint8Array(c.buffer, c.byteOffset, c.byteLength));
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

    // Every earlier row in one transaction, each added once; the earlier
    // database goes only once they are in.
    function carryOver(carried) {
        var log = String(carried.log || FIRST_LOG);
        run('readwrite', function (store, guard, commit) {
            var header = store.get(headerKey(log));
            var found = carried.rows.map(function (row) {
                return store.get(rowKey(log, String(row.session)));
            });
            nextOrder(store, log, guard(function (order) {
                addHeader(store, log, header, String(carried.header || ''));
                carried.rows.forEach(function (row, i) {
                    if (!found[i].result) {
                        store.add(rowRecord(log, String(row.session), order++, String(row.text)));
                    }
                });
                commit();
            }));
        }, function () {
            earlierLoaded = false;
            try {
                factory().deleteDatabase(EARLIER_DIR);
            } catch (e) {
                // left, and carried over again (each row once) at the next visit
            }
            tell(storedListeners);
            changed();
        }, noop);
    }

    // Before the game starts (a run dependency of the runtime): the
    // database opened, the sessions other tabs left found, the earlier
    // folder copied in.
    function prepare() {
        var Module = window.Module;
        var add = Module.addRunDependency || window.addRunDependency;
        var remove = Module.removeRunDependency || window.removeRunDependency;
        var name = 'boramnip-session-log';
        var ended = false;
        var end = function () {
            if (!ended) {
                ended = true;
                preparing = false;
                changed();
                remove(name);
            }
        };
        add(name);
        preparing = true;
        setTimeout(end, PREPARE_LIMIT_MS);
        var ready = function () {
            findLeft(function () {
                loadEarlier(end);
            });
        };
        withDb(function (open) {
            if (open) {
                ready();
                return;
            }
            setTimeout(function () {
                withDb(function (again) {
                    if (again) {
                        ready();
                    } else {
                        end();
                    }
                });
            }, REOPEN_PAUSE_MS);
        });
    }

    // ------------------------------------------------------------------
    // What the game calls: one JSON text in, a text out, never a throw.

    function parse(json) {
        try {
            var value = JSON.parse(json);
            if (value && typeof value.header === 'string' && value.header) {
                logHeader = value.header;
            }
            return value;
        } catch (e) {
            return null;
        }
    }

    // The log a call names; older callers name none and mean the first.
    function logOf(record) {
        return record && typeof record.log === 'string' ? record.log : FIRST_LOG;
    }

    function guarded(call) {
        return function (json) {
            try {
                return call(parse(json));
            } catch (e) {
                return '';
            }
        };
    }

    window[protocol.sessionLog] = {
        open: guarded(function () {
            if (db || opening) {
                return '';
            }
            var reason = openError;
            withDb(noop);  // tried again for the records to come
            return reason;
        }),
        newSession: guarded(function () {
            var session = randomId();
            hold(session);
            return session;
        }),
        putJournal: guarded(function (record) {
            retryFailed();
            writeJournal(logOf(record), String(record.session), Number(record.seq),
                         String(record.rows));
        }),
        putRow: guarded(function (record) {
            retryFailed();
            var session = String(record.session);
            if (!rows.has(session)) {
                rows.set(session, {log: logOf(record), header: String(record.header),
                                   text: String(record.rows)});
            }
            writeRow(session);
        }),
        recover: guarded(function () {
            var sessions = left;
            left = [];
            sessions.forEach(recoverWhenFree);
            return String(sessions.length);
        }),
        earlierLogDir: guarded(function () {
            return earlierLoaded ? EARLIER_DIR : '';
        }),
        carryOver: guarded(function (carried) {
            if (Array.isArray(carried.rows)) {
                carryOver(carried);
            }
        })
    };

    // ------------------------------------------------------------------
    // What the page's other parts use

    // A stored log as its file would hold it (the first player's unless
    // `log` names another): the header and every stored row of that log in
    // the order stored; null before its first row. Rejects with the reason
    // when the storage cannot be read.
    function readLog(log) {
        var name = typeof log === 'string' ? log : FIRST_LOG;
        return new Promise(function (resolve, reject) {
            var header = null;
            var list = null;
            run('readonly', function (store) {
                header = store.get(headerKey(name));
                list = store.index(ORDER).getAll(orderRange(name));
            }, function () {
                if (!list.result.length) {
                    resolve(null);
                    return;
                }
                resolve(new TextEncoder().encode((header.result ? header.result.text : '') +
                    list.result.map(function (row) { return row.text; }).join('')));
            }, function (reason) {
                reject(new Error(reason));
            });
        });
    }

    // True while something the game handed over could not be stored, or the
    // storage cannot be opened at all.
    function failing() {
        var any = !preparing && !db && !opening && openError !== '';
        rows.forEach(function (row) {
            any = any || row.state === 'failed';
        });
        journals.forEach(function (journal, session) {
            any = any || (journal.state === 'failed' && !rows.has(session));
        });
        return any;
    }

    // The rows not stored (yet), of every log or of `log` alone: those
    // handed over, then the open sessions' as their latest journal holds them.
    function unsaved(log) {
        var mine = function (entry) {
            return typeof log !== 'string' || entry.log === log;
        };
        var list = [];
        rows.forEach(function (row) {
            if (mine(row)) {
                list.push(row.text);
            }
        });
        journals.forEach(function (journal, session) {
            if (journal.state !== 'stored' && !rows.has(session) && mine(journal)) {
                list.push(journal.text);
            }
        });
        return list;
    }

    // Bytes of a log saved as a file of the log's name (the browser's
    // download), or of another file by its name and type (the records
    // view's ZIP of every log).
    function saveFile(bytes, name, type) {
        var url = URL.createObjectURL(new Blob([bytes], {type: type || 'text/csv'}));
        var a = document.createElement('a');
        a.href = url;
        a.download = name || LOG_NAME;
        document.body.appendChild(a);
        a.click();
        a.remove();
        setTimeout(function () {
            URL.revokeObjectURL(url);
        }, 1000);
    }

    page.logStorage = {
        prepare: prepare,
        readLog: readLog,
        failing: failing,
        unsaved: unsaved,
        // What is not stored as a log file of its own, header first.
        unsavedLog: function (log) {
            var list = unsaved(log);
            return list.length ? new TextEncoder().encode(logHeader + list.join('')) : null;
        },
        saveFile: saveFile,
        onChange: function (listener) {
            changeListeners.push(listener);
        },
        onRowStored: function (listener) {
            storedListeners.push(listener);
        }
    };
})();
