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

// A new question takes no press as its answer in its first moments, and
// none where the last answer was for a second: a player looks first. The
// tests answer once that much has passed (a little more, for a busy machine's
// frames that run late; the game counts frames, not time).
const QUESTION_SETTLE_MS = 1200;

// The latest state once it shows a question that takes an answer (its board
// says so), that much after it showed, or a dialog.
async function untilQuestionOrDialog(page, what, timeoutMs = 20000) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
        const [text, board] = await page.evaluate(
            () => [window.__e2e.texts.at(-1), window.__e2e.boards.at(-1)]);
        const state = text ? JSON.parse(text) : null;
        if (state && state.modalVisible) {
            return state;
        }
        if (state && state.hudVisible && state.toastText === '' &&
            !WALKTHROUGH_HEADINGS.includes(state.centerLine) && board &&
            JSON.parse(board).answering) {
            await page.waitForTimeout(QUESTION_SETTLE_MS);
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

// The values of the money's names as the board's pieces name them.
const VALUES = { 오만원: 50000, 만원: 10000, 오천원: 5000, 천원: 1000, 오백원: 500, 백원: 100,
    오십원: 50, 십원: 10 };
// What the board's pieces come to ("만원 1장, 천원 2장" -> 12000).
function piecesTotal(pieces) {
    let total = 0;
    for (const [, name, count] of pieces.matchAll(/(\S+) (\d+)(?:장|개)/g)) {
        total += VALUES[name] * Number(count);
    }
    return total;
}
// An amount as an option says it: 12,000원.
const won = (n) => `${n.toLocaleString('en-US')}원`;
// The index of the board's right option.
const rightIndex = (board) => board.options.findIndex((o) => o.text === won(piecesTotal(board.pieces)));

module.exports = { leaveDialogToMenu, piecesTotal, won, rightIndex, RIGHT_TOAST, WRONG_TOAST, WALKTHROUGH_HEADINGS, QUESTION_SETTLE_MS,
    answerShown, LevelAnswers, goOn, untilQuestionOrDialog };
