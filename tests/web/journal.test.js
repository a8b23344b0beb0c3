// A phone session usually ends with the tab closed or reloaded, never with
// the game's own end: after answers, the tab is closed (and, separately,
// reloaded) and at the next visit the session's "stopped" row is in the
// stored log, once, with every answer given.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { useBrowser, installRecorder, readSessionLog, untilLog, logRows } = require('./harness');
const { RIGHT_TOAST, answerShown, goOn } = require('./answers');

const shared = useBrowser();

async function lastState(page) {
    return page.evaluate(() => {
        const texts = window.__e2e.texts;
        return texts.length ? JSON.parse(texts.at(-1)) : null;
    });
}

async function until(page, check, what) {
    const deadline = Date.now() + 15000;
    for (;;) {
        const state = await lastState(page);
        if (state && check(state)) {
            return state;
        }
        if (Date.now() > deadline) {
            throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(state)}`);
        }
        await page.waitForTimeout(30);
    }
}

async function visit(context) {
    const page = await context.newPage();
    await page.addInitScript(installRecorder);
    await page.goto(shared.server.url);
    await until(page, (s) => s.menuVisible, 'the menu');
    return page;
}

// From the menu: a new game with `answers` answers by keyboard, each toast
// waited out as a player would.
async function play(page, answers) {
    await page.click('#menu-start');
    await until(page, (s) => s.hudVisible, 'the first question');
    for (let i = 0; i < answers; i++) {
        await page.keyboard.press('Space');
        const feedback = await until(page, answerShown, 'the toast');
        await until(page, (s) => s.toastText === '', 'the toast to end');
        await goOn(page, feedback, 'Space');  // on from a wrong answer's count
    }
}

// The one row of the log: a stopped session of `answers` answers.
function assertOneStoppedRow(log, answers, what) {
    assert.ok(log.startsWith('game,status,started_at,'), `${what}: the header first`);
    const lines = logRows(log);
    assert.equal(lines.length, 1, `${what}: one row, got ${JSON.stringify(lines)}`);
    const fields = lines[0].split(',');
    assert.equal(fields.length, 12);
    assert.equal(fields[0], 'kestro_67_boramnip');
    assert.equal(fields[1], 'stopped');
    assert.equal(Number(fields[7]) + Number(fields[8]), answers, `${what}: every answer`);
    return lines;
}

for (const ending of ['closed', 'reloaded']) {
    test(`a tab ${ending} during play leaves its session's row for the next visit, once`, async () => {
        const context = await shared.browser.newContext({ viewport: { width: 1440, height: 900 } });
        let page = await visit(context);
        assert.equal(await readSessionLog(page), '', 'a fresh storage');
        await play(page, ending === 'closed' ? 2 : 1);
        assert.equal(await readSessionLog(page), '', 'no row while the game goes on');

        if (ending === 'closed') {
            await page.close();
            page = await visit(context);
        } else {
            await page.reload();
            await until(page, (s) => s.menuVisible, 'the menu after the reload');
        }
        const answers = ending === 'closed' ? 2 : 1;
        // Recovered as soon as the closed tab's lock is gone.
        const log = await untilLog(page, (text) => logRows(text).length > 0, 'the recovered row');
        const first = assertOneStoppedRow(log, answers, 'the next visit');

        // Once: a further visit finds the same single row.
        await page.close();
        page = await visit(context);
        assert.deepEqual(assertOneStoppedRow(await readSessionLog(page), answers, 'a later visit'),
                         first);
        await context.close();
    });
}
