// Opens a records report file (the desktop build's) in Chromium with the
// network shut, and checks what a reader sees against what is expected.
//   node check_report.js REPORT.html EXPECTED.json [SCREENSHOT.png]
// EXPECTED.json: {"sentence": "...", "rows": [[cells of the newest row], ...]}
// (rows: the first rows of the table, newest first). Exit status 0 when it
// matches, 1 when not.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { launchBrowser } = require('./harness');

async function main() {
    const [report, expectedFile, shot] = process.argv.slice(2);
    const expected = JSON.parse(fs.readFileSync(expectedFile, 'utf8'));
    const browser = await launchBrowser();
    const problems = [];
    try {
        const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
        const page = await context.newPage();
        const fetched = [];
        await page.route('**/*', (route) => {
            const url = route.request().url();
            if (url !== `file://${path.resolve(report)}`) {
                fetched.push(url);
                return route.abort();
            }
            return route.continue();
        });
        page.on('pageerror', (e) => problems.push(`script error: ${e.message}`));
        // The report's own policy must let all of it run: no refusal.
        page.on('console', (m) => {
            if (m.type() === 'error') {
                problems.push(`console error: ${m.text()}`);
            }
        });
        await page.addInitScript(() => {
            window.__violations = [];
            document.addEventListener('securitypolicyviolation', (e) => {
                window.__violations.push(`${e.violatedDirective} ${e.blockedURI}`);
            });
        });
        await page.goto(`file://${path.resolve(report)}`);
        problems.push(...(await page.evaluate(() => window.__violations))
            .map((v) => `content security policy refused: ${v}`));
        const seen = await page.evaluate(() => ({
            sentence: document.querySelector('.records-sentence')?.textContent,
            rows: [...document.querySelectorAll('.records-table tbody tr')]
                .map((tr) => [...tr.children].map((c) => c.textContent)),
            bars: document.querySelectorAll('.records-chart-share .records-bar, .records-chart-share .records-none').length,
        }));
        if (shot) {
            await page.screenshot({ path: shot, fullPage: true });
        }
        if (fetched.length) {
            problems.push(`the report asked for ${fetched.join(', ')}`);
        }
        if (seen.sentence !== expected.sentence) {
            problems.push(`sentence ${JSON.stringify(seen.sentence)}, expected ${JSON.stringify(expected.sentence)}`);
        }
        (expected.rows || []).forEach((row, i) => {
            if (JSON.stringify(seen.rows[i]) !== JSON.stringify(row)) {
                problems.push(`table row ${i + 1} ${JSON.stringify(seen.rows[i])}, expected ${JSON.stringify(row)}`);
            }
        });
        if (expected.bars !== undefined && seen.bars !== expected.bars) {
            problems.push(`${seen.bars} sessions in the chart, expected ${expected.bars}`);
        }
    } finally {
        await browser.close();
    }
    if (problems.length) {
        console.error(problems.join('\n'));
        process.exit(1);
    }
    console.log('report ok');
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
