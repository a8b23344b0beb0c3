// Keeps the players' settings ("늘 읽어 주기") in the browser's localStorage,
// each player's text under a key of its own, for the game to read at its
// start and write at every change (game/platform/page_settings.h). The
// storage answers at once, so the settings hold from the game's first
// frame; what the texts say is the game's, never read here. The game calls
// window.__relkoSettings (protocol.settingsStore):
//   get(player)       the text kept for the player ('' the first player's),
//                     or null;
//   put(jsonText)     {"player": key, "text": text}: '' when kept, else why
//                     not (storage turned off, full, or refused).
// Nothing here throws into the game.
(function () {
    'use strict';

    var page = window.BoramnipPage = window.BoramnipPage || {};
    var protocol = page.protocol;

    var PREFIX = 'boramnip-settings:';

    // A private window or a browser with storage turned off throws on the
    // mere look at localStorage.
    function storage() {
        try {
            return window.localStorage || null;
        } catch (e) {
            return null;
        }
    }

    function reasonOf(error) {
        return error ? String(error.name || 'Error') + ': ' + String(error.message || '') :
            'the storage failed';
    }

    window[protocol.settingsStore] = {
        get: function (player) {
            try {
                var kept = storage();
                return kept ? kept.getItem(PREFIX + String(player || '')) : null;
            } catch (e) {
                return null;
            }
        },
        put: function (jsonText) {
            try {
                var asked = JSON.parse(String(jsonText));
                if (!asked || typeof asked.player !== 'string' || typeof asked.text !== 'string') {
                    return 'not a setting';
                }
                var kept = storage();
                if (!kept) {
                    return 'the browser keeps no storage for this page';
                }
                kept.setItem(PREFIX + asked.player, asked.text);
                return '';
            } catch (e) {
                return reasonOf(e);
            }
        }
    };
})();
