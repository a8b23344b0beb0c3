// How long a tap on an option takes to show its answer: from the finger
// lifting off the option (touchend) to the first frame that paints the
// answer's message (a right answer's toast, a wrong one's count heading), on
// an upright 390x844 phone by touch, unthrottled and with Chromium's CPU
// throttled 4x and 6x. Prints medians and worst cases of several taps, and
// where the frames went: from the lift to the frame that took the answer's
// word, and from there to the frame that showed the message. With a second
// site folder, the same for it. (How busy the page keeps the phone while a
// question waits: measure-idle.js.)
//
//   node measure-latency.js SITE_FOLDER [OTHER_SITE_FOLDER]
'use strict';

const { launchBrowser, serveFolder, installRecorder, untilState } = require('./harness');
const { QUESTION_SETTLE_MS, WALKTHROUGH_HEADINGS } = require('./answers');

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
                hasTouch: true };
const TAPS = 8;

// Put into the page (after the recorder, whose frame count it reads): the
// time and frame of the last touchend, the frame whose consumeAction handed
// over the answer, and for each answer's message that appears the time of
// the frame that paints it (the next animation frame's start after the
// change, which is when that frame is drawn).
function installLatencyProbe(headings) {
    const probe = window.__latency = { pending: null, samples: [] };
    window.addEventListener('touchend', () => {
        probe.pending = { at: performance.now(), frame: window.__e2e.frameCount, took: null };
    }, { capture: true });
    const messageShown = () => {
        const toast = document.getElementById('toast');
        const center = document.getElementById('hud-center');
        return (toast && !toast.hidden && toast.textContent !== '') ||
            (center && headings.includes(center.textContent));
    };
    const watch = () => {
        const rec = window.__e2e;
        const ui = window.__relkoGameUi;
        if (!ui || !document.getElementById('toast')) {
            requestAnimationFrame(watch);
            return;
        }
        const consume = ui.consumeAction;
        ui.consumeAction = function () {
            const word = consume.apply(this, arguments);
            if (probe.pending && probe.pending.took === null && typeof word === 'string' &&
                word.startsWith('answer:')) {
                probe.pending.took = rec.frameCount;
            }
            return word;
        };
        let shown = messageShown();
        new MutationObserver(() => {
            const now = messageShown();
            const tap = probe.pending;
            if (now && !shown && tap) {
                const shownFrame = rec.frameCount;
                const toast = document.getElementById('toast');
                const right = !toast.hidden && toast.textContent !== '';
                requestAnimationFrame((frameStart) => {
                    probe.samples.push({
                        ms: Math.max(frameStart, performance.now()) - tap.at,
                        toTake: tap.took === null ? NaN : tap.took - tap.frame,
                        toShow: tap.took === null ? NaN : shownFrame - tap.took,
                        right,
                    });
                });
                probe.pending = null;
            }
            shown = now;
        }).observe(document.body, { attributes: true, childList: true, characterData: true,
                                    subtree: true });
    };
    requestAnimationFrame(watch);
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted.length % 2
        ? sorted[(sorted.length - 1) / 2]
        : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
}

function summary(samples) {
    const ms = samples.map((s) => s.ms);
    const kind = (right) => {
        const of = samples.filter((s) => s.right === right).map((s) => s.ms);
        return of.length ? `median ${median(of).toFixed(0)} ms (${of.length})` : 'none';
    };
    return `median ${median(ms).toFixed(0)} ms, worst ${Math.max(...ms).toFixed(0)} ms ` +
        `(${samples.length} taps; right answers ${kind(true)}, wrong ones ${kind(false)}; ` +
        `frames from the lift to the word taken: median ${median(samples.map((s) => s.toTake))}, ` +
        `from there to the message shown: median ${median(samples.map((s) => s.toShow))})`;
}

async function measureSite(browser, site, rate) {
    const server = await serveFolder(site);
    try {
        const context = await browser.newContext(PHONE);
        const page = await context.newPage();
        await page.addInitScript(installRecorder);
        await page.addInitScript(installLatencyProbe, WALKTHROUGH_HEADINGS);
        await page.goto(server.url);
        await untilState(page, (s) => s.menuVisible, 'the menu');
        await page.locator('#menu-start').tap();
        const cdp = await context.newCDPSession(page);
        if (rate > 1) {
            await cdp.send('Emulation.setCPUThrottlingRate', { rate });
        }
        const waiting = (s) => s.hudVisible && !s.toastText && s.contentBlocks.length > 0 &&
            !WALKTHROUGH_HEADINGS.includes(s.centerLine);
        for (let tap = 0; tap < TAPS; ++tap) {
            await untilState(page, (s) => waiting(s) || s.modalVisible,
                             'a question or the level\'s end');
            const state = JSON.parse(await page.evaluate(() => window.__e2e.texts.at(-1)));
            if (!waiting(state)) {
                await page.locator('#modal-primary').tap();
                await untilState(page, waiting, 'a question waiting');
            }
            // Well past the guard against a press that follows a new
            // question or lands where the last one did.
            await page.waitForTimeout(QUESTION_SETTLE_MS);
            const option = page.locator('#options button.option').nth(tap % 4);
            const box = await option.boundingBox();
            await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
            await page.waitForFunction((n) => window.__latency.samples.length > n, tap,
                                       { timeout: 60000 });
            // A wrong answer's count waits for the player: go on as a
            // player would, with its "다음".
            const next = page.locator('#options button.board-button', { hasText: '다음' });
            await page.waitForTimeout(QUESTION_SETTLE_MS);
            if (await next.count() > 0 && await next.first().isVisible()) {
                await next.first().tap();
            }
        }
        const samples = await page.evaluate(() => window.__latency.samples);
        await context.close();
        return samples;
    } finally {
        server.stop();
    }
}

async function main() {
    const sites = process.argv.slice(2);
    if (sites.length === 0) {
        console.error('usage: node measure-latency.js SITE_FOLDER [OTHER_SITE_FOLDER]');
        process.exit(2);
    }
    const browser = await launchBrowser();
    try {
        for (const rate of [1, 4, 6]) {
            for (const site of sites) {
                const samples = await measureSite(browser, site, rate);
                const label = rate === 1 ? 'unthrottled' : `CPU ${rate}x slower`;
                console.log(`${site}: tap to answer shown, ${label}: ${summary(samples)}`);
            }
        }
    } finally {
        await browser.close();
    }
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
