// A stand-in for the game, loaded by index.html?fake=<scene> to work on the
// page without building the game. It draws a board like the game's into the
// canvas, sends the same kind of JSON state and board once per changed
// frame, with the members, words and page objects of the page protocol
// (page/protocol.js), words its dialogs for the pointer the page reports,
// and obeys the page's action words (answer:N included). Scenes: menu,
// playing, right, wrong, level, complete, guide.
(function () {
    'use strict';

    var protocol = window.BoramnipPage.protocol;
    var word = protocol.word;
    var W = 1440;
    var H = 900;
    var canvas = document.getElementById('canvas');
    var ctx = canvas.getContext('2d');
    var ui = window[protocol.gameUi];

    var BOARD = {x: 160, y: 130, w: 1120, h: 172};
    var OPTION_Y = [328, 467, 606, 745];
    var OPTIONS = ['17,000원', '16,000원', '18,000원', '22,000원'];
    var CORRECT = 0;
    var BILLS = ['bill_10000', 'bill_5000', 'bill_1000', 'bill_1000'];

    var images = {};
    BILLS.forEach(function (name) {
        if (!images[name]) {
            var img = new Image();
            img.src = 'assets/icons/' + name + '.png';
            images[name] = img;
        }
    });

    var scene = (/[?&]fake=([a-z_-]+)/.exec(location.search) || [])[1] || 'menu';
    var game = {
        state: 'menu',
        level: 0,
        question: 0,
        score: 0,
        focus: 0,
        feedback: '',
        timer: 0
    };
    var lastText = null;
    var lastBoard = null;

    function setScene(name) {
        game.state = 'playing';
        if (name === 'menu') {
            game.state = 'menu';
        } else if (name === 'right' || name === 'wrong') {
            game.state = 'feedback';
            game.feedback = name === 'right' ? '맞았습니다.' : '큰 돈부터 차례로 세어 보세요.';
            game.score = name === 'right' ? 1 : 0;
            game.timer = Infinity;
        } else if (name === 'level') {
            game.state = 'level_complete';
            game.score = 4;
        } else if (name === 'complete') {
            game.state = 'game_complete';
        } else if (name === 'guide') {
            game.state = 'guide';
        }
    }

    function roundRect(x, y, w, h, r) {
        ctx.beginPath();
        ctx.moveTo(x + r, y);
        ctx.arcTo(x + w, y, x + w, y + h, r);
        ctx.arcTo(x + w, y + h, x, y + h, r);
        ctx.arcTo(x, y + h, x, y, r);
        ctx.arcTo(x, y, x + w, y, r);
        ctx.closePath();
    }

    function panel(x, y, w, h, r, border, width) {
        roundRect(x, y, w, h, r);
        ctx.fillStyle = '#ffffff';
        ctx.fill();
        ctx.lineWidth = width;
        ctx.strokeStyle = border;
        roundRect(x + width / 2, y + width / 2, w - width, h - width, r);
        ctx.stroke();
    }

    function draw() {
        ctx.fillStyle = '#f8faf6';
        ctx.fillRect(0, 0, W, H);
        if (game.state !== 'playing' && game.state !== 'feedback') {
            return;
        }
        panel(BOARD.x, BOARD.y, BOARD.w, BOARD.h, 24, '#a4c098', 2);
        var size = BOARD.h - 40;
        var x = BOARD.x + (BOARD.w - BILLS.length * (size * 1.95 + 16) + 16) / 2;
        BILLS.forEach(function (name) {
            var img = images[name];
            if (img.complete && img.naturalWidth) {
                var h = size;
                var w = img.naturalWidth * h / img.naturalHeight;
                ctx.drawImage(img, x, BOARD.y + 20, w, h);
                x += w + 16;
            }
        });
        OPTION_Y.forEach(function (y) {
            panel(160, y, 1120, 115, 18, '#a4c098', 3);
        });
        var fy = OPTION_Y[game.focus];
        ctx.lineWidth = 6;
        ctx.strokeStyle = '#fabf60';
        roundRect(160 - 8, fy - 8, 1120 + 16, 115 + 16, 22);
        ctx.stroke();
    }

    // The protocol's `members` in their order, each from `values`; a member
    // the stand-in forgot is a mistake to see at once.
    function inOrder(members, values) {
        var out = {};
        members.forEach(function (member) {
            if (!(member[0] in values)) {
                throw new Error('fake-game: no ' + member[0]);
            }
            out[member[0]] = values[member[0]];
        });
        return out;
    }

    // The dialogs' words for a player who points by touch.
    function touch() {
        var metrics = window[protocol.canvasMetrics];
        return !!(metrics && metrics.touchPointer > 0);
    }

    function dialog() {
        if (game.state === 'level_complete') {
            return {modalKicker: 'ROUND CLEAR', modalTitle: '단계를 마쳤습니다',
                    modalBody: touch() ? '다음 단계 버튼을 눌러 계속 진행할 수 있습니다.'
                        : '다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.',
                    modalLines: ['이번 단계 점수 ' + game.score + ' / 5'],
                    primaryAction: word.next, primaryLabel: '다음 단계',
                    secondaryAction: word.menu, secondaryLabel: '메인으로'};
        } else if (game.state === 'game_complete') {
            return {modalKicker: 'COMPLETE', modalTitle: '모든 단계를 마쳤습니다',
                    modalBody: '메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.',
                    modalLines: ['전체 점수 87 / 100'], primaryAction: word.menu,
                    primaryLabel: '메인으로', secondaryAction: '', secondaryLabel: ''};
        } else if (game.state === 'guide') {
            return {modalKicker: protocol.guideKicker, modalTitle: '게임 안내',
                    modalBody: touch() ? '메인으로 버튼을 눌러 빠져나올 수 있습니다.'
                        : '메인으로 버튼이나 Esc 키로 빠져나올 수 있습니다.',
                    modalLines: [], primaryAction: word.menu, primaryLabel: '메인으로',
                    secondaryAction: '', secondaryLabel: ''};
        }
        return null;
    }

    function payload() {
        var active = game.state === 'playing' || game.state === 'feedback';
        var modal = dialog();
        var blocks = !active ? [] : OPTIONS.map(function (text, i) {
            return inOrder(protocol.block, {
                x: 160, y: OPTION_Y[i], w: 1120, h: 115, text: text, fontSize: 49,
                fontWeight: 800, color: '#30323e', paddingX: 14, paddingY: 8, lineHeight: 1.15});
        });
        var m = modal || {modalKicker: '', modalTitle: '', modalBody: '', modalLines: [],
                          primaryAction: '', primaryLabel: '', secondaryAction: '',
                          secondaryLabel: ''};
        return inOrder(protocol.state, {
            menuVisible: game.state === 'menu',
            hudVisible: active,
            modalVisible: !!modal,
            blockPointer: game.state === 'menu' || !!modal,
            leftLines: active ? ['단계 ' + (game.level + 1), '문항 ' + (game.question + 1) + ' / 5'] : [],
            rightLines: active ? ['점수 ' + game.score] : [],
            centerLine: active ? '알맞은 것을 골라 주세요.' : '',
            contentBlocks: blocks,
            toastText: active && game.timer > 0 ? game.feedback : '',
            modalKicker: m.modalKicker,
            modalTitle: m.modalTitle,
            modalBody: m.modalBody,
            modalLines: m.modalLines,
            primaryAction: m.primaryAction,
            primaryLabel: m.primaryLabel,
            secondaryAction: m.secondaryAction,
            secondaryLabel: m.secondaryLabel,
            thirdAction: '',
            thirdLabel: '',
            menuNote: ''
        });
    }

    // What the board holds, as the game hands it over with setBoard.
    function boardPayload() {
        var active = game.state === 'playing' || game.state === 'feedback';
        return inOrder(protocol.board, {
            pieces: active ? '만원 1장, 오천원 1장, 천원 2장' : '',
            prompt: active ? '모두 얼마일까요?' : '',
            options: !active ? [] : OPTIONS.map(function (text, i) {
                return inOrder(protocol.option, {x: 160, y: OPTION_Y[i], w: 1120, h: 115, text: text,
                                                 mark: '', tag: ''});
            }),
            focus: active ? game.focus : -1,
            answering: game.state === 'playing',
            // The stand-in has none of the game's own buttons besides the options.
            buttons: []
        });
    }

    function choose(index) {
        if (game.state !== 'playing') {
            return;
        }
        game.focus = index;
        var right = index === CORRECT;
        if (right) {
            game.score += 1;
        }
        game.feedback = right ? '맞았습니다.' : '큰 돈부터 차례로 세어 보세요.';
        game.timer = 60;
        game.state = 'feedback';
    }

    function handleAction(text) {
        var done = true;
        var answer = text.indexOf(protocol.answerWord) === 0 ? text.slice(protocol.answerWord.length)
            : null;
        if (text === word.start && game.state === 'menu') {
            game.state = 'playing';
            game.level = 0;
            game.question = 0;
            game.score = 0;
            game.timer = 0;
        } else if (text === word.next && game.state === 'level_complete') {
            game.level += 1;
            game.question = 0;
            game.score = 0;
            game.state = 'playing';
        } else if (text === word.menu && ['level_complete', 'game_complete', 'guide', 'playing',
            'feedback'].indexOf(game.state) >= 0) {
            game.state = 'menu';
        } else if (text === word.guide && game.state === 'menu') {
            game.state = 'guide';
        } else if (text === word.alwaysRead && game.state === 'menu') {
            // The menu's switch; the keys stay on it, as with the game.
            game.alwaysRead = !game.alwaysRead;
            ui.setSettings(JSON.stringify({alwaysRead: game.alwaysRead}));
            return;
        } else if (/^[0-3]$/.test(answer) && game.state === 'playing') {
            choose(Number(answer));
        } else {
            done = false;
        }
        if (done) {
            ui.focusCanvas();
        }
    }

    canvas.addEventListener('pointerdown', function (e) {
        var m = window[protocol.canvasMetrics];
        var x = (e.clientX - m.left) * W / m.width;
        var y = (e.clientY - m.top) * H / m.height;
        OPTION_Y.forEach(function (top, i) {
            if (x >= 160 && x < 1280 && y >= top && y < top + 115) {
                choose(i);
            }
        });
    });

    window.addEventListener('keydown', function (e) {
        if (game.state === 'menu' && (e.key === ' ' || e.key === 'Enter')) {
            handleAction(word.start);
        } else if (game.state === 'menu' && e.keyCode === 73) {
            game.state = 'guide';
        } else if (game.state === 'guide' && e.key === 'Escape') {
            game.state = 'menu';
        } else if (game.state === 'playing' && e.key === 'ArrowDown') {
            game.focus = Math.min(3, game.focus + 1);
        } else if (game.state === 'playing' && e.key === 'ArrowUp') {
            game.focus = Math.max(0, game.focus - 1);
        } else if (game.state === 'playing' && (e.key === ' ' || e.key === 'Enter')) {
            choose(game.focus);
        } else if (game.state === 'level_complete' && (e.key === ' ' || e.key === 'Enter')) {
            handleAction(word.next);
        }
    });

    function frame() {
        var taken = ui.consumeAction();
        if (taken) {
            handleAction(String(taken));
        }
        if (game.timer > 0 && game.timer !== Infinity) {
            game.timer -= 1;
            if (game.timer === 0 && game.state === 'feedback') {
                game.question += 1;
                game.state = game.question >= 5 ? 'level_complete' : 'playing';
            }
        }
        draw();
        var text = JSON.stringify(payload());
        if (text !== lastText) {
            lastText = text;
            ui.setState(text);
        }
        var board = JSON.stringify(boardPayload());
        if (board !== lastBoard) {
            lastBoard = board;
            ui.setBoard(board);
        }
        requestAnimationFrame(frame);
    }

    setScene(scene);
    if (window.Module && window.Module.postRun) {
        window.Module.postRun.forEach(function (fn) {
            fn();
        });
    }
    requestAnimationFrame(frame);
})();
