// The browser build in Debian's chromium: the page's menu, a level played by
// mouse and by keyboard, the dialogs, the guide, the page's text in the
// game's font without a second download of it, and a session row that
// survives a reload. Runs against the build scripts/web-test.sh serves
// (BORAMNIP_WEB_URL), or serves BORAMNIP_WEB_SITE itself when run by hand.
// Screenshots of every state go to BORAMNIP_WEB_SHOTS when it is set.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {
    SITE, useBrowser, installRecorder, readSessionLog, shotPath,
} = require('./harness');
const { RIGHT_TOAST, QUESTION_SETTLE_MS, LevelAnswers, untilQuestionOrDialog, answerShown, goOn } =
    require('./answers');

const PAYLOAD_KEYS = [
    'menuVisible', 'hudVisible', 'modalVisible', 'blockPointer', 'leftLines', 'rightLines',
    'centerLine', 'contentBlocks', 'toastText', 'modalKicker', 'modalTitle', 'modalBody',
    'modalLines', 'primaryAction', 'primaryLabel', 'secondaryAction', 'secondaryLabel', 'thirdAction',
    'thirdLabel', 'menuNote'];

// The fonts Chromium drew the text of the first element matching `selector` with.
async function fontsDrawnFor(page, selector) {
    const cdp = await page.context().newCDPSession(page);
    try {
        await cdp.send('DOM.enable');
        await cdp.send('CSS.enable');
        const { root } = await cdp.send('DOM.getDocument');
        const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector });
        return (await cdp.send('CSS.getPlatformFontsForNode', { nodeId })).fonts;
    } finally {
        await cdp.detach();
    }
}

class GamePage {
    constructor(page) {
        this.page = page;
        this.errors = [];
        page.on('pageerror', (e) => this.errors.push(e.message));
    }

    async texts() { return this.page.evaluate(() => window.__e2e.texts.slice()); }
    async state() { return JSON.parse((await this.texts()).at(-1)); }

    // Waits until the latest state satisfies `check` (a function of the state).
    async until(check, what) {
        const deadline = Date.now() + 15000;
        for (;;) {
            const texts = await this.texts();
            if (texts.length) {
                const state = JSON.parse(texts.at(-1));
                if (check(state)) {
                    return state;
                }
            }
            if (Date.now() > deadline) {
                throw new Error(`timed out waiting for ${what}; last state: ${texts.at(-1)}`);
            }
            await this.page.waitForTimeout(30);
        }
    }

    async shot(name) {
        const file = shotPath(name);
        if (file) {
            await this.page.screenshot({ path: file });
        }
    }

    async activeId() { return this.page.evaluate(() => document.activeElement && document.activeElement.id); }

    // Clicks the canvas where the page shows option block `i`.
    async clickOption(i) {
        const box = await this.page.locator('#blocks .block').nth(i).boundingBox();
        await this.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    }

    // Answers the current question and waits for the toast to come and go.
    async answer(how, index, whileToastShows = async () => {}) {
        const before = await this.state();
        if (how === 'mouse') {
            // A click in a new question's first moments is no answer.
            await this.page.waitForTimeout(QUESTION_SETTLE_MS);
            await this.clickOption(index);
        } else {
            for (let i = 0; i < index; i++) {
                await this.page.keyboard.press('ArrowDown');
            }
            await this.page.keyboard.press('Space');
        }
        const feedback = await this.until(answerShown, 'the toast');
        assert.equal(await this.page.locator('#toast').textContent(), feedback.toastText);
        assert.match(feedback.toastText, /^(맞았습니다\.|)$/, 'a right answer\'s toast, or none over the count');
        await whileToastShows();
        await this.until((s) => s.toastText === '', 'the toast to end');
        // A wrong answer's count waits for the player: Space goes on.
        await goOn(this.page, feedback, 'Space');
        const next = await untilQuestionOrDialog(this.page, 'a question or a dialog');
        return { before, feedback, next };
    }
}

const shared = useBrowser();

test('a whole visit: menu, two levels by mouse and keyboard, guide, reload', async () => {
    const context = await shared.browser.newContext({ viewport: { width: 1440, height: 900 } });
    const page = await context.newPage();
    await page.addInitScript(installRecorder);
    const game = new GamePage(page);
    const requests = [];
    page.on('request', (req) => requests.push(req.url()));

    const loadStart = Date.now();
    await page.goto(shared.server.url);
    let state = await game.until((s) => s.menuVisible, 'the menu');
    const firstFrameMs = Date.now() - loadStart;
    const size = (f) => fs.statSync(path.join(SITE, f)).size;
    console.log(`first frame ${firstFrameMs} ms after navigation; wasm ${size('boramnip.wasm')} B, ` +
                `js ${size('boramnip.js')} B, data ${size('boramnip.data')} B`);
    assert.deepEqual(Object.keys(state), PAYLOAD_KEYS);
    assert.equal(state.blockPointer, true);
    assert.ok(await page.locator('#menu').isVisible());

    // The page's text is in the game's own font, taken from the data package:
    // Chromium draws the menu title with that face, not with a system font.
    // (fonts.check alone passes without the face too: nothing then matches it.)
    const fontLoaded = () => [...document.fonts].some(
        (f) => f.family.replace(/"/g, '') === 'BoramnipUI' && f.status === 'loaded');
    await page.waitForFunction(fontLoaded, null, { timeout: 60000 })
        .catch(() => assert.fail('the page never loaded its font BoramnipUI'));
    // The face from the data package has the title's letters; the second
    // face of the family (every syllable, for typed names) is declared for
    // them too, so fonts.check asks of it as well, but is never needed for
    // the game's own texts and stays unloaded.
    const faces = await page.evaluate(() => [...document.fonts]
        .filter((f) => f.family.replace(/"/g, '') === 'BoramnipUI')
        .map((f) => `${f.unicodeRange} ${f.status}`).sort());
    assert.deepEqual(faces, ['U+0-10FFFF loaded', 'U+AC00-D7A3, U+3131-318E unloaded']);
    const drawnWith = await fontsDrawnFor(page, '#menu-title');
    assert.ok(drawnWith.length > 0 && drawnWith.every((f) => f.isCustomFont),
              `menu title drawn with ${JSON.stringify(drawnWith)}`);
    await game.shot('1440-menu');

    // Start from the page's own menu.
    await page.click('#menu-start');
    state = await game.until((s) => s.hudVisible, 'the first question');
    assert.deepEqual(state.leftLines, ['단계 1', '문항 1 / 5']);
    assert.deepEqual(state.rightLines, ['점수 0']);
    assert.equal(state.contentBlocks.length, 4);
    assert.deepEqual(Object.keys(state.contentBlocks[0]),
                     ['x', 'y', 'w', 'h', 'text', 'fontSize', 'fontWeight', 'color', 'paddingX',
                      'paddingY', 'lineHeight']);
    assert.deepEqual(state.contentBlocks.map((b) => b.y), [328, 467, 606, 745]);
    const raw = (await game.texts()).at(-1);
    assert.match(raw, /"lineHeight": 1\.15\}/);
    assert.match(raw, /^[\x20-\x7e]*$/, 'the state text is pure ASCII');
    assert.equal(await game.activeId(), 'canvas');
    await game.shot('1440-playing');

    // Level 1: two answers by mouse, the rest by keyboard.
    let score = 0;
    const level1 = new LevelAnswers();
    for (let q = 0; !level1.done; q++) {
        const how = q < 2 ? 'mouse' : 'keyboard';
        const { before, feedback, next } =
            await game.answer(how, q % 4, () => (q === 0 ? game.shot('1440-feedback') : null));
        const right = feedback.toastText === RIGHT_TOAST;
        if (!level1.answered(right) && right) {
            score += 1;
        }
        assert.deepEqual(feedback.rightLines, [`점수 ${score}`]);
        if (right) {
            assert.deepEqual(feedback.contentBlocks, before.contentBlocks);
        } else {
            // A wrong answer's count comes before the options' labels.
            const texts = feedback.contentBlocks.map((b) => b.text);
            for (const block of before.contentBlocks) {
                assert.ok(texts.includes(block.text), `${block.text} still shown`);
            }
        }
        assert.equal(next.modalVisible, level1.done, 'the level ends after its questions');
    }
    state = await game.until((s) => s.modalVisible, 'the level-complete dialog');
    assert.equal(state.modalKicker, 'ROUND CLEAR');
    assert.deepEqual(state.modalLines, [`이번 단계 점수 ${score} / 5`]);
    assert.equal(await page.locator('#modal-lines').textContent(), `이번 단계 점수 ${score} / 5`);
    assert.equal(await page.locator('#modal-title').textContent(), '단계를 마쳤습니다');
    await game.shot('1440-level-complete');

    // Its "다음 단계" (first, or second after a poor level) leads on to
    // level 2 and gives the canvas the keys back.
    await page.click('.modal-buttons [data-action="next"]');
    state = await game.until((s) => s.hudVisible, 'level 2');
    assert.deepEqual(state.leftLines, ['단계 2', '문항 1 / 5']);
    assert.equal(await game.activeId(), 'canvas');
    for (const level2 = new LevelAnswers(); !level2.done;) {
        const { feedback } = await game.answer('keyboard', 0);
        level2.answered(feedback.toastText === RIGHT_TOAST);
    }
    await game.until((s) => s.modalVisible, 'the second level-complete dialog');

    // Back to the menu from the dialog (its "메인으로", or after a poor level
    // the page's word for it): the session is written as stopped.
    const toMenu = page.locator('.modal-buttons [data-action="menu"]');
    if (await toMenu.count()) {
        await toMenu.click();
    } else {
        await page.evaluate(() => window.__e2e.inject.push('menu'));
    }
    await game.until((s) => s.menuVisible, 'the menu again');
    const rows = (await readSessionLog(page)).trim().split('\r\n');
    assert.equal(rows.length, 2, 'header and one row');
    assert.match(rows[1], /^kestro_67_boramnip,stopped,/);

    // The guide, opened from the menu and left with its button.
    await page.click('#menu-guide');
    state = await game.until((s) => s.modalVisible, 'the guide');
    assert.equal(state.modalKicker, 'GUIDE');
    assert.deepEqual(state.modalLines, []);
    assert.equal(state.hudVisible, false);
    await game.shot('1440-guide');
    await page.click('#modal-primary');
    await game.until((s) => s.menuVisible, 'the menu after the guide');

    // setState was only ever called with a text that differs from the one before.
    const texts = await game.texts();
    texts.forEach((t, i) => assert.ok(i === 0 || t !== texts[i - 1], `repeated state ${i}`));

    // The row is still there after a reload.
    await page.waitForTimeout(300);  // the storage write is asynchronous
    await page.reload();
    await game.until((s) => s.menuVisible, 'the menu after reload');
    assert.deepEqual((await readSessionLog(page)).trim().split('\r\n'), rows);

    // Neither load fetched a font file of its own: the font came with the data package.
    assert.deepEqual(requests.filter((url) => /\.(ttf|otf|woff2?)([?#]|$)/i.test(url)), []);

    assert.deepEqual(game.errors, []);
    await context.close();
});

test('a small tablet shows the whole canvas with the overlays on it', async () => {
    const context = await shared.browser.newContext({ viewport: { width: 1024, height: 768 }, hasTouch: true });
    const page = await context.newPage();
    await page.addInitScript(installRecorder);
    const game = new GamePage(page);
    await page.goto(shared.server.url);
    await game.until((s) => s.menuVisible, 'the menu');
    await game.shot('1024-menu');

    await page.click('#menu-start');
    await game.until((s) => s.hudVisible, 'the first question');
    const canvas = await page.locator('#canvas').boundingBox();
    assert.ok(canvas.x >= 0 && canvas.y >= 0);
    assert.ok(canvas.x + canvas.width <= 1024.5 && canvas.y + canvas.height <= 768.5);
    assert.ok(Math.abs(canvas.width / canvas.height - 1.6) < 0.01, 'aspect ratio kept');
    const scale = canvas.width / 1440;
    const block = await page.locator('#blocks .block').first().boundingBox();
    assert.ok(Math.abs(block.x - (canvas.x + 160 * scale)) < 2);
    assert.ok(Math.abs(block.y - (canvas.y + 328 * scale)) < 2);
    await game.shot('1024-playing');

    // A tap on an option answers it, once the question settled.
    const box = block;
    await page.waitForTimeout(QUESTION_SETTLE_MS);
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await game.until(answerShown, 'the toast after a tap');
    await game.shot('1024-feedback');
    assert.deepEqual(game.errors, []);
    await context.close();
});
