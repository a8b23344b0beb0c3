// CPU the page uses while the player looks at a question without touching
// it: an upright 390x844 phone, the first question of level 1 on screen, then
// Chromium's own count of the main thread's busy time (Performance.getMetrics,
// TaskDuration) over 10 s, as a share of those 10 s. With a second site
// folder, the same for it, and the ratio of the first to the second.
//
//   node measure-idle.js SITE_FOLDER [OTHER_SITE_FOLDER]
'use strict';

const { launchBrowser, serveFolder, openGame, untilState } = require('./harness');

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
                hasTouch: true };
const IDLE_MS = 10000;

async function busyShare(browser, site) {
    const server = await serveFolder(site);
    try {
        const context = await browser.newContext(PHONE);
        const page = await openGame(context, server.url);
        await page.locator('#menu-start').tap();
        await untilState(page, (s) => s.hudVisible && s.contentBlocks.length > 0, 'a question');
        await page.waitForTimeout(1000);  // the first question's pictures settle
        const cdp = await context.newCDPSession(page);
        await cdp.send('Performance.enable');
        const busy = async () => {
            const { metrics } = await cdp.send('Performance.getMetrics');
            return metrics.find((m) => m.name === 'TaskDuration').value;
        };
        const before = await busy();
        await page.waitForTimeout(IDLE_MS);
        const share = (await busy()) - before;
        await context.close();
        return share / (IDLE_MS / 1000);
    } finally {
        server.stop();
    }
}

async function main() {
    const sites = process.argv.slice(2);
    if (sites.length === 0) {
        console.error('usage: node measure-idle.js SITE_FOLDER [OTHER_SITE_FOLDER]');
        process.exit(2);
    }
    const browser = await launchBrowser();
    try {
        const shares = [];
        for (const site of sites) {
            const share = await busyShare(browser, site);
            shares.push(share);
            console.log(`${site}: main thread busy ${(share * 100).toFixed(1)}% of the time`);
        }
        if (shares.length === 2 && shares[1] > 0) {
            console.log(`ratio first/second: ${(shares[0] / shares[1]).toFixed(2)}x`);
        }
    } finally {
        await browser.close();
    }
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
