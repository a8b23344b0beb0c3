// All twenty levels in the browser, by keyboard, to the end-of-game dialog
// and the "completed" session row. About two minutes, so it runs only with
// BORAMNIP_WEB_WHOLE_GAME=1.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const {
    launchBrowser, siteAddress, installRecorder, assertStateText, readSessionLog, shotPath,
} = require('./harness');
const { RIGHT_TOAST, LevelAnswers, answerShown, WALKTHROUGH_HEADINGS, goOn } = require('./answers');

test('twenty levels to the end-of-game dialog', { skip: process.env.BORAMNIP_WEB_WHOLE_GAME !== '1' },
     async () => {
    const server = await siteAddress();
    const browser = await launchBrowser();
    try {
        const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
        await page.addInitScript(installRecorder);
        const last = async () => {
            const text = await page.evaluate(() => window.__e2e.texts.at(-1));
            return text === undefined ? null : { text, state: JSON.parse(text) };
        };
        const until = async (check, what) => {
            const deadline = Date.now() + 20000;
            for (;;) {
                const sent = await last();
                if (sent && check(sent.state)) {
                    return sent;
                }
                assert.ok(Date.now() < deadline, `timed out waiting for ${what}: ${sent && sent.text}`);
                await page.waitForTimeout(20);
            }
        };
        const shot = async (name) => {
            for (const viewport of [{ width: 1440, height: 900 }, { width: 1024, height: 768 }]) {
                const file = shotPath(`whole-game-${viewport.width}x${viewport.height}-${name}`);
                if (file) {
                    await page.setViewportSize(viewport);
                    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
                    await page.screenshot({ path: file });
                }
            }
        };

        await page.goto(server.url);
        await until((s) => s.menuVisible, 'the menu');
        await page.click('#menu-start');
        let right = 0;
        let madeAmountShot = false;
        const nextWords = () => page.evaluate(
            () => window.__e2e.actions.filter((a) => a.word === 'next').length);
        for (let level = 1; level <= 20; level++) {
            // Its questions, and once more each one answered wrongly.
            for (const answers = new LevelAnswers(); !answers.done;) {
                const q = answers.nextNumber;
                const { state } = await until((s) => s.hudVisible && s.toastText === '' && !WALKTHROUGH_HEADINGS.includes(s.centerLine) &&
                    s.leftLines.join('|') === `단계 ${level}|문항 ${q} / 5`, `level ${level}, question ${q}`);
                // A make-amount question sends its prompt as a block above the four options.
                if (state.contentBlocks.length === 5 && !madeAmountShot) {
                    madeAmountShot = true;
                    assert.match(state.contentBlocks[0].text, /원을 만들려면\?$/);
                    await shot('make-amount');
                }
                await page.keyboard.press('Space');
                const { state: fed } = await until(answerShown, 'the toast');
                const practice = answers.answered(fed.toastText === RIGHT_TOAST);
                right += fed.toastText === RIGHT_TOAST && !practice ? 1 : 0;
                await goOn(page, fed, 'Space');  // on from the count
            }
            if (level < 20) {
                await until((s) => s.modalVisible && s.primaryAction === 'next', `the end of level ${level}`);
                const taken = await nextWords();
                await page.keyboard.press('Space');
                if (level % 4 === 0) {
                    // Going on asks about a rest first (the same dialog until
                    // the page shows it), whose first choice goes on.
                    await page.waitForFunction((n) => window.__e2e.actions.filter(
                        (a) => a.word === 'next').length > n, taken);
                    await page.keyboard.press('Space');
                }
            }
        }
        assert.ok(madeAmountShot, 'no make-amount question in twenty levels');

        const end = await until((s) => s.modalVisible, 'the end-of-game dialog');
        assertStateText(end.text, {
            menuVisible: false, hudVisible: false, modalVisible: true, blockPointer: true,
            leftLines: [], rightLines: [], centerLine: '', contentBlocks: [], toastText: '',
            modalKicker: 'COMPLETE', modalTitle: '모든 단계를 마쳤습니다',
            modalBody: '메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.',
            modalLines: [`전체 점수 ${right} / 100`],
            primaryAction: 'menu', primaryLabel: '메인으로', secondaryAction: '', secondaryLabel: '',
            thirdAction: '', thirdLabel: '', menuNote: '',
        }, 'game complete');
        await shot('game-complete');

        // The session was finished as completed when the dialog came; going
        // back to the menu writes nothing more.
        await page.setViewportSize({ width: 1440, height: 900 });
        await page.click('#modal-primary');
        await until((s) => s.menuVisible, 'the menu');
        const rows = await readSessionLog(page);
        const lines = rows.trim().split('\r\n');
        assert.equal(lines.length, 2, rows);
        assert.match(lines[1], new RegExp(`^kestro_67_boramnip,completed,.*,ko,0,${right},${100 - right},0,0,${right}$`));
    } finally {
        await browser.close();
        server.stop();
    }
});
