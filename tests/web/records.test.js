// The records view of the browser build: opened from the menu's "기록 보기" over
// two sessions just played, the stored log downloaded byte for byte, a
// carer's CSV and a file that is no log opened without touching the stored
// log, the keys kept on the view, and the view at phone and desktop size
// and as printed (one A4 page). Screenshots and the printed page go to
// BORAMNIP_WEB_SHOTS when it is set.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const {
    useBrowser, installRecorder, readSessionLog, readStoredBytes, shotPath, untilState: until,
    seedEarlierLog, addAxe,
} = require('./harness');
const { RIGHT_TOAST, answerShown, WALKTHROUGH_HEADINGS, goOn } = require('./answers');

const FIXTURE = path.resolve(__dirname, '../data/records_fixture.csv');
const NOT_A_LOG = '이 파일은 보람닢 기록이 아닙니다. 게임이 만든 kestro_67_boramnip_sessions.csv 파일을 골라 주세요.';

const shared = useBrowser();

// One session: `answers` questions by keyboard, then Escape back to the menu
// (a stopped row).
async function playSession(page, answers) {
    await page.click('#menu-start');
    for (let i = 0; i < answers; i++) {
        await until(page, (s) => s.hudVisible && s.toastText === '' && !WALKTHROUGH_HEADINGS.includes(s.centerLine), 'a question');
        await page.keyboard.press('Space');
        let toast = '';
        await until(page, (s) => answerShown(s) && ((toast = s.toastText), true), 'the toast');
        // A wrong answer's count waits: Space goes on.
        await goOn(page, { toastText: toast }, 'Space');
    }
    await until(page, (s) => s.hudVisible && s.toastText === '' && !WALKTHROUGH_HEADINGS.includes(s.centerLine), 'the next question');
    await page.keyboard.press('Escape');
    await until(page, (s) => s.menuVisible, 'the menu');
}

const storedBytes = readStoredBytes;

// The view as a reader sees it: the sentence, the table's cells, the
// charts' marks.
function viewContents(page) {
    return page.evaluate(() => {
        const view = document.getElementById('records-view');
        const text = (sel) => [...view.querySelectorAll(sel)].map((n) => n.textContent);
        return {
            visible: !view.hidden,
            sentence: text('.records-sentence')[0],
            source: text('.records-source')[0],
            rows: [...view.querySelectorAll('.records-table tbody tr')]
                .map((tr) => [...tr.children].map((c) => c.textContent)),
            shareMarks: view.querySelectorAll('.records-chart-share .records-bar, .records-chart-share .records-none').length,
            shareTimes: text('.records-chart-share .records-axis-time'),
            chartTexts: text('.records-chart-text'),
            storage: text('.records-storage'),
            alert: view.querySelector('[role="alert"]') ? view.querySelector('[role="alert"]').textContent : null,
            overflow: view.scrollWidth - view.clientWidth,
        };
    });
}

// axe-core's findings on the open view: contrast, names, roles, structure.
async function accessibilityFindings(page) {
    await addAxe(page);
    return page.evaluate(async () => {
        const result = await axe.run('#records-view', { resultTypes: ['violations'] });
        return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    });
}

async function chooseFile(page, file) {
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'),
                                         page.click('.records-open-other')]);
    await chooser.setFiles(file);
    await page.waitForFunction((name) => {
        const s = document.querySelector('#records-view .records-source');
        return s && s.textContent.includes(name);
    }, typeof file === 'string' ? path.basename(file) : file.name);
}

async function shot(page, name) {
    const file = shotPath(name);
    if (!file) {
        return;
    }
    await page.screenshot({ path: file });
    // The rest of the view, scrolled inside its own box.
    const more = await page.evaluate(() => {
        const view = document.getElementById('records-view');
        const room = view.scrollHeight - view.clientHeight;
        view.scrollTop = view.scrollHeight;
        return room > 0;
    });
    if (more) {
        await page.screenshot({ path: file.replace(/\.png$/, '-end.png') });
        await page.evaluate(() => { document.getElementById('records-view').scrollTop = 0; });
    }
}

test('two sessions played show in the sentence, the chart and the table; the log goes out and others come in',
     async () => {
    const context = await shared.browser.newContext({ viewport: { width: 1440, height: 900 },
                                                      acceptDownloads: true });
    // The browser's own answer to the page's request to keep the log (a
    // headless browser says no), so the view's note on it is the granted one.
    await context.addInitScript(() => {
        if (navigator.storage) {
            navigator.storage.persist = () => Promise.resolve(true);
        }
    });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.addInitScript(installRecorder);
    await page.goto(shared.server.url);
    await until(page, (s) => s.menuVisible, 'the menu');

    await playSession(page, 1);
    await playSession(page, 2);
    const log = await readSessionLog(page);
    assert.equal(log.trim().split('\r\n').length, 3, 'header and two rows');

    // Opened by keyboard from the menu: Tab to "기록 보기", Enter.
    await page.focus('#menu-start');
    for (let i = 0; i < 2; i++) {
        await page.keyboard.press('Tab');
    }
    assert.equal(await page.evaluate(() => document.activeElement.id), 'menu-records');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#records-view:not([hidden])');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'records-title');

    let view = await viewContents(page);
    assert.match(view.sentence, /^최근 7일 동안 2번/);
    // Both sessions of the day summed up, and each told apart by its start on the chart.
    assert.match(view.sentence, /마지막으로 하신 \d+월 \d+일에는 2번 하셔서 3문항 가운데 [0-3]문항을 맞히셨습니다\.$/);
    assert.equal(view.rows.length, 2);
    view.rows.forEach((cells) => {
        assert.equal(cells.length, 8, 'with the help used beside the answers');
        assert.equal(cells[1], '중단');
        assert.match(cells[5], /^\d+$/, 'the help steps taken');
    });
    // Newest first: two answers, then one.
    assert.equal(Number(view.rows[0][3]) + Number(view.rows[0][4]), 2);
    assert.equal(Number(view.rows[1][3]) + Number(view.rows[1][4]), 1);
    assert.equal(view.shareMarks, 2);
    assert.equal(view.shareTimes.length, 2, 'each session of the day under its time');
    view.shareTimes.forEach((t) => assert.match(t, /^\d\d:\d\d$/));
    assert.match(view.chartTexts[0], /^회차별 맞힌 비율 \(최근 2회\)/);
    assert.deepEqual(view.storage, ['기록은 이 브라우저 안에 보관됩니다. 브라우저의 인터넷 사용 기록이나 ' +
        '사이트 데이터를 지우면 기록도 함께 지워집니다. 가끔 \'CSV 내려받기\'를 눌러 파일로 받아 두시면 안심입니다.']);
    assert.deepEqual(await accessibilityFindings(page), []);
    await shot(page, 'records-1440');

    // The keys stay on the view: Tab goes round its own buttons, the game
    // gets none of them, Escape closes.
    const sentBefore = await page.evaluate(() => window.__e2e.texts.length);
    const seen = new Set();
    for (let i = 0; i < 8; i++) {
        await page.keyboard.press('Tab');
        // The table's region, which scrolls on a narrow screen, by its title.
        seen.add(await page.evaluate(() => {
            const el = document.activeElement;
            const by = el.getAttribute('aria-labelledby');
            return by ? document.getElementById(by).textContent : el.textContent;
        }));
    }
    assert.deepEqual([...seen].sort(), ['CSV 내려받기', '모두 보기', '다른 기록 열기', '닫기', '인쇄', '최근 기록'].sort());
    await page.keyboard.press('Space');  // on a button: the page's own press
    assert.equal(await page.evaluate(() => window.__e2e.texts.length), sentBefore,
                 'the game saw no key');

    // The download is the stored log, byte for byte.
    await page.focus('.records-download');
    const [download] = await Promise.all([page.waitForEvent('download'),
                                          page.click('.records-download')]);
    assert.equal(download.suggestedFilename(), 'kestro_67_boramnip_sessions.csv');
    const downloaded = fs.readFileSync(await download.path());
    const stored = Buffer.from(await storedBytes(page));
    assert.ok(downloaded.equals(stored), 'the download differs from the stored log');

    // A carer's CSV (from a desktop copy): shown the same way, stored log untouched.
    await chooseFile(page, FIXTURE);
    view = await viewContents(page);
    assert.match(view.source, /고른 파일: records_fixture\.csv/);
    assert.match(view.sentence, /마지막으로 하신 3월 18일에는 100문항 가운데 95문항을 맞히셨습니다\.$/);
    assert.equal(view.rows.length, 7);
    assert.deepEqual(view.rows[0], ['2025-03-18 10:00', '완료', '20', '95', '5', '0', '95', '20']);
    assert.deepEqual(view.rows[5], ['2025-03-14 23:50', '중단', '5', '20', '5', '0', '20', '21']);
    assert.equal(view.shareMarks, 7);
    assert.deepEqual(view.storage, [], 'the storage note belongs to the stored log');
    assert.ok(Buffer.from(await storedBytes(page)).equals(stored), 'the stored log changed');

    // A file that is not a session log gives the message, not an error.
    await chooseFile(page, { name: 'photo.png', mimeType: 'image/png',
                             buffer: Buffer.from('89504e470d0a1a0a0000000d49484452', 'hex') });
    view = await viewContents(page);
    assert.equal(view.alert, NOT_A_LOG);
    assert.equal(view.rows.length, 0);
    assert.match(view.source, new RegExp(`^고른 파일: photo\\.png · ${new Date().getFullYear()}년 `));
    await shot(page, 'records-1440-not-a-log');
    assert.ok(Buffer.from(await storedBytes(page)).equals(stored), 'the stored log changed');

    await page.keyboard.press('Escape');
    assert.equal(await page.locator('#records-view').isHidden(), true);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'menu-records');

    // The carer's log, kept on an upright phone (by the page before this
    // one, carried over at the first visit), by touch, and printed.
    const phone = await shared.browser.newContext({ viewport: { width: 390, height: 844 },
                                                    hasTouch: true, isMobile: true });
    await seedEarlierLog(phone, shared.server.url,
                         { 'kestro_67_boramnip_sessions.csv': fs.readFileSync(FIXTURE, 'utf8') });
    const phonePage = await phone.newPage();
    phonePage.on('pageerror', (e) => errors.push(e.message));
    await phonePage.addInitScript(installRecorder);
    await phonePage.goto(shared.server.url);
    await until(phonePage, (s) => s.menuVisible, 'the menu on the phone');
    await phonePage.tap('#menu-records');
    await phonePage.waitForSelector('#records-view:not([hidden])');
    view = await viewContents(phonePage);
    assert.equal(view.rows.length, 7);
    assert.ok(view.overflow <= 0, `the view is ${view.overflow}px wider than the phone`);
    const sentenceSize = await phonePage.evaluate(() =>
        parseFloat(getComputedStyle(document.querySelector('.records-sentence')).fontSize));
    assert.ok(sentenceSize >= 24, `sentence at ${sentenceSize}px`);
    assert.deepEqual(await accessibilityFindings(phonePage), []);
    await shot(phonePage, 'records-390x844');

    await phonePage.emulateMedia({ media: 'print' });
    const pdf = await phonePage.pdf({ format: 'A4', printBackground: true });
    const pdfFile = (shotPath('records-print') || path.join(os.tmpdir(), `records-print-${process.pid}.png`))
        .replace(/\.png$/, '.pdf');
    fs.writeFileSync(pdfFile, pdf);
    const pages = /Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [pdfFile], { encoding: 'utf8' }))[1];
    assert.equal(Number(pages), 1, 'the print is one A4 page');
    execFileSync('pdftoppm', ['-png', '-r', '70', '-singlefile', pdfFile, pdfFile.replace(/\.pdf$/, '')]);
    await phone.close();

    assert.deepEqual(errors, []);
    await context.close();
});

// "다른 기록 열기" with files of a size no log reaches: above the limit one
// is refused unread, with a clear message; below it, a large one is read a
// part at a time, the page drawing its frames meanwhile.
test('a file above the size limit is refused unread; a large one below it is read in parts',
     async () => {
    const context = await shared.browser.newContext({ viewport: { width: 1440, height: 900 } });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.addInitScript(installRecorder);
    await page.goto(shared.server.url);
    await until(page, (s) => s.menuVisible, 'the menu');
    await page.click('#menu-records');
    await page.waitForSelector('#records-view:not([hidden])');
    const limit = await page.evaluate(() =>
        JSON.parse(UTF8ToString(_boramnip_records_json(0, 0))).largestFileBytes);
    assert.equal(limit, 20 * 1024 * 1024);

    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'records-size-'));
    try {
        // Never read, so it may hold nothing: a file of the size alone.
        const huge = path.join(dir, 'huge.csv');
        fs.closeSync(fs.openSync(huge, 'w'));
        fs.truncateSync(huge, limit + 1);
        await chooseFile(page, huge);
        let view = await viewContents(page);
        assert.equal(view.alert, '이 파일은 20MB가 넘어 열지 않았습니다. 게임이 만든 ' +
                     'kestro_67_boramnip_sessions.csv 파일을 골라 주세요.');
        assert.equal(view.rows.length, 0);

        // Just below the limit: some 200,000 sessions, far beyond any player's.
        const header = 'game,status,started_at,ended_at,duration_seconds,language,levels_cleared,' +
            'correct_actions,wrong_actions,hints_used,restarts,score\r\n';
        const rows = [];
        let size = header.length;
        for (let i = 0; ; i++) {
            const start = new Date(Date.UTC(2000, 0, 1) + i * 3600 * 1000).toISOString().slice(0, 19);
            const row = `kestro_67_boramnip,completed,${start},${start},600,ko,20,${90 + (i % 10)},` +
                `${10 - (i % 10)},0,0,${90 + (i % 10)}\r\n`;
            if (size + row.length > limit) {
                break;
            }
            rows.push(row);
            size += row.length;
        }
        const large = path.join(dir, 'large.csv');
        fs.writeFileSync(large, header + rows.join(''));
        await page.evaluate(() => {
            window.__readFrames = [];
            const tick = (ts) => {
                window.__readFrames.push(ts);
                if (window.__readFrames.length < 100000) {
                    requestAnimationFrame(tick);
                }
            };
            requestAnimationFrame(tick);
        });
        const heapBefore = await page.evaluate(() => HEAPU8.length);
        await chooseFile(page, large);
        view = await viewContents(page);
        assert.equal(view.alert, null);
        assert.equal(view.rows.length, 20, 'the latest sessions in the table');
        const read = await page.evaluate(() => {
            const frames = window.__readFrames;
            let longest = 0;
            for (let i = 1; i < frames.length; i++) {
                longest = Math.max(longest, frames[i] - frames[i - 1]);
            }
            return { frames: frames.length, longest, heap: HEAPU8.length };
        });
        assert.ok(read.frames >= 3, 'the page drew its frames while it read');
        // Read again: the memory the first reading took was given back and
        // serves the second.
        await chooseFile(page, { name: 'again.csv', mimeType: 'text/csv',
                                 buffer: fs.readFileSync(large) });
        assert.equal((await viewContents(page)).rows.length, 20);
        const heapAgain = await page.evaluate(() => HEAPU8.length);
        console.log(`${rows.length} rows (${(size / 1048576).toFixed(1)} MB) read over ` +
                    `${read.frames} frames, the longest gap between two ${read.longest.toFixed(0)} ms; ` +
                    `the game's memory ${heapBefore / 1048576} MB before, ${read.heap / 1048576} MB ` +
                    `after, ${heapAgain / 1048576} MB after a second reading`);
        assert.equal(heapAgain, read.heap, 'a second reading takes no more memory');
    } finally {
        fs.rmSync(dir, { recursive: true, force: true });
    }
    assert.deepEqual(errors, []);
    await context.close();
});
