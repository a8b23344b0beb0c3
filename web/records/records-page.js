// The records view on the game's page: the menu's "기록 보기" button opens it
// over the game, from the session log the game keeps in the browser's
// storage (page/log-storage.js composes it from the stored rows). The
// summary comes from the game's own reader in the wasm; the view is drawn by
// records.js. The stored log is only ever read here. Another file is read a
// part at a time, a few parts a frame, so that a large one never stops the
// page, and one too large for any log is refused unread.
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
    picker.hidden = true;
    picker.id = 'records-file';
    document.body.appendChild(picker);

    // The parts a file is read in, and how long the reader may take of a
    // frame before it lets the page go on.
    var FILE_PART_BYTES = 1024 * 1024;
    var FEED_BYTES = 64 * 1024;
    var FRAME_BUDGET_MS = 8;

    var storage = window.BoramnipPage.logStorage;
    // The log of whoever plays now (chooser.js): the first player's, the
    // log kept before there were players, when the game names none.
    function playersLog() {
        var who = window.BoramnipPage.currentPlayer;
        return who && typeof who.log === 'string' ? who.log : undefined;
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
        return '';
    }

    // The notes under the stored log's buttons: how the browser keeps it,
    // and that what this tab could not store is not in it.
    function storedNotes(texts) {
        var notes = [storageNote(texts)];
        if (storage.unsaved().length) {
            notes.push(texts.unsavedNote);
        }
        return notes.filter(Boolean).join(' ');
    }

    function draw() {
        var view = current.view;
        var texts = view.texts || {};
        var stored = current.chosenName === null;
        BoramnipRecords.render(overlay, view, {
            source: current.reading ? texts.readingFile :
                stored ? texts.sourceStored : (texts.sourceChosen || '') + current.chosenName,
            storage: stored ? storedNotes(texts) : '',
            onClose: close,
            // Beside another file the button would seem to save that one.
            onDownload: stored ? download : null,
            canDownload: !!current.bytes,
            onOpenOther: function () {
                picker.value = '';
                picker.click();
            }
        });
    }

    // A message in the view's own form, e.g. that a file could not be read.
    function messageView(sentence) {
        var view = current ? current.view : summarise(null);
        return {kind: 'notASessionLog', texts: view.texts, asOf: view.asOf, sentence: sentence,
                notes: []};
    }

    // `bytes`: the stored log shown, for its download.
    function show(view, chosenName, bytes) {
        current = {view: view, chosenName: chosenName, bytes: bytes || null, reading: false};
        var wasHidden = overlay.hidden;
        overlay.hidden = false;
        document.documentElement.classList.add('records-open');
        draw();
        overlay.scrollTop = 0;
        var title = document.getElementById('records-title');
        if (title && (wasHidden || chosenName !== null)) {
            title.focus({preventScroll: true});
        }
    }

    function open() {
        if (!readerReady()) {
            return;
        }
        storage.readLog(playersLog()).then(function (bytes) {
            show(summarise(bytes), null, bytes);
        }, function () {
            // Never "no records yet" for a log that could not be read.
            var view = summarise(null);
            show({kind: 'notASessionLog', texts: view.texts, asOf: view.asOf,
                  sentence: view.texts.storedUnreadable, notes: []}, null);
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

    // The stored log byte for byte, as it is now (another tab may have
    // added to it since the view opened).
    function download() {
        var shown = current && current.bytes;
        storage.readLog(playersLog()).then(function (bytes) {
            if (bytes || shown) {
                storage.saveFile(bytes || shown);
            }
        }, function () {
            if (shown) {
                storage.saveFile(shown);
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

    // Another log, e.g. one copied from a desktop installation: read in
    // memory, shown the same way, never written anywhere.
    picker.addEventListener('change', function () {
        var file = picker.files && picker.files[0];
        picker.value = '';  // the page keeps no hold on the file
        if (!file || !readerReady()) {
            return;
        }
        var ticket = ++reading;
        var texts = current ? current.view.texts || {} : summarise(null).texts;
        var limit = (current ? current.view.largestFileBytes : 0) ||
            summarise(null).largestFileBytes;
        if (file.size > limit) {
            show(messageView(texts.fileTooLarge), file.name);
            return;
        }
        if (current) {
            current.reading = true;
            draw();
        }
        readInParts(file, ticket).then(function (view) {
            if (view) {
                show(view, file.name);
            }
        }, function () {
            if (ticket === reading) {
                show(messageView(texts.openFailed), file.name);
            }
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
