// Loading the game: the runtime's Module (the canvas, the log's storage made
// ready before the game starts, the progress of the downloads, the page's
// font once the data package is in), the progress bar, and a readable message with a button to load again
// instead of a blank page when the browser cannot run the game, loading
// fails or stalls, or the game stops.
(function () {
    'use strict';

    var page = window.BoramnipPage;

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

    // The page's text is set in the game's own font. The font is in the data
    // package the game loads anyway, so the page takes it from there rather
    // than downloading it a second time; until it is ready, the system fonts
    // of the style sheet stand in.
    var PAGE_FONT_FILE = '/assets/fonts/malgun.ttf';
    var PAGE_FONT_FAMILY = 'BoramnipUI';
    // A typed name may have syllables the game's own texts lack: the same
    // family's second face has them all and the jamo shown while a letter is
    // composed (scripts/site/font_subset.py --hangul). Declared for those
    // ranges only and added before the first face, which the browser asks
    // first, it is fetched only when a letter the first face lacks is shown.
    var HANGUL_FONT_URL = 'url(fonts/hangul.ttf)';
    var HANGUL_RANGES = 'U+AC00-D7A3, U+3131-318E';

    function addPageFont() {
        if (typeof FS === 'undefined' || typeof FontFace !== 'function' || !document.fonts) {
            return;
        }
        try {
            // Until it has come, such a letter shows in a system font rather
            // than not at all.
            document.fonts.add(new FontFace(PAGE_FONT_FAMILY, HANGUL_FONT_URL,
                                            {weight: '100 900', style: 'normal', display: 'swap',
                                             unicodeRange: HANGUL_RANGES}));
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

    // "Downloading data... (123/4567)" from the runtime's file preloader.
    function parseStatus(text) {
        var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
        if (m && Number(m[2]) > 0) {
            return Number(m[1]) / Number(m[2]);
        }
        return null;
    }

    // els: loading, loadingText, loadingBar, failure, failureText,
    // failureReload, and menu, modal, shield (hidden or covered on a
    // failure); storage: the log's storage (log-storage.js).
    function create(els, canvas, storage) {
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

        function stopped() {
            fail(isLoaded ? MESSAGES.aborted : MESSAGES.loadFailed);
        }

        var Module = {
            canvas: canvas,
            preRun: [storage.prepare],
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
            onAbort: stopped,
            onExit: function () {
                fail(MESSAGES.exited);
            }
        };
        window.Module = Module;

        window.addEventListener('error', function (e) {
            // A missing picture or font of the page is not fatal; script
            // errors are.
            if (e && e.target && e.target !== window) {
                return;
            }
            var msg = e && e.message ? String(e.message) : '';
            if (/ResizeObserver/.test(msg)) {
                return;
            }
            stopped();
        });
        window.addEventListener('unhandledrejection', stopped);
        page.press.onPress(els.failureReload, function () {
            window.location.reload();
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

        // Loads the game's script, unless the browser cannot run it.
        function start(src) {
            if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
                fail(MESSAGES.noWasm);
                return;
            }
            showProgress(0);
            loadScript(src);
        }

        return {
            loaded: loaded,
            failed: function () {
                return failed;
            },
            start: start
        };
    }

    page.loading = {create: create};
})();
