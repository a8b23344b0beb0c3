// The page's one calm line when results could not be kept on this device
// (the browser's storage is full, fails or is not there at all): said once,
// in the game's words, with "CSV 내려받기" for what could not be stored, and
// gone again once everything is stored. Never over a question: it waits
// while the play screen's header is up (the rows are kept and tried again
// meanwhile). The log's storage (page/log-storage.js) says when; the words
// come with the records view's texts, from the game.
(function () {
    'use strict';

    var page = window.BoramnipPage;
    var storage = page && page.logStorage;
    if (!storage) {
        return;
    }

    var line = document.createElement('div');
    line.id = 'save-line';
    line.className = 'save-line';
    line.setAttribute('role', 'status');
    line.hidden = true;
    var words = document.createElement('p');
    words.className = 'save-line-text';
    var save = document.createElement('button');
    save.type = 'button';
    save.className = 'button button-secondary save-line-download';
    line.appendChild(words);
    line.appendChild(save);
    document.body.appendChild(line);

    var texts = null;

    // The game's words, once its reader is there.
    function gameTexts() {
        if (!texts && typeof _boramnip_records_json === 'function' &&
            typeof UTF8ToString === 'function') {
            try {
                texts = JSON.parse(UTF8ToString(_boramnip_records_json(0, 0))).texts;
            } catch (e) {
                texts = null;
            }
        }
        return texts;
    }

    var hud = document.getElementById('hud');

    function refresh() {
        var show = storage.failing() && !(hud && !hud.hidden);
        if (show && !gameTexts()) {
            return;  // said once the game is there
        }
        if (show && line.hidden) {
            words.textContent = texts.saveFailed;
            save.textContent = texts.download;
        }
        line.hidden = !show;
        save.hidden = !storage.unsaved().length;
    }

    function download() {
        var bytes = storage.unsavedLog();
        if (bytes) {
            storage.saveFile(bytes);
        }
    }

    page.press.onPress(save, download);
    // Keys on its button are the button's (Enter and Space press it): the
    // game, which listens on the whole window, does not get them as well.
    ['keydown', 'keyup', 'keypress'].forEach(function (type) {
        line.addEventListener(type, function (e) {
            e.stopPropagation();
        });
    });

    storage.onChange(refresh);
    if (hud && typeof MutationObserver === 'function') {
        new MutationObserver(refresh).observe(hud, {attributes: true, attributeFilter: ['hidden']});
    }
    var Module = window.Module;
    if (Module && !Module.calledRun) {
        var postRun = Module.postRun;
        Module.postRun = (Array.isArray(postRun) ? postRun : postRun ? [postRun] : [])
            .concat([refresh]);
    }
    refresh();
})();
