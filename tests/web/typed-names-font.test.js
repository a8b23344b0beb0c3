// Names typed with letters the game's own texts never use, on a phone held
// upright (390x844): the page's font has them all, in a second face of the
// same family that the page fetches only once such a letter is shown. The
// chooser, the menu's greeting and the records' title draw every glyph of
// the name from the game's font (Chromium's own account of the fonts used
// for a node, CSS.getPlatformFontsForNode), none from a system fallback;
// and the letters an input method shows while composing (compatibility
// jamo) are there too.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { useBrowser, openGame, untilState, say, shotPath } = require('./harness');

const shared = useBrowser();
const FAMILY = 'BoramnipUI';
const SECOND_FACE = /\/fonts\/hangul\.ttf$/;

// The fonts Chromium used for the text of the element `selector`.
async function fontsOf(cdp, selector) {
    const { root } = await cdp.send('DOM.getDocument', { depth: -1, pierce: true });
    const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector });
    assert.ok(nodeId, `no ${selector}`);
    const { fonts } = await cdp.send('CSS.getPlatformFontsForNode', { nodeId });
    return fonts;
}

async function assertOwnFont(cdp, selector, what) {
    const fonts = await fontsOf(cdp, selector);
    assert.ok(fonts.length > 0, `${what}: no text drawn`);
    for (const font of fonts) {
        assert.ok(font.isCustomFont && font.familyName === FAMILY,
                  `${what}: ${font.glyphCount} glyphs from ${font.familyName} (${JSON.stringify(fonts)})`);
    }
}

// The second face, once a letter of its own was shown, has come and is in use.
function untilSecondFaceLoaded(page) {
    return page.waitForFunction((family) => [...document.fonts].some(
        (f) => f.family.replace(/"/g, '') === family && f.unicodeRange.includes('AC00') &&
            f.status === 'loaded'), FAMILY, { timeout: 30000 });
}

test('typed names outside the game\'s texts are drawn in the game\'s font, fetched only when needed', async () => {
    const context = await shared.browser.newContext({
        viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
    });
    try {
        const fetched = [];
        context.on('request', (r) => {
            if (SECOND_FACE.test(new URL(r.url()).pathname)) {
                fetched.push(r.url());
            }
        });
        const errors = [];
        const page = await openGame(context, shared.server.url, [], errors);
        const cdp = await context.newCDPSession(page);
        await cdp.send('DOM.enable');
        await cdp.send('CSS.enable');
        // The game's own texts need only the first face, from the game's data.
        await page.waitForFunction((family) => [...document.fonts].some(
            (f) => f.family.replace(/"/g, '') === family && f.unicodeRange === 'U+0-10FFFF' &&
                f.status === 'loaded'), FAMILY, { timeout: 30000 });
        await page.evaluate(() => document.fonts.ready);
        assert.deepEqual(fetched, [], 'the second face is not fetched for the game\'s own texts');
        await assertOwnFont(cdp, '#menu-start', 'the menu\'s button');

        // 강, 윤 and 박 are in none of the game's texts; 닭 and 값 end in
        // consonant clusters.
        const names = ['강윤박', '윤닭값'];
        for (const name of names) {
            await say(page, 'players');
            await page.locator('#players').waitFor({ state: 'visible' });
            // "새로 오신 분", the last button.
            await say(page, `choose:${await page.locator('#players-buttons button').count() - 1}`);
            await page.locator('#players-name').waitFor({ state: 'visible' });
            await say(page, `name:${name}`);
            await page.locator('#menu-greeting').filter({ hasText: `${name} 님` }).waitFor();
        }
        await untilSecondFaceLoaded(page);
        await page.evaluate(() => document.fonts.ready);
        assert.ok(fetched.length >= 1, 'the second face fetched once a typed name showed');
        await assertOwnFont(cdp, '#menu-greeting', 'the menu\'s greeting');

        // The chooser: every player's button.
        await say(page, 'players');
        await page.locator('#players').waitFor({ state: 'visible' });
        const buttons = await page.locator('#players-buttons button').allTextContents();
        for (const name of names) {
            const at = buttons.indexOf(name);
            assert.ok(at >= 0, `${name} in the chooser: ${JSON.stringify(buttons)}`);
            await assertOwnFont(cdp, `#players-buttons button:nth-of-type(${at + 1})`, `${name}'s button`);
        }
        const chooserShot = shotPath('typed-names-chooser-390x844');
        if (chooserShot) {
            await page.screenshot({ path: chooserShot });
        }

        // While a letter is being composed the field shows its jamo.
        const count = await page.locator('#players-buttons button').count();
        await say(page, `choose:${count - 1}`);
        await page.locator('#players-name').waitFor({ state: 'visible' });
        await page.locator('#players-name').fill('ㄱㅘㄺ');
        await assertOwnFont(cdp, '#players-name', 'the jamo in the name field');
        await page.getByRole('button', { name: '돌아가기' }).click();
        await page.locator('#players-title').filter({ hasText: '누가 하시나요?' }).waitFor();

        // The records' title carries the chosen player's name.
        await say(page, `choose:${buttons.indexOf(names[1])}`);
        await page.locator('#menu-greeting').filter({ hasText: `${names[1]} 님` }).waitFor();
        await page.locator('#menu-records').click();
        await page.waitForSelector('#records-view:not([hidden]) #records-title');
        await page.locator('#records-title').filter({ hasText: names[1] }).waitFor();
        await assertOwnFont(cdp, '#records-title', 'the records\' title');
        const recordsShot = shotPath('typed-names-records-390x844');
        if (recordsShot) {
            await page.screenshot({ path: recordsShot });
        }
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});
