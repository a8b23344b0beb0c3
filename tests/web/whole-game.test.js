// All twenty levels in the browser, by keyboard, to the end-of-game dialog
// and the "completed" session row: each question answered by Space (the
// first option, right or not), a missed one's count left by Space, its
// practice (the header's "다시 보기") answered too, and at each level's end
// "다음 단계" taken, after a poor level too, and "계속하기" at a rest offer.
// Several minutes, so it runs only with BORAMNIP_WEB_WHOLE_GAME=1.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const {
    launchBrowser, siteAddress, installRecorder, assertStateText, readSessionLog, shotPath,
} = require('./harness');
const { RIGHT_TOAST, answerShown, goOn, untilQuestionOrDialog } = require('./answers');

const PRACTICE_HEADER = '다시 보기';
const GAME_COMPLETE = '모든 단계를 마쳤습니다';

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
        // What the header said of every question: its level, and its number
        // or practice; each level's first answers, five, count in the score.
        let level = 1;
        let asked = 0;
        let practices = 0;
        for (;;) {
            const state = await untilQuestionOrDialog(page, `level ${level}, after ${asked} questions`);
            if (state.modalVisible) {
                if (state.modalTitle === GAME_COMPLETE) {
                    break;
                }
                // A level's end (after a poor level its repeat comes first)
                // or the rest offer: the button that goes on.
                assert.equal(asked, 5, `level ${level} ended after its five questions`);
                const before = await last();
                await page.click('.modal-buttons [data-action="next"]');
                await until((s) => JSON.stringify(s) !== JSON.stringify(before.state),
                            `on from the end of level ${level}`);
                continue;
            }
            const [levelLine, questionLine] = state.leftLines;
            if (levelLine !== `단계 ${level}`) {
                assert.equal(asked, 5, `level ${level} had its five questions`);
                level += 1;
                asked = 0;
            }
            assert.equal(levelLine, `단계 ${level}`);
            const practice = questionLine === PRACTICE_HEADER;
            if (practice) {
                practices += 1;
            } else {
                asked += 1;
                assert.equal(questionLine, `문항 ${asked} / 5`, `level ${level}`);
            }
            // A make-amount question sends its prompt as a block above the four options.
            if (state.contentBlocks.length === 5 && !madeAmountShot) {
                madeAmountShot = true;
                assert.match(state.contentBlocks[0].text, /원을 만들려면\?$/);
                await shot('make-amount');
            }
            await page.keyboard.press('Space');
            const { state: fed } = await until(answerShown, 'the toast');
            right += fed.toastText === RIGHT_TOAST && !practice ? 1 : 0;
            await goOn(page, fed, 'Space');  // on from the count
        }
        assert.equal(level, 20, 'every level played');
        assert.equal(asked, 5);
        console.log(`whole game: ${right} of 100 first answers right, ${practices} practices`);
        assert.ok(madeAmountShot, 'no make-amount question in twenty levels');

        const end = await until((s) => s.modalVisible, 'the end-of-game dialog');
        assertStateText(end.text, {
            menuVisible: false, hudVisible: false, modalVisible: true, blockPointer: true,
            leftLines: [], rightLines: [], centerLine: '', contentBlocks: [], toastText: '',
            modalKicker: 'COMPLETE', modalTitle: GAME_COMPLETE,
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
