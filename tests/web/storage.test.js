// The session log in the browser's storage as a hostile world tries it, in
// one browser profile: two tabs playing in turns and at once, a tab opened
// during another's session, a tab closed mid-question and another reloaded
// (every session one row, none lost or doubled, every tab seeing every
// row); a storage that fails to open once, or for a whole visit (nothing
// stored is lost); a full storage (the player is told, the row is kept and
// lands once there is room); no IndexedDB at all (the game plays and says
// so); the log an earlier version of the page kept, carried over with
// every row once and left in place until that succeeded; and several logs
// (one per player), two tabs adding to two at once, each row in its own.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const {
    useBrowser, readSessionLog, untilLog, logRows, untilState, openGame, startSession,
    answerOnce, stopSession, shotPath, seedEarlierLog,
} = require('./harness');

const shared = useBrowser();

const HEADER = 'game,status,started_at,ended_at,duration_seconds,language,levels_cleared,' +
    'correct_actions,wrong_actions,hints_used,restarts,score\r\n';
const SAVE_FAILED = '결과를 이 기기에 저장하지 못했습니다.';

// A row's status and number of answers.
function outline(row) {
    const f = row.split(',');
    assert.equal(f.length, 12, row);
    return `${f[1]}:${Number(f[7]) + Number(f[8])}`;
}

function outlines(log) {
    return logRows(log).map(outline);
}

// Waits until no tab of the profile waits for a session's lock any more:
// every recovery a tab started has decided.
async function untilNoLockWaits(page) {
    await untilState(page, () => true, 'a state');
    const deadline = Date.now() + 20000;
    for (;;) {
        const pending = await page.evaluate(async () => (await navigator.locks.query()).pending.length);
        if (pending === 0) {
            return;
        }
        assert.ok(Date.now() < deadline, `${pending} lock requests still wait`);
        await page.waitForTimeout(50);
    }
}

// The session ids another tab's recovery waits for.
function waitedFor(page) {
    return page.evaluate(async () => (await navigator.locks.query()).pending.map((l) => l.name));
}

async function play(page, answers) {
    await startSession(page);
    for (let i = 0; i < answers; i++) {
        await answerOnce(page);
    }
}

async function line(page) {
    return page.evaluate(() => {
        const el = document.getElementById('save-line');
        return el && !el.hidden ? el.querySelector('.save-line-text').textContent : null;
    });
}

// The CSV the line's "CSV 내려받기" saves.
async function lineDownload(page) {
    const [download] = await Promise.all([page.waitForEvent('download'),
                                          page.click('#save-line .save-line-download')]);
    assert.equal(download.suggestedFilename(), 'kestro_67_boramnip_sessions.csv');
    const chunks = [];
    for await (const chunk of await download.createReadStream()) {
        chunks.push(chunk);
    }
    return Buffer.concat(chunks).toString('utf8');
}

async function shot(page, name) {
    const file = shotPath(name);
    if (file) {
        await page.screenshot({ path: file });
    }
}

async function profile() {
    return shared.browser.newContext({ viewport: { width: 1440, height: 900 }, acceptDownloads: true });
}

test('two tabs in turns and at once, one opened mid-session, one closed, one reloaded: every session one row',
     async () => {
    const context = await profile();
    const url = shared.server.url;
    const a = await openGame(context, url);
    const b = await openGame(context, url);

    // In turns: a tab left on the menu while another plays twice, then
    // playing again itself.
    await play(a, 1);
    await stopSession(a);
    await play(b, 2);
    await stopSession(b);
    await play(b, 1);
    await stopSession(b);
    await play(a, 3);
    await stopSession(a);
    let expected = ['stopped:1', 'stopped:2', 'stopped:1', 'stopped:3'];
    let log = await readSessionLog(a);
    assert.ok(log.startsWith(HEADER), 'the header first, as the file always had it');
    assert.deepEqual(outlines(log), expected, 'in the order the rows were finished');
    assert.equal(await readSessionLog(b), log, 'every tab sees every row');

    // At once: answers in turn, the later one finishing first.
    await startSession(a);
    await startSession(b);
    await answerOnce(a);
    await answerOnce(b);
    await answerOnce(b);
    await stopSession(b);
    await stopSession(a);
    expected = expected.concat(['stopped:2', 'stopped:1']);
    assert.deepEqual(outlines(await readSessionLog(a)), expected);

    // A tab opened while another plays: it waits for that session instead
    // of taking its journal for one a closed tab left.
    await play(a, 2);
    const c = await openGame(context, url);
    const deadline = Date.now() + 20000;
    while (!(await waitedFor(c)).some((name) => name.startsWith('boramnip-session-'))) {
        assert.ok(Date.now() < deadline, 'the new tab never noticed the open session');
        await c.waitForTimeout(50);
    }
    assert.deepEqual(outlines(await readSessionLog(c)), expected, 'no row for the open session');
    await answerOnce(a);
    await stopSession(a);
    await untilNoLockWaits(c);
    expected = expected.concat(['stopped:3']);
    assert.deepEqual(outlines(await readSessionLog(c)), expected,
                     'the session\'s own row, once, not a "stopped" one of two answers');

    // A tab closed mid-question, another reloaded: each session's row once,
    // whichever tab comes to it.
    await play(a, 1);
    await play(b, 2);
    await c.close();
    await a.close();
    await b.reload();
    await untilState(b, (s) => s.menuVisible, 'the menu after the reload');
    log = await untilLog(b, (text) => logRows(text).length === expected.length + 2,
                         'the rows of the closed and the reloaded tab');
    const recovered = outlines(log).slice(expected.length).sort();
    assert.deepEqual(recovered, ['stopped:1', 'stopped:2']);
    const d = await openGame(context, url);
    await untilNoLockWaits(d);
    assert.equal(await readSessionLog(d), log, 'nothing doubled by a later tab');
    await context.close();
});

// Every call of IndexedDB's open for the log throws while `failures` last
// (a transient error of the browser's storage).
function failOpens(failures) {
    const open = IDBFactory.prototype.open;
    let left = failures;
    IDBFactory.prototype.open = function (name) {
        if (name === 'boramnip-session-log' && left > 0) {
            left -= 1;
            throw new DOMException('The storage is not available now', 'UnknownError');
        }
        return open.apply(this, arguments);
    };
}

test('a storage that fails to open, once or for a whole visit, loses nothing stored', async () => {
    const context = await profile();
    const url = shared.server.url;
    let page = await openGame(context, url);
    await play(page, 1);
    await stopSession(page);
    const before = await readSessionLog(page);
    await page.close();

    // Fails once at the start: opened again, the stored rows stay and the
    // visit's row is added.
    page = await openGame(context, url, [[failOpens, 1]]);
    assert.equal(await line(page), null, 'a failure the page got over is not the player\'s');
    await play(page, 2);
    await stopSession(page);
    assert.deepEqual(outlines(await readSessionLog(page)), ['stopped:1', 'stopped:2']);
    const stored = await readSessionLog(page);
    assert.ok(stored.startsWith(before));
    await page.close();

    // Refuses for the whole visit: the game plays, the player is told once,
    // and the visit's result can be saved as a file.
    page = await openGame(context, url, [[failOpens, 1e9]]);
    await untilState(page, (s) => s.menuVisible, 'the menu');
    assert.equal(await line(page), SAVE_FAILED);
    await play(page, 1);
    await stopSession(page);
    assert.equal(await line(page), SAVE_FAILED);
    const saved = await lineDownload(page);
    assert.ok(saved.startsWith(HEADER));
    assert.deepEqual(outlines(saved), ['stopped:1']);
    await page.click('#menu-records');
    await page.waitForSelector('#records-view:not([hidden])');
    const sentence = await page.textContent('#records-view .records-sentence');
    assert.match(sentence, /저장된 기록을 지금은 읽지 못했습니다/, 'never "no records yet"');
    await shot(page, 'storage-refused');
    await page.close();

    page = await openGame(context, url);
    assert.equal(await readSessionLog(page), stored, 'what was stored is all still there');
    await context.close();
});

test('a full storage: the player is told, the row is kept and lands once there is room', async () => {
    const context = await profile();
    const url = shared.server.url;
    const origin = new URL(url).origin;
    const page = await openGame(context, url);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });

    await play(page, 2);
    await stopSession(page);
    await untilState(page, () => true, 'a state');
    const deadline = Date.now() + 20000;
    while ((await line(page)) === null) {
        assert.ok(Date.now() < deadline, 'the player was never told');
        await page.waitForTimeout(50);
    }
    assert.equal(await line(page), SAVE_FAILED);
    assert.equal(await readSessionLog(page), '', 'nothing stored');
    assert.deepEqual(outlines(await lineDownload(page)), ['stopped:2'], 'the row kept for the player');
    await shot(page, 'storage-full');

    // The records view calls nothing stored that is not.
    await page.click('#menu-records');
    await page.waitForSelector('#records-view:not([hidden])');
    const view = await page.evaluate(() => ({
        rows: document.querySelectorAll('#records-view .records-table tbody tr').length,
        note: document.querySelector('#records-view .records-storage')?.textContent || '',
    }));
    assert.equal(view.rows, 0);
    assert.match(view.note, /저장하지 못한 결과는 이 기록에 없습니다/);
    await page.keyboard.press('Escape');

    // Room again: the next session's first record brings the kept row in.
    await cdp.send('Storage.overrideQuotaForOrigin', { origin });
    await play(page, 1);
    await stopSession(page);
    const log = await untilLog(page, (text) => logRows(text).length === 2, 'both rows');
    assert.deepEqual(outlines(log), ['stopped:2', 'stopped:1'], 'each once, in the order finished');
    assert.equal(await line(page), null, 'everything stored: the line goes');
    await context.close();
});

test('no IndexedDB at all: the game plays and says once that results are not kept', async () => {
    const context = await profile();
    const page = await openGame(context, shared.server.url, [[() => {
        Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
    }]]);
    assert.equal(await line(page), SAVE_FAILED);
    assert.equal(await page.isHidden('#failure'), true, 'no "could not load" screen');
    await play(page, 2);
    await stopSession(page);
    assert.equal(await line(page), SAVE_FAILED);
    assert.deepEqual(outlines(await lineDownload(page)), ['stopped:2']);
    await context.close();
});

// The storage refuses the rows carried over from the earlier page.
function failEarlierRows() {
    const add = IDBObjectStore.prototype.add;
    IDBObjectStore.prototype.add = function (value) {
        if (value && String(value.session).startsWith('earlier-')) {
            throw new DOMException('The storage failed', 'UnknownError');
        }
        return add.apply(this, arguments);
    };
}

function earlierFolderThere() {
    return indexedDB.databases().then((list) => list.some((d) => d.name === '/shared/session_logs'));
}

test('the log an earlier page kept comes over once, every row, and stays until it has', async () => {
    const context = await profile();
    const url = shared.server.url;
    const row = (start, answers) => `kestro_67_boramnip,completed,2025-03-${start},2025-03-` +
        `${start},600,ko,1,${answers},0,0,0,${answers}\r\n`;
    const rows = [row('10T10:00:00', 5), row('11T10:00:00', 4), row('11T10:00:00', 4),
                  row('12T10:00:00', 3)];
    const left = 'kestro_67_boramnip,stopped,2025-03-13T10:00:00,2025-03-13T10:01:00,60,ko,0,2,0,0,0,2\r\n';
    const log = HEADER + rows.join('');
    const files = {
        'kestro_67_boramnip_sessions.csv': log,
        // A tab closed during play left its session's journal and lock.
        'kestro_67_boramnip.00112233aabbccdd.journal':
            `relko-session-journal 1\n${log.length}\n\n${left}`,
        'kestro_67_boramnip.00112233aabbccdd.lock': '',
    };
    await seedEarlierLog(context, url, files);

    // The carrying over fails at the first visit: the earlier copy stays.
    let page = await openGame(context, url, [[failEarlierRows]]);
    await untilNoLockWaits(page);
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(earlierFolderThere), true, 'kept until carried over');
    assert.equal(await readSessionLog(page), '');
    await page.close();

    page = await openGame(context, url);
    const carried = await untilLog(page, (text) => text !== '', 'the carried rows');
    assert.equal(carried, log + left, 'every row once, the left session\'s row after them');
    await page.close();

    // Carried over once: a later visit adds nothing, and the earlier copy is gone.
    page = await openGame(context, url);
    await play(page, 1);
    await stopSession(page);
    const after = await readSessionLog(page);
    assert.ok(after.startsWith(carried), after);
    assert.deepEqual(logRows(after).slice(rows.length + 1).map(outline), ['stopped:1']);
    assert.equal(await page.evaluate(earlierFolderThere), false, 'the earlier copy let go');
    await context.close();
});

// Several players' logs in one profile, as the game hands them over (each
// call naming its log): each log is composed from its own rows alone, and a
// session a closed tab left comes back in its own log.
test('each log is composed from its own rows, a left session recovered into its own log', async () => {
    const context = await profile();
    const url = shared.server.url;
    const SECOND = 'kestro_67_boramnip_players/2';
    const row = (status, answers) => `kestro_67_boramnip,${status},2025-03-10T10:00:00,` +
        `2025-03-10T10:05:00,300,ko,0,${answers},0,0,0,${answers}\r\n`;
    // What the game's store for a log does: a session's journal, then its
    // row (or none, when the tab closes first).
    const hand = (page, log, rows, finished) => page.evaluate(({ log, rows, finished, header }) => {
        const store = window[window.BoramnipPage.protocol.sessionLog];
        store.open(JSON.stringify({ log, header }));
        const session = store.newSession();
        store.putJournal(JSON.stringify({ log, session, seq: 0, rows }));
        if (finished) {
            store.putRow(JSON.stringify({ log, session, header, rows }));
        }
        return session;
    }, { log, rows, finished, header: HEADER });
    const readLog = (page, log) => page.evaluate(async (name) => {
        const bytes = await window.BoramnipPage.logStorage.readLog(name);
        return bytes ? new TextDecoder().decode(bytes) : '';
    }, log);

    let page = await openGame(context, url);
    await play(page, 1);
    await stopSession(page);
    await hand(page, SECOND, row('completed', 5), true);
    const first = await untilLog(page, (text) => logRows(text).length === 1, 'the first log\'s row');
    assert.deepEqual(outlines(first), ['stopped:1'], 'no row of the second log in the first');
    assert.equal(await readLog(page, SECOND), HEADER + row('completed', 5));
    assert.equal(await readLog(page, 'kestro_67_boramnip_players/3'), '', 'a log of no rows');

    // Closed mid-session: the next tab gives the session its row in its log.
    await hand(page, SECOND, row('stopped', 2), false);
    await page.waitForTimeout(300);  // the journal's write is asynchronous
    await page.close();
    page = await openGame(context, url);
    await untilNoLockWaits(page);
    const deadline = Date.now() + 20000;
    while ((await readLog(page, SECOND)).split('\r\n').length < 4) {
        assert.ok(Date.now() < deadline, await readLog(page, SECOND));
        await page.waitForTimeout(50);
    }
    assert.equal(await readLog(page, SECOND), HEADER + row('completed', 5) + row('stopped', 2));
    assert.equal(await readSessionLog(page), first, 'the first log as it was');
    await context.close();
});

// Two tabs at once, each adding to two logs in turn (as two players' stores
// do): every row lands once, in its own log, none in the other, whichever
// tab added it; a tab reading a log sees the other tab's rows of it.
test('two tabs adding to two logs at once: each row once, in its own log alone', async () => {
    const context = await profile();
    const url = shared.server.url;
    const SECOND = 'kestro_67_boramnip_players/2';
    const tabs = [await openGame(context, url), await openGame(context, url)];
    // The score column names the tab, the log and the row: 1LLNN.
    const hand = (page, tab, count) => page.evaluate(({ tab, count, header, second }) => {
        const store = window[window.BoramnipPage.protocol.sessionLog];
        for (let i = 0; i < count; i++) {
            const log = i % 2 ? second : '';
            const score = 10000 + tab * 1000 + (i % 2) * 100 + i;
            const rows = `kestro_67_boramnip,completed,2025-03-10T10:00:00,2025-03-10T10:05:00,300,ko,0,1,0,0,0,${score}\r\n`;
            store.open(JSON.stringify({ log, header }));
            const session = store.newSession();
            store.putJournal(JSON.stringify({ log, session, seq: 0, rows }));
            store.putRow(JSON.stringify({ log, session, header, rows }));
        }
    }, { tab, count, header: HEADER, second: SECOND });
    await Promise.all([hand(tabs[0], 1, 20), hand(tabs[1], 2, 20)]);
    const readLog = (page, log) => page.evaluate(async (name) => {
        const bytes = await window.BoramnipPage.logStorage.readLog(name);
        return bytes ? new TextDecoder().decode(bytes) : '';
    }, log);
    const scores = (text) => logRows(text).map((r) => Number(r.split(',')[11])).sort();
    const expected = (second) => [1, 2].flatMap((tab) => Array.from({ length: 20 }, (_, i) => i)
        .filter((i) => (i % 2 === 1) === second)
        .map((i) => 10000 + tab * 1000 + (i % 2) * 100 + i)).sort();
    const deadline = Date.now() + 20000;
    while (logRows(await readLog(tabs[1], SECOND)).length < 20 || logRows(await readLog(tabs[0], '')).length < 20) {
        assert.ok(Date.now() < deadline, 'every row stored');
        await tabs[0].waitForTimeout(50);
    }
    for (const page of tabs) {
        assert.deepEqual(scores(await readLog(page, '')), expected(false), "the first log's rows alone");
        assert.deepEqual(scores(await readLog(page, SECOND)), expected(true), "the second log's rows alone");
        assert.ok((await readLog(page, SECOND)).startsWith(HEADER), 'each log with its header');
    }
    await context.close();
});
