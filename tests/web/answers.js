// What the browser tests need to play on past an answer: a right answer's
// toast runs out and the game moves on, a wrong answer's count waits for the
// player's "다음", and a question answered wrongly comes back once later in
// its level, as practice that counts in no score.
'use strict';

const RIGHT_TOAST = '맞았습니다.';
// A wrong answer shows no toast: its count's kind heading says it.
const WRONG_TOAST = '';
const WALKTHROUGH_HEADINGS = ['괜찮아요. 함께 세어 볼까요?', '괜찮아요. 함께 맞춰 볼까요?'];

// An answer shows: a right one's toast, or a wrong one's count under its
// heading.
function answerShown(s) {
    return s.toastText !== '' || WALKTHROUGH_HEADINGS.includes(s.centerLine);
}

// Which answers of a level are its first ones, the ones its score counts:
// a missed question comes back once, after at least one other (or at the
// level's end), and its answer then counts nowhere.
class LevelAnswers {
    constructor(questions = 5) {
        this.questions = questions;
        this.asked = 0;
        this.missed = [];
        this.lastWasPractice = false;
    }

    get nextIsPractice() {
        if (this.asked < this.questions) {
            return !this.lastWasPractice && this.missed.length > 0 && this.missed[0] < this.asked - 1;
        }
        return this.missed.length > 0;
    }

    // The header's "문항 N / 5" while the next question shows: a practice
    // keeps the count of the last question asked.
    get nextNumber() { return this.nextIsPractice ? this.asked : this.asked + 1; }

    get done() { return this.asked === this.questions && this.missed.length === 0; }

    // Notes an answer; returns whether it was a practice.
    answered(right) {
        const practice = this.nextIsPractice;
        if (practice) {
            this.missed.shift();
        } else {
            if (!right) {
                this.missed.push(this.asked);
            }
            this.asked += 1;
        }
        this.lastWasPractice = practice;
        return practice;
    }
}

// After an answer's toast: a wrong answer's count goes on with the page's
// word "next" (its "다음" button).
// The count takes "다음" once its first frames are past (a double press
// does not skip it): the word is sent again until the count is gone.
async function goOn(page, feedback, how = 'word') {
    if (feedback.toastText === RIGHT_TOAST) {
        return;
    }
    const deadline = Date.now() + 60000;  // a guard against a hang, no measure
    const gone = () => page.evaluate((headings) =>
        !headings.includes(JSON.parse(window.__e2e.texts.at(-1)).centerLine), WALKTHROUGH_HEADINGS);
    for (;;) {
        if (how === 'word') {
            await page.evaluate(() => window.__e2e.inject.push('next'));
        } else {
            await page.keyboard.press(how);
        }
        // Pressed again only once the game had time to take it: a second
        // press after the count went would answer the next question.
        for (let waited = 0; waited < 1000; waited += 50) {
            if (await gone()) {
                return;
            }
            await page.waitForTimeout(50);
        }
        if (Date.now() > deadline) {
            throw new Error('the count never took "next"');
        }
    }
}

// The latest state once it shows a question that takes an answer (its board
// says so) or a dialog.
async function untilQuestionOrDialog(page, what, timeoutMs = 20000) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
        const [text, board] = await page.evaluate(
            () => [window.__e2e.texts.at(-1), window.__e2e.boards.at(-1)]);
        const state = text ? JSON.parse(text) : null;
        if (state && (state.modalVisible || (state.hudVisible && state.toastText === '' &&
                                             !WALKTHROUGH_HEADINGS.includes(state.centerLine) &&
                                             board && JSON.parse(board).answering))) {
            return state;
        }
        if (Date.now() > deadline) {
            throw new Error(`timed out waiting for ${what}; last state: ${text}`);
        }
        await page.waitForTimeout(25);
    }
}

// From a level's end to the menu: its "메인으로"; a poor level's dialog has
// the level again and the next level instead, and the page's word for the
// menu is sent.
async function leaveDialogToMenu(page, tap = null) {
    const toMenu = page.locator('.modal-buttons [data-action="menu"]');
    if (await toMenu.count() && await toMenu.isVisible()) {
        if (tap) {
            await tap(toMenu);
        } else {
            await toMenu.click();
        }
        return;
    }
    await page.evaluate(() => window.__e2e.inject.push('menu'));
}

module.exports = { leaveDialogToMenu, RIGHT_TOAST, WRONG_TOAST, WALKTHROUGH_HEADINGS, answerShown, LevelAnswers, goOn,
    untilQuestionOrDialog };
