// The research notes the guide points to, readable in the page: on a phone
// by touch, the guide's button opens them over the guide with the file's
// title and headings as headings, its lists as lists and no Markdown marks
// left; the button back returns to the guide where it was. By keyboard,
// Escape goes back. Screenshots go to BORAMNIP_WEB_SHOTS when it is set.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { useBrowser, openGame, untilState: until, shotPath } = require('./harness');

const NOTES = fs.readFileSync(path.resolve(__dirname, '../../game/RESEARCH_BASIS.md'), 'utf8');
const TITLE = /^# (.+)$/m.exec(NOTES)[1];
const HEADINGS = [...NOTES.matchAll(/^## (.+)$/gm)].map((m) => m[1]);
const ITEMS = NOTES.split('\n').filter((line) => /^- /.test(line)).length;

const shared = useBrowser();

function notesView(page) {
    return page.evaluate(() => {
        const view = document.getElementById('notes-view');
        return {
            visible: !!view && !view.hidden,
            title: view?.querySelector('#notes-title')?.textContent,
            headings: [...(view?.querySelectorAll('.notes-text h3') || [])].map((h) => h.textContent),
            items: view?.querySelectorAll('.notes-text li').length,
            strong: view?.querySelectorAll('.notes-text strong').length,
            text: view?.querySelector('.notes-text')?.textContent || '',
            titleFocused: document.activeElement?.id === 'notes-title',
        };
    });
}

test('on a phone the guide opens the research notes, readable, and its button goes back to the guide',
     async () => {
    assert.ok(HEADINGS.length >= 2 && ITEMS > 0, 'the notes have headings and lists to show');
    const context = await shared.browser.newContext({
        viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    });
    const errors = [];
    const page = await openGame(context, shared.server.url, [], errors);
    await page.locator('#menu-guide').tap();
    await until(page, (s) => s.modalVisible, 'the guide');
    const open = page.locator('#modal-guide .guide-notes-open');
    await open.scrollIntoViewIfNeeded();
    assert.equal(await open.textContent(), '참고한 연구 읽기');
    await open.tap();
    await page.waitForFunction(() => document.querySelectorAll('#notes-view .notes-text h3').length > 0);

    const seen = await notesView(page);
    assert.equal(seen.visible, true);
    assert.equal(seen.title, TITLE);
    assert.deepEqual(seen.headings, HEADINGS);
    assert.equal(seen.items, ITEMS);
    assert.ok(seen.strong > 0, 'bold text as bold');
    assert.doesNotMatch(seen.text, /(^|\s)#{1,6}\s|\*\*|(^|\s)- /, 'no Markdown marks shown');
    assert.equal(seen.titleFocused, true, 'the focus on the notes\' title');
    // Wholly on the phone's screen, read by scrolling the notes alone.
    const box = await page.locator('#notes-view').boundingBox();
    assert.deepEqual([box.x, box.y, box.width, box.height], [0, 0, 390, 844]);
    const size = await page.evaluate(() =>
        parseFloat(getComputedStyle(document.querySelector('#notes-view .notes-text p')).fontSize));
    assert.ok(size >= 18, `the notes' text ${size} px`);
    const shot = shotPath('notes-phone');
    if (shot) {
        await page.screenshot({ path: shot });
    }

    await page.locator('#notes-view .notes-back').first().tap();
    assert.equal((await notesView(page)).visible, false);
    await until(page, (s) => s.modalVisible, 'the guide still');
    assert.equal(await page.evaluate(() => document.activeElement?.classList.contains('guide-notes-open')),
                 true, 'the focus back on the guide\'s button');
    assert.deepEqual(errors, []);
    await context.close();
});

test('by keyboard the notes open with Enter and Escape goes back to the guide', async () => {
    const context = await shared.browser.newContext({ viewport: { width: 1440, height: 900 } });
    const errors = [];
    const page = await openGame(context, shared.server.url, [], errors);
    await page.click('#menu-guide');
    await until(page, (s) => s.modalVisible, 'the guide');
    await page.focus('#modal-guide .guide-notes-open');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelectorAll('#notes-view .notes-text h3').length > 0);
    assert.equal((await notesView(page)).title, TITLE);
    await page.keyboard.press('Escape');
    assert.equal((await notesView(page)).visible, false);
    // The Escape was the notes' own: the guide is still open.
    await page.waitForTimeout(300);
    await until(page, (s) => s.modalVisible, 'the guide still');
    assert.deepEqual(errors, []);
    await context.close();
});
