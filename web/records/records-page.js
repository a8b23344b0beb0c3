// The records view on the game's page: the menu's "기록" button opens it
// over the game, from the session log the game keeps in the browser's
// storage. The summary comes from the game's own reader in the wasm; the
// view is drawn by records.js. The stored log is only ever read here.
(function () {
    'use strict';

    var LOG_NAME = 'kestro_67_boramnip_sessions.csv';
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

    // What is shown, to draw again when the window changes size.
    var current = null;

    // Where the page keeps the game's log (page/log-storage.js).
    // With several players, the one who plays now (page/chooser.js).
    function logFile() {
        var player = window.BoramnipPage.currentPlayer;
        return player && player.log ? player.log : window.BoramnipPage.logStorage.dir + '/' + LOG_NAME;
    }

    function playerName() {
        var player = window.BoramnipPage.currentPlayer;
        return player && player.name ? player.name : '';
    }

    function storedLog() {
        try {
            return FS.readFile(logFile());
        } catch (e) {
            return null;  // nothing played yet
        }
    }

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

    function draw() {
        var view = current.view;
        var texts = view.texts || {};
        BoramnipRecords.render(overlay, view, {
            source: current.chosenName === null ? texts.sourceStored :
                (texts.sourceChosen || '') + current.chosenName,
            storage: current.chosenName === null ? storageNote(texts) : '',
            onClose: close,
            // Whose records: the stored log is the current player's.
            player: current.chosenName === null ? playerName() : '',
            // Beside another file the button would seem to save that one.
            onDownload: current.chosenName === null ? download : null,
            canDownload: !!storedLog(),
            onOpenOther: function () {
                picker.value = '';
                picker.click();
            }
        });
    }

    function show(view, chosenName) {
        current = {view: view, chosenName: chosenName};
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
        show(summarise(storedLog()), null);
    }

    function close() {
        overlay.hidden = true;
        overlay.textContent = '';
        current = null;
        document.documentElement.classList.remove('records-open');
        openButton.focus({preventScroll: true});
    }

    // The stored log byte for byte, under its own name.
    function download() {
        var bytes = storedLog();
        if (!bytes) {
            return;
        }
        var url = URL.createObjectURL(new Blob([bytes], {type: 'text/csv'}));
        var a = document.createElement('a');
        a.href = url;
        a.download = LOG_NAME;
        document.body.appendChild(a);
        a.click();
        a.remove();
        setTimeout(function () {
            URL.revokeObjectURL(url);
        }, 1000);
    }

    // Another log, e.g. one copied from a desktop installation: read in
    // memory, shown the same way, never written anywhere.
    picker.addEventListener('change', function () {
        var file = picker.files && picker.files[0];
        if (!file || !readerReady()) {
            return;
        }
        var texts = current ? current.view.texts || {} : {};
        var failed = function () {
            var view = current ? current.view : summarise(null);
            show({kind: 'notASessionLog', texts: view.texts, asOf: view.asOf,
                  sentence: texts.openFailed || view.texts.openFailed, notes: []}, file.name);
        };
        file.arrayBuffer().then(function (buffer) {
            show(summarise(new Uint8Array(buffer)), file.name);
        }, failed);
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
