// The page as it is in the source tree, its script's pieces loaded one by
// one, over the stand-in game (web/dev/fake-game.js): what a developer opens
// to work on the page without building the game. The pieces load in the
// order index.html lists them with no error, and the stand-in speaks the
// page protocol: its states have the declared members in order, the guide
// button's word opens its guide, and its dialogs are worded for the pointer
// the page reports.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { launchBrowser, serveFolder, installRecorder } = require('./harness');

const WEB = path.resolve(__dirname, '../../web');

const run = { browser: null, server: null };
test.before(async () => {
    run.server = await serveFolder(WEB, { withGame: false });
    run.browser = await launchBrowser();
});
test.after(async () => {
    await run.browser?.close();
    run.server?.stop();
});

async function open(scene, options = {}) {
    const context = await run.browser.newContext({ viewport: { width: 1440, height: 900 }, ...options });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.addInitScript(installRecorder);
    await page.goto(`${run.server.url}?fake=${scene}`);
    return { context, page, errors };
}

function lastState(page) {
    return page.evaluate(() => {
        const texts = window.__e2e.texts;
        return texts.length ? JSON.parse(texts.at(-1)) : null;
    });
}

async function until(page, check, what) {
    const deadline = Date.now() + 15000;
    for (;;) {
        const state = await lastState(page);
        if (state && check(state)) {
            return state;
        }
        assert.ok(Date.now() < deadline, `timed out waiting for ${what}: ${JSON.stringify(state)}`);
        await page.waitForTimeout(25);
    }
}

test('the source page over the stand-in game: every piece, the protocol, the guide word', async () => {
    const { context, page, errors } = await open('level');
    const dialog = await until(page, (s) => s.modalVisible, 'the level-complete dialog');
    const pieces = await page.evaluate(() => Object.keys(window.BoramnipPage).sort());
    assert.deepEqual(pieces, ['board', 'chooser', 'dialogs', 'keys', 'loading', 'logStorage',
                              'press', 'protocol', 'screen', 'stage', 'values']);
    const declared = await page.evaluate(() => window.BoramnipPage.protocol.state.map((m) => m[0]));
    assert.deepEqual(Object.keys(dialog), declared);
    assert.equal(dialog.modalBody, '다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.');
    assert.equal(await page.locator('#modal-body').textContent(), dialog.modalBody);

    await page.click('#modal-secondary');
    await until(page, (s) => s.menuVisible, 'the menu');
    await page.click('#menu-guide');
    const guide = await until(page, (s) => s.modalVisible, 'the guide');
    assert.equal(guide.modalKicker, 'GUIDE');
    assert.ok(await page.locator('#modal .modal-card.wide').count(), 'the guide dialog is the wide one');
    await page.click('#modal-primary');
    await until(page, (s) => s.menuVisible, 'the menu after the guide');
    assert.deepEqual(errors, []);
    await context.close();
});

test('on a touch screen the stand-in words its dialogs for touch too', async () => {
    const { context, page, errors } = await open('guide', { hasTouch: true, isMobile: true,
                                                          viewport: { width: 390, height: 844 } });
    const guide = await until(page, (s) => s.modalVisible, 'the guide');
    assert.equal(guide.modalBody, '메인으로 버튼을 눌러 빠져나올 수 있습니다.');
    assert.equal(await page.locator('#modal-body').textContent(), guide.modalBody);
    assert.deepEqual(errors, []);
    await context.close();
});
