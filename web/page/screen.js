// The game's state on the page: its start menu, the header's lines, the
// text boxes over the canvas, the answer's toast and the dialogs, each shown
// from the state the game handed over last (setState), read as the protocol
// declares it.
(function () {
    'use strict';

    var page = window.BoramnipPage;
    var protocol = page.protocol;
    var values = page.values;

    // Each of these rebuilds its elements only when what it shows changed:
    // an answer's toast alone restyles nothing else.
    var shown = new WeakMap();

    function unchanged(container, value) {
        var key = JSON.stringify(value);
        if (shown.get(container) === key) {
            return true;
        }
        shown.set(container, key);
        return false;
    }

    function setLines(container, lines) {
        if (unchanged(container, lines)) {
            return;
        }
        container.textContent = '';
        lines.forEach(function (line) {
            var div = document.createElement('div');
            div.textContent = line;
            container.appendChild(div);
        });
    }

    function px(v, fallback) {
        return isFinite(v) ? v + 'px' : fallback;
    }

    function renderBlocks(container, blocks) {
        if (unchanged(container, blocks)) {
            return;
        }
        var frag = document.createDocumentFragment();
        blocks.forEach(function (b) {
            var div = document.createElement('div');
            div.className = 'block';
            var s = div.style;
            s.left = px(b.x, '0px');
            s.top = px(b.y, '0px');
            s.width = px(b.w, 'auto');
            s.height = px(b.h, 'auto');
            s.fontSize = px(b.fontSize, '49px');
            if (isFinite(b.fontWeight)) {
                s.fontWeight = String(b.fontWeight);
            }
            if (b.color) {
                s.color = b.color;
            }
            s.padding = px(b.paddingY, '0px') + ' ' + px(b.paddingX, '0px');
            if (isFinite(b.lineHeight)) {
                s.lineHeight = String(b.lineHeight);
            }
            var span = document.createElement('span');
            span.textContent = b.text;
            div.appendChild(span);
            frag.appendChild(div);
        });
        container.textContent = '';
        container.appendChild(frag);
    }

    // els: menu, menuStart, menuNote, menuAlwaysRead, hud, hudLeft, hudCenter, hudRight,
    // blocks, toast, shield, and the dialogs' elements.
    function create(els) {
        var dialogs = page.dialogs.create(els);
        var menuShown = false;
        var lastText = null;

        function render(state) {
            var menuVisible = state.menuVisible;
            els.menu.hidden = !menuVisible;
            if (menuVisible && !menuShown) {
                els.menuStart.focus({preventScroll: true});
            }
            menuShown = menuVisible;
            // After a level was left: one kind line on what was done today.
            els.menuNote.textContent = state.menuNote;
            els.menuNote.hidden = !menuVisible || !state.menuNote;

            els.hud.hidden = !state.hudVisible;
            if (state.hudVisible) {
                setLines(els.hudLeft, state.leftLines);
                setLines(els.hudRight, state.rightLines);
                els.hudCenter.textContent = state.centerLine;
            }

            renderBlocks(els.blocks, state.contentBlocks);

            els.toast.textContent = state.toastText;
            els.toast.hidden = state.toastText === '';

            dialogs.show(state);
            els.shield.hidden = !state.blockPointer;
        }

        // Shows the state of a JSON text of the game; the same text again, or
        // one that holds no state, changes nothing.
        function setState(jsonText) {
            var text = values.asText(jsonText);
            if (text === lastText) {
                return;
            }
            var state = values.readObject(text, protocol.state, {contentBlocks: protocol.block});
            if (!state) {
                return;
            }
            lastText = text;
            render(state);
        }

        // The menu's switch "늘 읽어 주기" as the game says it is (a JSON
        // text of protocol.settings); a text that holds none changes nothing.
        function setSettings(jsonText) {
            var settings = values.readObject(values.asText(jsonText), protocol.settings, {});
            if (!settings || !els.menuAlwaysRead) {
                return;
            }
            var on = settings.alwaysRead === true;
            var button = els.menuAlwaysRead;
            button.setAttribute('aria-pressed', on ? 'true' : 'false');
            var state = button.querySelector('.switch-state');
            if (state) {
                state.textContent = on ? button.dataset.on : button.dataset.off;
            }
        }

        return {setState: setState, setGuide: dialogs.setGuide, setSettings: setSettings};
    }

    page.screen = {create: create};
})();
