// The browser build's clock past 2038-01-19T03:14:07 UTC, where its C
// library's 32-bit time_t wraps to 1901: a session's row carries the date the
// page's clock shows, in the page's time zone.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { useBrowser, installRecorder, readSessionLog, untilState } = require('./harness');
const { answerShown } = require('./answers');

const shared = useBrowser();

// 2040-03-01T01:00:00Z, ten in the morning in Seoul.
const FAR_MOMENT = Date.UTC(2040, 2, 1, 1, 0, 0);

// Runs in the page before its scripts: its Date reads the far moment plus
// the time that has passed; timers and frames run as ever.
function shiftDate(target) {
    const RealDate = Date;
    const shift = target - RealDate.now();
    class ShiftedDate extends RealDate {
        constructor(...args) {
            if (args.length === 0) {
                super(RealDate.now() + shift);
            } else {
                super(...args);
            }
        }
        static now() {
            return RealDate.now() + shift;
        }
    }
    globalThis.Date = ShiftedDate;
}

test('a session past 2038 is stamped with the date the page shows', async () => {
    const context = await shared.browser.newContext({
        viewport: { width: 1440, height: 900 },
        timezoneId: 'Asia/Seoul',
    });
    const page = await context.newPage();
    await page.addInitScript(shiftDate, FAR_MOMENT);
    await page.addInitScript(installRecorder);
    await page.goto(shared.server.url);
    await untilState(page, (s) => s.menuVisible, 'the menu');

    await page.evaluate(() => window.__e2e.inject.push('start'));
    await untilState(page, (s) => s.hudVisible, 'the first question');
    await page.keyboard.press('Space');
    await untilState(page, answerShown, 'the toast');
    await page.evaluate(() => window.__e2e.inject.push('menu'));
    await untilState(page, (s) => s.menuVisible, 'the menu again');

    const lines = (await readSessionLog(page)).split('\r\n').filter((line) => line !== '');
    assert.equal(lines.length, 2, `the header and one row: ${JSON.stringify(lines)}`);
    const fields = lines[1].split(',');
    assert.equal(fields[1], 'stopped');
    for (const stamp of [fields[2], fields[3]]) {
        assert.match(stamp, /^2040-03-01T10:0\d:\d\d$/, `a stamp of the page's day: ${lines[1]}`);
    }
    assert.ok(Number(fields[4]) >= 0 && Number(fields[4]) < 120, `a duration of the play: ${lines[1]}`);
    await context.close();
});
