// The page under its own content security policy: a game played with the
// page's buttons, the records opened and a carer's file opened with "다른
// 기록 열기", the guide and its research notes opened, and the policy
// refuses nothing on the way (no violation event, no console error). That
// the policy is in force and the watch works is shown first: an inline
// script the test puts in is refused and reported.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { useBrowser, openGame, untilState: until } = require('./harness');
const { QUESTION_SETTLE_MS, WALKTHROUGH_HEADINGS, answerShown } = require('./answers');

const FIXTURE = path.resolve(__dirname, '../data/records_fixture.csv');

const shared = useBrowser();

function watchViolations() {
    window.__refused = [];
    document.addEventListener('securitypolicyviolation', (e) => {
        window.__refused.push(`${e.violatedDirective} ${e.blockedURI} ${e.sourceFile}:${e.lineNumber}`);
    });
}

const questionWaits = (s) => s.hudVisible && s.toastText === '' &&
    !WALKTHROUGH_HEADINGS.includes(s.centerLine) && s.contentBlocks.length > 0;

test('a game, the records, a carer\'s file and the research notes run under the policy, which refuses nothing',
     async () => {
    const context = await shared.browser.newContext({ viewport: { width: 1440, height: 900 } });
    const errors = [];
    const page = await openGame(context, shared.server.url, [[watchViolations]], errors);
    page.on('console', (m) => {
        if (m.type() === 'error') {
            errors.push(`console: ${m.text()}`);
        }
    });

    // In force, and watched: the page's own policy refuses an inline script.
    const ran = await page.evaluate(() => {
        const s = document.createElement('script');
        s.textContent = 'window.__inlineRan = true;';
        document.head.appendChild(s);
        s.remove();
        return window.__inlineRan === true;
    });
    assert.equal(ran, false, 'an inline script does not run');
    await page.waitForFunction(() => window.__refused.length > 0);
    assert.match((await page.evaluate(() => window.__refused))[0], /^script-src-elem inline/);
    await page.evaluate(() => { window.__refused.length = 0; });
    errors.length = 0;

    // Three answers by clicks on the options, then "그만하기" twice.
    await page.click('#menu-start');
    for (let i = 0; i < 3; i++) {
        await until(page, questionWaits, 'a question');
        await page.waitForTimeout(QUESTION_SETTLE_MS);
        await page.locator('#options button.option').nth(i % 4).click();
        let toast = null;
        await until(page, (s) => answerShown(s) && ((toast = s.toastText), true), 'the answer shown');
        if (toast === '') {
            await page.waitForTimeout(QUESTION_SETTLE_MS);
            await page.locator('#options button.board-button', { hasText: '다음' }).first().click();
        }
    }
    await until(page, questionWaits, 'the next question');
    await page.click('#hud-quit');
    await until(page, (s) => s.modalVisible, 'the quit question');
    await page.click('.modal-buttons [data-action="menu"]');
    await until(page, (s) => s.menuVisible, 'the menu');

    // The records, and a carer's file opened in them.
    await page.click('#menu-records');
    await page.waitForSelector('#records-view:not([hidden])');
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'),
                                         page.click('.records-open-other')]);
    await chooser.setFiles(FIXTURE);
    await page.waitForFunction((name) => {
        const s = document.querySelector('#records-view .records-source');
        return s && s.textContent.includes(name);
    }, path.basename(FIXTURE));
    assert.ok(await page.locator('#records-view .records-table tbody tr').count() > 0,
              'the file\'s sessions in the table');
    await page.keyboard.press('Escape');
    await page.waitForSelector('#records-view', { state: 'hidden' });

    // The guide, and the research notes it points to.
    await page.click('#menu-guide');
    await until(page, (s) => s.modalVisible, 'the guide');
    await page.click('#modal-guide .guide-notes-open');
    await page.waitForFunction(() => document.querySelectorAll('#notes-view .notes-text h3').length > 0);
    await page.click('#notes-view .notes-back');
    await page.click('#modal-primary');
    await until(page, (s) => s.menuVisible, 'the menu after the guide');

    assert.deepEqual(await page.evaluate(() => window.__refused), []);
    assert.deepEqual(errors, []);
    await context.close();
});
