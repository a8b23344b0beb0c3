// What the board holds, for every player: the game hands it over with
// setBoard (the pieces laid out, the question, the options' places). Each
// drawn option gets a real, see-through button over it, which a finger, the
// mouse, the keyboard or a screen reader can press; the pieces and the
// question are there as text for a screen reader. The game keeps drawing
// the board and its focus ring.
(function () {
    'use strict';

    var page = window.BoramnipPage;
    var protocol = page.protocol;
    var values = page.values;

    var PIECES_LABEL = '놓인 돈: ';
    // An answer the game did not take (it left the question meanwhile)
    // frees the options again after this long.
    var ANSWER_WAIT_MS = 1500;

    function num(v) {
        return isFinite(v) ? v : 0;
    }

    // layer: where the buttons go (in the stage's pixels); text: the element
    // for the screen reader's text; send(word): queues a word for the game.
    function create(layer, text, send) {
        var buttons = [];
        var board = {options: [], focus: -1, answering: false, prompt: '', pieces: ''};
        // Set when an answer was sent, until the game shows it took it.
        var answeredAt = null;

        function answering() {
            if (answeredAt !== null && Date.now() - answeredAt > ANSWER_WAIT_MS) {
                answeredAt = null;
            }
            return board.answering && answeredAt === null;
        }

        function press(index) {
            if (!answering() || index >= board.options.length) {
                return;
            }
            answeredAt = Date.now();
            markAnswering();
            send(protocol.answerWord + index);
        }

        function button(index) {
            while (buttons.length <= index) {
                var b = document.createElement('button');
                b.type = 'button';
                b.className = 'option';
                var label = document.createElement('span');
                label.className = 'visually-hidden';
                b.appendChild(label);
                (function (i) {
                    page.press.onPress(b, function () {
                        press(i);
                    });
                })(buttons.length);
                layer.appendChild(b);
                buttons.push(b);
            }
            return buttons[index];
        }

        // The board's own buttons ("다음", "도움", "읽어 주기"): real
        // buttons with their names shown, over the panels the game drew;
        // each sends its word.
        var extras = [];
        function extraButton(index) {
            while (extras.length <= index) {
                var b = document.createElement('button');
                b.type = 'button';
                b.className = 'board-button';
                (function (el) {
                    page.press.onPress(el, function () {
                        var word = el.getAttribute('data-word');
                        if (word) {
                            send(word);
                        }
                    });
                })(b);
                layer.appendChild(b);
                extras.push(b);
            }
            return extras[index];
        }

        function renderButtons() {
            var list = board.buttons || [];
            list.forEach(function (o, i) {
                var b = extraButton(i);
                b.hidden = false;
                b.style.left = num(o.x) + 'px';
                b.style.top = num(o.y) + 'px';
                b.style.width = num(o.w) + 'px';
                b.style.height = num(o.h) + 'px';
                b.style.fontSize = (num(o.fontSize) || 40) + 'px';
                b.setAttribute('data-word', o.word);
                b.classList.toggle('primary', o.primary === true);
                if (b.textContent !== o.text) {
                    b.textContent = o.text;
                }
            });
            for (var i = list.length; i < extras.length; i++) {
                extras[i].hidden = true;
            }
        }

        function markAnswering() {
            var on = answering();
            buttons.forEach(function (b) {
                b.setAttribute('aria-disabled', on ? 'false' : 'true');
            });
        }

        function render() {
            var options = board.options;
            options.forEach(function (o, i) {
                var b = button(i);
                b.hidden = false;
                b.style.left = num(o.x) + 'px';
                b.style.top = num(o.y) + 'px';
                b.style.width = num(o.w) + 'px';
                b.style.height = num(o.h) + 'px';
                // A mark ("맞는 답", "고르신 답") is part of the option's name.
                b.firstChild.textContent = o.tag ? o.text + ', ' + o.tag : o.text;
                if (o.mark) {
                    b.setAttribute('data-mark', o.mark);
                } else {
                    b.removeAttribute('data-mark');
                }
            });
            for (var i = options.length; i < buttons.length; i++) {
                buttons[i].hidden = true;
            }
            markAnswering();
            renderButtons();
            layer.hidden = options.length === 0 && (board.buttons || []).length === 0;

            // The page's focus goes along with the game's ring while it is
            // on the options, so the keys and the screen reader agree.
            var focused = buttons.indexOf(document.activeElement);
            if (focused >= 0 && board.focus >= 0 && board.focus < options.length &&
                focused !== board.focus) {
                buttons[board.focus].focus({preventScroll: true});
            }

            var lines = [];
            if (board.pieces) {
                lines.push(PIECES_LABEL + board.pieces);
            }
            if (board.prompt) {
                lines.push(board.prompt);
            }
            var said = lines.join('\n');
            if (text.textContent !== said) {
                text.textContent = said;
            }
        }

        function set(jsonText) {
            var next = values.readObject(jsonText, protocol.board,
                {options: protocol.option, buttons: protocol.button});
            if (!next) {
                return;
            }
            var wasAnswering = board.answering;
            board = next;
            if (!Number.isInteger(board.focus)) {
                board.focus = -1;
            }
            // The game took the answer (it stopped answering) or moved on.
            if (!board.answering || !wasAnswering) {
                answeredAt = null;
            }
            render();
        }

        function optionIndex(el) {
            return buttons.indexOf(el);
        }

        return {set: set, optionIndex: optionIndex};
    }

    page.board = {create: create};
})();
