// The teaching screens and reading aloud in the whole game, by touch on a
// phone held upright and at the desktop size: a wrong answer shows the count
// and the right amount and waits for "다음"; "도움" three times marks the
// right option; the missed question comes back as practice after another;
// the session's row counts the help; axe-core finds nothing serious on the
// count; the count fits the phone without scrolling, in large type.
// "읽어 주기" reads the question through a scripted speechSynthesis; a new
// question cancels; no Korean voice: the button says so and play goes on.
// Screenshots go to BORAMNIP_WEB_SHOTS.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const {
    useBrowser, openGame, readSessionLog, shotPath, latestSent: latest, untilSent: until,
    addAxe, scriptedSpeech,
} = require('./harness');
// A new question takes no tap as its answer in its first moments: a player
// looks first.
const { QUESTION_SETTLE_MS, piecesTotal, won, rightIndex } = require('./answers');

const DEVICES = [
    { name: '390x844', width: 390, height: 844, dpr: 3, touch: true },
    { name: '1440x900', width: 1440, height: 900, dpr: 1, touch: true },
];
const HEADING = '괜찮아요. 함께 세어 볼까요?';

const shared = useBrowser();


async function open(device, speech = { withKorean: true }) {
    const context = await shared.browser.newContext({
        viewport: { width: device.width, height: device.height },
        deviceScaleFactor: device.dpr, hasTouch: device.touch, isMobile: device.width < 1000,
    });
    const errors = [];
    const page = await openGame(context, shared.server.url, [[scriptedSpeech, speech.withKorean]], errors);
    return { context, page, errors };
}

const untilBoard = (page, check, what) => until(page, check, what, 'boards');
const asking = (b) => b.answering && b.options.length === 4;

async function shot(page, name) {
    const file = shotPath(`teaching-${name}`);
    if (file) {
        await page.evaluate(() => document.fonts.ready);
        await page.screenshot({ path: file });
    }
}

async function tap(page, locator) {
    const box = await locator.boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}
const option = (page, index) => page.locator('#options .option').nth(index);
const button = (page, name) => page.locator('#options .board-button', { hasText: name });


// axe-core's serious and critical findings on the page as it is.
async function axeFindings(page, what) {
    await addAxe(page);
    const found = await page.evaluate(async () => {
        const result = await axe.run(document, { resultTypes: ['violations'] });
        return result.violations.map((v) => ({ id: v.id, impact: v.impact,
            nodes: v.nodes.map((n) => n.target.join(' ')) }));
    });
    console.log(`axe, ${what}: ${found.length ? found.map((v) => `${v.id} (${v.impact})`).join(', ') : 'none'}`);
    return found.filter((v) => v.impact === 'serious' || v.impact === 'critical');
}

// The CSS px of the stage's pixel: the page scales the stage to the viewport.
const stageScale = (page) => page.evaluate(() => {
    const stage = document.querySelector('.stage') || document.querySelector('#stage');
    return stage.getBoundingClientRect().width / stage.offsetWidth;
});

for (const device of DEVICES) {
    test(`${device.name}: a wrong answer's count waits for 다음; 도움 three times marks the right option; practice comes back; the row counts the help`, async () => {
        const { context, page, errors } = await open(device);
        await tap(page, page.locator('#menu-start'));
        const first = await untilBoard(page, asking, 'the first question');
        const right = rightIndex(first);
        assert.ok(right >= 0, `the board's pieces come to one option: ${JSON.stringify(first)}`);
        const wrong = (right + 1) % 4;
        await page.waitForTimeout(QUESTION_SETTLE_MS);
        await tap(page, option(page, wrong));

        const count = await until(page, (s) => s.centerLine === HEADING, 'the count after a wrong answer');
        const total = won(piecesTotal(first.pieces));
        assert.equal(count.toastText, '', 'no tip in a toast: the heading says it');
        const texts = count.contentBlocks.map((b) => b.text);
        assert.ok(texts.includes(`모두 ${total}`), `the count ends at the total: ${texts}`);
        const marked = await latest(page, 'boards');
        assert.equal(marked.options[right].mark, 'right');
        assert.equal(marked.options[wrong].mark, 'chosen');
        assert.ok(marked.pieces.includes(`모두 ${total}`), 'the text alternative says the total');
        const names = await page.locator('#options .option').evaluateAll((bs) => bs.map((b) => b.textContent));
        assert.ok(names[right].includes('맞는 답') && names[wrong].includes('고르신 답'), names.join(' | '));
        assert.deepEqual(await axeFindings(page, `the count at ${device.name}`), []);
        const fits = await page.evaluate(() => document.scrollingElement.scrollHeight <= window.innerHeight &&
                                               document.scrollingElement.scrollWidth <= window.innerWidth);
        assert.ok(fits, 'the count fits without scrolling');
        if (device.width < device.height) {
            const scale = await stageScale(page);
            const smallest = Math.min(...count.contentBlocks.filter((b) => /장|개|모두/.test(b.text))
                .map((b) => b.fontSize * scale));
            assert.ok(smallest >= 24, `the count's type is ${smallest} CSS px`);
        }
        await shot(page, `walkthrough-${device.name}`);

        // It waits: ten seconds on, nothing moved.
        const before = (await page.evaluate(() => window.__e2e.texts.length));
        await page.waitForTimeout(10000);
        assert.equal(await page.evaluate(() => window.__e2e.texts.length), before, 'nothing moved while it waited');
        assert.equal((await latest(page, 'texts')).centerLine, HEADING);
        // Pressing an option answers nothing again.
        await tap(page, option(page, right));
        await page.waitForTimeout(300);
        assert.equal((await latest(page, 'texts')).centerLine, HEADING, 'an option press answers nothing');
        await tap(page, button(page, '다음'));
        const second = await untilBoard(page, (b) => asking(b) && b.pieces !== first.pieces || asking(b) &&
            b.options.every((o) => !o.mark), 'the second question');
        assert.match((await latest(page, 'texts')).leftLines[1], /2 \/ 5/);

        // Help, three steps: the groups, the totals, the right option marked.
        for (let step = 0; step < 3; step++) {
            await tap(page, button(page, '도움'));
            await until(page, (s) => s.centerLine !== '모두 얼마인지 골라 주세요.' &&
                        s.contentBlocks.length > 4 + step, `help step ${step + 1}`);
            if (step === 1) {
                await shot(page, `help-totals-${device.name}`);
            }
        }
        const helped = await untilBoard(page, (b) => b.options.some((o) => o.mark === 'right'), 'the right option marked');
        const helpedRight = helped.options.findIndex((o) => o.mark === 'right');
        assert.equal(helpedRight, rightIndex(second));
        await shot(page, `help-right-${device.name}`);
        await page.waitForTimeout(QUESTION_SETTLE_MS);
        await tap(page, option(page, helpedRight));
        await until(page, (s) => s.toastText === '맞았습니다.', 'the right answer after help');

        // The third question is the missed one again, as practice.
        await untilBoard(page, asking, 'the next question');
        await until(page, (s) => s.leftLines[1] === '다시 보기', 'practice after another question');
        const practice = await latest(page, 'texts');
        assert.equal(practice.centerLine, '다시 한 번 볼까요?');
        assert.equal(piecesTotal((await latest(page, 'boards')).pieces), piecesTotal(first.pieces),
                     'the same money');

        // Leaving writes the row: the help counted, first answers only.
        // "그만하기" asks first; its own "그만하기" leaves.
        await page.evaluate(() => window.__e2e.inject.push('menu'));
        await until(page, (s) => s.modalVisible, 'the quit question');
        await page.evaluate(() => window.__e2e.inject.push('menu'));
        await until(page, (s) => s.menuVisible, 'the menu');
        const log = (await readSessionLog(page)).trim().split('\n');
        const header = log[0].split(',');
        const row = log.at(-1).split(',');
        const column = (name) => row[header.indexOf(name)];
        assert.equal(column('hints_used'), '3');
        assert.equal(column('correct_actions'), '1');
        assert.equal(column('wrong_actions'), '1');
        assert.deepEqual(errors, []);
        await context.close();
    });
}

test('390x844: 읽어 주기 reads the question in Korean words; a new question cancels; no voice says so and play goes on', async () => {
    const { context, page, errors } = await open(DEVICES[0]);
    await tap(page, page.locator('#menu-start'));
    const board = await untilBoard(page, asking, 'the first question');
    await tap(page, button(page, '읽어 주기'));
    await page.waitForFunction(() => window.__speechLog.filter((e) => e.op === 'speak' && e.text).length >= 6,
                               null, { timeout: 60000 });
    const said = await page.evaluate(() => window.__speechLog.filter((e) => e.op === 'speak' && e.text));
    for (const u of said) {
        assert.equal(u.lang, 'ko-KR');
        assert.doesNotMatch(u.text, /[0-9]|\d,\d/, `no digit or thousands comma spoken: ${u.text}`);
    }
    const words = said.map((u) => u.text).join(' ');
    assert.match(words, /짜리/, 'the pieces in words');
    for (const ordinal of ['첫째', '둘째', '셋째', '넷째']) {
        assert.ok(words.includes(ordinal), `option ${ordinal} read: ${words}`);
    }
    assert.ok(board.options.length === 4);
    const cancels = () => page.evaluate(() => window.__speechLog.filter((e) => e.op === 'cancel').length);
    const before = await cancels();
    await page.waitForTimeout(QUESTION_SETTLE_MS);
    await tap(page, option(page, rightIndex(board)));
    await page.waitForFunction((n) => window.__speechLog.filter((e) => e.op === 'cancel').length > n,
                               before, { timeout: 60000 });
    assert.deepEqual(errors, []);
    await context.close();

    const silent = await open(DEVICES[0], { withKorean: false });
    await tap(silent.page, silent.page.locator('#menu-start'));
    const next = await untilBoard(silent.page, asking, 'the first question');
    await tap(silent.page, button(silent.page, '읽어 주기'));
    await untilBoard(silent.page, (b) => b.buttons.some((x) => x.text === '이 기기에서는 읽어 줄 수 없습니다'),
                     'the message on the button');
    await shot(silent.page, 'no-voice-390x844');
    await tap(silent.page, option(silent.page, rightIndex(next)));
    await until(silent.page, (s) => s.toastText === '맞았습니다.', 'play goes on');
    assert.deepEqual(silent.errors, []);
    await silent.context.close();
});
