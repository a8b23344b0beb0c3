// Load figures of the served site on a slow phone network: Chromium's network
// emulation at 1.6 Mbit/s down, 150 ms latency, a 390x844 phone, an empty
// cache. For a first visit: when the title and the progress bar are on
// screen, when the game's first frame is drawn (its first state reaches the
// page), and the bytes that crossed the wire until then; then a repeat visit
// from the same browser (the service worker's copy) to its first frame.
//
//   node measure-load.js URL     (scripts/measure-load.sh builds and serves)
//
// Prints a table and one JSON line; exits 1 when a figure misses its target.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { launchBrowser, installRecorder } = require('./harness');

const NETWORK = {
    offline: false,
    latency: 150,                      // ms
    downloadThroughput: 1.6e6 / 8,     // bytes per second
    uploadThroughput: 0.75e6 / 8,
};
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
                hasTouch: true };
const TARGETS = { shellMs: 1500, firstFrameMs: 5000, firstFrameKB: 700, repeatFirstFrameMs: 1500 };

// In the page before its scripts: the first animation frame at which the
// loading title and progress bar are laid out inside the viewport with the
// style sheet applied, and the first contentful paint.
function watchShell() {
    const seen = { shellAt: null, fcpAt: null };
    window.__loadFigures = seen;
    new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) {
            if (entry.name === 'first-contentful-paint' && seen.fcpAt === null) {
                seen.fcpAt = entry.startTime;
            }
        }
    }).observe({ type: 'paint', buffered: true });
    const inView = (el) => {
        if (!el) {
            return false;
        }
        const r = el.getBoundingClientRect();
        return r.width > 0 && r.height > 0 && r.left >= 0 && r.top >= 0 &&
            r.right <= window.innerWidth + 0.5 && r.bottom <= window.innerHeight + 0.5;
    };
    const check = () => {
        const title = document.querySelector('#loading .notice-title');
        const bar = document.querySelector('#loading .progress');
        const styled = title && getComputedStyle(title).fontWeight >= 700;
        if (styled && inView(title) && inView(bar) && !document.getElementById('loading').hidden) {
            seen.shellAt = performance.now();
            return;
        }
        requestAnimationFrame(check);
    };
    requestAnimationFrame(check);
}

// Bytes on the wire (headers and bodies as sent) of every request of a page.
async function wireCounter(page) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', NETWORK);
    const finished = [];
    const urls = new Map();
    cdp.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
    cdp.on('Network.loadingFinished', (e) => {
        finished.push({ url: urls.get(e.requestId), bytes: e.encodedDataLength, at: Date.now() });
    });
    return {
        bytesUntil(time) {
            return finished.filter((f) => f.at <= time).reduce((n, f) => n + f.bytes, 0);
        },
        list: finished,
    };
}

async function firstFrame(page, timeoutMs = 60000) {
    await page.waitForFunction(() => window.__e2e && window.__e2e.firstStateAt !== null, null,
                               { timeout: timeoutMs, polling: 20 });
    return page.evaluate(() => ({ firstFrameMs: window.__e2e.firstStateAt, ...window.__loadFigures }));
}

// True once the page's service worker is active, false if none is by the deadline.
async function workerActive(page, timeoutMs) {
    const deadline = Date.now() + timeoutMs;
    while (Date.now() < deadline) {
        const state = await page.evaluate(async () => {
            const reg = await navigator.serviceWorker.getRegistration();
            return reg && reg.active ? reg.active.state : null;
        });
        if (state === 'activated') {
            return true;
        }
        await page.waitForTimeout(200);
    }
    return false;
}

// BORAMNIP_MEASURE_SHOTS: a folder for pictures of the loading page and of
// the first frame.
async function shot(page, name) {
    const dir = process.env.BORAMNIP_MEASURE_SHOTS;
    if (dir) {
        fs.mkdirSync(dir, { recursive: true });
        await page.screenshot({ path: path.join(dir, `${name}.png`) });
    }
}

async function visit(context, url, name) {
    const page = await context.newPage();
    await page.addInitScript(installRecorder);
    await page.addInitScript(watchShell);
    const wire = await wireCounter(page);
    await page.goto(url, { waitUntil: 'commit' });
    if (name === 'first') {
        await page.waitForFunction(() => window.__loadFigures && window.__loadFigures.shellAt !== null,
                                   null, { timeout: 30000, polling: 20 });
        await shot(page, 'loading-early');
        await page.waitForTimeout(2000);
        await shot(page, 'loading-later');
    }
    const figures = await firstFrame(page);
    await shot(page, `${name}-frame`);
    const at = Date.now();
    return { page, wire, figures, at, bytesToFirstFrame: wire.bytesUntil(at) };
}

async function main() {
    const url = process.argv[2] || process.env.BORAMNIP_WEB_URL;
    if (!url) {
        throw new Error('usage: measure-load.js URL');
    }
    const browser = await launchBrowser();
    try {
        const context = await browser.newContext(PHONE);
        const first = await visit(context, url, 'first');
        // The worker copies the site after the game has started; the repeat
        // visit comes once it is done (a site without one: after a while).
        const worker = await workerActive(first.page, 60000);
        const firstVisitFiles = first.wire.list.filter((f) => f.at <= first.at);
        await first.page.close();

        const repeat = await visit(context, url, 'repeat');
        await repeat.page.close();
        await context.close();

        const shellMs = Math.max(first.figures.shellAt ?? Infinity, first.figures.fcpAt ?? 0);
        const result = {
            network: '1.6 Mbit/s down, 150 ms latency, 390x844 phone, empty cache',
            shellMs: Math.round(shellMs),
            firstContentfulPaintMs: Math.round(first.figures.fcpAt ?? NaN),
            firstFrameMs: Math.round(first.figures.firstFrameMs),
            firstFrameKB: Math.round(first.bytesToFirstFrame / 1024),
            repeatFirstFrameMs: Math.round(repeat.figures.firstFrameMs),
            repeatFirstFrameKB: Math.round(repeat.bytesToFirstFrame / 1024),
            serviceWorker: worker,
        };
        console.log('first visit, files to the first frame:');
        for (const f of firstVisitFiles) {
            console.log(`  ${(f.bytes / 1024).toFixed(1).padStart(8)} KB  ${f.url}`);
        }
        const rows = [
            ['title and progress bar on screen', `${result.shellMs} ms`, TARGETS.shellMs, result.shellMs],
            ['first game frame', `${result.firstFrameMs} ms`, TARGETS.firstFrameMs, result.firstFrameMs],
            ['bytes to the first frame', `${result.firstFrameKB} KB`, TARGETS.firstFrameKB,
             result.firstFrameKB],
            ['repeat visit: first game frame', `${result.repeatFirstFrameMs} ms`,
             TARGETS.repeatFirstFrameMs, result.repeatFirstFrameMs],
            ['repeat visit: bytes to the first frame', `${result.repeatFirstFrameKB} KB`, null, 0],
        ];
        let missed = false;
        for (const [what, shown, target, value] of rows) {
            const ok = target === null || value <= target;
            missed = missed || !ok;
            console.log(`${what.padEnd(40)} ${shown.padStart(9)}${target === null ? '' : `  (target ${target}) ${ok ? 'ok' : 'MISSED'}`}`);
        }
        console.log(JSON.stringify(result));
        process.exitCode = missed ? 1 : 0;
    } finally {
        await browser.close();
    }
}

main().catch((e) => {
    console.error(e);
    process.exit(2);
});
