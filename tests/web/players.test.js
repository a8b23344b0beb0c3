// Several players on one phone, in Chromium's device emulation: a fresh
// page starts as it always has; a second player added by touch through the
// page's own labelled field plays, and their row lands in their own log
// while the first one's stays as it was; after a reload the chooser shows
// both. Screenshots of the chooser (1, 2 and 12 players) and the name field
// at 1440x900 and upright at 390x844 go to BORAMNIP_WEB_SHOTS.
'use strict';

// The browser build keeps its logs in the page's add-only store, which holds
// no roster or progress yet: until it does, the browser plays as the first
// player alone and these tests wait.
const NO_ROSTER = 'the page keeps no roster yet: the browser plays as the first player';

const test = require('node:test');
const assert = require('node:assert/strict');
const { useBrowser, installRecorder, readSessionLog, shotPath, untilState } = require('./harness');

const shared = useBrowser();
const PLAYERS_DIR = '/shared/session_logs/kestro_67_boramnip_players';

async function open(context) {
    const page = await context.newPage();
    await page.addInitScript(installRecorder);
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(shared.server.url);
    await page.waitForFunction(() => window.__e2e.texts.length > 0, null, { timeout: 30000 });
    return { page, errors };
}

function logOf(page, player) {
    return page.evaluate((file) => {
        try {
            return FS.readFile(file, { encoding: 'utf8' });
        } catch (e) {
            return '';
        }
    }, `${PLAYERS_DIR}/${player}/kestro_67_boramnip_sessions.csv`);
}

const rows = (text) => text.split('\r\n').filter((line) => line !== '').slice(1);

async function shot(page, name) {
    const file = shotPath(`players-${name}`);
    if (file) {
        await page.evaluate(() => document.fonts.ready);
        await page.screenshot({ path: file });
    }
}

async function tap(page, locator) {
    const box = await locator.boundingBox();
    assert.ok(box, 'the button shows');
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// The page's words straight to the game, as its buttons send them.
async function say(page, ...words) {
    for (const word of words) {
        await page.evaluate((w) => window.__e2e.inject.push(w), word);
        await page.waitForFunction(() => window.__e2e.inject.length === 0);
    }
}

test('a second player added by touch plays into their own log, and the chooser shows both after a reload', { skip: NO_ROSTER }, async () => {
    const context = await shared.browser.newContext({
        viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
    });
    try {
        const { page, errors } = await open(context);
        await page.locator('#menu-start').waitFor({ state: 'visible' });
        assert.ok(await page.locator('#players').isHidden(), 'a fresh page opens on the menu');
        assert.ok(await page.locator('#menu-choices').isHidden(), 'with no choices of players');

        await tap(page, page.locator('#menu-players'));
        await page.locator('#players').waitFor({ state: 'visible' });
        assert.equal(await page.locator('#players-title').textContent(), '누가 하시나요?');
        await shot(page, 'chooser-1-390x844');
        const buttons = page.locator('#players-buttons button');
        assert.deepEqual(await buttons.allTextContents(), ['처음 하신 분', '새로 오신 분']);
        await tap(page, buttons.nth(1));

        const field = page.getByRole('textbox', { name: '이름을 적어 주세요' });
        await field.waitFor({ state: 'visible' });
        assert.ok(await field.evaluate((el) => el === document.activeElement), 'the field has the keyboard');
        await tap(page, page.locator('#players-buttons button').first());  // nothing typed
        await page.waitForFunction(() => document.getElementById('players-message').textContent !== '');
        assert.equal(await page.locator('#players-message').textContent(), '이름을 한 글자 이상 적어 주세요.');
        await field.fill('김영희');
        await shot(page, 'name-field-390x844');
        await tap(page, page.locator('#players-buttons button').first());
        await page.locator('#menu-greeting').waitFor({ state: 'visible' });
        assert.equal(await page.locator('#menu-greeting').textContent(), '김영희 님');

        await tap(page, page.locator('#menu-start'));
        await page.locator('#options .option').first().waitFor({ state: 'visible' });
        await tap(page, page.locator('#options .option').first());
        // The answer shows (and, if wrong, its count waits); then the next question.
        await untilState(page, (s) => s.toastText !== '', 'the answer shown', 20000);
        await untilState(page, (s) => s.toastText === '', 'the answer gone', 20000);
        await page.locator('#hud-quit').waitFor({ state: 'visible' });
        await tap(page, page.locator('#hud-quit'));
        await untilState(page, (s) => s.menuVisible, 'the menu again', 20000);
        await page.waitForFunction(() => {
            try {
                return FS.readFile('/shared/session_logs/kestro_67_boramnip_players/2/kestro_67_boramnip_sessions.csv',
                                   { encoding: 'utf8' }).split('\r\n').length > 2;
            } catch (e) {
                return false;
            }
        }, null, { timeout: 20000 });
        assert.equal(rows(await logOf(page, 2)).length, 1, "the new player's row in their own log");
        assert.equal(rows(await readSessionLog(page)).length, 0, "the first player's log unchanged");
        await page.waitForTimeout(500);  // the storage's copy

        await page.reload();
        await page.locator('#players').waitFor({ state: 'visible', timeout: 30000 });
        assert.deepEqual(await page.locator('#players-buttons button').allTextContents(),
                         ['김영희', '처음 하신 분', '새로 오신 분']);
        await shot(page, 'chooser-2-390x844');

        // The records: the chosen player's own sessions, under their name.
        await tap(page, page.locator('#players-buttons button').first());
        await page.locator('#menu-records').waitFor({ state: 'visible' });
        await tap(page, page.locator('#menu-records'));
        await page.locator('#records-title').waitFor({ state: 'visible' });
        assert.equal(await page.locator('#records-title').textContent(), '보람닢 기록 · 김영희');
        assert.equal(await page.locator('.records-table tbody tr').count(), 1, 'their one session');
        await shot(page, 'records-390x844');
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

test('the chooser of twelve players and the name field fit a phone upright and the landscape stage', { skip: NO_ROSTER }, async () => {
    for (const size of [{ width: 1440, height: 900 }, { width: 390, height: 844 }]) {
        const name = `${size.width}x${size.height}`;
        const context = await shared.browser.newContext({
            viewport: size, deviceScaleFactor: 2, hasTouch: size.width < 1000, isMobile: size.width < 1000,
        });
        try {
            const { page, errors } = await open(context);
            await page.locator('#menu-start').waitFor({ state: 'visible' });
            await say(page, 'players');
            await page.locator('#players').waitFor({ state: 'visible' });
            if (size.width > 1000) {
                await shot(page, `chooser-1-${name}`);
            }
            const names = ['김영희', '박철수', '이순자', '최민호', '정미숙', '강동원',
                           '윤여정', '한지민', '오세훈', '서정희', '임꺽정'];
            for (const [i, player] of names.entries()) {
                const count = await page.locator('#players-buttons button').count();
                await say(page, `choose:${count - 1}`, `name:${player}`, 'players');
                if (i === 0 && size.width > 1000) {
                    await shot(page, `chooser-2-${name}`);
                }
            }
            await page.waitForFunction(() => document.querySelectorAll('#players-buttons button').length > 8);
            await shot(page, `chooser-12-${name}`);
            const fits = await page.evaluate(() => {
                const all = [...document.querySelectorAll('#players-buttons button')];
                return all.every((b) => {
                    const r = b.getBoundingClientRect();
                    return r.top >= 0 && r.bottom <= window.innerHeight && r.left >= 0 &&
                        r.right <= window.innerWidth && r.height >= 44;
                }) && document.scrollingElement.scrollHeight <= window.innerHeight + 1;
            });
            assert.ok(fits, `every button on screen at ${name}, large enough, no scrolling`);
            const count = await page.locator('#players-buttons button').count();
            await say(page, `choose:${count - 1}`);
            await page.locator('#players-name').waitFor({ state: 'visible' });
            await page.locator('#players-name').fill('김영희');
            await say(page, 'name:김영희');
            await page.waitForFunction(() => document.getElementById('players-message').textContent !== '');
            await shot(page, `name-taken-${name}`);
            assert.deepEqual(errors, []);
        } finally {
            await context.close();
        }
    }
});
