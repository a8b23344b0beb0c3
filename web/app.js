// Hosting page of the browser build. The game draws the board into the
// canvas and hands over, after every frame that changed something, a JSON
// state describing every text and dialog, and what the board holds
// (setBoard, shown by board.js); this page shows them and queues the words
// of its buttons for the game to take, one per frame. The stage takes the
// canvas's size, which the game picks from the viewport's shape.
//
// Globals the game reads: window.__relkoGameUi, window.__relkoCanvasMetrics.
// Globals the runtime reads: window.Module.
(function () {
    'use strict';

    // Where the game writes its session log; kept in the browser's IndexedDB.
    var LOG_DIR = '/shared/session_logs';
    // No sign of progress for this long while loading counts as a failure.
    var LOAD_STALL_MS = 45000;

    var MESSAGES = {
        noWasm: '이 브라우저에서는 게임을 실행할 수 없습니다.\n' +
            '최신 브라우저로 이 주소를 다시 열어 주세요.',
        loadFailed: '게임 파일을 불러오지 못했습니다.\n' +
            '잠시 후 아래 버튼을 눌러 다시 불러와 주세요.',
        stalled: '게임을 불러오는 데 너무 오래 걸리고 있습니다.\n' +
            '아래 버튼을 눌러 다시 불러와 주세요.',
        aborted: '문제가 생겨 게임이 멈췄습니다.\n' +
            '아래 버튼을 눌러 다시 불러와 주세요.',
        exited: '게임이 끝났습니다.\n아래 버튼을 눌러 다시 시작할 수 있습니다.'
    };

    // On a touch screen there is no Space bar or Esc key to speak of: the
    // dialogs' hints name the buttons alone.
    var TOUCH_WORDING = [
        [/버튼이나 스페이스바로/g, '버튼을 눌러'],
        [/버튼이나 Esc 키로/g, '버튼을 눌러']
    ];
    var touchScreen = !!(window.matchMedia && window.matchMedia('(pointer: coarse)').matches);

    function shownHint(text) {
        if (!touchScreen) {
            return text;
        }
        return TOUCH_WORDING.reduce(function (t, rule) {
            return t.replace(rule[0], rule[1]);
        }, text);
    }

    // The guide's text, [kind, text] pairs handed over by the game at start.
    var guideText = [];

    function $(id) {
        return document.getElementById(id);
    }

    var stage = $('stage');
    var canvas = $('canvas');
    var els = {
        blocks: $('blocks'),
        options: $('options'),
        boardText: $('board-text'),
        hud: $('hud'),
        hudQuit: $('hud-quit'),
        hudLeft: $('hud-left'),
        hudCenter: $('hud-center'),
        hudRight: $('hud-right'),
        toast: $('toast'),
        shield: $('shield'),
        menu: $('menu'),
        menuStart: $('menu-start'),
        menuGuide: $('menu-guide'),
        modal: $('modal'),
        modalCard: document.querySelector('#modal .modal-card'),
        modalKicker: $('modal-kicker'),
        modalTitle: $('modal-title'),
        modalBody: $('modal-body'),
        modalLines: $('modal-lines'),
        modalGuide: $('modal-guide'),
        modalPrimary: $('modal-primary'),
        modalSecondary: $('modal-secondary'),
        loading: $('loading'),
        loadingText: $('loading-text'),
        loadingBar: $('loading-bar'),
        failure: $('failure'),
        failureText: $('failure-text'),
        failureReload: $('failure-reload')
    };

    // ------------------------------------------------------------------
    // Fitting the stage into the window, and the canvas metrics

    var metrics = {};
    window.__relkoCanvasMetrics = metrics;

    function updateMetrics() {
        var rect = canvas.getBoundingClientRect();
        metrics.left = rect.left;
        metrics.top = rect.top;
        metrics.width = rect.width;
        metrics.height = rect.height;
        metrics.viewportWidth = window.innerWidth;
        metrics.viewportHeight = window.innerHeight;
    }

    // The stage is the canvas's own size, which the game chooses from the
    // viewport's shape (wide: its landscape screen; upright: a tall one), and
    // is scaled as a whole to fill the viewport.
    var stageSize = {width: 0, height: 0};

    function layoutStage() {
        var vw = window.innerWidth;
        var vh = window.innerHeight;
        var width = canvas.width > 0 ? canvas.width : 1;
        var height = canvas.height > 0 ? canvas.height : 1;
        if (width !== stageSize.width || height !== stageSize.height) {
            stageSize.width = width;
            stageSize.height = height;
            stage.style.width = canvas.style.width = width + 'px';
            stage.style.height = canvas.style.height = height + 'px';
            stage.style.setProperty('--stage-height', height + 'px');
            stage.classList.toggle('upright', height > width);
        }
        var scale = Math.min(vw / width, vh / height);
        if (!(scale > 0)) {
            scale = 1;
        }
        var x = (vw - width * scale) / 2;
        var y = (vh - height * scale) / 2;
        stage.style.transform = 'translate(' + x + 'px, ' + y + 'px) scale(' + scale + ')';
        stage.style.setProperty('--scale', String(scale));
        updateMetrics();
    }

    function notePointer(clientX, clientY) {
        if (typeof clientX === 'number' && typeof clientY === 'number') {
            metrics.clientX = clientX;
            metrics.clientY = clientY;
        }
        updateMetrics();
    }

    // Capturing listeners run before the game's own listeners on the canvas.
    window.addEventListener('pointerdown', function (e) {
        notePointer(e.clientX, e.clientY);
    }, true);
    window.addEventListener('pointermove', function (e) {
        notePointer(e.clientX, e.clientY);
    }, true);
    window.addEventListener('touchstart', function (e) {
        var t = (e.changedTouches && e.changedTouches[0]) || (e.touches && e.touches[0]);
        if (t) {
            notePointer(t.clientX, t.clientY);
        }
        if (!touchScreen) {
            touchScreen = true;
            if (lastState) {
                renderModal(lastState);
            }
        }
    }, {capture: true, passive: true});
    window.addEventListener('resize', layoutStage);
    window.addEventListener('orientationchange', layoutStage);
    window.addEventListener('scroll', updateMetrics, true);
    if (window.visualViewport) {
        window.visualViewport.addEventListener('resize', layoutStage);
    }
    canvas.addEventListener('contextmenu', function (e) {
        e.preventDefault();
    });
    // The game sets the canvas's size when it lays itself out anew (a phone
    // turned); the stage follows at once.
    if (typeof MutationObserver === 'function') {
        new MutationObserver(layoutStage).observe(canvas, {
            attributes: true, attributeFilter: ['width', 'height']
        });
    }
    layoutStage();

    // ------------------------------------------------------------------
    // Actions for the game

    var actionQueue = [];

    function sendAction(word) {
        if (!word) {
            return;
        }
        // A double click must not queue the same word twice.
        if (actionQueue.length && actionQueue[actionQueue.length - 1] === word) {
            return;
        }
        actionQueue.push(word);
    }

    function focusCanvas() {
        try {
            canvas.focus({preventScroll: true});
        } catch (e) {
            canvas.focus();
        }
    }

    // The guide is a screen of the game itself, reached from its menu with
    // the I key; the guide button presses that key for the player.
    function pressGameKey(key, code, keyCode) {
        ['keydown', 'keyup'].forEach(function (type) {
            var ev = new KeyboardEvent(type, {key: key, code: code, bubbles: true, cancelable: true});
            // The runtime reads the legacy key codes, which the constructor cannot set.
            Object.defineProperty(ev, 'keyCode', {get: function () { return keyCode; }});
            Object.defineProperty(ev, 'which', {get: function () { return keyCode; }});
            canvas.dispatchEvent(ev);
        });
    }

    // ------------------------------------------------------------------
    // Rendering the game's state

    var lastStateText = null;
    var lastState = null;
    var shown = {menu: false, modalKey: null};

    function asText(v) {
        return v === null || v === undefined ? '' : String(v);
    }

    function asList(v) {
        return Array.isArray(v) ? v : [];
    }

    function setLines(container, lines) {
        container.textContent = '';
        asList(lines).forEach(function (line) {
            var div = document.createElement('div');
            div.textContent = asText(line);
            container.appendChild(div);
        });
    }

    function px(v, fallback) {
        var n = Number(v);
        return isFinite(n) ? n + 'px' : fallback;
    }

    function renderBlocks(blocks) {
        var frag = document.createDocumentFragment();
        asList(blocks).forEach(function (b) {
            if (!b || typeof b !== 'object') {
                return;
            }
            var div = document.createElement('div');
            div.className = 'block';
            var s = div.style;
            s.left = px(b.x, '0px');
            s.top = px(b.y, '0px');
            s.width = px(b.w, 'auto');
            s.height = px(b.h, 'auto');
            s.fontSize = px(b.fontSize, '49px');
            if (b.fontWeight !== undefined) {
                s.fontWeight = String(b.fontWeight);
            }
            if (b.color) {
                s.color = String(b.color);
            }
            s.padding = px(b.paddingY, '0px') + ' ' + px(b.paddingX, '0px');
            if (isFinite(Number(b.lineHeight))) {
                s.lineHeight = String(Number(b.lineHeight));
            }
            if (b.bgColor) {
                s.background = String(b.bgColor);
            }
            if (b.borderColor) {
                s.borderColor = String(b.borderColor);
                s.borderWidth = '3px';
            }
            var span = document.createElement('span');
            span.textContent = asText(b.text);
            div.appendChild(span);
            frag.appendChild(div);
        });
        els.blocks.textContent = '';
        els.blocks.appendChild(frag);
    }

    function renderGuide(visible) {
        els.modalGuide.hidden = !visible;
        els.modalCard.classList.toggle('wide', visible);
        if (!visible || els.modalGuide.childNodes.length) {
            return;
        }
        guideText.forEach(function (entry) {
            var p = document.createElement('p');
            if (entry[0] !== 'line') {
                p.className = 'guide-' + entry[0];
            }
            p.textContent = entry[1];
            els.modalGuide.appendChild(p);
        });
    }

    function renderModal(state) {
        var visible = !!state.modalVisible;
        els.modal.hidden = !visible;
        if (!visible) {
            shown.modalKey = null;
            return;
        }
        els.modalKicker.textContent = asText(state.modalKicker);
        els.modalKicker.hidden = !state.modalKicker;
        els.modalTitle.textContent = asText(state.modalTitle);
        els.modalBody.textContent = shownHint(asText(state.modalBody));
        els.modalBody.hidden = !state.modalBody;
        setLines(els.modalLines, []);
        asList(state.modalLines).forEach(function (line) {
            var li = document.createElement('li');
            li.textContent = asText(line);
            els.modalLines.appendChild(li);
        });
        els.modalLines.hidden = !asList(state.modalLines).length;
        renderGuide(state.modalKicker === 'GUIDE');

        var primary = asText(state.primaryAction);
        els.modalPrimary.textContent = asText(state.primaryLabel);
        els.modalPrimary.dataset.action = primary;
        els.modalPrimary.hidden = !primary;
        var secondary = asText(state.secondaryAction);
        els.modalSecondary.textContent = asText(state.secondaryLabel);
        els.modalSecondary.dataset.action = secondary;
        els.modalSecondary.hidden = !secondary || !state.secondaryLabel;

        // A newly shown dialog takes the keyboard focus on its main button.
        var key = [state.modalKicker, state.modalTitle, primary, secondary].join('\n');
        if (key !== shown.modalKey) {
            shown.modalKey = key;
            if (!els.modalPrimary.hidden) {
                els.modalPrimary.focus({preventScroll: true});
            }
        }
    }

    function render(state) {
        var menuVisible = !!state.menuVisible;
        els.menu.hidden = !menuVisible;
        if (menuVisible && !shown.menu) {
            els.menuStart.focus({preventScroll: true});
        }
        shown.menu = menuVisible;

        els.hud.hidden = !state.hudVisible;
        if (state.hudVisible) {
            setLines(els.hudLeft, state.leftLines);
            setLines(els.hudRight, state.rightLines);
            els.hudCenter.textContent = asText(state.centerLine);
        }

        renderBlocks(state.contentBlocks);

        var toast = asText(state.toastText);
        els.toast.textContent = toast;
        els.toast.hidden = toast === '';

        renderModal(state);
        els.shield.hidden = !state.blockPointer;
    }

    function setState(jsonText) {
        loaded();
        if (failed) {
            return;
        }
        var text = asText(jsonText);
        // The game may just have laid itself out anew.
        if (canvas.width !== stageSize.width || canvas.height !== stageSize.height) {
            layoutStage();
        }
        if (text === lastStateText) {
            return;
        }
        var state;
        try {
            state = JSON.parse(text);
        } catch (e) {
            return;
        }
        if (!state || typeof state !== 'object') {
            return;
        }
        lastStateText = text;
        lastState = state;
        render(state);
    }

    function setGuide(jsonText) {
        var entries;
        try {
            entries = JSON.parse(asText(jsonText));
        } catch (e) {
            return;
        }
        if (!Array.isArray(entries)) {
            return;
        }
        guideText = entries.filter(function (entry) {
            return Array.isArray(entry) && typeof entry[0] === 'string' &&
                typeof entry[1] === 'string';
        });
        els.modalGuide.textContent = '';
    }

    var board = window.BoramnipBoard.create(els.options, els.boardText, sendAction);

    window.__relkoGameUi = {
        focusCanvas: focusCanvas,
        setGuide: setGuide,
        setBoard: function (jsonText) {
            if (!failed) {
                board.set(jsonText);
            }
        },
        consumeAction: function () {
            return actionQueue.length ? actionQueue.shift() : null;
        },
        setState: setState
    };

    // ------------------------------------------------------------------
    // Buttons and keys of the page's own controls

    var onPress = window.BoramnipPress.onPress;
    onPress(els.menuStart, function () {
        sendAction('start');
    });
    onPress(els.menuGuide, function () {
        pressGameKey('i', 'KeyI', 73);
    });
    [els.modalPrimary, els.modalSecondary].forEach(function (button) {
        onPress(button, function () {
            sendAction(button.dataset.action);
        });
    });
    // A touch player has no Esc key: this leaves the level as Esc does.
    onPress(els.hudQuit, function () {
        sendAction('menu');
    });
    onPress(els.failureReload, function () {
        window.location.reload();
    });

    function visibleButtons(container) {
        return Array.prototype.filter.call(container.querySelectorAll('button'), function (b) {
            return !b.hidden;
        });
    }

    function moveFocus(buttons, step) {
        if (!buttons.length) {
            return;
        }
        var i = buttons.indexOf(document.activeElement);
        var next = i < 0 ? 0 : (i + step + buttons.length) % buttons.length;
        buttons[next].focus({preventScroll: true});
    }

    var NAV_KEYS = {ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1};
    // The key-ups of exactly the keys the page handles stay on the page too.
    // Any other key-up must reach the game: a key pressed in play and let go
    // once the menu is up would otherwise stay held for the runtime, which
    // then takes its next press for a repeat and ignores it.
    var pageKeys = {};

    function isPressKey(e) {
        return e.key === 'Enter' || e.key === ' ' || e.key === 'Spacebar';
    }

    // The guide's text scrolls with the keys a page scrolls with.
    function guideScroll(e) {
        var guide = els.modalGuide;
        if (els.modal.hidden || guide.hidden) {
            return null;
        }
        var line = 1.4 * parseFloat(window.getComputedStyle(guide).fontSize || '28');
        var page = Math.max(line, guide.clientHeight - line);
        switch (e.key) {
            case 'ArrowDown': return line;
            case 'ArrowUp': return -line;
            case 'PageDown': return page;
            case 'PageUp': return -page;
            case 'End': return guide.scrollHeight;
            case 'Home': return -guide.scrollHeight;
            default: return null;
        }
    }

    // Keys on a focused option or on "그만하기" press that button only; the
    // arrows still move the game's ring, which the page's focus follows.
    // The runtime keeps Tab from moving the browser's focus, so during play
    // the page moves it itself: the canvas, the options, "그만하기", around.
    function playTab(e) {
        if (els.hud.hidden || !els.modal.hidden || !els.menu.hidden) {
            return false;
        }
        var stops = [canvas].concat(visibleButtons(els.options), [els.hudQuit]);
        var i = stops.indexOf(document.activeElement);
        var next = i < 0 ? 0 : (i + (e.shiftKey ? -1 : 1) + stops.length) % stops.length;
        stops[next].focus({preventScroll: true});
        return true;
    }

    document.addEventListener('keydown', function (e) {
        if (e.altKey || e.ctrlKey || e.metaKey) {
            return;
        }
        if (e.key === 'Tab' && playTab(e)) {
            pageKeys[e.code || e.key] = true;
            e.preventDefault();
            e.stopPropagation();
            return;
        }
        var el = document.activeElement;
        var onPlayButton = el === els.hudQuit || board.optionIndex(el) >= 0;
        if (!onPlayButton || !isPressKey(e)) {
            return;
        }
        if (!e.repeat) {
            el.click();
        }
        pageKeys[e.code || e.key] = true;
        e.preventDefault();
        e.stopPropagation();
    });

    // Keys on the page's own buttons are the page's: they must not reach the
    // game as well (the runtime listens on the whole window), or Enter on
    // "메인으로" would also advance the level.
    document.addEventListener('keydown', function (e) {
        var container = !els.modal.hidden ? els.modal : (!els.menu.hidden ? els.menu : null);
        if (!container || e.altKey || e.ctrlKey || e.metaKey) {
            return;
        }
        var buttons = visibleButtons(container);
        var onButton = buttons.indexOf(document.activeElement) >= 0;
        var handled = false;
        var scrollBy = guideScroll(e);
        if (scrollBy !== null) {
            els.modalGuide.scrollBy({top: scrollBy});
            handled = true;
        } else if (isPressKey(e) && onButton) {
            if (!e.repeat) {
                document.activeElement.click();
            }
            handled = true;
        } else if (e.key === 'Escape' && container === els.modal) {
            var secondary = els.modalSecondary.hidden ? '' : els.modalSecondary.dataset.action;
            var primary = els.modalPrimary.hidden ? '' : els.modalPrimary.dataset.action;
            if (!e.repeat) {
                sendAction(secondary || (primary === 'menu' ? primary : ''));
            }
            handled = true;
        } else if (e.key === 'Tab') {
            moveFocus(buttons, e.shiftKey ? -1 : 1);
            handled = true;
        } else if (NAV_KEYS[e.key] && onButton) {
            moveFocus(buttons, NAV_KEYS[e.key]);
            handled = true;
        }
        if (handled) {
            pageKeys[e.code || e.key] = true;
            e.preventDefault();
            e.stopPropagation();
        }
    });
    document.addEventListener('keyup', function (e) {
        var code = e.code || e.key;
        if (pageKeys[code]) {
            delete pageKeys[code];
            e.preventDefault();
            e.stopPropagation();
        }
    });

    // ------------------------------------------------------------------
    // Loading, progress and failures

    var isLoaded = false;
    var failed = false;
    var stallTimer = null;
    var shownFraction = 0;

    function armStallTimer() {
        if (stallTimer) {
            clearTimeout(stallTimer);
        }
        if (!isLoaded && !failed) {
            stallTimer = setTimeout(function () {
                fail(MESSAGES.stalled);
            }, LOAD_STALL_MS);
        }
    }

    function showProgress(fraction) {
        if (isLoaded || failed) {
            return;
        }
        var label = '게임을 불러오는 중입니다…';
        if (typeof fraction === 'number' && isFinite(fraction)) {
            // Downloads and start-up steps report separately; never go back.
            shownFraction = Math.max(shownFraction, Math.min(1, fraction));
            var pct = shownFraction * 100;
            els.loadingBar.style.width = pct.toFixed(1) + '%';
            label += ' ' + Math.floor(pct) + '%';
        }
        els.loadingText.textContent = label;
        armStallTimer();
    }

    function loaded() {
        if (isLoaded || failed) {
            return;
        }
        isLoaded = true;
        if (stallTimer) {
            clearTimeout(stallTimer);
        }
        els.loading.hidden = true;
    }

    function fail(message) {
        if (failed) {
            return;
        }
        failed = true;
        if (stallTimer) {
            clearTimeout(stallTimer);
        }
        els.loading.hidden = true;
        els.failureText.textContent = message;
        els.failure.hidden = false;
        els.menu.hidden = true;
        els.modal.hidden = true;
        els.shield.hidden = false;
        els.failureReload.focus({preventScroll: true});
    }

    // "Downloading data... (123/4567)" from the runtime's file preloader.
    function parseStatus(text) {
        var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
        if (m && Number(m[2]) > 0) {
            return Number(m[1]) / Number(m[2]);
        }
        return null;
    }

    // The page's text is set in the game's own font. The font is in the data
    // package the game loads anyway, so the page takes it from there rather
    // than downloading it a second time; until it is ready, the system fonts
    // of the style sheet stand in.
    var PAGE_FONT_FILE = '/assets/fonts/malgun.ttf';
    var PAGE_FONT_FAMILY = 'BoramnipUI';

    function addPageFont() {
        if (typeof FS === 'undefined' || typeof FontFace !== 'function' || !document.fonts) {
            return;
        }
        try {
            // The file has one (bold) face; declaring it for every weight
            // keeps the browser from thickening it further, so text looks as
            // on the desktop.
            var face = new FontFace(PAGE_FONT_FAMILY, FS.readFile(PAGE_FONT_FILE),
                                    {weight: '100 900', style: 'normal', display: 'block'});
            document.fonts.add(face);
            // A font that cannot be read leaves the stand-ins in place.
            face.load().catch(function () {});
        } catch (e) {
            // No font in the package: the stand-ins stay.
        }
    }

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

    var Module = {
        canvas: canvas,
        boramnipLogDir: LOG_DIR,
        boramnipSyncLogs: syncLogs,
        preRun: [mountLogDir],
        print: function (text) {
            console.log(text);
        },
        printErr: function (text) {
            console.warn(text);
        },
        setStatus: function (text) {
            if (text === '') {
                return;
            }
            showProgress(parseStatus(text));
        },
        // Dependencies come and go one by one, so their count says little
        // about how far loading is; each change still shows it goes on.
        monitorRunDependencies: function () {
            showProgress(null);
        },
        // The data package is in the file system by now.
        onRuntimeInitialized: function () {
            addPageFont();
            showProgress(1);
        },
        // main() has set up the frame loop; its first frame follows at once.
        postRun: [loaded],
        onAbort: function () {
            fail(isLoaded ? MESSAGES.aborted : MESSAGES.loadFailed);
        },
        onExit: function () {
            fail(MESSAGES.exited);
        }
    };
    window.Module = Module;

    window.addEventListener('error', function (e) {
        // A missing picture or font of the page is not fatal; script errors are.
        if (e && e.target && e.target !== window) {
            return;
        }
        var msg = e && e.message ? String(e.message) : '';
        if (/ResizeObserver/.test(msg)) {
            return;
        }
        fail(isLoaded ? MESSAGES.aborted : MESSAGES.loadFailed);
    });
    window.addEventListener('unhandledrejection', function () {
        fail(isLoaded ? MESSAGES.aborted : MESSAGES.loadFailed);
    });

    function loadScript(src) {
        var script = document.createElement('script');
        script.src = src;
        script.async = true;
        script.onerror = function () {
            fail(MESSAGES.loadFailed);
        };
        document.body.appendChild(script);
    }

    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
        fail(MESSAGES.noWasm);
        return;
    }

    showProgress(0);
    // ?fake=<scene> shows the page over a stand-in for the game, for working
    // on the page without building the game.
    var fake = /[?&]fake=([a-z_-]+)/.exec(window.location.search);
    loadScript(fake ? 'dev/fake-game.js' : 'boramnip.js');
})();
