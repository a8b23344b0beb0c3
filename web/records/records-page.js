// The records view on the game's page: the menu's "기록 보기" button opens it
// over the game, from the session log the game keeps in the browser's
// storage (page/log-storage.js composes it from the stored rows). The
// summary comes from the game's own reader in the wasm; the view is drawn by
// records.js. The stored log is only ever read here. Another file is read a
// part at a time, a few parts a frame, so that a large one never stops the
// page, and one too large for any log is refused unread; several chosen at
// once are each read so, and listed as "모두 보기" lists the players.
//
// Whose records: BoramnipPage.currentPlayer ({name, log}: the log's name in
// the storage, '' for the first player's) when the players' side sets it,
// and BoramnipPage.allPlayers ([{name, log}, ...]) for "모두 보기" and
// "모두 내려받기"; without them the first player's log alone, unnamed.
(function () {
    'use strict';

    var STORAGE_FLAG = 'boramnip.storagePersisted';

    var openButton = document.getElementById('menu-records');
    if (!openButton || !window.BoramnipRecords) {
        return;
    }

    var overlay = document.createElement('div');
    overlay.id = 'records-view';
    overlay.className = 'records records-overlay';
    overlay.setAttribute('role', 'dialog');
    overlay.setAttribute('aria-modal', 'true');
    overlay.setAttribute('aria-labelledby', 'records-title');
    overlay.hidden = true;
    // A press on the view's background keeps the focus in the view.
    overlay.tabIndex = -1;
    document.body.appendChild(overlay);

    var picker = document.createElement('input');
    picker.type = 'file';
    picker.accept = '.csv,text/csv,text/plain';
    picker.multiple = true;
    picker.hidden = true;
    picker.id = 'records-file';
    document.body.appendChild(picker);

    // The parts a file is read in, and how long the reader may take of a
    // frame before it lets the page go on.
    var FILE_PART_BYTES = 1024 * 1024;
    var FEED_BYTES = 64 * 1024;
    var FRAME_BUDGET_MS = 8;

    var page = window.BoramnipPage;
    var storage = page.logStorage;
    // The file "모두 내려받기" saves: a folder for each player, each with
    // the log under its own file's name.
    var ALL_LOGS_FILE = 'kestro_67_boramnip_logs.zip';
    var LOG_FILE = 'kestro_67_boramnip_sessions.csv';

    function currentPlayer() {
        var p = page.currentPlayer;
        return {name: p && typeof p.name === 'string' ? p.name : '',
                log: p && typeof p.log === 'string' ? p.log : ''};
    }

    // Every player on the device; the current one alone where the players'
    // side lists none.
    function allPlayers(texts) {
        var listed = Array.isArray(page.allPlayers) ? page.allPlayers.filter(function (p) {
            return p && typeof p.log === 'string';
        }) : [];
        if (listed.length) {
            return listed.map(function (p) {
                return {name: String(p.name || ''), log: p.log};
            });
        }
        // Listed by the first player's name; shown as ever, unnamed.
        var me = currentPlayer();
        return [{name: me.name || texts.firstPlayer || '', log: me.log, current: true}];
    }

    // What is shown, to draw again when the window changes size.
    var current = null;

    function readerReady() {
        return typeof _boramnip_records_json === 'function' && typeof _malloc === 'function' &&
            typeof HEAPU8 !== 'undefined' && typeof UTF8ToString === 'function';
    }

    // The game's reader over the bytes as they are, without any decoding.
    function summarise(bytes) {
        var size = bytes ? bytes.length : 0;
        var at = _malloc(Math.max(1, size));
        try {
            if (size) {
                HEAPU8.set(bytes, at);
            }
            return JSON.parse(UTF8ToString(_boramnip_records_json(at, size)));
        } finally {
            _free(at);
        }
    }

    function storageNote(texts) {
        var flag = null;
        try {
            flag = window.localStorage.getItem(STORAGE_FLAG);
        } catch (e) {
            flag = null;
        }
        if (flag === 'granted') {
            return texts.storageGranted;
        }
        if (flag === 'denied') {
            return texts.storageDenied;
        }
        // Not asked (yet): what holds either way, and what to do about it.
        return texts.storageGranted;
    }

    // The notes under the stored log's buttons: how the browser keeps it,
    // and that what this tab could not store is not in it.
    function storedNotes(texts, log) {
        var notes = [storageNote(texts)];
        if (storage.unsaved(log).length) {
            notes.push(texts.unsavedNote);
        }
        return notes.filter(Boolean).join(' ');
    }

    function openOther() {
        picker.value = '';
        picker.click();
    }

    function draw() {
        if (current.everyone) {
            drawEveryone();
            return;
        }
        var view = current.view;
        var texts = view.texts || {};
        var stored = current.chosenName === null;
        BoramnipRecords.render(overlay, view, {
            source: current.reading ? texts.readingFile :
                stored ? texts.sourceStored : (texts.sourceChosen || '') + current.chosenName,
            storage: stored ? storedNotes(texts, current.player.log) : '',
            player: stored ? current.player.name : '',
            onClose: close,
            onBack: current.back,
            // Beside another file the button would seem to save that one.
            onDownload: stored ? download : null,
            canDownload: !!current.bytes,
            onDownloadAll: stored && allPlayers(texts).length > 1 ? downloadAll : null,
            onEveryone: stored ? showEveryone : null,
            onOpenOther: openOther
        });
    }

    function drawEveryone() {
        var e = current.everyone;
        var texts = e.texts;
        BoramnipRecords.renderEveryone(overlay, texts, e.entries, {
            title: e.title,
            asOf: current.view && current.view.asOf,
            onBack: e.back,
            onShow: e.showOne,
            onDownloadAll: e.files ? null : downloadAll
        });
    }

    // A message in the view's own form, e.g. that a file could not be read.
    function messageView(sentence) {
        var view = current ? current.view : summarise(null);
        return {kind: 'notASessionLog', texts: view.texts, asOf: view.asOf, sentence: sentence,
                notes: []};
    }

    // `bytes`: the stored log shown, for its download; `player`: whose it
    // is ({name, log}); `back`: where "돌아가기" goes, if anywhere.
    function show(view, chosenName, bytes, player, back) {
        current = {view: view, chosenName: chosenName, bytes: bytes || null, reading: false,
                   player: player || currentPlayer(), everyone: null, back: back || null};
        reveal(true);
    }

    function reveal(moveFocus) {
        var wasHidden = overlay.hidden;
        overlay.hidden = false;
        document.documentElement.classList.add('records-open');
        draw();
        overlay.scrollTop = 0;
        var title = document.getElementById('records-title');
        if (title && (wasHidden || moveFocus)) {
            title.focus({preventScroll: true});
        }
    }

    // A player's stored log in the view (the current player's unless told).
    function showStored(player, back) {
        player = player || currentPlayer();
        storage.readLog(player.log).then(function (bytes) {
            show(summarise(bytes), null, bytes, player, back);
        }, function () {
            // Never "no records yet" for a log that could not be read.
            var view = summarise(null);
            show({kind: 'notASessionLog', texts: view.texts, asOf: view.asOf,
                  sentence: view.texts.storedUnreadable, notes: []}, null, null, player, back);
        });
    }

    function open() {
        if (!readerReady()) {
            return;
        }
        showStored(null);
    }

    // Every player's stored log, read (null for one that could not be).
    function readAll(players) {
        return Promise.all(players.map(function (p) {
            return storage.readLog(p.log).then(function (bytes) {
                return bytes;
            }, function () {
                return undefined;
            });
        }));
    }

    function showList(everyone) {
        var moveFocus = !current || !current.everyone;
        current = {view: current ? current.view : summarise(null), chosenName: null, bytes: null,
                   reading: false, player: currentPlayer(), everyone: everyone};
        reveal(moveFocus);
    }

    // "모두 보기": a line for each player, from their own stored log.
    function showEveryone() {
        var texts = summarise(null).texts;
        var players = allPlayers(texts);
        readAll(players).then(function (logs) {
            var entries = players.map(function (p, i) {
                var view = logs[i] === undefined ?
                    {kind: 'notASessionLog', sentence: texts.storedUnreadable} : summarise(logs[i]);
                return {name: p.name, view: view};
            });
            showList({texts: texts, entries: entries, title: '', files: false,
                      // Back to the one who plays now.
                      back: function () { showStored(null); },
                      showOne: function (i) {
                          showStored(players[i].current ? null : players[i], showEveryone);
                      }});
        });
    }

    function close() {
        reading += 1;  // a file still being read is dropped
        overlay.hidden = true;
        overlay.textContent = '';
        current = null;
        document.documentElement.classList.remove('records-open');
        openButton.focus({preventScroll: true});
    }

    // The stored log shown (the player's), byte for byte, as it is now
    // (another tab may have added to it since the view opened).
    function download() {
        var shown = current && current.bytes;
        var log = current && current.player ? current.player.log : currentPlayer().log;
        storage.readLog(log).then(function (bytes) {
            if (bytes || shown) {
                storage.saveFile(bytes || shown);
            }
        }, function () {
            if (shown) {
                storage.saveFile(shown);
            }
        });
    }

    // Every player's log in one ZIP, a folder for each (named after the
    // player) holding the log under its own file's name; a player without
    // rows has none.
    function downloadAll() {
        var texts = summarise(null).texts;
        var players = allPlayers(texts);
        readAll(players).then(function (logs) {
            var files = {};
            var used = {};
            players.forEach(function (p, i) {
                if (!logs[i]) {
                    return;
                }
                // No character a file system refuses in a folder's name.
                var folder = (p.name || texts.firstPlayer || 'player').replace(/[\\/:*?"<>|\x00-\x1f]/g, '_');
                var unique = folder;
                for (var n = 2; used[unique]; n += 1) {
                    unique = folder + ' (' + n + ')';
                }
                used[unique] = true;
                files[unique + '/' + LOG_FILE] = logs[i];
            });
            if (Object.keys(files).length && window.fflate) {
                storage.saveFile(window.fflate.zipSync(files, {level: 6}), ALL_LOGS_FILE,
                                 'application/zip');
            }
        });
    }

    // The file being read: a reading begun later, or the view closed,
    // drops it.
    var reading = 0;

    function nextFrame() {
        return new Promise(function (resolve) {
            // A hidden page gets no frames; a timer still comes.
            var timer = setTimeout(resolve, 100);
            requestAnimationFrame(function () {
                clearTimeout(timer);
                resolve();
            });
        });
    }

    // The view's JSON of `file`, read a part at a time and fed to the
    // game's reader a few pieces a frame; null when dropped.
    function readInParts(file, ticket) {
        var at = 0;
        var piece = _malloc(FEED_BYTES);
        var budgetFrom = performance.now();
        _boramnip_records_begin();
        var feed = function (bytes) {
            var fed = 0;
            var go = function () {
                while (fed < bytes.length) {
                    if (ticket !== reading) {
                        return Promise.resolve(false);
                    }
                    if (performance.now() - budgetFrom > FRAME_BUDGET_MS) {
                        return nextFrame().then(function () {
                            budgetFrom = performance.now();
                            return go();
                        });
                    }
                    var part = bytes.subarray(fed, Math.min(bytes.length, fed + FEED_BYTES));
                    HEAPU8.set(part, piece);
                    _boramnip_records_feed(piece, part.length);
                    fed += part.length;
                }
                return Promise.resolve(true);
            };
            return go();
        };
        var step = function () {
            if (ticket !== reading) {
                return Promise.resolve(null);
            }
            if (at >= file.size) {
                // The summing up, and then the drawing, each a frame of its own.
                return nextFrame().then(function () {
                    if (ticket !== reading) {
                        return null;
                    }
                    ended = true;
                    var view = JSON.parse(UTF8ToString(_boramnip_records_end()));
                    return nextFrame().then(function () {
                        return view;
                    });
                });
            }
            var end = Math.min(file.size, at + FILE_PART_BYTES);
            return file.slice(at, end).arrayBuffer().then(function (buffer) {
                at = end;
                return feed(new Uint8Array(buffer));
            }).then(function (going) {
                return going ? step() : null;
            });
        };
        var ended = false;
        var finish = function (view) {
            if (!view && !ended) {
                _boramnip_records_end();  // what the reader held goes back
            }
            _free(piece);
            return view;
        };
        return step().then(finish, function (error) {
            finish(null);
            throw error;
        });
    }

    // The view's JSON of one chosen file, or of the message why it was not
    // read; null when the reading was dropped.
    function readChosen(file, ticket, texts, limit) {
        if (file.size > limit) {
            return Promise.resolve(messageView(texts.fileTooLarge));
        }
        return readInParts(file, ticket).then(function (view) {
            return view;
        }, function () {
            return ticket === reading ? messageView(texts.openFailed) : null;
        });
    }

    // Other logs, e.g. ones copied from a desktop installation: read in
    // memory, shown the same way, never written anywhere. One file is shown
    // as the stored log is; several are listed, each shown when chosen.
    picker.addEventListener('change', function () {
        var files = Array.prototype.slice.call(picker.files || []);
        picker.value = '';  // the page keeps no hold on the files
        if (!files.length || !readerReady()) {
            return;
        }
        var ticket = ++reading;
        var texts = current ? current.view.texts || {} : summarise(null).texts;
        var limit = (current ? current.view.largestFileBytes : 0) ||
            summarise(null).largestFileBytes;
        if (current && !current.everyone) {
            current.reading = true;
            draw();
        }
        var views = [];
        var next = function (i) {
            if (i === files.length) {
                return Promise.resolve(true);
            }
            return readChosen(files[i], ticket, texts, limit).then(function (view) {
                if (!view || ticket !== reading) {
                    return false;
                }
                views.push(view);
                return next(i + 1);
            });
        };
        next(0).then(function (done) {
            if (!done) {
                return;
            }
            if (files.length === 1) {
                show(views[0], files[0].name);
                return;
            }
            var back = current && current.player ? current.player : currentPlayer();
            var list = {
                texts: texts, files: true,
                title: String(texts.filesChosen || '').replace('{0}', String(files.length)),
                entries: files.map(function (f, i) {
                    return {name: f.name, view: views[i]};
                }),
                back: function () { showStored(back); }
            };
            // Each file's view goes back to the list of files.
            list.showOne = function (i) {
                show(views[i], files[i].name, null, null, function () {
                    showList(list);
                });
            };
            showList(list);
        });
    });

    openButton.addEventListener('click', open);

    // The view is the page's while it is open: its keys go to no one else
    // (the game listens on the whole window), Escape closes it, and Tab
    // stays among its own controls.
    function focusables() {
        return Array.prototype.filter.call(
            overlay.querySelectorAll('button:not([disabled]), [tabindex="0"]'),
            function (node) { return node.offsetParent !== null; });
    }

    overlay.addEventListener('keydown', function (e) {
        if (e.key === 'Escape') {
            e.preventDefault();
            close();
        } else if (e.key === 'Tab') {
            var items = focusables();
            if (items.length) {
                var first = items[0];
                var last = items[items.length - 1];
                if (e.shiftKey && (document.activeElement === first ||
                                   !overlay.contains(document.activeElement) ||
                                   document.activeElement.id === 'records-title')) {
                    e.preventDefault();
                    last.focus();
                } else if (!e.shiftKey && document.activeElement === last) {
                    e.preventDefault();
                    first.focus();
                }
            }
        }
        e.stopPropagation();
    });
    overlay.addEventListener('keyup', function (e) {
        e.stopPropagation();
    });
    overlay.addEventListener('keypress', function (e) {
        e.stopPropagation();
    });

    var resizeTimer = null;
    window.addEventListener('resize', function () {
        if (!current) {
            return;
        }
        clearTimeout(resizeTimer);
        resizeTimer = setTimeout(function () {
            if (current) {
                draw();
            }
        }, 150);
    });
    // Printing lays the page out anew; the charts scale with their boxes.
})();
