// A level's end and leaving it, and the make-amount questions, in the whole
// game by touch: after a poor level the dialog offers "메인으로" as a real
// third button beside the level again and the next level; leaving a level
// (that button, or "그만하기" and its question's "그만하기") shows one kind
// line on what was done today over the menu, counting first answers only;
// the first make-amount question (level 7) is introduced once, its options
// show their pieces as small pictures on a phone, and its count after a
// wrong answer waits. Screenshots at 1440x900, 390x844 and 844x390 go to
// BORAMNIP_WEB_SHOTS.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { useBrowser, openGame, shotPath, latestSent: latest, untilSent: until } = require('./harness');
const { QUESTION_SETTLE_MS, RIGHT_TOAST, WALKTHROUGH_HEADINGS } = require('./answers');

const VALUES = { 오만원: 50000, 만원: 10000, 오천원: 5000, 천원: 1000, 오백원: 500, 백원: 100,
    오십원: 50, 십원: 10 };
const MAKE_INTRO = '이제부터는 금액을 보고, 그 금액이 되는 돈을 고르는 문제도 나옵니다.';
const SIZES = [
    { name: '1440x900', width: 1440, height: 900 },
    { name: '390x844', width: 390, height: 844 },
    { name: '844x390', width: 844, height: 390 },
    { name: '375x667', width: 375, height: 667 },
];

const shared = useBrowser();

async function open(size) {
    const context = await shared.browser.newContext({
        viewport: { width: size.width, height: size.height },
        deviceScaleFactor: size.width < 1000 ? 3 : 1, hasTouch: true, isMobile: size.width < 1000,
    });
    const errors = [];
    const page = await openGame(context, shared.server.url, [], errors);
    return { context, page, errors };
}

async function shot(page, name) {
    const file = shotPath(`level-end-${name}`);
    if (file) {
        await page.evaluate(() => document.fonts.ready);
        await page.screenshot({ path: file });
    }
}

async function tap(page, locator) {
    const box = await locator.boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

async function resize(page, size) {
    await page.setViewportSize({ width: size.width, height: size.height });
    // The stage follows the viewport at its next frame; two frames and the
    // game has laid the screen out for it.
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    await page.waitForTimeout(200);
}

// What pieces come to ("만원 1장, 천원 2장" -> 12000).
function piecesTotal(pieces) {
    let total = 0;
    for (const [, name, count] of pieces.matchAll(/(\S+?) (\d+)(?:장|개)/g)) {
        total += (VALUES[name.replace(/^,/, '')] || 0) * Number(count);
    }
    return total;
}
const won = (n) => `${n.toLocaleString('en-US')}원`;
const isMake = (board) => board.prompt.endsWith('을 만들려면?');
// The right option of the board: the total for a counting question, the
// pieces that make the amount for a make-amount one.
function rightIndex(board) {
    if (isMake(board)) {
        const amount = Number(board.prompt.match(/([\d,]+)원을 만들려면\?$/)[1].replace(/,/g, ''));
        return board.options.findIndex((o) => piecesTotal(o.text) === amount);
    }
    return board.options.findIndex((o) => o.text === won(piecesTotal(board.pieces)));
}

// The next question that takes an answer (its first moments past), or a dialog.
async function questionOrDialog(page, what) {
    const state = await until(page, (s) => s.modalVisible ||
        (s.hudVisible && s.toastText === '' && !WALKTHROUGH_HEADINGS.includes(s.centerLine)), what);
    if (state.modalVisible) {
        return { state, board: null };
    }
    const board = await until(page, (b) => b.answering && b.options.length === 4, what, 'boards');
    await page.waitForTimeout(QUESTION_SETTLE_MS);
    return { state: await latest(page), board: await latest(page, 'boards') };
}

// Answers the question on screen, rightly or not, by the page's word; a
// wrong answer's count is gone on from with "다음".
async function answer(page, board, right) {
    const correct = rightIndex(board);
    assert.ok(correct >= 0, `one option is right: ${JSON.stringify(board)}`);
    await page.evaluate((w) => window.__e2e.inject.push(w), `answer:${right ? correct : (correct + 1) % 4}`);
    const shown = await until(page, (s) => s.toastText === RIGHT_TOAST || WALKTHROUGH_HEADINGS.includes(s.centerLine),
                              'the answer shown');
    if (shown.toastText === RIGHT_TOAST) {
        await until(page, (s) => s.toastText === '', 'the toast to end');
        return;
    }
    for (let tries = 0; tries < 600; tries++) {
        await page.evaluate(() => window.__e2e.inject.push('next'));
        await page.waitForTimeout(100);
        if (!WALKTHROUGH_HEADINGS.includes((await latest(page)).centerLine)) {
            return;
        }
    }
    throw new Error('the count did not go on');
}

test('a poor level ends with 메인으로 as a real button; leaving shows the day\'s line on the menu', async () => {
    for (const size of SIZES.slice(0, 2)) {
        const { context, page, errors } = await open(size);
        await tap(page, page.locator('#menu-start'));
        await until(page, (s) => s.hudVisible, 'the game');
        // One right of five first answers; the practices are answered rightly
        // and count nowhere.
        let first = 0;
        for (;;) {
            const { state, board } = await questionOrDialog(page, `a question at ${size.name}`);
            if (state.modalVisible) {
                break;
            }
            const practice = state.leftLines[1] === '다시 보기';
            await answer(page, board, practice || first === 0);
            if (!practice) {
                first += 1;
            }
        }
        assert.equal(first, 5);
        const dialog = await latest(page);
        assert.equal(dialog.primaryAction, 'repeat');
        assert.equal(dialog.secondaryAction, 'next');
        assert.deepEqual([dialog.thirdAction, dialog.thirdLabel], ['menu', '메인으로']);
        const toMenu = page.getByRole('button', { name: '메인으로', exact: true });
        assert.ok(await toMenu.isVisible(), 'a real button named 메인으로');
        for (const name of ['이 단계 다시 하기', '다음 단계']) {
            assert.ok(await page.getByRole('button', { name, exact: true }).isVisible(), name);
        }
        const inView = await page.locator('#modal .modal-card').evaluate((card) => {
            const r = card.getBoundingClientRect();
            return r.top >= 0 && r.bottom <= window.innerHeight && r.left >= 0 && r.right <= window.innerWidth;
        });
        assert.ok(inView, 'the dialog in view');
        await shot(page, `poor-${size.name}`);
        // Each choice's words on one line of its button, on the smaller
        // phone upright too.
        for (const s of size.width === 390 ? [size, SIZES[3]] : [size]) {
            await resize(page, s);
            for (const name of ['이 단계 다시 하기', '다음 단계', '메인으로']) {
                const [textHeight, lineHeight] = await page.getByRole('button', { name, exact: true })
                    .evaluate((b) => {
                        const range = document.createRange();
                        range.selectNodeContents(b);
                        const style = getComputedStyle(b);
                        const line = parseFloat(style.lineHeight) || parseFloat(style.fontSize) * 1.2;
                        return [range.getBoundingClientRect().height / (b.getBoundingClientRect().height / b.offsetHeight), line];
                    });
                assert.ok(textHeight < lineHeight * 1.5, `${name} on one line at ${s.name}: ${textHeight} for a line of ${lineHeight}`);
            }
            if (s !== size) {
                await shot(page, `poor-${s.name}`);
            }
        }
        await resize(page, size);
        if (size.width === 390) {
            await resize(page, SIZES[2]);
            await shot(page, 'poor-844x390');
            const fits = await page.locator('#modal .modal-card').evaluate((card) => {
                const r = card.getBoundingClientRect();
                return r.top >= 0 && r.bottom <= window.innerHeight;
            });
            assert.ok(fits, 'the dialog fits a phone on its side');
            await resize(page, size);
        }
        await tap(page, toMenu);
        const menu = await until(page, (s) => s.menuVisible, 'the menu');
        assert.equal(menu.menuNote, '오늘 5문항 가운데 1문항을 맞히셨습니다.', 'first answers only');
        assert.equal(await page.locator('#menu-note').textContent(), menu.menuNote);
        assert.ok(await page.locator('#menu-note').isVisible());
        await shot(page, `menu-note-${size.name}`);
        if (size.width === 390) {
            // On its side the menu keeps its buttons in view under the line.
            await resize(page, SIZES[2]);
            await shot(page, 'menu-note-844x390');
            const last = await page.locator('#menu-records').boundingBox();
            assert.ok(last.y + last.height <= 390, `기록 보기 in view: ${JSON.stringify(last)}`);
            await resize(page, size);
        }

        // The guide, then a new game: the line is said once.
        await tap(page, page.locator('#menu-guide'));
        await until(page, (s) => s.modalVisible, 'the guide');
        const guide = await page.locator('#modal-guide').textContent();
        for (const said of ['"도움"을 누르세요', '틀린 문제는 조금 뒤에', '네 단계마다 쉬어 갈 수', '"읽어 주기"를 누르면']) {
            assert.ok(guide.includes(said), `the guide says ${said}`);
        }
        await tap(page, page.locator('#modal-primary'));
        const again = await until(page, (s) => s.menuVisible, 'the menu after the guide');
        assert.equal(again.menuNote, '');
        assert.ok(await page.locator('#menu-note').isHidden());

        // "그만하기" and its question's "그만하기" leave too, with the day so far.
        // The level left is offered to go on from: "처음부터" stands in the
        // plain start's place then.
        await tap(page, page.locator('#menu-start:visible, #menu-choices button:text-is("처음부터")').first());
        await until(page, (s) => s.hudVisible, 'a new game');
        const { board } = await questionOrDialog(page, 'the first question of a new game');
        await answer(page, board, true);
        await questionOrDialog(page, 'the second question');
        await tap(page, page.locator('#hud-quit'));
        await until(page, (s) => s.modalVisible && s.primaryAction === 'continue', 'the quit question');
        await tap(page, page.locator('#modal-secondary'));
        const left = await until(page, (s) => s.menuVisible, 'the menu after 그만하기');
        assert.equal(left.menuNote, '오늘 6문항 가운데 2문항을 맞히셨습니다.');
        assert.deepEqual(errors, []);
        await context.close();
    }
});

test('the first make-amount question is introduced once; its options show pictures on a phone; its count waits', async () => {
    const size = SIZES[1];
    const { context, page, errors } = await open(size);
    await tap(page, page.locator('#menu-start'));
    await until(page, (s) => s.hudVisible, 'the game');
    // Every first answer right, through the rest offer after the fourth
    // level, to the seventh level's first make-amount question.
    let make = null;
    for (let step = 0; step < 80 && !make; step++) {
        const { state, board } = await questionOrDialog(page, `question ${step}`);
        if (state.modalVisible) {
            // A level's end ("다음 단계") or the rest offer ("계속하기").
            await page.evaluate(() => window.__e2e.inject.push('next'));
            await until(page, (s) => s.hudVisible || s.modalTitle !== state.modalTitle,
                        'the next level or the rest offer');
            continue;
        }
        if (isMake(board)) {
            make = { state, board };
            break;
        }
        await answer(page, board, true);
    }
    assert.ok(make, 'a make-amount question by the seventh level');
    assert.ok(Number(make.state.leftLines[0].replace('단계 ', '')) >= 7, make.state.leftLines[0]);
    assert.equal(make.state.centerLine, '이 금액이 되는 돈을 골라 주세요.');
    assert.ok(make.board.prompt.startsWith(MAKE_INTRO), 'the text alternative says it first');
    const texts = make.state.contentBlocks.map((b) => b.text);
    assert.ok(texts.includes(MAKE_INTRO), `the board says it: ${texts}`);
    // The options' words stay whole for a screen reader; each piece's space
    // does not break on screen.
    const names = await page.locator('#options .option').evaluateAll((bs) => bs.map((b) => b.textContent));
    assert.deepEqual(names, make.board.options.map((o) => o.text));
    for (const s of SIZES) {
        await resize(page, s);
        await shot(page, `make-options-${s.name}`);
    }
    await resize(page, size);
    const board = await latest(page, 'boards');
    await answer(page, board, true);
    // The next make-amount question of the level asks without the introduction.
    let counted = false;
    for (let step = 0; step < 30 && !counted; step++) {
        const next = await questionOrDialog(page, 'the next question');
        if (next.state.modalVisible) {
            await page.evaluate(() => window.__e2e.inject.push('next'));
            await until(page, (st) => st.hudVisible || st.modalTitle !== next.state.modalTitle,
                        'the next level');
            continue;
        }
        if (isMake(next.board)) {
            assert.ok(!next.board.prompt.startsWith(MAKE_INTRO), 'introduced once');
            assert.ok(!next.state.contentBlocks.some((b) => b.text === MAKE_INTRO));
            // A wrong answer: the count of the make-amount question, which waits.
            const right = rightIndex(next.board);
            await page.evaluate((w) => window.__e2e.inject.push(w), `answer:${(right + 1) % 4}`);
            const count = await until(page, (st) => st.centerLine === '괜찮아요. 함께 맞춰 볼까요?', 'the count');
            const said = count.contentBlocks.map((b) => b.text);
            assert.ok(said.some((t) => t.startsWith('만들 금액은 ')), said.join(' | '));
            const marked = await latest(page, 'boards');
            assert.equal(marked.options[right].mark, 'right');
            for (const s of SIZES) {
                await resize(page, s);
                await shot(page, `make-walkthrough-${s.name}`);
                assert.equal((await latest(page)).centerLine, '괜찮아요. 함께 맞춰 볼까요?', 'it waits');
            }
            counted = true;
            break;
        }
        await answer(page, next.board, true);
    }
    assert.ok(counted, 'another make-amount question came');
    assert.deepEqual(errors, []);
    await context.close();
});
