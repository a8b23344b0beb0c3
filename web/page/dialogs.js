// The game's dialogs (the end of a level, the end of the game, the guide),
// with the words the game chose for them and buttons that send the words the
// game gave; the guide dialog also shows the guide's text, which the game
// hands over once (setGuide).
(function () {
    'use strict';

    var page = window.BoramnipPage;
    var protocol = page.protocol;
    var values = page.values;
    var HANGUL = /[\uac00-\ud7a3]/;

    // els: modal, modalCard, modalKicker, modalTitle, modalBody, modalLines,
    // modalGuide, modalPrimary, modalSecondary, modalThird.
    function create(els) {
        // The guide's text, {kind, text} entries.
        var guideText = [];
        var shownKey = null;

        function setGuide(jsonText) {
            var entries = values.parse(jsonText);
            if (!Array.isArray(entries)) {
                return;
            }
            guideText = entries.filter(function (entry) {
                return Array.isArray(entry) && typeof entry[0] === 'string' &&
                    typeof entry[1] === 'string';
            }).map(function (entry) {
                return {kind: entry[0], text: entry[1]};
            });
            els.modalGuide.textContent = '';
        }

        function showGuide(visible) {
            els.modalGuide.hidden = !visible;
            els.modalCard.classList.toggle('wide', visible);
            if (!visible || els.modalGuide.childNodes.length) {
                return;
            }
            guideText.forEach(function (entry) {
                var p = document.createElement('p');
                if (entry.kind !== protocol.guideKind.line) {
                    p.className = 'guide-' + entry.kind;
                }
                p.textContent = entry.text;
                els.modalGuide.appendChild(p);
                // The notes the line points to open here, readable.
                if (page.notes && entry.text.indexOf(page.notes.FILE) >= 0) {
                    els.modalGuide.appendChild(page.notes.openButton());
                }
            });
        }

        function show(state) {
            var visible = state.modalVisible;
            els.modal.hidden = !visible;
            if (!visible) {
                shownKey = null;
                return;
            }
            // The state's kickers are English words ("GUIDE"); the page is
            // for players who read Korean only, so it shows a kicker only
            // when it is Korean.
            var kicker = HANGUL.test(state.modalKicker) ? state.modalKicker : '';
            els.modalKicker.textContent = kicker;
            els.modalKicker.hidden = !kicker;
            els.modalTitle.textContent = state.modalTitle;
            els.modalBody.textContent = state.modalBody;
            els.modalBody.hidden = !state.modalBody;
            els.modalLines.textContent = '';
            state.modalLines.forEach(function (line) {
                var li = document.createElement('li');
                li.textContent = line;
                els.modalLines.appendChild(li);
            });
            els.modalLines.hidden = !state.modalLines.length;
            showGuide(state.modalKicker === protocol.guideKicker);

            var primary = state.primaryAction;
            els.modalPrimary.textContent = state.primaryLabel;
            els.modalPrimary.dataset.action = primary;
            els.modalPrimary.hidden = !primary;
            var secondary = state.secondaryAction;
            els.modalSecondary.textContent = state.secondaryLabel;
            els.modalSecondary.dataset.action = secondary;
            els.modalSecondary.hidden = !secondary || !state.secondaryLabel;
            // A third way, under the two ("메인으로" after a poor level).
            var third = state.thirdAction;
            els.modalThird.textContent = state.thirdLabel;
            els.modalThird.dataset.action = third;
            els.modalThird.hidden = !third || !state.thirdLabel;
            els.modalThird.parentNode.hidden = els.modalThird.hidden;

            // A question asked before leaving ("그만할까요?"): its way back
            // to the game comes first and larger, the leaving second.
            var question = primary === protocol.word['continue'];
            els.modalCard.classList.toggle('question', question);
            var buttons = els.modalPrimary.parentNode;
            var first = question ? els.modalPrimary : els.modalSecondary;
            if (buttons.firstElementChild !== first) {
                buttons.insertBefore(first, buttons.firstElementChild);
            }

            // A newly shown dialog takes the keyboard focus on its main button.
            var key = [state.modalKicker, state.modalTitle, primary, secondary, third].join('\n');
            if (key !== shownKey) {
                shownKey = key;
                if (!els.modalPrimary.hidden) {
                    els.modalPrimary.focus({preventScroll: true});
                }
            }
        }

        return {show: show, setGuide: setGuide};
    }

    page.dialogs = {create: create};
})();
