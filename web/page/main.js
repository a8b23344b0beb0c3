// Hosting page of the browser build. The game draws the board into the
// canvas and hands over, after every frame that changed something, a JSON
// state describing every text and dialog (screen.js, dialogs.js), and what
// the board holds (board.js); the page shows them and queues the words of
// its buttons for the game to take, one per frame. The stage takes the
// canvas's size, which the game picks from the viewport's shape (stage.js).
// What crosses between the two is declared in protocol.js.
//
// This file puts the pieces together and starts loading the game. Globals
// the game reads: the page object and the canvas metrics (protocol.js names
// them), window.Module (loading.js).
(function () {
    'use strict';

    var page = window.BoramnipPage;
    var protocol = page.protocol;

    function $(id) {
        return document.getElementById(id);
    }

    var canvas = $('canvas');
    var els = {
        canvas: canvas,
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
        menuAlwaysRead: $('menu-always-read'),
        modal: $('modal'),
        modalCard: document.querySelector('#modal .modal-card'),
        modalKicker: $('modal-kicker'),
        modalTitle: $('modal-title'),
        modalBody: $('modal-body'),
        modalLines: $('modal-lines'),
        modalGuide: $('modal-guide'),
        modalPrimary: $('modal-primary'),
        modalSecondary: $('modal-secondary'),
        modalThird: $('modal-third'),
        menuNote: $('menu-note'),
        players: $('players'),
        playersTitle: $('players-title'),
        playersPage: $('players-page'),
        playersForm: $('players-form'),
        playersName: $('players-name'),
        playersMessage: $('players-message'),
        playersButtons: $('players-buttons'),
        menuChoices: $('menu-choices'),
        menuGreeting: $('menu-greeting'),
        menuPlayers: $('menu-players'),
        loading: $('loading'),
        loadingText: $('loading-text'),
        loadingBar: $('loading-bar'),
        failure: $('failure'),
        failureText: $('failure-text'),
        failureReload: $('failure-reload')
    };

    var stage = page.stage.create($('stage'), canvas);

    // ------------------------------------------------------------------
    // Waking the game: after a while with nothing new to show it rests (the
    // browser's frame loop stops); whatever the player does, or the game
    // shows, brings its frames back at once, before a tap's finger lifts.

    function wakeGame() {
        var game = window.Module;
        if (game && typeof game._boramnip_wake === 'function') {
            try {
                game._boramnip_wake();
            } catch (e) {
                // a game that stopped: the page reports that on its own
            }
        }
    }
    page.wakeGame = wakeGame;
    ['pointerdown', 'pointerup', 'pointermove', 'touchstart', 'touchend', 'keydown', 'keyup',
     'wheel', 'resize', 'orientationchange', 'focus', 'visibilitychange'].forEach(function (name) {
        window.addEventListener(name, wakeGame, {capture: true, passive: true});
    });

    // ------------------------------------------------------------------
    // Words for the game

    var actionQueue = [];

    function sendAction(word) {
        if (!word) {
            return;
        }
        wakeGame();
        // A double click must not queue the same word twice.
        if (actionQueue.length && actionQueue[actionQueue.length - 1] === word) {
            return;
        }
        actionQueue.push(word);
        // The game takes it at once, in a frame of its own, rather than at
        // the browser's next frame: what the press did shows a frame sooner.
        // A game that fails there stops as in any frame (the page says so).
        var game = window.Module;
        if (game && typeof game._boramnip_take_word_now === 'function' && !loading.failed()) {
            game._boramnip_take_word_now();
        }
    }

    function focusCanvas() {
        try {
            canvas.focus({preventScroll: true});
        } catch (e) {
            canvas.focus();
        }
    }

    // ------------------------------------------------------------------
    // The page object the game calls

    var loading = page.loading.create(els, canvas, page.logStorage);
    var screen = page.screen.create(els);
    var board = page.board.create(els.options, els.boardText, sendAction);
    var chooser = page.chooser.create(els, sendAction);

    window[protocol.gameUi] = {
        focusCanvas: focusCanvas,
        setGuide: screen.setGuide,
        setSettings: screen.setSettings,
        setBoard: function (jsonText) {
            // Sent only when it changed: the game has something new.
            wakeGame();
            if (!loading.failed()) {
                board.set(jsonText);
            }
        },
        setPlayers: function (jsonText) {
            wakeGame();
            if (!loading.failed()) {
                chooser.set(jsonText);
            }
        },
        consumeAction: function () {
            return actionQueue.length ? actionQueue.shift() : null;
        },
        setState: function (jsonText) {
            wakeGame();
            loading.loaded();
            if (loading.failed()) {
                return;
            }
            stage.follow();
            screen.setState(jsonText);
        }
    };

    // ------------------------------------------------------------------
    // The page's own buttons and keys

    var onPress = page.press.onPress;
    onPress(els.menuStart, function () {
        sendAction(protocol.word.start);
    });
    onPress(els.menuGuide, function () {
        sendAction(protocol.word.guide);
    });
    onPress(els.menuAlwaysRead, function () {
        sendAction(protocol.word.alwaysRead);
    });
    [els.modalPrimary, els.modalSecondary, els.modalThird].forEach(function (button) {
        onPress(button, function () {
            sendAction(button.dataset.action);
        });
    });
    // A touch player has no Esc key: this leaves the level as Esc does.
    onPress(els.hudQuit, function () {
        sendAction(protocol.word.menu);
    });
    page.keys.install(els, board, sendAction);

    // ?fake=<scene> shows the page over a stand-in for the game, for working
    // on the page without building the game.
    var fake = /[?&]fake=([a-z_-]+)/.exec(window.location.search);
    loading.start(fake ? 'dev/fake-game.js' : 'boramnip.js');
})();
