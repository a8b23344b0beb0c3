// The keys of the page's own controls: Tab around the play screen, Space or
// Return on a focused button, the arrows and Tab among a dialog's or the
// menu's buttons, Esc on a dialog, the keys that scroll the guide. Keys the
// page handles stay on the page; every other key reaches the game.
(function () {
    'use strict';

    var page = window.BoramnipPage;

    var NAV_KEYS = {ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1};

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

    function isPressKey(e) {
        return e.key === 'Enter' || e.key === ' ' || e.key === 'Spacebar';
    }

    // els: canvas, hud, hudQuit, options, menu, modal, modalGuide,
    // modalPrimary, modalSecondary, modalThird; board: the option buttons (board.js);
    // send(word): queues a word for the game.
    function install(els, board, send) {
        // The key-ups of exactly the keys the page handles stay on the page
        // too. Any other key-up must reach the game: a key pressed in play and
        // let go once the menu is up would otherwise stay held for the
        // runtime, which then takes its next press for a repeat and ignores it.
        var pageKeys = {};

        // A key the page handled is done with: the game takes the word of
        // the press at once and may have shown a dialog meanwhile, which the
        // next listener must not take this key for.
        function keep(e) {
            pageKeys[e.code || e.key] = true;
            e.preventDefault();
            e.stopImmediatePropagation();
        }

        // The guide's text scrolls with the keys a page scrolls with.
        function guideScroll(e) {
            var guide = els.modalGuide;
            if (els.modal.hidden || guide.hidden) {
                return null;
            }
            var line = 1.4 * parseFloat(window.getComputedStyle(guide).fontSize || '28');
            var pageStep = Math.max(line, guide.clientHeight - line);
            switch (e.key) {
                case 'ArrowDown': return line;
                case 'ArrowUp': return -line;
                case 'PageDown': return pageStep;
                case 'PageUp': return -pageStep;
                case 'End': return guide.scrollHeight;
                case 'Home': return -guide.scrollHeight;
                default: return null;
            }
        }

        // Keys on a focused option or on "그만하기" press that button only; the
        // arrows still move the game's ring, which the page's focus follows.
        // The runtime keeps Tab from moving the browser's focus, so during
        // play the page moves it itself: the canvas, the options, "그만하기",
        // around.
        function playTab(e) {
            if (els.hud.hidden || !els.modal.hidden || !els.menu.hidden) {
                return false;
            }
            var stops = [els.canvas].concat(visibleButtons(els.options), [els.hudQuit]);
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
                keep(e);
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
            keep(e);
        });

        // Keys on the page's own buttons are the page's: they must not reach
        // the game as well (the runtime listens on the whole window), or Enter
        // on "메인으로" would also advance the level.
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
                var third = els.modalThird.hidden ? '' : els.modalThird.dataset.action;
                var menu = page.protocol.word.menu;
                if (!e.repeat) {
                    // Esc leaves where the dialog offers a way to the menu.
                    send(third === menu ? third
                        : secondary || (primary === menu ? primary : ''));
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
                keep(e);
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
    }

    page.keys = {install: install};
})();
