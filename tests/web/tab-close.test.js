// The kill test's browser counterpart: tabs of one browser profile closed at
// random moments of play (loading, recovering the session the tab before
// left, on the menu, starting a session, an instant or a while after an
// answer, while the row of a finished session is written), one tab a round.
// In the end every session that started a frame or more before its tab
// closed is exactly one row, no session is two, and a row holds every
// answer given a frame or more before the close.
//
// BORAMNIP_WEB_CLOSES   the number of closes (50)
// BORAMNIP_WEB_CLOSE_SEED   repeats a run (the seed is printed)
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const {
    useBrowser, installRecorder, readSessionLog, logRows, untilState, say, startSession,
    answerOnce,
} = require('./harness');
const { untilQuestionOrDialog } = require('./answers');

const shared = useBrowser();

const CLOSES = Number(process.env.BORAMNIP_WEB_CLOSES || 50);
const SEED = Number(process.env.BORAMNIP_WEB_CLOSE_SEED || (Date.now() % 2147483647));

// mulberry32: small, seedable, good enough to pick moments.
function random(seed) {
    let a = seed >>> 0;
    return () => {
        a = (a + 0x6d2b79f5) >>> 0;
        let t = a;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

// Each round's tab lives on a day of its own, so that its session's row
// says which round it belongs to.
const FIRST_DAY = Date.UTC(2031, 0, 1, 3, 0, 0);
const DAY_MS = 24 * 60 * 60 * 1000;

function dayOf(round) {
    return new Date(FIRST_DAY + round * DAY_MS).toISOString().slice(0, 10);
}

// Runs in the page before its scripts: its clock reads the round's day.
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

// What the game had done a frame or more before now, from the recorder:
// whether the session had started, and how many answers it had taken.
function settledBeforeThisFrame() {
    const rec = window.__e2e;
    if (!rec) {
        return null;
    }
    let started = false;
    let answers = 0;
    let stopped = false;
    let toast = '';
    let counted = null;
    rec.texts.forEach((text, i) => {
        if (rec.textFrames[i] >= rec.frame) {
            return;
        }
        const state = JSON.parse(text);
        if (state.hudVisible) {
            started = true;
        }
        if (started && state.menuVisible) {
            stopped = true;
        }
        // A first answer's toast: a missed question asked again keeps the
        // number of the last question asked, and its answer counts nowhere.
        if (state.toastText !== '' && toast === '' && state.leftLines[1] !== counted) {
            answers += 1;
            counted = state.leftLines[1];
        }
        toast = state.toastText;
    });
    return { started, answers, stopped };
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test(`${CLOSES} tabs closed at random moments: every session one row, with its answers`, async () => {
    console.log(`tab closes: ${CLOSES}, seed ${SEED} (BORAMNIP_WEB_CLOSE_SEED=${SEED} repeats it)`);
    const next = random(SEED);
    const pick = (list) => list[Math.floor(next() * list.length)];
    // A moment after an event: at once, within a frame or two, or later.
    const soon = () => pick([0, 0, next() * 20, next() * 200, next() * 800]);

    const context = await shared.browser.newContext({ viewport: { width: 1440, height: 900 } });
    const rounds = [];
    for (let round = 0; round < CLOSES; round++) {
        const page = await context.newPage();
        await page.addInitScript(shiftDate, FIRST_DAY + round * DAY_MS);
        await page.addInitScript(installRecorder);
        const when = pick(['loading', 'menu', 'start', 'answer', 'answer', 'answer', 'stop']);
        const asked = when === 'answer' || when === 'stop' ? 1 + Math.floor(next() * 3) : 0;
        await page.goto(shared.server.url, { waitUntil: when === 'loading' ? 'commit' : 'load' });
        if (when === 'loading') {
            await pause(next() * 1500);
        } else {
            await untilState(page, (s) => s.menuVisible, 'the menu');
            if (when !== 'menu') {
                if (when === 'start') {
                    await say(page, 'start');
                } else {
                    await startSession(page);
                    for (let i = 0; i < asked; i++) {
                        if (i + 1 < asked) {
                            await answerOnce(page);
                        } else {
                            // Seen the frame after the answer's, to close soon after it.
                            await untilQuestionOrDialog(page, 'the question', 60000);
                            await say(page, 'answer:0');
                            await page.waitForFunction(() => {
                                const text = window.__e2e.texts.at(-1);
                                return text && JSON.parse(text).toastText !== '';
                            }, null, { polling: 'raf', timeout: 60000 });
                        }
                    }
                    if (when === 'stop') {
                        await say(page, 'menu');
                        await untilState(page, (s) => s.menuVisible, 'the menu');
                    }
                }
            }
            await pause(soon());
        }
        // A page still loading may have no recorder yet: then nothing had begun.
        const before = await page.evaluate(settledBeforeThisFrame).catch(() => null) ||
            { started: false, answers: 0, stopped: false };
        await page.close();
        rounds.push({ round, when, asked, ...before });
    }

    // A last tab, left alone until every session it found left has its row
    // (no journal is left in the storage).
    const page = await context.newPage();
    await page.addInitScript(installRecorder);
    await page.goto(shared.server.url);
    await untilState(page, (s) => s.menuVisible, 'the last menu');
    const deadline = Date.now() + 60000;
    for (;;) {
        const journals = await page.evaluate(() => new Promise((resolve) => {
            const request = indexedDB.open('boramnip-session-log');
            request.onsuccess = () => {
                const keys = request.result.transaction('records').objectStore('records').getAllKeys();
                keys.onsuccess = () => {
                    request.result.close();
                    resolve(keys.result.filter((key) => key[2] === 'journal').length);
                };
            };
        }));
        if (journals === 0) {
            break;
        }
        assert.ok(Date.now() < deadline, `${journals} journals never became rows`);
        await page.waitForTimeout(100);
    }

    const rows = logRows(await readSessionLog(page));
    const byDay = new Map();
    for (const row of rows) {
        const day = row.split(',')[2].slice(0, 10);
        byDay.set(day, (byDay.get(day) || []).concat([row]));
    }
    const problems = [];
    for (const r of rounds) {
        const found = byDay.get(dayOf(r.round)) || [];
        byDay.delete(dayOf(r.round));
        const what = `round ${r.round} (${r.when}, ${r.asked} asked, ${r.answers} taken a frame before)`;
        if (found.length > 1) {
            problems.push(`${what}: ${found.length} rows`);
            continue;
        }
        if (found.length === 0) {
            if (r.started) {
                problems.push(`${what}: no row`);
            }
            continue;
        }
        const f = found[0].split(',');
        const answers = Number(f[7]) + Number(f[8]);
        if (answers < r.answers || answers > r.asked) {
            problems.push(`${what}: a row of ${answers} answers`);
        }
        if (r.stopped && answers !== r.answers) {
            problems.push(`${what}: the finished row lacks answers`);
        }
    }
    for (const [day, list] of byDay) {
        problems.push(`${list.length} rows of no round (${day})`);
    }
    const counts = {};
    rounds.forEach((r) => { counts[r.when] = (counts[r.when] || 0) + 1; });
    console.log(`closes by moment: ${JSON.stringify(counts)}; rows: ${rows.length}`);
    assert.deepEqual(problems, [], `seed ${SEED}`);
    await context.close();
});
