// The records for several players on one device, as the players' side
// feeds them to the page (BoramnipPage.currentPlayer and allPlayers): the
// current player's own sessions under their name, "모두 보기" with a line
// for each player, "모두 내려받기" as one ZIP of every log, "CSV 내려받기"
// as the current player's log, and several files opened at once, by touch
// on an upright phone and with the mouse at the desktop's size.
// Screenshots of the named records and of "모두 보기" at 1440x900 and
// 390x844 go to BORAMNIP_WEB_SHOTS when it is set.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const fflate = require('fflate');
const { useBrowser, openGame, shotPath, untilState: until, addAxe } = require('./harness');

const shared = useBrowser();
const HEADER = 'game,status,started_at,ended_at,duration_seconds,language,levels_cleared,' +
    'correct_actions,wrong_actions,hints_used,restarts,score\r\n';
const SECOND = 'kestro_67_boramnip_players/2';
const FIXTURE = path.resolve(__dirname, '../data/records_fixture.csv');
const LOG_FILE = 'kestro_67_boramnip_sessions.csv';

// A row started today at `hm` (the page's local clock), `seconds` long.
function row(today, hm, seconds, right, wrong) {
    const start = `${today}T${hm}:00`;
    return `kestro_67_boramnip,stopped,${start},${start},${seconds},ko,0,${right},${wrong},0,0,${right}\r\n`;
}

// What the game's store for a log hands the page: a finished session.
function hand(page, log, rows) {
    return page.evaluate(({ log, rows, header }) => {
        const store = window[window.BoramnipPage.protocol.sessionLog];
        store.open(JSON.stringify({ log, header }));
        const session = store.newSession();
        store.putRow(JSON.stringify({ log, session, header, rows }));
    }, { log, rows, header: HEADER });
}

function readLog(page, log) {
    return page.evaluate(async (name) => {
        const bytes = await window.BoramnipPage.logStorage.readLog(name);
        return bytes ? new TextDecoder().decode(bytes) : '';
    }, log);
}

async function untilRows(page, log, count) {
    const deadline = Date.now() + 20000;
    for (;;) {
        const text = await readLog(page, log);
        if (text.split('\r\n').filter(Boolean).length === count + 1) {
            return text;
        }
        assert.ok(Date.now() < deadline, `${log}: ${text}`);
        await page.waitForTimeout(50);
    }
}

async function shot(page, name) {
    const file = shotPath(name);
    if (file) {
        await page.evaluate(() => document.fonts.ready);
        await page.screenshot({ path: file });
    }
}

function tableOf(page) {
    return page.evaluate(() => [...document.querySelectorAll('#records-view .records-table tbody tr')]
        .map((tr) => [...tr.children].map((c) => c.textContent)));
}

async function openPage(context) {
    const errors = [];
    const page = await openGame(context, shared.server.url, [], errors);
    return { page, errors };
}

// Two players' logs in the store, and the players' side telling the page
// who they are and who plays now.
async function twoPlayers(page) {
    const today = await page.evaluate(() => {
        const d = new Date();
        const two = (n) => String(n).padStart(2, '0');
        return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
    });
    const first = row(today, '08:00', 600, 4, 1);
    const second = [row(today, '09:30', 30, 1, 1), row(today, '14:05', 900, 8, 2)];
    await hand(page, '', first);
    await hand(page, SECOND, second[0]);
    await hand(page, SECOND, second[1]);
    await untilRows(page, '', 1);
    await untilRows(page, SECOND, 2);
    await page.evaluate((log) => {
        window.BoramnipPage.allPlayers = [{ name: '처음 하신 분', log: '' }, { name: '김영희', log }];
        window.BoramnipPage.currentPlayer = { name: '김영희', log };
    }, SECOND);
    return today;
}

async function press(page, selector, touch) {
    const target = page.locator(selector).first();
    await target.waitFor({ state: 'visible' });
    if (touch) {
        await target.tap();
    } else {
        await target.click();
    }
}

for (const size of [{ width: 390, height: 844, touch: true }, { width: 1440, height: 900, touch: false }]) {
    const name = `${size.width}x${size.height}`;
    test(`${name}: the current player's records under their name, 모두 보기 of both, each log downloaded`, async () => {
        const context = await shared.browser.newContext({
            viewport: { width: size.width, height: size.height }, hasTouch: size.touch,
            isMobile: size.touch, deviceScaleFactor: size.touch ? 2 : 1, acceptDownloads: true,
        });
        try {
            const { page, errors } = await openPage(context);
            await twoPlayers(page);

            await press(page, '#menu-records', size.touch);
            await page.waitForSelector('#records-view:not([hidden])');
            assert.equal(await page.textContent('#records-title'), '보람닢 기록 · 김영희');
            const sentence = await page.textContent('#records-view .records-sentence');
            assert.match(sentence, /에는 2번 하셔서 12문항 가운데 9문항을 맞히셨습니다\.$/,
                         'the day of both sessions summed up');
            const rows = await tableOf(page);
            assert.equal(rows.length, 2, 'only their own sessions');
            assert.deepEqual(rows.map((r) => r[7]), ['15', '1분 미만']);
            assert.deepEqual(await page.$$eval('#records-view .records-chart-share .records-axis-time',
                                               (ns) => ns.map((n) => n.textContent)), ['09:30', '14:05']);
            await shot(page, `records-named-${name}`);

            // "CSV 내려받기": the current player's log, byte for byte.
            const [one] = await Promise.all([page.waitForEvent('download'),
                                             press(page, '#records-view .records-download', size.touch)]);
            assert.equal(one.suggestedFilename(), LOG_FILE);
            assert.equal(fs.readFileSync(await one.path(), 'utf8'), await readLog(page, SECOND));

            // "모두 보기": a line for each player.
            await press(page, '#records-view .records-everyone', size.touch);
            await page.waitForSelector('#records-view .records-everyone-view');
            assert.equal(await page.textContent('#records-title'), '모든 분의 기록');
            assert.match(await page.textContent('#records-view .records-source'), /^\d+년 \d+월 \d+일 기준$/);
            const everyone = await tableOf(page);
            assert.equal(everyone.length, 2);
            assert.deepEqual(everyone.map((r) => [r[0], r[2], r[3]]),
                             [['처음 하신 분', '1', '80%'], ['김영희', '2', '80%']]);
            everyone.forEach((r) => assert.match(r[1], /^\d+월 \d+일$/));
            const overflow = await page.evaluate(() => {
                const v = document.getElementById('records-view');
                return v.scrollWidth - v.clientWidth;
            });
            assert.ok(overflow <= 0, `모두 보기 is ${overflow}px wider than the screen`);
            await addAxe(page);
            assert.deepEqual(await page.evaluate(async () => {
                const result = await axe.run('#records-view', { resultTypes: ['violations'] });
                return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
            }), []);
            await shot(page, `records-everyone-${name}`);

            // "모두 내려받기": one ZIP, a folder for each player with their log.
            const [all] = await Promise.all([page.waitForEvent('download'),
                                             press(page, '#records-view .records-download-all', size.touch)]);
            assert.equal(all.suggestedFilename(), 'kestro_67_boramnip_logs.zip');
            const zip = fflate.unzipSync(new Uint8Array(fs.readFileSync(await all.path())));
            assert.deepEqual(Object.keys(zip).sort(), [`김영희/${LOG_FILE}`, `처음 하신 분/${LOG_FILE}`]);
            assert.equal(fflate.strFromU8(zip[`김영희/${LOG_FILE}`]), await readLog(page, SECOND));
            assert.equal(fflate.strFromU8(zip[`처음 하신 분/${LOG_FILE}`]), await readLog(page, ''));

            // A player's name opens their records; 돌아가기 comes back.
            await press(page, '#records-view .records-show >> nth=0', size.touch);
            await page.waitForFunction(() =>
                document.getElementById('records-title')?.textContent === '보람닢 기록 · 처음 하신 분');
            assert.equal((await tableOf(page)).length, 1, 'the first player\'s one session');
            await press(page, '#records-view .records-back', size.touch);
            await page.waitForSelector('#records-view .records-everyone-view');
            await press(page, '#records-view .records-back', size.touch);
            await page.waitForFunction(() =>
                document.getElementById('records-title')?.textContent === '보람닢 기록 · 김영희');
            assert.deepEqual(errors, []);
        } finally {
            await context.close();
        }
    });
}

// One player only, as every device starts: the view as it always was, and
// "모두 보기" lists that one.
test('one player: no name on the records, 모두 보기 lists the one', async () => {
    const context = await shared.browser.newContext({ viewport: { width: 1440, height: 900 } });
    try {
        const { page, errors } = await openPage(context);
        await page.click('#menu-records');
        await page.waitForSelector('#records-view:not([hidden])');
        assert.equal(await page.textContent('#records-title'), '보람닢 기록');
        assert.equal(await page.locator('#records-view .records-download-all').count(), 0);
        // What the carer should do, however the browser answered the request to keep the log.
        const note = await page.textContent('#records-view .records-storage');
        assert.match(note, /사이트 데이터를 지우/);
        assert.match(note, /가끔 'CSV 내려받기'를 눌러 파일로 받아/);
        await page.click('#records-view .records-everyone');
        await page.waitForSelector('#records-view .records-everyone-view');
        assert.deepEqual(await tableOf(page), [['처음 하신 분', '아직 없음', '0', '아직 없음']]);
        await page.click('#records-view .records-show');
        // The table has a "돌아가기" of its own: wait for the table to go.
        await page.waitForSelector('#records-view .records-everyone-view', { state: 'detached' });
        await page.waitForSelector('#records-view .records-back');
        assert.equal(await page.textContent('#records-title'), '보람닢 기록', 'their records as ever');
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

// "다른 기록 열기" takes several files at once, each read as one file is
// (its size limit and its message); they are listed, each shown when
// chosen, and nothing is stored.
test('several files opened at once are each read and listed', async () => {
    const context = await shared.browser.newContext({ viewport: { width: 390, height: 844 },
                                                      hasTouch: true, isMobile: true });
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'records-files-'));
    try {
        const { page, errors } = await openPage(context);
        await page.tap('#menu-records');
        await page.waitForSelector('#records-view:not([hidden])');
        const limit = await page.evaluate(() =>
            JSON.parse(UTF8ToString(_boramnip_records_json(0, 0))).largestFileBytes);
        const huge = path.join(dir, 'huge.csv');
        fs.closeSync(fs.openSync(huge, 'w'));
        fs.truncateSync(huge, limit + 1);
        const photo = path.join(dir, 'photo.png');
        fs.writeFileSync(photo, Buffer.from('89504e470d0a1a0a0000000d49484452', 'hex'));

        const [chooser] = await Promise.all([page.waitForEvent('filechooser'),
                                             page.tap('#records-view .records-open-other')]);
        assert.ok(chooser.isMultiple(), 'the chooser takes several files');
        await chooser.setFiles([FIXTURE, photo, huge]);
        await page.waitForSelector('#records-view .records-everyone-view');
        assert.equal(await page.textContent('#records-title'), '고른 파일 3개');
        const rows = await tableOf(page);
        assert.deepEqual([rows[0][0], rows[0][1], rows[0][3]], ['records_fixture.csv', '3월 18일', '95%']);
        assert.equal(rows[1][0], 'photo.png');
        assert.match(rows[1][1], /보람닢 기록이 아닙니다/);
        assert.equal(rows[2][0], 'huge.csv');
        assert.match(rows[2][1], /20MB가 넘어 열지 않았습니다/);
        assert.equal(await page.locator('#records-view .records-download-all').count(), 0,
                     'nothing of the files to download');

        await page.locator('#records-view .records-show').first().tap();
        await page.waitForFunction(() =>
            document.querySelector('#records-view .records-source')?.textContent.includes('records_fixture.csv'));
        assert.equal((await tableOf(page)).length, 7);
        await page.locator('#records-view .records-back').tap();
        await page.waitForFunction(() => document.getElementById('records-title')?.textContent === '고른 파일 3개');
        assert.equal(await readLog(page, ''), '', 'nothing stored');
        assert.deepEqual(errors, []);
    } finally {
        fs.rmSync(dir, { recursive: true, force: true });
        await context.close();
    }
});

// The page's ZIP library is the package pinned in this folder's lockfile,
// as it ships, under its licence.
test('the page\'s copy of fflate is the pinned package\'s', () => {
    const copy = fs.readFileSync(path.resolve(__dirname, '../../web/records/fflate.js'), 'utf8');
    const pkg = path.join(__dirname, 'node_modules', 'fflate');
    const shipped = fs.readFileSync(path.join(pkg, 'umd', 'index.js'), 'utf8');
    const version = JSON.parse(fs.readFileSync(path.join(pkg, 'package.json'), 'utf8')).version;
    const lock = JSON.parse(fs.readFileSync(path.join(__dirname, 'package-lock.json'), 'utf8'));
    assert.equal(lock.packages['node_modules/fflate'].version, version);
    assert.ok(copy.startsWith(`// fflate ${version},`), 'the copy names its version');
    assert.ok(copy.endsWith(shipped), 'the copy is the package\'s umd/index.js');
    assert.ok(copy.includes('Permission is hereby granted'), 'with its licence');
});
