// Who plays, on the page: the chooser ("누가 하시나요?") with a real button
// per player in their colour, the page buttons and "새로 오신 분"; the name
// field, a labelled text field of the page's own (the phone's keyboard and
// input method type into it); and the menu's choices ("이어 하기", "처음부터",
// "사람 바꾸기"). The game hands each over with setPlayers; the page sends
// back the index of the button pressed, or the name as the field holds it.
(function () {
    'use strict';

    var page = window.BoramnipPage;
    var protocol = page.protocol;
    var values = page.values;

    var NAV_KEYS = {ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1};

    // els: players (the screen), playersTitle, playersPage, playersForm,
    // playersName, playersMessage, playersButtons, menuChoices,
    // menuGreeting, menuPlayers (the menu's own "사람 바꾸기"), menuStart;
    // send(word): queues a word for the game.
    function create(els, send) {
        var last = null;
        var shownKind = '';

        function button(item, field, accept) {
            var b = document.createElement('button');
            b.type = 'button';
            b.className = 'button player-button' + (item.wide ? ' wide' : '');
            b.textContent = item.label;
            if (item.color) {
                b.style.background = item.color;
            }
            page.press.onPress(b, function () {
                if (field && accept) {
                    send(protocol.nameWord + els.playersName.value);
                } else {
                    send(protocol.chooseWord + item.index);
                }
            });
            return b;
        }

        function render(state) {
            var kind = !state.shown ? '' : state.menu ? 'menu' : state.field ? 'field' : 'chooser';
            var onScreen = kind === 'chooser' || kind === 'field';
            els.players.hidden = !onScreen;
            els.menuChoices.hidden = kind !== 'menu';
            // The menu's choices hold "사람 바꾸기" when they show, and
            // "처음부터" in place of the plain start while going on is offered.
            els.menuPlayers.hidden = kind === 'menu' || !state.roster;
            els.menuStart.hidden = kind === 'menu' && !state.start;
            // Going on, then, is the menu's first choice: in the start's place,
            // over the guide and the records.
            var row = els.menuChoices.parentNode.querySelector('.menu-row');
            if (els.menuStart.hidden) {
                row.parentNode.insertBefore(els.menuChoices, row);
            } else if (els.menuChoices.nextElementSibling === row) {
                row.parentNode.insertBefore(els.menuChoices, row.nextElementSibling);
            }
            var menuButtons = els.menuChoices.querySelector('.menu-choice-buttons');
            var container = kind === 'menu' ? menuButtons : els.playersButtons;
            if (kind !== 'menu') {
                menuButtons.textContent = '';
            }
            if (!kind) {
                shownKind = '';
                return;
            }
            var title = kind === 'menu' ? els.menuGreeting : els.playersTitle;
            title.textContent = state.title;
            els.playersPage.textContent = state.pageLine;
            els.playersPage.hidden = state.pageLine === '';
            els.playersForm.hidden = kind !== 'field';
            els.playersMessage.textContent = kind === 'menu' ? '' : state.message;
            els.players.classList.toggle('players-field', kind === 'field');
            container.textContent = '';
            var buttons = state.buttons.map(function (item, i) {
                var b = button(item, kind === 'field', i === 0);
                b.dataset.index = String(item.index);
                container.appendChild(b);
                return b;
            });
            if (kind !== shownKind) {
                // A new screen: the keyboard goes where the game's focus is,
                // or into the field; on a menu without its plain start, to
                // the first choice.
                var focus = kind === 'menu' && !state.start && state.focus < 0 ? 0 : state.focus;
                if (kind === 'field') {
                    els.playersName.value = state.typed;
                    els.playersName.focus({preventScroll: true});
                } else if (focus >= 0 && buttons[focus]) {
                    buttons[focus].focus({preventScroll: true});
                }
            }
            shownKind = kind;
        }

        function set(jsonText) {
            if (jsonText === last) {
                return;
            }
            last = jsonText;
            var state = values.readObject(jsonText, protocol.players,
                                          {buttons: protocol.playerButton,
                                           everyone: protocol.playerLog});
            state = state || {shown: false, player: '', log: '', roster: false, everyone: [],
                              start: true};
            // Whose log the records view reads, and every player's for its
            // "모두 보기" (records-page.js).
            page.currentPlayer = {name: state.player, log: state.log};
            page.allPlayers = state.everyone || [];
            render(state);
        }

        function visibleButtons(container) {
            return Array.prototype.slice.call(container.querySelectorAll('button'));
        }

        // The screen's keys are its own: the arrows among its buttons, Space
        // and Return on one, Esc back; none reaches the game as well.
        els.players.addEventListener('keydown', function (e) {
            if (e.altKey || e.ctrlKey || e.metaKey) {
                return;
            }
            var inField = e.target === els.playersName;
            var buttons = visibleButtons(els.playersButtons);
            var i = buttons.indexOf(document.activeElement);
            if (e.key === 'Escape') {
                if (!e.repeat) {
                    send(protocol.word.menu);
                }
                e.preventDefault();
            } else if (inField) {
                if (e.key === 'Enter' && !e.isComposing) {
                    e.preventDefault();
                    if (!e.repeat) {
                        send(protocol.nameWord + els.playersName.value);
                    }
                }
            } else if (NAV_KEYS[e.key] && buttons.length) {
                var next = i < 0 ? 0 : (i + NAV_KEYS[e.key] + buttons.length) % buttons.length;
                buttons[next].focus({preventScroll: true});
                e.preventDefault();
            } else if ((e.key === 'Enter' || e.key === ' ') && i >= 0) {
                if (!e.repeat) {
                    buttons[i].click();
                }
                e.preventDefault();
            }
            // Typing stays in the field: the game's keys listen on the window.
            e.stopPropagation();
        });
        ['keyup', 'keypress'].forEach(function (type) {
            els.players.addEventListener(type, function (e) {
                e.stopPropagation();
            });
        });
        els.playersForm.addEventListener('submit', function (e) {
            e.preventDefault();
            send(protocol.nameWord + els.playersName.value);
        });
        page.press.onPress(els.menuPlayers, function () {
            send(protocol.word.players);
        });

        return {set: set};
    }

    page.chooser = {create: create};
})();
