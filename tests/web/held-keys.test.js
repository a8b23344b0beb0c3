// A key the player holds while the game leaves for the menu, and lets go of
// on the menu: its release must still reach the game. It once stayed on the
// page, the runtime took the key as still held, and the next press of it in
// the next game counted as a repeat: Escape did nothing.
'use strict';

const test = require('node:test');
const { useBrowser, installRecorder, untilState: until } = require('./harness');

const shared = useBrowser();

test('Escape held until the menu is up still leaves the next game', async () => {
    const context = await shared.browser.newContext({ viewport: { width: 1440, height: 900 } });
    const page = await context.newPage();
    await page.addInitScript(installRecorder);
    await page.goto(shared.server.url);
    await until(page, (s) => s.menuVisible, 'the menu');

    await page.click('#menu-start');
    await until(page, (s) => s.hudVisible, 'a question');
    await page.keyboard.down('Escape');
    await until(page, (s) => s.menuVisible, 'the menu after Escape');
    // Let go on the menu, where the page's buttons have the focus.
    await page.focus('#menu-start');
    await page.keyboard.up('Escape');

    await page.click('#menu-start');
    await until(page, (s) => s.hudVisible, 'the next game');
    await page.keyboard.press('Escape');
    await until(page, (s) => s.menuVisible, 'the menu after the second Escape');
    await context.close();
});
