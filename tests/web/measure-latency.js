// How long a tap on an option takes to show its answer: from the finger
// lifting off the option (touchend) to the first frame that paints the
// answer's message, on an upright 390x844 phone by touch, unthrottled and
// with Chromium's CPU throttled 4x and 6x. Prints medians and worst cases of
// several taps; with a second site folder, the same for it. (How busy the
// page keeps the phone while a question waits: measure-idle.js.)
//
//   node measure-latency.js SITE_FOLDER [OTHER_SITE_FOLDER]
'use strict';

const { launchBrowser, serveFolder, installRecorder, untilState } = require('./harness');

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
                hasTouch: true };
const TAPS = 8;

// Put into the page: the time of the last touchend, and for each toast that
// appears the time of the frame that paints it (the next animation frame's
// start after the change, which is when that frame is drawn).
function installLatencyProbe() {
    window.__latency = { lastTouchEnd: 0, samples: [] };
    window.addEventListener('touchend', () => {
        window.__latency.lastTouchEnd = performance.now();
    }, { capture: true });
    const watch = () => {
        const toast = document.getElementById('toast');
        if (!toast) {
            requestAnimationFrame(watch);
            return;
        }
        let shown = !toast.hidden && toast.textContent !== '';
        new MutationObserver(() => {
            const now = !toast.hidden && toast.textContent !== '';
            if (now && !shown && window.__latency.lastTouchEnd > 0) {
                const lifted = window.__latency.lastTouchEnd;
                requestAnimationFrame((frameStart) => {
                    window.__latency.samples.push(Math.max(frameStart, performance.now()) - lifted);
                });
                window.__latency.lastTouchEnd = 0;
            }
            shown = now;
        }).observe(toast, { attributes: true, childList: true, characterData: true, subtree: true });
    };
    document.addEventListener('DOMContentLoaded', watch);
}

function summary(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const median = sorted.length % 2
        ? sorted[(sorted.length - 1) / 2]
        : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
    return `median ${median.toFixed(0)} ms, worst ${sorted.at(-1).toFixed(0)} ms (${sorted.length} taps)`;
}

async function measureSite(browser, site, rate) {
    const server = await serveFolder(site);
    try {
        const context = await browser.newContext(PHONE);
        const page = await context.newPage();
        await page.addInitScript(installRecorder);
        await page.addInitScript(installLatencyProbe);
        await page.goto(server.url);
        await untilState(page, (s) => s.menuVisible, 'the menu');
        await page.locator('#menu-start').tap();
        const cdp = await context.newCDPSession(page);
        if (rate > 1) {
            await cdp.send('Emulation.setCPUThrottlingRate', { rate });
        }
        for (let tap = 0; tap < TAPS; ++tap) {
            const waiting = (s) => s.hudVisible && !s.toastText && s.contentBlocks.length > 0;
            await untilState(page, (s) => waiting(s) || s.modalVisible,
                             'a question or the level\'s end');
            const state = JSON.parse(await page.evaluate(() => window.__e2e.texts.at(-1)));
            if (!waiting(state)) {
                await page.locator('#modal-primary').tap();
                await untilState(page, waiting, 'a question waiting');
            }
            // Well past any guard against a press that follows a new question.
            await page.waitForTimeout(800);
            const option = page.locator('#options button').nth(tap % 4);
            const box = await option.boundingBox();
            await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
            await page.waitForFunction((n) => window.__latency.samples.length > n, tap,
                                       { timeout: 60000 });
            // A wrong answer may wait for the player: go on as a player would.
            const next = page.locator('button', { hasText: '다음' });
            await page.waitForTimeout(300);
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
        for (const site of sites) {
            for (const rate of [1, 4, 6]) {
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
