// Several players on one phone, in Chromium's device emulation: a fresh
// page starts as it always has; a second player added by touch through the
// page's own labelled field plays, and their row lands in their own log of
// the page's store while the first one's stays as it was; after a reload
// the chooser shows both; a player who stopped at level 3 is offered to go
// on there and does; a removed player leaves the chooser and their rows
// stay; two tabs adding a player each lose neither. Screenshots of the
// chooser (1, 2 and 12 players) and the name field at 1440x900, upright at
// 390x844 and on its side at 844x390 go to BORAMNIP_WEB_SHOTS.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const {
    useBrowser, installRecorder, logRows, shotPath, untilState, latestSent, openGame, startSession, answerOnce,
    stopSession,
} = require('./harness');
const { answerShown, untilQuestionOrDialog } = require('./answers');

const shared = useBrowser();
const GAME = 'kestro_67_boramnip';
// The page's texts of the players (localStorage) and each one's log's name
// in the page's store (the first player's is today's log, named "").
const KEYS = `${GAME}_players/`;
const logName = (player) => (player === 1 ? '' : `${GAME}_players/${player}`);

async function open(context) {
    const page = await context.newPage();
    await page.addInitScript(installRecorder);
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(shared.server.url);
    await page.waitForFunction(() => window.__e2e.texts.length > 0, null, { timeout: 30000 });
    return { page, errors };
}

// A player's log as the page's store composes it; empty before its first row.
async function logOf(page, player) {
    const bytes = await page.evaluate(async (name) => {
        const log = await window.BoramnipPage.logStorage.readLog(name);
        return log ? Array.from(log) : [];
    }, logName(player));
    return Buffer.from(bytes).toString('utf8');
}

async function untilRows(page, player, count, what) {
    const deadline = Date.now() + 20000;
    for (;;) {
        const log = await logOf(page, player);
        if (logRows(log).length >= count) {
            return log;
        }
        assert.ok(Date.now() < deadline, `timed out waiting for ${what}: ${JSON.stringify(log)}`);
        await page.waitForTimeout(50);
    }
}

// The number the game gave the player of `name` (a random step past the
// largest, so that two tabs adding at once take different ones), from their
// row in the page's texts.
async function numberOf(page, name) {
    for (const [key, text] of Object.entries(await playerTexts(page))) {
        const m = /^(\d+)\/player$/.exec(key);
        const row = m && text.split('\r\n')[1];
        if (row && row.split(',')[1] === name) {
            assert.equal(row.split(',')[0], m[1], `${key} is the row of its own number`);
            return Number(m[1]);
        }
    }
    assert.fail(`no row of ${name}: ${JSON.stringify(await playerTexts(page))}`);
}

// The page's texts of the players, by name.
function playerTexts(page) {
    return page.evaluate((prefix) => {
        const found = {};
        for (let i = 0; i < localStorage.length; i++) {
            const name = localStorage.key(i);
            if (name.startsWith(prefix)) {
                found[name.slice(prefix.length)] = localStorage.getItem(name);
            }
        }
        return found;
    }, KEYS);
}

async function shot(page, name) {
    const file = shotPath(`players-${name}`);
    if (file) {
        // The page's font comes with the game's data: shown once it is in.
        await page.waitForFunction(() => [...document.fonts].some(
            (f) => f.family.replace(/"/g, '') === 'BoramnipUI' && f.status === 'loaded'), null, { timeout: 30000 });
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

test('a fresh page starts as today: the menu, the first player alone, their row in today\'s log', async () => {
    const context = await shared.browser.newContext({ viewport: { width: 1440, height: 900 } });
    try {
        const errors = [];
        const page = await openGame(context, shared.server.url, [], errors);
        assert.ok(await page.locator('#players').isHidden(), 'no chooser');
        assert.deepEqual(await playerTexts(page), {}, 'nothing of players kept before they change');
        await startSession(page);
        await answerOnce(page);
        await stopSession(page);
        const log = await untilRows(page, 1, 1, "the first player's row");
        assert.equal(logRows(log).length, 1);
        assert.deepEqual(Object.keys(await playerTexts(page)), ['1/progress']);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

test('a second player added by touch plays into their own log, and the chooser shows both after a reload', async () => {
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
        await untilQuestionOrDialog(page, 'the first question');
        await tap(page, page.locator('#options .option').first());
        // The answer shows (and, if wrong, its count waits); then "그만하기"
        // and its question's own.
        await untilState(page, answerShown, 'the answer shown', 20000);
        await untilState(page, (s) => s.toastText === '', 'the answer gone', 20000);
        await page.locator('#hud-quit').waitFor({ state: 'visible' });
        await tap(page, page.locator('#hud-quit'));
        await untilState(page, (s) => s.modalVisible, 'the quit question', 20000);
        await tap(page, page.locator('.modal-buttons [data-action="menu"]'));
        await untilState(page, (s) => s.menuVisible, 'the menu again', 20000);
        const kim = await numberOf(page, '김영희');
        assert.ok(kim > 1, 'a number of their own');
        const second = await untilRows(page, kim, 1, "the new player's row");
        assert.equal(logRows(second).length, 1, "the new player's row in their own log");
        assert.match(logRows(second)[0], new RegExp(`^${GAME},stopped,`));
        assert.equal(await logOf(page, 1), '', "the first player's log unchanged");
        const texts = await playerTexts(page);
        assert.deepEqual(Object.keys(texts).sort(), ['1/player', `${kim}/player`, `${kim}/progress`].sort());
        assert.match(texts[`${kim}/player`], new RegExp(`^id,name,added_at,color\r\n${kim},김영희,`));
        assert.match(texts[`${kim}/progress`], /^level,level_finished,noted_at\r\n1,0,/);

        await page.reload();
        await page.locator('#players').waitFor({ state: 'visible', timeout: 30000 });
        assert.deepEqual(await page.locator('#players-buttons button').allTextContents(),
                         ['김영희', '처음 하신 분', '새로 오신 분']);
        await shot(page, 'chooser-2-390x844');

        // The records view reads the chosen player's own log.
        await tap(page, page.locator('#players-buttons button').first());
        await page.locator('#menu-records').waitFor({ state: 'visible' });
        await tap(page, page.locator('#menu-records'));
        await page.waitForSelector('#records-view:not([hidden]) .records-table');
        assert.equal(await page.locator('#records-view .records-table tbody tr').count(), 1,
                     'their one session');
        await shot(page, 'records-390x844');
        // "모두 보기": both players, each by name, as the game lists them.
        await tap(page, page.locator('#records-view .records-everyone'));
        await page.waitForSelector('#records-view .records-everyone-view');
        assert.deepEqual(
            (await page.locator('#records-view .records-everyone-view tbody th').allTextContents()).sort(),
            ['김영희', '처음 하신 분']);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

test('the chooser of twelve players and the name field fit the landscape stage and a phone upright and on its side', async () => {
    for (const size of [{ width: 1440, height: 900 }, { width: 390, height: 844 }, { width: 844, height: 390 }]) {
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

test('a player who stopped at level 3 is offered to go on there, and does', async () => {
    // The menu with the player's choices on every shape of screen (a short
    // phone upright too); the last goes on at level 3.
    const sizes = [{ width: 1440, height: 900 }, { width: 844, height: 390 },
                   { width: 375, height: 667 }, { width: 390, height: 844 }];
    for (const [i, size] of sizes.entries()) {
        const name = `${size.width}x${size.height}`;
        const phone = size.width < 1000;
        const context = await shared.browser.newContext({
            viewport: size, deviceScaleFactor: 2, hasTouch: phone, isMobile: phone,
        });
        try {
            const { page, errors } = await open(context);
            await page.locator('#menu-start').waitFor({ state: 'visible' });
            // Their texts as the game writes them when level 3 starts.
            await page.evaluate((prefix) => {
                localStorage.setItem(`${prefix}2/player`,
                                     'id,name,added_at,color\r\n2,김영희,2026-12-18T09:00:00,1\r\n');
                localStorage.setItem(`${prefix}2/progress`,
                                     'level,level_finished,noted_at\r\n3,0,2026-12-18T09:20:00\r\n');
            }, KEYS);
            await page.reload();
            await page.locator('#players').waitFor({ state: 'visible', timeout: 30000 });
            const buttons = page.locator('#players-buttons button');
            assert.deepEqual(await buttons.allTextContents(), ['김영희', '처음 하신 분', '새로 오신 분']);
            await (phone ? tap(page, buttons.first()) : buttons.first().click());
            await page.locator('#menu-choices').waitFor({ state: 'visible' });
            const choices = page.locator('#menu-choices .menu-choice-buttons button');
            assert.deepEqual((await choices.allTextContents()).slice(0, 2), ['이어 하기: 3단계부터', '처음부터']);
            // The game's choices and no more: "처음부터" in the plain start's place.
            assert.ok(await page.locator('#menu-start').isHidden(), `no 시작하기 beside 처음부터 at ${name}`);
            const shownButtons = await page.evaluate(() => [...document.querySelectorAll('#menu button')]
                .filter((b) => b.offsetParent !== null).map((b) => b.textContent));
            assert.deepEqual(shownButtons.filter((t) => t.startsWith('시작하기')), []);
            assert.equal(shownButtons.length, 7, `${shownButtons} at ${name}`);
            assert.equal(shownButtons[0], '이어 하기: 3단계부터', 'going on first, where the start stood');
            await shot(page, `resume-${name}`);
            const onScreen = await page.evaluate(() => [...document.querySelectorAll('#menu h1, #menu button')]
                .filter((b) => b.offsetParent !== null)
                .every((b) => {
                    const r = b.getBoundingClientRect();
                    return r.top >= 0 && r.bottom <= window.innerHeight && r.left >= 0 && r.right <= window.innerWidth;
                }) && document.scrollingElement.scrollHeight <= window.innerHeight + 1);
            assert.ok(onScreen, `the menu's title and every choice on screen at ${name}, no scrolling`);
            if (i === sizes.length - 1) {
                await tap(page, choices.first());
                await untilState(page, (s) => s.hudVisible, 'the level');
                const playing = await latestSent(page);
                assert.equal(playing.leftLines[0], '단계 3', 'the game starts at level 3');
            }
            assert.deepEqual(errors, []);
        } finally {
            await context.close();
        }
    }
});

test('a removed player leaves the chooser and their rows stay in their log', async () => {
    const context = await shared.browser.newContext({ viewport: { width: 1440, height: 900 } });
    try {
        const errors = [];
        let page = await openGame(context, shared.server.url, [], errors);
        await page.evaluate((prefix) => {
            localStorage.setItem(`${prefix}2/player`,
                                 'id,name,added_at,color\r\n2,김영희,2026-12-18T09:00:00,1\r\n');
        }, KEYS);
        await page.reload();
        await page.locator('#players').waitFor({ state: 'visible', timeout: 30000 });
        await page.locator('#players-buttons button').first().click();
        await untilState(page, (s) => s.menuVisible, 'the menu');
        await startSession(page);
        await answerOnce(page);
        await stopSession(page);
        const kept = await untilRows(page, 2, 1, "the player's row");

        await page.getByRole('button', { name: '이름 고치기' }).click();
        await page.getByRole('button', { name: '이 분 지우기' }).click();
        await page.locator('#players-title').filter({ hasText: '정말 지울까요?' }).waitFor();
        // The browser moves nothing: the question and the chooser after it say
        // the rows stay on this device.
        const asked = await page.locator('#players-message').textContent();
        assert.match(asked, /김영희 님을 목록에서 지웁니다\. 기록은 지우지 않고 이 기기에 그대로 남겨 둡니다\./);
        assert.doesNotMatch(asked, /옮겨/);
        await page.getByRole('button', { name: '지우기', exact: true }).click();
        await page.locator('#players-title').filter({ hasText: '누가 하시나요?' }).waitFor();
        assert.deepEqual(await page.locator('#players-buttons button').allTextContents(),
                         ['처음 하신 분', '새로 오신 분']);
        assert.equal(await page.locator('#players-message').textContent(),
                     '기록은 지우지 않고 이 기기에 그대로 남겨 두었습니다. 다시 보이게 하는 방법은 설명서에 적혀 있습니다.',
                     'the screen says the log is kept where it was');
        assert.equal(await logOf(page, 2), kept, 'their log as it was');
        assert.ok('2/removed' in await playerTexts(page));

        await page.reload();
        await untilState(page, (s) => s.menuVisible, 'the menu, with one player left');
        assert.ok(await page.locator('#players').isHidden());
        assert.equal(await logOf(page, 2), kept, 'their log after a reload too');
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

test('two tabs adding two players at once lose neither, and each plays into their own log', async () => {
    const context = await shared.browser.newContext({ viewport: { width: 1440, height: 900 } });
    try {
        const errors = [];
        const tabs = [await openGame(context, shared.server.url, [], errors),
                      await openGame(context, shared.server.url, [], errors)];
        // Both at the name field before either gives a name: each tab read
        // the players when no one but the first was there.
        for (const tab of tabs) {
            await tab.bringToFront();
            await tab.locator('#menu-players').click();
            await tab.locator('#players').waitFor({ state: 'visible' });
            await tab.getByRole('button', { name: '새로 오신 분' }).click();
            await tab.locator('#players-name').waitFor({ state: 'visible' });
        }
        const names = ['김영희', '박철수'];
        for (const [i, tab] of tabs.entries()) {
            await tab.bringToFront();
            await tab.locator('#players-name').fill(names[i]);
        }
        // Both given at once: each tab's game takes the name the moment the
        // field is sent, so the two adds come as close as two tabs allow.
        await Promise.all(tabs.map((tab) => tab.evaluate(() => {
            document.getElementById('players-form').requestSubmit();
        })));
        for (const [i, tab] of tabs.entries()) {
            await tab.bringToFront();
            await tab.locator('#menu-greeting').filter({ hasText: `${names[i]} 님` }).waitFor();
        }
        for (const tab of tabs) {
            await tab.bringToFront();
            await startSession(tab);
            await answerOnce(tab);
            await stopSession(tab);
        }
        const kim = await numberOf(tabs[0], '김영희');
        const park = await numberOf(tabs[0], '박철수');
        assert.ok(kim > 1 && park > 1 && kim !== park, `numbers of their own: ${kim}, ${park}`);
        const second = await untilRows(tabs[0], kim, 1, "김영희's row");
        const third = await untilRows(tabs[0], park, 1, "박철수's row");
        assert.equal(logRows(second).length, 1);
        assert.equal(logRows(third).length, 1);
        assert.equal(await logOf(tabs[1], 1), '', "the first player's log untouched");

        await tabs[1].reload();
        await tabs[1].locator('#players').waitFor({ state: 'visible', timeout: 30000 });
        assert.deepEqual(await tabs[1].locator('#players-buttons button').allTextContents(),
                         ['김영희', '박철수', '처음 하신 분', '새로 오신 분']);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});
