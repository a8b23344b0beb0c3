// The JSON state the game hands the page and the action words it takes back,
// checked in the real build in Chromium at a desktop and a tablet size: the
// texts exactly as sent, sent only when they change, one word per frame,
// words of another state ignored without taking the focus. Screenshots of
// every state go to BORAMNIP_WEB_SHOTS; the first-frame time and the download
// sizes are printed.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const zlib = require('node:zlib');
const {
    useBrowser, installRecorder, assertStateText, readSessionLog, shotPath,
} = require('./harness');
const {
    RIGHT_TOAST: RIGHT, WRONG_TOAST: WRONG, WALKTHROUGH_HEADINGS, QUESTION_SETTLE_MS, LevelAnswers,
    answerShown, goOn,
} = require('./answers');
const OPTION_TOPS = [328, 467, 606, 745];

const NO_MODAL = {
    modalKicker: '', modalTitle: '', modalBody: '', modalLines: [],
    primaryAction: '', primaryLabel: '', secondaryAction: '', secondaryLabel: '',
    thirdAction: '', thirdLabel: '', menuNote: '',
};

const MENU_STATE = {
    menuVisible: true, hudVisible: false, modalVisible: false, blockPointer: true,
    leftLines: [], rightLines: [], centerLine: '', contentBlocks: [], toastText: '',
    ...NO_MODAL,
};

function modalState(modal) {
    return {
        menuVisible: false, hudVisible: false, modalVisible: true, blockPointer: true,
        leftLines: [], rightLines: [], centerLine: '', contentBlocks: [], toastText: '',
        ...NO_MODAL, ...modal,
    };
}

const GUIDE_STATE = modalState({
    modalKicker: 'GUIDE', modalTitle: '게임 안내',
    modalBody: '메인으로 버튼이나 Esc 키로 빠져나올 수 있습니다.', modalLines: [],
    primaryAction: 'menu', primaryLabel: '메인으로', secondaryAction: '', secondaryLabel: '',
});

// After two or fewer of five right the level again comes first, in a kind
// sentence.
function levelCompleteState(score) {
    if (score <= 2) {
        return modalState({
            modalKicker: 'ROUND CLEAR', modalTitle: '단계를 마쳤습니다',
            modalBody: '이번 단계는 조금 어려웠지요. 한 번 더 해 보셔도 좋습니다.',
            modalLines: [`이번 단계 점수 ${score} / 5`],
            primaryAction: 'repeat', primaryLabel: '이 단계 다시 하기', secondaryAction: 'next',
            secondaryLabel: '다음 단계', thirdAction: 'menu', thirdLabel: '메인으로',
        });
    }
    return modalState({
        modalKicker: 'ROUND CLEAR', modalTitle: '단계를 마쳤습니다',
        modalBody: '다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.',
        modalLines: [`이번 단계 점수 ${score} / 5`],
        primaryAction: 'next', primaryLabel: '다음 단계', secondaryAction: 'menu', secondaryLabel: '메인으로',
    });
}

// A counting question of the level on the 1440x900 screen, before an answer.
// A question asked again says it is practice instead of its number.
function questionState(level, question, score, optionTexts, practice = false) {
    return {
        menuVisible: false, hudVisible: true, modalVisible: false, blockPointer: false,
        leftLines: [`단계 ${level}`, practice ? '다시 보기' : `문항 ${question} / 5`],
        rightLines: [`점수 ${score}`],
        centerLine: practice ? '다시 한 번 볼까요?' : '모두 얼마인지 골라 주세요.',
        contentBlocks: OPTION_TOPS.map((y, i) => ({
            x: 160, y, w: 1120, h: 115, text: optionTexts[i], fontSize: 49, fontWeight: 800,
            color: '#30323e', paddingX: 14, paddingY: 8, lineHeight: 1.15,
        })),
        toastText: '',
        ...NO_MODAL,
    };
}

class Visit {
    constructor(page, label) {
        this.page = page;
        this.label = label;
        this.errors = [];
        this.shots = 0;
        page.on('pageerror', (e) => this.errors.push(e.message));
    }

    rec(fn, arg) { return this.page.evaluate(fn, arg); }
    textCount() { return this.rec(() => window.__e2e.texts.length); }
    lastText() { return this.rec(() => window.__e2e.texts.at(-1)); }
    focusCalls() { return this.rec(() => window.__e2e.focusCalls); }
    activeId() { return this.rec(() => (document.activeElement ? document.activeElement.id : '')); }

    // Waits until a text sent after the first `from` texts satisfies `check`;
    // returns that text and its index.
    async until(check, what, from = 0) {
        const deadline = Date.now() + 15000;
        let seen = from;
        for (;;) {
            const fresh = await this.rec((n) => window.__e2e.texts.slice(n), seen);
            for (const text of fresh) {
                if (check(JSON.parse(text))) {
                    return { text, index: seen };
                }
                seen += 1;
            }
            if (Date.now() > deadline) {
                throw new Error(`${this.label}: timed out waiting for ${what}; last: ${await this.lastText()}`);
            }
            await this.page.waitForTimeout(20);
        }
    }

    async framesPass(n) {
        const target = (await this.rec(() => window.__e2e.frameCount)) + n;
        await this.page.waitForFunction((t) => window.__e2e.frameCount >= t, target);
    }

    // Hands the game words no page button would send in this state, and
    // checks they change nothing: no new text, no focus call, focus kept.
    async assertIgnored(words, what) {
        const texts = await this.textCount();
        const focus = await this.focusCalls();
        const active = await this.activeId();
        await this.rec((w) => window.__e2e.inject.push(...w), words);
        await this.page.waitForFunction(() => window.__e2e.inject.length === 0);
        await this.framesPass(3);
        assert.equal(await this.textCount(), texts, `${what}: ${words.join(', ')} changed the state`);
        assert.equal(await this.focusCalls(), focus, `${what}: the canvas was focused again`);
        assert.equal(await this.activeId(), active, `${what}: the focus moved`);
    }

    // Hands the game words during the feedback of an answer; returns the
    // frames they were taken in. None of them may focus the canvas.
    async injectWhileFeedback(words) {
        const focus = await this.focusCalls();
        const start = await this.rec(() => window.__e2e.actions.length);
        await this.rec((w) => window.__e2e.inject.push(...w), words);
        await this.page.waitForFunction(() => window.__e2e.inject.length === 0);
        const taken = await this.rec((n) => window.__e2e.actions.slice(n), start);
        assert.equal(await this.focusCalls(), focus, 'feedback: the canvas was focused again');
        return taken.filter((a) => words.includes(a.word)).map((a) => a.frame);
    }

    async shot(name) {
        const file = shotPath(`${this.label}-${String(++this.shots).padStart(2, '0')}-${name}`);
        if (file) {
            await this.page.evaluate(() => document.fonts.ready);
            await this.page.screenshot({ path: file });
        }
    }

    async blockBoxes() {
        return this.page.locator('#blocks .block').evaluateAll((els) => els.map((el) => {
            const r = el.getBoundingClientRect();
            return { x: r.x, y: r.y, w: r.width, h: r.height, text: el.textContent };
        }));
    }

    // Answers by a mouse click in the middle of option `i`, or by the arrow
    // keys and `key`; returns the feedback text sent for it.
    async answer(i, how, from) {
        if (how === 'mouse') {
            // A click in a new question's first moments is no answer.
            await this.page.waitForTimeout(QUESTION_SETTLE_MS);
            const box = (await this.blockBoxes())[i];
            await this.page.mouse.click(box.x + box.w / 2, box.y + box.h / 2);
        } else {
            for (let k = 0; k < i; k++) {
                await this.page.keyboard.press('ArrowDown');
            }
            await this.page.keyboard.press(how);
        }
        return this.until(answerShown, 'the toast', from);
    }
}

// Both sizes run the same visit; the payload is in the game's own 1440x900
// pixels whatever the window, and the page scales it onto the canvas.
const VIEWPORTS = [{ width: 1440, height: 900 }, { width: 1024, height: 768 }];

const shared = useBrowser();

for (const viewport of VIEWPORTS) {
    const label = `${viewport.width}x${viewport.height}`;

    test(`state texts and action words at ${label}`, async () => {
        const context = await shared.browser.newContext({ viewport });
        const page = await context.newPage();
        await page.addInitScript(installRecorder);
        const visit = new Visit(page, label);
        const downloads = [];
        page.on('response', async (res) => {
            if (res.url().startsWith(shared.server.url) && res.ok()) {
                downloads.push({ url: res.url(), body: await res.body().catch(() => Buffer.alloc(0)) });
            }
        });

        // The menu: the page shows its own; the game sends no menu text.
        await page.goto(shared.server.url);
        let sent = await visit.until((s) => s.menuVisible, 'the menu');
        assert.equal(sent.index, 0, 'the first frame sends the menu');
        assertStateText(sent.text, MENU_STATE, 'menu');
        assert.equal(await visit.activeId(), 'menu-start');
        await visit.shot('menu');
        await visit.assertIgnored(['next', 'menu', 'restart', 'bogus'], 'menu');

        // The page's objects hold what the page protocol names, no more: the
        // methods the game calls, the metrics it reads (the pointer's place
        // once there was a pointer).
        const named = await visit.rec(() => {
            const protocol = window.BoramnipPage.protocol;
            return {
                methods: Object.keys(window[protocol.gameUi]).sort(),
                declaredMethods: Object.keys(protocol.method).sort(),
                metrics: Object.keys(window[protocol.canvasMetrics]),
                declaredMetrics: protocol.metrics,
            };
        });
        assert.deepEqual(named.methods, named.declaredMethods);
        assert.deepEqual(named.metrics.filter((m) => !named.declaredMetrics.includes(m)), []);
        assert.deepEqual(named.declaredMetrics.filter((m) => !/^client[XY]$/.test(m) &&
                                                      !named.metrics.includes(m)), []);
        assert.equal(await visit.rec(() => window.__relkoCanvasMetrics.touchPointer), 0);

        // The guide, reached through the page's button, which sends its word
        // like every other button.
        await page.click('#menu-guide');
        sent = await visit.until((s) => s.modalVisible, 'the guide');
        assertStateText(sent.text, GUIDE_STATE, 'guide');
        assert.ok((await visit.rec(() => window.__e2e.actions.map((a) => a.word))).includes('guide'));
        assert.ok(await page.locator('#modal-guide').isVisible());
        await visit.shot('guide');
        await visit.assertIgnored(['start', 'next', 'restart', 'guide'], 'guide');

        // Two words queued at once, "메인으로" and then "시작하기": the game
        // takes one per frame, so the menu is drawn and sent in between.
        const focusBefore = await visit.focusCalls();
        const textsBefore = await visit.textCount();
        await page.evaluate(() => {
            document.getElementById('modal-primary').click();
            document.getElementById('menu-start').click();
        });
        sent = await visit.until((s) => s.hudVisible, 'the first question', textsBefore);
        const run = await visit.rec((n) => ({
            texts: window.__e2e.texts.slice(n),
            frames: window.__e2e.textFrames.slice(n),
            actions: window.__e2e.actions.filter((a) => a.word),
        }), textsBefore);
        assert.equal(run.texts.length, 2, 'one text for the menu, one for the question');
        assertStateText(run.texts[0], MENU_STATE, 'menu between the two words');
        const taken = run.actions.slice(-2);
        assert.deepEqual(taken.map((a) => a.word), ['menu', 'start']);
        assert.notEqual(taken[0].frame, taken[1].frame, 'both words taken in one frame');
        assert.deepEqual(run.frames, taken.map((a) => a.frame), 'each word shows in its own frame');
        assert.equal(await visit.focusCalls(), focusBefore + 2, 'one focus call per carried-out word');
        assert.equal(await visit.activeId(), 'canvas');

        // The first question of level 1, exactly as the game sends it.
        const first = JSON.parse(sent.text);
        const options = first.contentBlocks.map((b) => b.text);
        assert.equal(options.length, 4);
        assert.equal(new Set(options).size, 4, 'four different options');
        options.forEach((t) => assert.match(t, /^[1-9]\d{0,2}(,\d{3})*원$/));
        assertStateText(sent.text, questionState(1, 1, 0, options), 'level 1, question 1');
        assert.match(sent.text, /^[\x20-\x7e]+$/, 'the text is pure ASCII');

        // The page lays the blocks over the canvas at their rectangles, scaled.
        const canvas = await page.locator('#canvas').boundingBox();
        const scale = canvas.width / 1440;
        assert.ok(Math.abs(canvas.height / canvas.width - 900 / 1440) < 0.005, 'aspect ratio kept');
        (await visit.blockBoxes()).forEach((box, i) => {
            assert.equal(box.text, options[i]);
            assert.ok(Math.abs(box.x - (canvas.x + 160 * scale)) < 1.5, `block ${i} x`);
            assert.ok(Math.abs(box.y - (canvas.y + OPTION_TOPS[i] * scale)) < 1.5, `block ${i} y`);
            assert.ok(Math.abs(box.w - 1120 * scale) < 1.5, `block ${i} width`);
        });
        await visit.shot('question');

        // Words of no use while playing change nothing and leave the focus
        // where the player put it ("menu" leaves the level, as Esc does:
        // phone.test.js).
        await page.evaluate(() => document.activeElement.blur());
        await visit.assertIgnored(['start', 'next', 'answer:9', 'restart', 'guide'], 'playing');
        await page.focus('#canvas');

        // Five answers: keyboard (Space, Return) and mouse clicks on the blocks,
        // then Space for the missed questions asked again, which count in no
        // score; a wrong answer's count stays after its toast until Space.
        let score = 0;
        let question = first;
        let from = sent.index + 1;
        const ways = [[0, ' '], [2, 'mouse'], [1, 'Enter'], [3, 'mouse'], [0, 'mouse']];
        const level = new LevelAnswers();
        for (let q = 0; !level.done; q++) {
            const [option, how] = ways[q] || [0, ' '];
            const feedback = await visit.answer(option, how === ' ' ? 'Space' : how, from);
            const toast = JSON.parse(feedback.text).toastText;
            assert.ok([RIGHT, WRONG].includes(toast), `toast ${toast}`);
            const practice = level.answered(toast === RIGHT);
            score += toast === RIGHT && !practice ? 1 : 0;
            if (toast === RIGHT) {
                // A right answer's feedback differs from the question only in
                // its toast and score.
                assertStateText(feedback.text, { ...question, rightLines: [`점수 ${score}`], toastText: toast },
                                `feedback ${q + 1}`);
            } else {
                // A wrong one's: the same question and score under the
                // count's kind heading, with no toast.
                const shown = JSON.parse(feedback.text);
                assert.equal(shown.centerLine, WALKTHROUGH_HEADINGS[0], `feedback ${q + 1}`);
                assert.deepEqual(shown.leftLines, question.leftLines);
                assert.deepEqual(shown.rightLines, [`점수 ${score}`]);
                assert.ok(shown.contentBlocks.some((b) => b.text.startsWith('모두 ')), 'the count ends at its total');
            }
            assert.equal(await page.locator('#toast').textContent(), toast);
            let ignoredInFeedback = [];
            if (q === 0) {
                // During a right answer's toast "next" too; a wrong answer's
                // count takes it once its first frames are past.
                const words = toast === RIGHT ? ['answer:0', 'next', 'start'] : ['answer:0', 'start'];
                ignoredInFeedback = await visit.injectWhileFeedback(words);
                await visit.shot(toast === RIGHT ? 'feedback-right' : 'feedback-wrong');
            }
            // A wrong answer's count stays as it came until Space.
            let next = toast === WRONG ? feedback
                : await visit.until((s) => s.toastText === '', 'the toast to end', feedback.index + 1);
            const between = (await visit.rec((n) => window.__e2e.texts.slice(n), feedback.index))
                .slice(0, next.index - feedback.index);
            assert.ok(between.every((t) => t === feedback.text), 'a word was carried out during the feedback');
            if (ignoredInFeedback.length && toast === RIGHT) {
                const frameOfNext = await visit.rec((i) => window.__e2e.textFrames[i], next.index);
                assert.ok(ignoredInFeedback.every((f) => f < frameOfNext), 'the words came after the feedback');
            } else if (ignoredInFeedback.length) {
                // The count is still up: the words were taken while it showed
                // and none of them changed it.
                const since = await visit.rec((n) => window.__e2e.texts.slice(n), feedback.index);
                assert.ok(since.every((t) => t === feedback.text), 'a word was carried out during the count');
            }
            if (toast === WRONG) {
                assert.equal((await visit.rec(() => JSON.parse(window.__e2e.texts.at(-1)).centerLine)),
                             WALKTHROUGH_HEADINGS[0], `the count after answer ${q + 1} waits`);
                await goOn(page, { toastText: WRONG }, 'Space');
                next = await visit.until(() => true, 'the next question', next.index + 1);
                if (ignoredInFeedback.length) {
                    const frameOfNext = await visit.rec((i) => window.__e2e.textFrames[i], next.index);
                    assert.ok(ignoredInFeedback.every((f) => f < frameOfNext), 'the words came during the count');
                }
            }
            if (!level.done) {
                question = JSON.parse(next.text);
                const texts = question.contentBlocks.map((b) => b.text);
                assertStateText(next.text, questionState(1, level.nextNumber, score, texts, level.nextIsPractice),
                                `question ${q + 2}${level.nextIsPractice ? ', a practice' : ''}`);
            }
            from = next.index + (level.done ? 0 : 1);
        }

        // The level-complete dialog with the level's score.
        sent = await visit.until((s) => s.modalVisible, 'the level-complete dialog', from);
        assertStateText(sent.text, levelCompleteState(score), 'level complete');
        assert.equal(await page.locator('#modal-lines').textContent(), `이번 단계 점수 ${score} / 5`);
        assert.equal(await visit.activeId(), 'modal-primary');
        await visit.shot('level-complete');
        await visit.assertIgnored(['start', 'restart', 'guide'], 'level complete');

        // "다음 단계" (first, or second after a poor level) goes on to level 2
        // within the same session.
        const focusAtNext = await visit.focusCalls();
        await page.click('.modal-buttons [data-action="next"]');
        sent = await visit.until((s) => s.hudVisible, 'level 2', sent.index + 1);
        const level2 = JSON.parse(sent.text);
        assertStateText(sent.text, questionState(2, 1, 0, level2.contentBlocks.map((b) => b.text)),
                        'level 2, question 1');
        assert.equal(await visit.focusCalls(), focusAtNext + 1);
        assert.equal(await visit.activeId(), 'canvas');
        await visit.shot('level-2');

        // The guide left by the double word wrote no session row; the session
        // that is going on writes its row only when it ends.
        const log = await readSessionLog(page);
        assert.ok(!/\r\nkestro_67_boramnip,/.test(log), `rows too early: ${log}`);

        // Over the whole visit: every text differs from the one before it,
        // and the game asked for at most one word per frame.
        const all = await visit.rec(() => ({
            texts: window.__e2e.texts, frames: window.__e2e.actions.map((a) => a.frame),
            firstStateAt: window.__e2e.firstStateAt,
        }));
        all.texts.forEach((t, i) => assert.ok(i === 0 || t !== all.texts[i - 1], `text ${i} repeats`));
        assert.equal(new Set(all.frames).size, all.frames.length, 'two consumeAction calls in one frame');
        assert.ok(all.frames.length > 100, 'the game asks for a word every frame');
        assert.deepEqual(visit.errors, []);

        report(label, all.firstStateAt, downloads);
        await context.close();
    });
}

function report(label, firstStateAt, downloads) {
    const rows = downloads.map(({ url, body }) => ({
        file: url.slice(shared.server.url.length) || 'index.html',
        bytes: body.length,
        gzip: zlib.gzipSync(body).length,
    }));
    const sum = (key) => rows.reduce((n, r) => n + r[key], 0);
    const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;
    console.log(`${label}: first frame drawn ${firstStateAt.toFixed(0)} ms after navigation start`);
    for (const r of rows) {
        console.log(`  ${r.file}: ${kb(r.bytes)} (gzip ${kb(r.gzip)})`);
    }
    console.log(`  all ${rows.length} files: ${kb(sum('bytes'))} (gzip ${kb(sum('gzip'))})`);
}
