// What crosses between the game and this page, as the game declares it in
// game/content/page_protocol.h: the page's objects and their methods, the
// words its buttons send, and the members of every value handed over, in
// the order the game writes them.
// Written from that header by page_protocol_test, which fails when the two
// differ (and writes this file as it must be beside its build): never
// edited by hand.
(function () {
    'use strict';

    function freeze(value) {
        Object.keys(value).forEach(function (key) {
            if (typeof value[key] === 'object') {
                freeze(value[key]);
            }
        });
        return Object.freeze(value);
    }

    var page = window.BoramnipPage = window.BoramnipPage || {};
    page.protocol = freeze({
        gameUi: '__relkoGameUi',
        canvasMetrics: '__relkoCanvasMetrics',
        method: {
            focusCanvas: 'focusCanvas',
            consumeAction: 'consumeAction',
            setState: 'setState',
            setGuide: 'setGuide',
            setBoard: 'setBoard',
            setPlayers: 'setPlayers',
            setSettings: 'setSettings'
        },
        sessionLog: '__relkoSessionLog',
        logMethod: {
            open: 'open',
            newSession: 'newSession',
            putJournal: 'putJournal',
            putRow: 'putRow',
            recover: 'recover',
            earlierLogDir: 'earlierLogDir',
            carryOver: 'carryOver'
        },
        settingsStore: '__relkoSettings',
        settingsMethod: {get: 'get', put: 'put'},
        settings: [['alwaysRead', 'boolean']],
        word: {
            start: 'start',
            next: 'next',
            menu: 'menu',
            guide: 'guide',
            help: 'help',
            repeat: 'repeat',
            rest: 'rest',
            resume: 'resume',
            read: 'read',
            alwaysRead: 'alwaysRead',
            continue: 'continue',
            players: 'players'
        },
        answerWord: 'answer:',
        chooseWord: 'choose:',
        nameWord: 'name:',
        guideKicker: 'GUIDE',
        state: [
            ['menuVisible', 'boolean'],
            ['hudVisible', 'boolean'],
            ['modalVisible', 'boolean'],
            ['blockPointer', 'boolean'],
            ['leftLines', 'texts'],
            ['rightLines', 'texts'],
            ['centerLine', 'text'],
            ['contentBlocks', 'objects'],
            ['toastText', 'text'],
            ['modalKicker', 'text'],
            ['modalTitle', 'text'],
            ['modalBody', 'text'],
            ['modalLines', 'texts'],
            ['primaryAction', 'text'],
            ['primaryLabel', 'text'],
            ['secondaryAction', 'text'],
            ['secondaryLabel', 'text'],
            ['thirdAction', 'text'],
            ['thirdLabel', 'text'],
            ['menuNote', 'text']
        ],
        block: [
            ['x', 'number'],
            ['y', 'number'],
            ['w', 'number'],
            ['h', 'number'],
            ['text', 'text'],
            ['fontSize', 'number'],
            ['fontWeight', 'number'],
            ['color', 'text'],
            ['paddingX', 'number'],
            ['paddingY', 'number'],
            ['lineHeight', 'number']
        ],
        board: [
            ['pieces', 'text'],
            ['prompt', 'text'],
            ['options', 'objects'],
            ['focus', 'number'],
            ['answering', 'boolean'],
            ['buttons', 'objects']
        ],
        option: [
            ['x', 'number'],
            ['y', 'number'],
            ['w', 'number'],
            ['h', 'number'],
            ['text', 'text'],
            ['mark', 'text'],
            ['tag', 'text']
        ],
        mark: {right: 'right', chosen: 'chosen'},
        button: [
            ['x', 'number'],
            ['y', 'number'],
            ['w', 'number'],
            ['h', 'number'],
            ['text', 'text'],
            ['word', 'text'],
            ['primary', 'boolean'],
            ['fontSize', 'number']
        ],
        players: [
            ['shown', 'boolean'],
            ['title', 'text'],
            ['buttons', 'objects'],
            ['focus', 'number'],
            ['field', 'boolean'],
            ['typed', 'text'],
            ['message', 'text'],
            ['pageLine', 'text'],
            ['menu', 'boolean'],
            ['start', 'boolean'],
            ['player', 'text'],
            ['log', 'text'],
            ['roster', 'boolean'],
            ['everyone', 'objects']
        ],
        playerButton: [
            ['label', 'text'],
            ['color', 'text'],
            ['index', 'number'],
            ['wide', 'boolean']
        ],
        playerLog: [['name', 'text'], ['log', 'text']],
        guideKind: {heading: 'heading', line: 'line', break: 'break'},
        metrics: [
            'left',
            'top',
            'width',
            'height',
            'clientX',
            'clientY',
            'viewportWidth',
            'viewportHeight',
            'touchPointer'
        ]
    });
})();
