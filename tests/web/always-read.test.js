// "늘 읽어 주기" in the whole game, through a scripted speechSynthesis: the
// menu's switch is a real toggle button (aria-pressed, its state in words),
// off at first; switched on, each new question is read by itself, once, in
// Korean words, and an answer stops what was being read; the setting
// survives a reload; switched off again, nothing is read unasked. The
// page's styles are read whole (the switch drawn as one).
// Screenshots go to BORAMNIP_WEB_SHOTS.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const {
    useBrowser, openGame, shotPath, untilState, latestSent: latest, untilSent: until, addAxe,
    scriptedSpeech,
} = require('./harness');
const { QUESTION_SETTLE_MS, rightIndex } = require('./answers');

const shared = useBrowser();

const asking = (b) => b.answering && b.options.length === 4;

// Every reading of a question: its utterances, from the prompt to the last
// option's ("넷째, ...").
const readings = (page) => page.evaluate(() => {
    const out = [];
    let open = null;
    for (const entry of window.__speechLog) {
        if (entry.op === 'speak' && entry.text) {
            if (!open) {
                open = [];
                out.push(open);
            }
            open.push(entry);
            if (entry.text.startsWith('넷째')) {
                open = null;
            }
        }
    }
    return out;
});
const cancels = (page) => page.evaluate(() => window.__speechLog.filter((e) => e.op === 'cancel').length);

async function untilReadings(page, count, what) {
    await page.waitForFunction((n) => {
        const said = window.__speechLog.filter((e) => e.op === 'speak' && e.text);
        return said.filter((e) => e.text.startsWith('넷째')).length >= n;
    }, count, { timeout: 60000 }).catch(() => { throw new Error(`timed out waiting for ${what}`); });
}

const theSwitch = (page) => page.locator('#menu-always-read');
const switchState = (page) => theSwitch(page).evaluate((b) => ({
    pressed: b.getAttribute('aria-pressed'),
    word: b.querySelector('.switch-state').textContent,
    name: b.textContent.replace(b.querySelector('.switch-state').textContent, '').trim(),
}));

async function shot(page, name) {
    const file = shotPath(`always-read-${name}`);
    if (file) {
        await page.evaluate(() => document.fonts.ready);
        await page.screenshot({ path: file });
    }
}

// Answers the question on the board rightly and waits for the next one (the
// header's count moves on: the money may come out the same).
async function answerRight(page, board) {
    const count = (await latest(page)).leftLines.join(' ');
    await page.waitForTimeout(QUESTION_SETTLE_MS);
    await page.locator('#options .option').nth(rightIndex(board)).click();
    await untilState(page, (s) => s.toastText === '맞았습니다.', 'the answer shown');
    await untilState(page, (s) => s.hudVisible && s.toastText === '' &&
                     s.leftLines.join(' ') !== count, 'the next question');
    return until(page, asking, 'the next question\'s board', 'boards');
}

test('늘 읽어 주기: off at first; on, each new question is read by itself once; kept over a reload; off again, silence', async () => {
    const context = await shared.browser.newContext({ viewport: { width: 1440, height: 900 } });
    const errors = [];
    const page = await openGame(context, shared.server.url, [[scriptedSpeech, true]], errors);

    assert.deepEqual(await switchState(page), { pressed: 'false', word: '꺼짐', name: '늘 읽어 주기' },
                     'a switch, off until switched on');
    // The page's styles are read whole: a rule left open swallows every
    // rule after it (as nested rules that match nothing), the switch's too.
    const styles = await page.evaluate(() => {
        const sheet = [...document.styleSheets].find((s) => /\/style\.css$/.test(s.href || ''));
        const nested = [...sheet.cssRules].filter((r) => r.cssRules && r.cssRules.length &&
                                                        r.constructor.name === 'CSSStyleRule');
        const pill = getComputedStyle(document.querySelector('#menu-always-read .switch-state'));
        const row = getComputedStyle(document.querySelector('.menu-row'));
        return { nested: nested.map((r) => r.selectorText), pillBorder: pill.borderTopStyle,
                 row: row.display };
    });
    assert.deepEqual(styles, { nested: [], pillBorder: 'solid', row: 'flex' });
    await theSwitch(page).click();
    await page.waitForFunction(() => document.getElementById('menu-always-read')
        .getAttribute('aria-pressed') === 'true', null, { timeout: 60000 });
    assert.equal((await switchState(page)).word, '켜짐');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'menu-always-read',
                 'the keys stay on the switch');
    assert.ok((await latest(page)).menuVisible, 'the menu stays');
    assert.deepEqual(await readings(page), [], 'the menu reads nothing');
    await shot(page, 'menu-on-1440x900');

    // On: the first question read without a press of 읽어 주기.
    await page.locator('#menu-start').click();
    const first = await until(page, asking, 'the first question', 'boards');
    await untilReadings(page, 1, 'the first question read by itself');
    let said = await readings(page);
    assert.equal(said.length, 1);
    const words = said[0].map((u) => u.text).join(' ');
    for (const u of said[0]) {
        assert.equal(u.lang, 'ko-KR');
        assert.doesNotMatch(u.text, /[0-9]/, `no digit spoken: ${u.text}`);
    }
    assert.match(words, /짜리/, 'the pieces in words');
    for (const ordinal of ['첫째', '둘째', '셋째', '넷째']) {
        assert.ok(words.includes(ordinal), `option ${ordinal} read: ${words}`);
    }

    // An answer stops the reading; the next question is read by itself, once.
    const before = await cancels(page);
    const second = await answerRight(page, first);
    await untilReadings(page, 2, 'the second question read by itself');
    assert.ok(await cancels(page) > before, 'the answer stopped what was read');
    said = await readings(page);
    assert.equal(said.length, 2, 'each question read once');
    await answerRight(page, second);
    await untilReadings(page, 3, 'the third question read by itself');
    assert.equal((await readings(page)).length, 3);

    // A reload keeps it: on, and the first question read unasked again.
    await page.reload();
    await untilState(page, (s) => s.menuVisible, 'the menu after the reload');
    assert.deepEqual(await switchState(page), { pressed: 'true', word: '켜짐', name: '늘 읽어 주기' },
                     'kept over the reload');
    await page.locator('#menu-start').click();
    const again = await until(page, asking, 'the first question after the reload', 'boards');
    await untilReadings(page, 1, 'the question read by itself after the reload');
    assert.equal((await readings(page)).length, 1);

    // Off again, and kept off: a question and the next one pass in silence.
    await page.locator('#hud-quit').click();
    await untilState(page, (s) => s.modalVisible, 'the quit question');
    await page.locator('#modal-primary, #modal-secondary').filter({ hasText: '그만하기' }).click();
    await untilState(page, (s) => s.menuVisible, 'the menu');
    await theSwitch(page).click();
    await page.waitForFunction(() => document.getElementById('menu-always-read')
        .getAttribute('aria-pressed') === 'false', null, { timeout: 60000 });
    await page.reload();
    await untilState(page, (s) => s.menuVisible, 'the menu after the second reload');
    assert.equal((await switchState(page)).pressed, 'false', 'kept off');
    await page.locator('#menu-start').click();
    const silent = await until(page, asking, 'a question, switched off', 'boards');
    await answerRight(page, silent);
    assert.deepEqual(await readings(page), [], 'nothing read unasked');
    assert.ok(again.options.length === 4);
    assert.deepEqual(errors, []);
    await context.close();
});

test('390x844: the switch is on the phone\'s menu, large, and axe-core finds nothing serious there', async () => {
    const context = await shared.browser.newContext({
        viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
    });
    const errors = [];
    const page = await openGame(context, shared.server.url, [[scriptedSpeech, true]], errors);
    const box = await theSwitch(page).boundingBox();
    assert.ok(box && box.height >= 44 && box.y + box.height <= 844, `in view, large: ${JSON.stringify(box)}`);
    const start = await page.locator('#menu-start').boundingBox();
    assert.ok(box.y > start.y, 'under the start button');
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await page.waitForFunction(() => document.getElementById('menu-always-read')
        .getAttribute('aria-pressed') === 'true', null, { timeout: 60000 });
    await shot(page, 'menu-on-390x844');
    await addAxe(page);
    const found = await page.evaluate(async () => {
        const result = await axe.run(document.getElementById('menu'), { resultTypes: ['violations'] });
        return result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
            .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    });
    assert.deepEqual(found, []);
    assert.deepEqual(errors, []);
    await context.close();
});
