// The installed site on a phone without a network: after one visit the
// service worker has the whole version, so with the network cut a reload
// shows the menu, plays a level and keeps its session row; the browser is
// asked to keep the log; and a new version on the host replaces the old one
// as a whole at the next start, never mixing the files of the two.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const {
    SITE, useBrowser, serveFolder, installRecorder, readSessionLog, shotPath, say,
} = require('./harness');
const { RIGHT_TOAST, LevelAnswers, answerShown, goOn, leaveDialogToMenu } = require('./answers');

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
                hasTouch: true };
const MAKE_SITE = path.resolve(__dirname, '../../scripts/site/make-site.js');

const shared = useBrowser();

async function lastState(page) {
    const text = await page.evaluate(() => window.__e2e && window.__e2e.texts.at(-1)).catch(() => undefined);
    return text === undefined ? null : JSON.parse(text);
}

async function until(page, check, what, timeoutMs = 20000) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
        const state = await lastState(page);
        if (state && check(state)) {
            return state;
        }
        assert.ok(Date.now() < deadline, `timed out waiting for ${what}: ${JSON.stringify(state)}`);
        await page.waitForTimeout(30);
    }
}

async function poll(page, fn, what, timeoutMs = 30000) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
        // A page that reloads itself (a version taking over) loses the call.
        const value = await page.evaluate(fn).catch(() => null);
        if (value) {
            return value;
        }
        assert.ok(Date.now() < deadline, `timed out waiting for ${what}`);
        await page.waitForTimeout(100);
    }
}

const workerActivated = async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    return !!(reg && reg.active && reg.active.state === 'activated');
};

// The game's version as the page's worker names it, and the caches kept.
const versionAndCaches = async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    return { controller: navigator.serviceWorker.controller && navigator.serviceWorker.controller.scriptURL,
             active: reg && reg.active && reg.active.scriptURL,
             caches: (await caches.keys()).filter((k) => k.startsWith('boramnip-')).sort() };
};

function siteVersion(dir) {
    const sw = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
    return JSON.parse(/\/\*SITE\*\/(.*?)\/\*SITE\*\//s.exec(sw)[1]).version;
}

// Every response a page got, with whether the worker gave it.
function recordResponses(page) {
    const seen = [];
    page.on('response', (r) => seen.push({ url: r.url(), fromWorker: r.fromServiceWorker(),
                                           status: r.status() }));
    page.on('requestfailed', (r) => seen.push({ url: r.url(), failed: true }));
    return seen;
}

test('after one visit the game opens, plays and keeps its row with no network', async () => {
    const context = await shared.browser.newContext(PHONE);
    const page = await context.newPage();
    await page.addInitScript(installRecorder);
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    // The runtime says so on the console when it cannot compile the
    // WebAssembly while it streams in (a wrong type from the host or the
    // worker) and downloads it whole first instead.
    page.on('console', (m) => {
        if (/streaming compil|falling back to ArrayBuffer/i.test(m.text())) {
            errors.push(m.text());
        }
    });

    await page.goto(shared.server.url);
    await until(page, (s) => s.menuVisible, 'the menu online');
    await poll(page, workerActivated, 'the service worker to take the site');

    await context.setOffline(true);
    const responses = recordResponses(page);
    await page.reload();
    await until(page, (s) => s.menuVisible, 'the menu offline');
    assert.ok(await page.locator('#menu').isVisible());
    const shot = shotPath('390-offline-menu');
    if (shot) {
        await page.screenshot({ path: shot });
    }
    assert.ok(responses.length >= 6, `responses: ${JSON.stringify(responses)}`);
    for (const r of responses) {
        assert.ok(!r.failed && r.fromWorker && r.status === 200, `not from the worker: ${JSON.stringify(r)}`);
    }

    // A level played offline: a question, five answers, then back to the
    // menu, which writes the session row.
    await page.click('#menu-start');
    let state = await until(page, (s) => s.hudVisible, 'the first question offline');
    assert.deepEqual(state.leftLines, ['단계 1', '문항 1 / 5']);
    assert.equal(state.contentBlocks.length, 4);
    for (const level = new LevelAnswers(); !level.done;) {
        await page.keyboard.press('Space');
        const feedback = await until(page, answerShown, 'the toast');
        level.answered(feedback.toastText === RIGHT_TOAST);
        await until(page, (s) => s.toastText === '', 'the toast to end');
        await goOn(page, feedback, 'Space');  // on from a wrong answer's count
    }
    await until(page, (s) => s.modalVisible, 'the level-complete dialog');
    await leaveDialogToMenu(page);
    await until(page, (s) => s.menuVisible, 'the menu after the level');
    const rows = (await readSessionLog(page)).trim().split('\r\n');
    assert.equal(rows.length, 2, 'header and one row');
    assert.match(rows[1], /^kestro_67_boramnip,stopped,/);

    // With a row written the browser was asked to keep the storage.
    const persisted = await poll(page, () => localStorage.getItem('boramnip.storagePersisted'),
                                 'the storage request\'s answer', 5000);
    assert.ok(['granted', 'denied'].includes(persisted), persisted);

    // Still offline, the row is there after another start.
    await page.waitForTimeout(300);  // the storage write is asynchronous
    await page.reload();
    await until(page, (s) => s.menuVisible, 'the menu offline again');
    assert.deepEqual((await readSessionLog(page)).trim().split('\r\n'), rows);
    assert.deepEqual(errors, []);
    await context.close();
});

test('a new version replaces the old one as a whole at the next start', async (t) => {
    // A copy of the site that the test can change, as a host's folder is.
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'boramnip-site-'));
    fs.cpSync(SITE, dir, { recursive: true });
    const server = await serveFolder(dir);
    t.after(() => {
        server.stop();
        fs.rmSync(dir, { recursive: true, force: true });
    });
    const v1 = siteVersion(dir);

    const context = await shared.browser.newContext(PHONE);
    const page = await context.newPage();
    await page.addInitScript(installRecorder);
    await page.goto(server.url);
    await until(page, (s) => s.menuVisible, 'the menu of version 1');
    await poll(page, workerActivated, 'version 1 to be kept');

    // Version 2 on the host: the page marks itself, the worker is restamped.
    const appJs = path.join(dir, 'app.js');
    fs.appendFileSync(appJs, "\nwindow.__siteMark = 'v2';\n");
    execFileSync(process.execPath, [MAKE_SITE, '--restamp', dir], { stdio: 'ignore' });
    const v2 = siteVersion(dir);
    assert.notEqual(v2, v1);

    // Halfway through an upload a file does not match the new worker's list
    // (its compressed copies not uploaded yet): that version is not taken up,
    // and version 1 stays whole.
    const v2AppJs = fs.readFileSync(appJs);
    fs.appendFileSync(appJs, "\nwindow.__siteMark = 'half';\n");
    for (const copy of [`${appJs}.br`, `${appJs}.gz`]) {
        fs.rmSync(copy, { force: true });
    }
    const tried = await page.evaluate(async () => {
        const reg = await navigator.serviceWorker.getRegistration();
        await reg.update().catch(() => {});
        // A guard against a hang only: an install that never ends is a fault
        // of its own and is reported as one, not waited on for ever.
        const deadline = Date.now() + 60000;
        while (reg.installing && Date.now() < deadline) {
            await new Promise((r) => setTimeout(r, 50));
        }
        if (reg.installing) {
            return { stillInstalling: reg.installing.state };
        }
        return { waiting: !!reg.waiting, active: reg.active.state };
    });
    assert.deepEqual(tried, { waiting: false, active: 'activated' });
    assert.deepEqual((await page.evaluate(versionAndCaches)).caches, [`boramnip-${v1}`]);
    fs.writeFileSync(appJs, v2AppJs);

    // The next start still runs version 1 whole, while version 2 is fetched.
    let responses = recordResponses(page);
    await page.reload();
    await until(page, (s) => s.menuVisible, 'the menu, still version 1');
    assert.equal(await page.evaluate(() => window.__siteMark), undefined);
    assert.ok(responses.every((r) => r.fromWorker || /sw\.js$/.test(r.url)),
              JSON.stringify(responses));
    await poll(page, async () => {
        const reg = await navigator.serviceWorker.getRegistration();
        return !!(reg && reg.waiting);
    }, 'version 2 to be ready');
    assert.deepEqual((await page.evaluate(versionAndCaches)).caches.sort(),
                     [`boramnip-${v1}`, `boramnip-${v2}`].sort());

    // The start after that is version 2, whole, and version 1 is gone.
    responses = recordResponses(page);
    await page.reload();
    await poll(page, () => window.__siteMark === 'v2', 'the page of version 2');
    await until(page, (s) => s.menuVisible, 'the menu of version 2');
    const after = await page.evaluate(versionAndCaches);
    assert.deepEqual(after.caches, [`boramnip-${v2}`]);
    const served = responses.filter((r) => !/sw\.js$/.test(r.url) && r.status !== 0);
    const files = served.filter((r) => /\.(js|wasm|data|css)$/.test(r.url));
    assert.ok(files.length >= 5, JSON.stringify(served));
    assert.ok(files.every((r) => r.fromWorker), JSON.stringify(files));

    // Offline too, version 2 is what opens.
    await context.setOffline(true);
    await page.reload();
    await until(page, (s) => s.menuVisible, 'the menu of version 2 offline');
    assert.equal(await page.evaluate(() => window.__siteMark), 'v2');
    await context.close();
});

// The font's second face (every Hangul syllable, for typed names) is not
// part of what a visit downloads: the worker fetches it the first time a
// name needs it and keeps it with the version, so the name shows in the
// game's font with no network too.
test('the font of typed names is fetched once a name needs it and kept for offline use', async () => {
    const context = await shared.browser.newContext(PHONE);
    const page = await context.newPage();
    await page.addInitScript(installRecorder);
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const kept = () => page.evaluate(async () => {
        const found = [];
        for (const key of (await caches.keys()).filter((k) => k.startsWith('boramnip-'))) {
            const cache = await caches.open(key);
            found.push(...(await cache.keys()).map((r) => new URL(r.url).pathname));
        }
        return found;
    });
    const secondFaceLoaded = () => [...document.fonts].some(
        (f) => f.unicodeRange.includes('AC00') && f.status === 'loaded');

    await page.goto(shared.server.url);
    await until(page, (s) => s.menuVisible, 'the menu online');
    await poll(page, workerActivated, 'the service worker to take the site');
    await page.reload();  // now under the worker
    await until(page, (s) => s.menuVisible, 'the menu under the worker');
    assert.ok((await kept()).some((p) => p.endsWith('/boramnip.data')), 'the version is kept');
    assert.ok(!(await kept()).some((p) => p.endsWith('/fonts/hangul.ttf')), 'not the second face');

    await say(page, 'players');
    await page.locator('#players').waitFor({ state: 'visible' });
    await say(page, `choose:${await page.locator('#players-buttons button').count() - 1}`);
    await page.locator('#players-name').waitFor({ state: 'visible' });
    await say(page, 'name:강윤박');
    await page.locator('#menu-greeting').filter({ hasText: '강윤박 님' }).waitFor();
    await poll(page, secondFaceLoaded, 'the second face online');
    await poll(page, async () => (await caches.keys()).length > 0 &&
        (await Promise.all((await caches.keys()).map(async (k) => (await caches.open(k))
            .match(new URL('fonts/hangul.ttf', location.href).href)))).some(Boolean),
    'the second face kept');

    await context.setOffline(true);
    await page.reload();
    await page.locator('#players').waitFor({ state: 'visible', timeout: 30000 });
    assert.ok((await page.locator('#players-buttons button').allTextContents()).includes('강윤박'));
    await poll(page, secondFaceLoaded, 'the second face offline');
    assert.deepEqual(errors, []);
    await context.close();
});
