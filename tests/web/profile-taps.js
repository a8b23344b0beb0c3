// Where a tap's time goes on a slow phone: Chromium's CPU profile of taps on
// the options (upright 390x844, by touch, CPU throttled), each from the
// finger lifting to a short while after, summed over the taps: the busiest
// functions by their own time and by the time under them. With a function
// name as the third argument, only the samples under it (for example
// boramnip_take_word_now, the frame that takes the press, or
// SdlGame::frame(), the browser's frames). The game's functions carry their
// names when the site is built with -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs;
// the figures are times on the throttled clock, to be read against each
// other (what measure-latency.js measures is the tap's whole latency).
//
//   node profile-taps.js SITE_FOLDER [RATE=4] [UNDER] [WINDOW_MS=400]
'use strict';

const { launchBrowser, serveFolder, openGame, untilState } = require('./harness');
const { QUESTION_SETTLE_MS, WALKTHROUGH_HEADINGS } = require('./answers');

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
                hasTouch: true };
const TAPS = 6;

// Adds each sample's time to its own function and, once, to every function
// above it.
function addSamples(profile, under, self, inclusive) {
    const byId = new Map(profile.nodes.map((node) => [node.id, node]));
    const parent = new Map();
    for (const node of profile.nodes) {
        for (const child of node.children || []) {
            parent.set(child, node.id);
        }
    }
    for (let i = 0; i < profile.samples.length; ++i) {
        const node = byId.get(profile.samples[i]);
        const name = node.callFrame.functionName;
        if (name === '(idle)' || name === '(program)') {
            continue;
        }
        const chain = [];
        for (let id = node.id; id !== undefined; id = parent.get(id)) {
            chain.push(byId.get(id).callFrame.functionName);
        }
        if (under && !chain.some((above) => above.includes(under))) {
            continue;
        }
        const ms = (profile.timeDeltas[i] || 0) / 1000;
        self.set(name, (self.get(name) || 0) + ms);
        for (const above of new Set(chain)) {
            inclusive.set(above, (inclusive.get(above) || 0) + ms);
        }
    }
}

function printTop(title, times, count) {
    console.log(title);
    [...times.entries()].sort((a, b) => b[1] - a[1]).slice(0, count).forEach(([name, ms]) => {
        console.log(`${ms.toFixed(1).padStart(8)}  ${name.slice(0, 140)}`);
    });
}

async function main() {
    const [site, rateText = '4', under = '', windowText = '400'] = process.argv.slice(2);
    if (!site) {
        console.error('usage: node profile-taps.js SITE_FOLDER [RATE] [UNDER] [WINDOW_MS]');
        process.exit(2);
    }
    const browser = await launchBrowser();
    const server = await serveFolder(site);
    try {
        const context = await browser.newContext(PHONE);
        const page = await openGame(context, server.url);
        await page.locator('#menu-start').tap();
        const cdp = await context.newCDPSession(page);
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: Number(rateText) });
        await cdp.send('Profiler.enable');
        await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
        const waiting = (s) => s.hudVisible && !s.toastText && s.contentBlocks.length > 0 &&
            !WALKTHROUGH_HEADINGS.includes(s.centerLine);
        const self = new Map();
        const inclusive = new Map();
        for (let tap = 0; tap < TAPS; ++tap) {
            await untilState(page, (s) => waiting(s) || s.modalVisible, 'a question');
            const state = JSON.parse(await page.evaluate(() => window.__e2e.texts.at(-1)));
            if (!waiting(state)) {
                await page.locator('#modal-primary').tap();
                await untilState(page, waiting, 'a question waiting');
            }
            await page.waitForTimeout(QUESTION_SETTLE_MS);
            const box = await page.locator('#options button.option').nth(tap % 4).boundingBox();
            await cdp.send('Profiler.start');
            await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
            await page.waitForTimeout(Number(windowText));
            const { profile } = await cdp.send('Profiler.stop');
            addSamples(profile, under, self, inclusive);
            const next = page.locator('#options button.board-button', { hasText: '다음' });
            await page.waitForTimeout(QUESTION_SETTLE_MS);
            if (await next.count() > 0 && await next.first().isVisible()) {
                await next.first().tap();
            }
        }
        console.log(`${TAPS} taps at CPU ${rateText}x${under ? `, under ${under}` : ''} (ms)`);
        printTop('-- own time', self, 25);
        printTop('-- time under', inclusive, 50);
        await context.close();
    } finally {
        server.stop();
        await browser.close();
    }
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
