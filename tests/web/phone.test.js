// The game on phones and tablets, in Chromium's device emulation (touch, a
// device scale factor): the sizes a player sees, measured from the page's own
// elements and the canvas's pixels; one tap, one answer, and none from a
// swipe or a long press; a phone turned mid-question keeps the question; no
// scrolling; axe-core on the menu, a question, a dialog and the guide at
// phone size. Screenshots of every size go to BORAMNIP_WEB_SHOTS.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const {
    useBrowser, openGame, readSessionLog, shotPath, latestSent: latest, untilSent: until,
    addAxe,
} = require('./harness');
const {
    RIGHT_TOAST, QUESTION_SETTLE_MS, goOn, untilQuestionOrDialog, answerShown, leaveDialogToMenu,
} = require('./answers');

// Sizes in CSS px. `option`: the least height of an option; the rest only
// where a size is named for that screen.
const DEVICES = [
    { name: '390x844', width: 390, height: 844, dpr: 3, option: 88, optionWidth: 0.9,
      optionText: 24, headerText: 18, bill: 100, coin: 48 },
    { name: '360x740', width: 360, height: 740, dpr: 3, option: 80, optionWidth: 0.9 },
    { name: '768x1024', width: 768, height: 1024, dpr: 2, option: 96 },
    // On its side: the short wide stage.
    { name: '844x390', width: 844, height: 390, dpr: 3, option: 68, optionText: 22, headerText: 16,
      bill: 90, shortWide: true },
    { name: '740x360', width: 740, height: 360, dpr: 3, option: 60, optionText: 22, headerText: 16,
      shortWide: true },
    { name: '1440x900', width: 1440, height: 900, dpr: 2 },
];

const shared = useBrowser();

async function openPhone(device, options = {}) {
    const context = await shared.browser.newContext({
        viewport: { width: device.width, height: device.height },
        deviceScaleFactor: device.dpr, hasTouch: true, isMobile: device.width < 1000,
        ...options,
    });
    const errors = [];
    const page = await openGame(context, shared.server.url, [], errors);
    return { context, page, errors };
}

const untilBoard = (page, check, what) => until(page, check, what, 'boards');
const answering = (b) => b.answering && b.options.length === 4;

async function shot(page, name) {
    const file = shotPath(`phone-${name}`);
    if (file) {
        await page.evaluate(() => document.fonts.ready);
        await page.screenshot({ path: file });
    }
}

async function tapCentre(page, selector, nth = 0) {
    const box = await page.locator(selector).nth(nth).boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// Words the game took from the page, in order.
function wordsTaken(page) {
    return page.evaluate(() => window.__e2e.actions.map((a) => a.word).filter(Boolean));
}

// Sizes of everything the player reads or presses, in CSS px.
function measure(page) {
    return page.evaluate(() => {
        const rect = (el) => {
            const r = el.getBoundingClientRect();
            return { x: r.x, y: r.y, w: r.width, h: r.height };
        };
        const canvas = document.getElementById('canvas');
        const scale = canvas.getBoundingClientRect().width / canvas.width;
        const fontPx = (el) => parseFloat(getComputedStyle(el).fontSize) * scale;
        const all = (sel) => [...document.querySelectorAll(sel)].filter((el) => !el.hidden &&
            el.getClientRects().length);
        return {
            canvas: { width: canvas.width, height: canvas.height, ...rect(canvas) },
            scale,
            options: all('#options .option').map(rect),
            optionNames: all('#options .option').map((b) => b.textContent),
            blocks: all('#blocks .block').map((b) => ({ ...rect(b), font: fontPx(b),
                                                        text: rect(b.firstChild) })),
            header: ['#hud-left div', '#hud-right div', '#hud-center'].flatMap(
                (sel) => all(sel).map((el) => ({ ...rect(el), font: fontPx(el), text: el.textContent }))),
            hud: rect(document.getElementById('hud')),
            quit: rect(document.getElementById('hud-quit')),
            quitFont: fontPx(document.getElementById('hud-quit')),
            scroll: { w: document.documentElement.scrollWidth, h: document.documentElement.scrollHeight,
                      x: window.scrollX, y: window.scrollY },
        };
    });
}

// The money on the board, found in the canvas's own pixels: the pictures
// between the header bar and the first option, each as a box in canvas px.
function pictureBoxes(page, top, bottom) {
    return page.evaluate(([top, bottom]) => {
        const c = document.getElementById('canvas');
        const copy = document.createElement('canvas');
        copy.width = c.width;
        copy.height = c.height;
        const g = copy.getContext('2d');
        g.drawImage(c, 0, 0);
        const w = c.width;
        const h = bottom - top;
        const d = g.getImageData(0, top, w, h).data;
        // Money is coloured or dark; the board is white, its frame pale green.
        const ink = (x, y) => {
            const i = (y * w + x) * 4;
            const [r, gr, b] = [d[i], d[i + 1], d[i + 2]];
            const pale = Math.min(r, gr, b) > 228;
            const frame = Math.abs(r - 164) < 24 && Math.abs(gr - 192) < 24 && Math.abs(b - 152) < 24;
            return !pale && !frame;
        };
        const seen = new Uint8Array(w * h);
        const boxes = [];
        for (let y = 0; y < h; y += 2) {
            for (let x = 0; x < w; x += 2) {
                if (seen[y * w + x] || !ink(x, y)) {
                    continue;
                }
                // Flood fill on a 2 px grid: one picture.
                const box = { x0: x, x1: x, y0: y, y1: y };
                const stack = [[x, y]];
                seen[y * w + x] = 1;
                while (stack.length) {
                    const [px, py] = stack.pop();
                    box.x0 = Math.min(box.x0, px); box.x1 = Math.max(box.x1, px);
                    box.y0 = Math.min(box.y0, py); box.y1 = Math.max(box.y1, py);
                    for (const [nx, ny] of [[px + 2, py], [px - 2, py], [px, py + 2], [px, py - 2]]) {
                        if (nx >= 0 && ny >= 0 && nx < w && ny < h && !seen[ny * w + nx] && ink(nx, ny)) {
                            seen[ny * w + nx] = 1;
                            stack.push([nx, ny]);
                        }
                    }
                }
                boxes.push({ w: box.x1 - box.x0 + 2, h: box.y1 - box.y0 + 2, x: box.x0, y: box.y0 + top });
            }
        }
        // Specks (a picture's loose dots) are not pictures.
        return boxes.filter((b) => b.w >= 24 && b.h >= 24);
    }, [top, bottom]);
}

function inside(r, vw, vh, what) {
    assert.ok(r.x >= -0.5 && r.y >= -0.5 && r.x + r.w <= vw + 0.5 && r.y + r.h <= vh + 0.5,
              `${what} is cut off: ${JSON.stringify(r)} on ${vw}x${vh}`);
}

// Every text box of the board holds its whole text.
function assertTextsFit(m) {
    m.blocks.forEach((b, i) => {
        assert.ok(b.text.x >= b.x - 0.5 && b.text.x + b.text.w <= b.x + b.w + 0.5 &&
                  b.text.y >= b.y - 0.5 && b.text.y + b.text.h <= b.y + b.h + 0.5,
                  `the text of block ${i} overflows it: ${JSON.stringify(b)}`);
    });
}

function overlaps(a, b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Plays with `inject` words until the board satisfies `wanted`; returns it.
async function playUntil(page, wanted, what) {
    for (let i = 0; i < 160; i++) {
        const state = await untilQuestionOrDialog(page, 'a question or a dialog');
        if (state.modalVisible) {
            // On from a level's end, and from the rest offered after every
            // fourth level (the same dialog until the page shows it): a
            // "next" that comes after the level started is taken by nothing.
            await page.evaluate(() => window.__e2e.inject.push('next'));
            await page.waitForFunction(() => window.__e2e.inject.length === 0);
            continue;
        }
        const board = await latest(page, 'boards');
        if (wanted(board)) {
            return board;
        }
        await page.evaluate(() => window.__e2e.inject.push('answer:0'));
        const feedback = await until(page, answerShown, 'the toast');
        await until(page, (s) => s.toastText === '', 'the toast to end');
        await goOn(page, feedback);
    }
    throw new Error(`no board with ${what}`);
}

for (const device of DEVICES) {
    test(`${device.name}: sizes, nothing cut off, no scrolling, one tap one answer`, async () => {
        const { context, page, errors } = await openPhone(device);
        const upright = device.height > device.width;
        await shot(page, `${device.name}-menu`);
        const start = await page.locator('#menu-start').boundingBox();
        inside({ x: start.x, y: start.y, w: start.width, h: start.height }, device.width,
               device.height, 'the start button');

        await tapCentre(page, '#menu-start');
        const board = await untilBoard(page, answering, 'the first question');
        await until(page, (s) => s.hudVisible && s.contentBlocks.length === 4, 'the options');
        await page.waitForTimeout(100);
        const m = await measure(page);

        // The stage is the game's drawing, filling the screen's width.
        if (upright) {
            assert.equal(m.canvas.width, 900);
            assert.ok(Math.abs(m.canvas.height - 900 * device.height / device.width) <= 1);
            assert.ok(m.canvas.w >= device.width - 1, `stage ${m.canvas.w} wide on ${device.width}`);
        } else if (device.shortWide) {
            assert.equal(m.canvas.width, 1200);
            assert.ok(m.canvas.height < 600, `a short stage: ${m.canvas.height}`);
            assert.ok(m.canvas.w >= device.width - 1 || m.canvas.h >= device.height - 1,
                      'as large as fits');
        } else {
            assert.deepEqual([m.canvas.width, m.canvas.height], [1440, 900]);
        }
        inside(m.canvas, device.width, device.height, 'the canvas');
        assert.deepEqual(m.scroll, { w: device.width, h: device.height, x: 0, y: 0 }, 'no scrolling');

        // The four buttons lie on the four drawn options, named by their text.
        assert.equal(m.options.length, 4);
        assert.deepEqual(m.optionNames, board.options.map((o) => o.text));
        m.options.forEach((o, i) => {
            const b = m.blocks[i];
            assert.ok(Math.abs(o.x - b.x) < 1.5 && Math.abs(o.y - b.y) < 1.5 &&
                      Math.abs(o.h - b.h) < 1.5, `option ${i} button off its block`);
            inside(o, device.width, device.height, `option ${i}`);
            if (device.option) {
                assert.ok(o.h >= device.option, `option ${i} ${o.h.toFixed(1)} px high`);
            }
            if (device.optionWidth) {
                assert.ok(o.w >= device.optionWidth * device.width, `option ${i} ${o.w.toFixed(1)} px wide`);
            }
            if (device.optionText) {
                assert.ok(b.font >= device.optionText, `option text ${b.font.toFixed(1)} px`);
            }
            assert.ok(!overlaps(o, m.quit), `그만하기 over option ${i}`);
        });
        m.header.forEach((t) => {
            inside(t, device.width, device.height, `header text ${t.text}`);
            if (device.headerText) {
                assert.ok(t.font >= device.headerText, `header ${t.text} ${t.font.toFixed(1)} px`);
            }
        });
        assertTextsFit(m);
        inside(m.quit, device.width, device.height, '그만하기');
        assert.ok(m.quit.h >= 44 && m.quit.w >= 88, `그만하기 ${m.quit.w}x${m.quit.h}`);
        assert.ok(m.quitFont >= Math.min(18, device.headerText || 13), `그만하기 text ${m.quitFont}`);

        if (device.shortWide) {
            // The board on the left, the options in one column beside it.
            m.options.forEach((o, i) => {
                assert.ok(Math.abs(o.x - m.options[0].x) < 1 && o.x > device.width / 2,
                          `option ${i} in the right-hand column`);
                assert.ok(o.y >= m.hud.y + m.hud.h, `option ${i} under the header`);
            });
        }

        // The money on the board.
        const top = Math.round((m.hud.y + m.hud.h - m.canvas.y) / m.scale) + 8;
        const bottom = device.shortWide ? m.canvas.height - 8
            : Math.round((m.options[0].y - m.canvas.y) / m.scale) - 8;
        const pictures = (await pictureBoxes(page, top, bottom)).map((p) => ({
            ...p, cssW: p.w * m.scale, cssH: p.h * m.scale, note: p.w > 1.4 * p.h }));
        const pieces = board.pieces.split(', ').reduce((n, p) => n + Number(/(\d+)/.exec(p)[1]), 0);
        assert.equal(pictures.length, pieces, `pictures found ${JSON.stringify(pictures)} for ${board.pieces}`);
        const notes = pictures.filter((p) => p.note);
        console.log(`${device.name}: option ${m.options[0].h.toFixed(1)}x${m.options[0].w.toFixed(1)} px, ` +
                    `option text ${m.blocks[0].font.toFixed(1)} px, header text ` +
                    `${Math.min(...m.header.map((t) => t.font)).toFixed(1)} px, notes ` +
                    `${notes.map((p) => p.cssW.toFixed(0)).join('/')} px wide, 그만하기 ` +
                    `${m.quit.w.toFixed(0)}x${m.quit.h.toFixed(0)} px`);
        if (device.bill) {
            notes.forEach((p) => assert.ok(p.cssW >= device.bill, `a note ${p.cssW.toFixed(1)} px wide`));
        }
        await shot(page, `${device.name}-question`);

        // A swipe and a long press on an option answer nothing.
        const box = m.options[1];
        const cx = box.x + box.w / 2;
        const cy = box.y + box.h / 2;
        const cdp = await context.newCDPSession(page);
        const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
            type, touchPoints: points.map(([x, y]) => ({ x, y })) });
        await touch('touchStart', [[cx, cy]]);
        for (let step = 1; step <= 6; step++) {
            await touch('touchMove', [[cx, cy + 10 * step]]);
        }
        await touch('touchEnd', []);
        await touch('touchStart', [[cx, cy]]);
        await page.waitForTimeout(1100);
        await touch('touchEnd', []);
        await page.waitForTimeout(200);
        assert.deepEqual((await wordsTaken(page)).filter((w) => w.startsWith('answer')), [],
                         'a swipe or a long press answered');
        assert.equal((await latest(page, 'texts')).toastText, '');
        // Nothing scrolled, and the held finger selected no text.
        assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY,
                                                    String(window.getSelection())]), [0, 0, '']);

        // Two quick taps are one answer, and no zoom; the question moves on by one.
        const before = await latest(page, 'texts');
        await page.touchscreen.tap(cx, cy);
        await page.waitForTimeout(60);
        await page.touchscreen.tap(cx, cy);
        const feedback = await until(page, answerShown, 'the toast');
        await page.waitForTimeout(300);
        assert.equal(await page.evaluate(() => window.visualViewport.scale), 1, 'zoomed in');
        // The toast hides no option and none of the money.
        const toast = await page.evaluate(() => {
            const r = document.getElementById('toast').getBoundingClientRect();
            return { x: r.x, y: r.y, w: r.width, h: r.height };
        });
        inside(toast, device.width, device.height, 'the toast');
        m.options.forEach((o, i) => assert.ok(!overlaps(toast, o), `the toast over option ${i}`));
        const boardBox = await latest(page, 'boards');
        assert.ok(boardBox, 'the board');
        assert.ok(toast.y + toast.h <= m.canvas.y + (m.hud.y + m.hud.h - m.canvas.y) + 1,
                  'the toast stays on the header bar, above the board');
        await shot(page, `${device.name}-feedback`);
        await until(page, (s) => s.toastText === '', 'the toast to end');
        await goOn(page, feedback);
        await untilBoard(page, answering, 'the second question');
        assert.deepEqual((await wordsTaken(page)).filter((w) => w.startsWith('answer')), ['answer:1']);
        assert.deepEqual((await latest(page, 'texts')).leftLines,
                         [before.leftLines[0], '문항 2 / 5']);
        const right = feedback.toastText === '맞았습니다.';
        assert.deepEqual(feedback.rightLines, [`점수 ${right ? 1 : 0}`]);

        // "그만하기" asks first: "계속하기" keeps the question and writes no
        // row; "그만하기" twice leaves the level and writes it as stopped.
        const asked = await latest(page, 'texts');
        await tapCentre(page, '#hud-quit');
        const question = await until(page, (s) => s.modalVisible, 'the quit question');
        assert.equal(question.modalTitle, '그만할까요?');
        assert.deepEqual([question.primaryLabel, question.secondaryLabel], ['계속하기', '그만하기']);
        await shot(page, `${device.name}-quit-question`);
        const [keep, leave] = await Promise.all(['#modal-primary', '#modal-secondary'].map(
            async (sel) => (await page.locator(sel).boundingBox())));
        assert.ok(keep.x < leave.x || keep.y < leave.y, '계속하기 first');
        assert.ok(keep.width * keep.height > leave.width * leave.height, '계속하기 larger');
        inside({ x: leave.x, y: leave.y, w: leave.width, h: leave.height }, device.width,
               device.height, 'the question\'s 그만하기');
        await tapCentre(page, '#modal-primary');
        const kept = await until(page, (s) => !s.modalVisible && s.hudVisible, 'the question again');
        assert.deepEqual([kept.leftLines, kept.rightLines], [asked.leftLines, asked.rightLines]);
        assert.equal(await readSessionLog(page), '', 'no row from a question kept');
        await tapCentre(page, '#hud-quit');
        await until(page, (s) => s.modalVisible, 'the quit question again');
        await tapCentre(page, '#modal-secondary');
        await until(page, (s) => s.menuVisible, 'the menu after 그만하기');
        await page.waitForTimeout(100);
        const rows = (await readSessionLog(page)).trim().split('\r\n');
        assert.equal(rows.length, 2);
        assert.match(rows[1], /^kestro_67_boramnip,stopped,/);
        assert.deepEqual(errors, []);
        await context.close();
    });
}

test('390x844: a note at least 100 px wide and a coin at least 48 px, later in the game', async () => {
    const device = DEVICES[0];
    const { context, page, errors } = await openPhone(device);
    await tapCentre(page, '#menu-start');
    const board = await playUntil(page, (b) => /개/.test(b.pieces) && /장/.test(b.pieces),
                                  'a coin and a note');
    await page.waitForTimeout(100);
    const m = await measure(page);
    const top = Math.round((m.hud.y + m.hud.h - m.canvas.y) / m.scale) + 8;
    const bottom = Math.round((m.options[0].y - m.canvas.y) / m.scale) - 8;
    const pictures = (await pictureBoxes(page, top, bottom)).map((p) => ({
        cssW: p.w * m.scale, cssH: p.h * m.scale, note: p.w > 1.4 * p.h }));
    const coins = pictures.filter((p) => !p.note);
    const notes = pictures.filter((p) => p.note);
    console.log(`390x844, ${board.pieces}: notes ${notes.map((p) => p.cssW.toFixed(0)).join('/')} px, ` +
                `coins ${coins.map((p) => p.cssW.toFixed(0)).join('/')} px`);
    assert.ok(coins.length && notes.length, JSON.stringify(pictures));
    coins.forEach((p) => assert.ok(Math.min(p.cssW, p.cssH) >= device.coin, `a coin ${p.cssW.toFixed(1)} px`));
    notes.forEach((p) => assert.ok(p.cssW >= device.bill, `a note ${p.cssW.toFixed(1)} px`));
    await shot(page, '390x844-coins');
    assert.deepEqual(errors, []);
    await context.close();
});

test('360x740: a make-the-amount question fits, its options in one column', async () => {
    const device = DEVICES[1];
    const { context, page, errors } = await openPhone(device);
    await tapCentre(page, '#menu-start');
    const board = await playUntil(page, (b) => b.options.every((o) => /[장개]/.test(o.text)),
                                  'a make-the-amount question');
    await page.waitForTimeout(100);
    const m = await measure(page);
    assertTextsFit(m);
    assert.equal(m.options.length, 4);
    m.options.forEach((o, i) => {
        inside(o, device.width, device.height, `option ${i}`);
        assert.ok(o.h >= device.option && o.w >= device.optionWidth * device.width,
                  `option ${i} ${o.w.toFixed(1)}x${o.h.toFixed(1)} px`);
    });
    const said = await page.locator('#board-text').textContent();
    assert.ok(said.includes(board.prompt), said);
    console.log(`360x740, make ${JSON.stringify(board.prompt)}: option text ` +
                `${Math.min(...m.blocks.slice(-4).map((b) => b.font)).toFixed(1)} px`);
    assert.deepEqual(m.scroll, { w: device.width, h: device.height, x: 0, y: 0 });
    await shot(page, '360x740-make');
    assert.deepEqual(errors, []);
    await context.close();
});

test('a phone turned mid-question keeps the question, the focus and the session', async () => {
    const { context, page, errors } = await openPhone(DEVICES[0]);
    await tapCentre(page, '#menu-start');
    await untilBoard(page, answering, 'the first question');
    // Answer one, so the session has something to lose.
    await page.waitForTimeout(QUESTION_SETTLE_MS);
    await tapCentre(page, '#options .option', 2);
    const feedback = await until(page, answerShown, 'the toast');
    await until(page, (s) => s.toastText === '', 'the toast to end');
    await goOn(page, feedback);
    await untilBoard(page, answering, 'the second question');
    // The ring moved down one with the keys of a keyboard cover.
    await page.keyboard.press('ArrowDown');
    const board = await untilBoard(page, (b) => answering(b) && b.focus === 1, 'the ring on option 2');
    const state = await latest(page, 'texts');

    let shown = board;
    for (const [w, h, canvasWidth] of [[844, 390, 1200], [390, 844, 900]]) {
        await page.setViewportSize({ width: w, height: h });
        await page.waitForFunction((cw) => document.getElementById('canvas').width === cw, canvasWidth);
        const turned = await untilBoard(page, (b) => answering(b) &&
            b.options[0].w !== shown.options[0].w, `the board laid out for ${w}x${h}`);
        shown = turned;
        if (w === 390) {
            assert.deepEqual(turned, board);
        }
        assert.equal(turned.pieces, board.pieces);
        assert.equal(turned.prompt, board.prompt);
        assert.deepEqual(turned.options.map((o) => o.text), board.options.map((o) => o.text));
        assert.equal(turned.focus, 1);
        const now = await until(page, (s) => s.hudVisible, 'the question');
        assert.deepEqual([now.leftLines, now.rightLines], [state.leftLines, state.rightLines]);
        const m = await measure(page);
        assert.deepEqual(m.scroll, { w, h, x: 0, y: 0 });
        inside(m.canvas, w, h, 'the canvas');
        m.options.forEach((o, i) => inside(o, w, h, `option ${i}`));
        await shot(page, `turned-${w}x${h}`);
    }
    assert.equal(await readSessionLog(page), '', 'no session row: the session goes on');

    // And it still answers, once (a tap once the turned board has settled:
    // the options moved under the finger).
    await page.waitForTimeout(QUESTION_SETTLE_MS);
    await tapCentre(page, '#options .option', 0);
    await until(page, answerShown, 'the toast');
    assert.deepEqual((await wordsTaken(page)).filter((w) => w.startsWith('answer')),
                     ['answer:2', 'answer:0']);
    assert.deepEqual(errors, []);
    await context.close();
});

// WCAG's contrast of two "#rrggbb" or "rgb(r, g, b)" colours.
function contrast(a, b) {
    const rgb = (c) => (c.startsWith('#') ? c.slice(1).match(/../g).map((h) => parseInt(h, 16))
        : c.match(/\d+/g).slice(0, 3).map(Number));
    const lum = (c) => {
        const [r, g, b2] = rgb(c).map((v) => {
            const s = v / 255;
            return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b2;
    };
    const [hi, lo] = [lum(a), lum(b)].sort((x, y) => y - x);
    return (hi + 0.05) / (lo + 0.05);
}

test('390x844 with a keyboard: Tab reaches the options first, Enter and Space answer once, the focus follows the ring', async () => {
    const { context, page, errors } = await openPhone(DEVICES[0]);
    await tapCentre(page, '#menu-start');
    await untilBoard(page, answering, 'the first question');
    await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'canvas');
    const focused = () => page.evaluate(() => {
        const el = document.activeElement;
        const options = [...document.querySelectorAll('#options .option')];
        return el.id || `option ${options.indexOf(el)}`;
    });
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'option 0');
    // The page's focus mark: its outer ring against the screen's background.
    const ring = await page.evaluate(() => {
        const shadow = getComputedStyle(document.activeElement).boxShadow;
        return shadow.match(/rgba?\([^)]*\)/g);
    });
    assert.ok(ring && contrast(ring.at(-1), '#f8faf6') >= 3, `focus ring ${ring}`);

    // The page's button sends its answer as a tap would: not in a new
    // question's first moments.
    await page.waitForTimeout(QUESTION_SETTLE_MS);
    await page.keyboard.press('Enter');
    const first = await until(page, answerShown, 'the toast after Enter');
    await until(page, (s) => s.toastText === '', 'the toast to end');
    await goOn(page, first);
    await untilBoard(page, answering, 'the second question');
    assert.deepEqual((await wordsTaken(page)).filter((w) => w.startsWith('answer')), ['answer:0']);
    assert.deepEqual((await latest(page, 'texts')).leftLines, ['단계 1', '문항 2 / 5']);

    // The arrows move the game's ring; the page's focus goes with it.
    await page.locator('#options .option').first().focus();
    await page.keyboard.press('ArrowDown');
    await untilBoard(page, (b) => b.focus === 1, 'the ring on option 2');
    await page.waitForFunction(() => document.activeElement ===
        document.querySelectorAll('#options .option')[1]);
    await page.waitForTimeout(QUESTION_SETTLE_MS);
    await page.keyboard.press('Space');
    const second = await until(page, answerShown, 'the toast after Space');
    await until(page, (s) => s.toastText === '', 'the toast to end');
    await goOn(page, second);
    await untilBoard(page, answering, 'the third question');
    assert.deepEqual((await wordsTaken(page)).filter((w) => w.startsWith('answer')),
                     ['answer:0', 'answer:1']);
    // A first question answered wrongly comes back after the second, under
    // the count of the last one asked.
    const third = first.toastText === RIGHT_TOAST ? '문항 3 / 5' : '다시 보기';
    assert.deepEqual((await latest(page, 'texts')).leftLines, ['단계 1', third]);

    // After the options the board's own buttons, "도움" and "읽어 주기",
    // then "그만하기"; Enter on it asks, with "계속하기" focused first; Tab
    // reaches the question's "그만하기", which leaves.
    await page.locator('#options .option').nth(3).focus();
    for (const name of ['도움', '읽어 주기']) {
        await page.keyboard.press('Tab');
        assert.equal(await page.evaluate(() => document.activeElement.textContent), name);
    }
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'hud-quit');
    await page.keyboard.press('Enter');
    await until(page, (s) => s.modalVisible, 'the quit question');
    await page.waitForFunction(() => document.activeElement &&
        document.activeElement.id === 'modal-primary');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'modal-secondary');
    await page.keyboard.press('Enter');
    await until(page, (s) => s.menuVisible, 'the menu after 그만하기');
    assert.deepEqual(errors, []);
    await context.close();
});

// axe-core's serious and critical findings on the page as it is.
async function axeFindings(page, what) {
    await addAxe(page);
    const found = await page.evaluate(async () => {
        const result = await axe.run(document, { resultTypes: ['violations'] });
        return result.violations.map((v) => ({
            id: v.id, impact: v.impact, nodes: v.nodes.map((n) => n.target.join(' ')) }));
    });
    console.log(`axe, ${what}: ${found.length ? found.map((v) => `${v.id} (${v.impact})`).join(', ') : 'none'}`);
    return found.filter((v) => v.impact === 'serious' || v.impact === 'critical');
}

test('390x844: axe on the menu, a question, a dialog and the guide; touch wording; the guide scrolls', async () => {
    const { context, page, errors } = await openPhone(DEVICES[0]);
    await page.evaluate(() => document.fonts.ready);
    assert.deepEqual(await axeFindings(page, 'menu'), []);

    await tapCentre(page, '#menu-start');
    const board = await untilBoard(page, answering, 'the first question');
    assert.deepEqual(await axeFindings(page, 'question'), []);
    // The board's text alternative: the pieces and the question, never the total.
    const said = await page.locator('#board-text').textContent();
    assert.ok(said.includes(board.pieces) && said.includes(board.prompt), said);
    const state = await latest(page, 'texts');
    const total = state.contentBlocks.map((b) => b.text);
    assert.ok(!total.some((t) => said.includes(t)), `the board text names an option: ${said}`);
    // The options are buttons named by their text, for a screen reader.
    const names = await page.locator('#options .option').evaluateAll((bs) => bs.map((b) => b.textContent));
    assert.deepEqual(names, board.options.map((o) => o.text));

    // A level by taps (its questions, and once more each one answered
    // wrongly), then its dialog in words for a touch screen.
    for (let q = 0; !(await untilQuestionOrDialog(page, `question ${q + 1}`)).modalVisible; q++) {
        await tapCentre(page, '#options .option', q % 4);
        const feedback = await until(page, answerShown, 'the toast');
        await until(page, (s) => s.toastText === '', 'the toast to end');
        await goOn(page, feedback);
    }
    // The page reports a touch screen; the game words the dialog for it.
    assert.equal(await page.evaluate(() => window.__relkoCanvasMetrics.touchPointer), 1);
    const dialog = await until(page, (s) => s.modalVisible, 'the level-complete dialog');
    // After a poor level the level again comes first, in a kind sentence.
    assert.equal(dialog.modalBody, dialog.primaryAction === 'repeat'
        ? '이번 단계는 조금 어려웠지요. 한 번 더 해 보셔도 좋습니다.'
        : '다음 단계 버튼을 눌러 계속 진행할 수 있습니다.');
    assert.equal(await page.locator('#modal-body').textContent(), dialog.modalBody);
    await shot(page, '390x844-level-complete');
    assert.deepEqual(await axeFindings(page, 'level-complete dialog'), []);
    await leaveDialogToMenu(page, async (button) => {
        const box = await button.boundingBox();
        await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    });
    await until(page, (s) => s.menuVisible, 'the menu');

    await tapCentre(page, '#menu-guide');
    const guide = await until(page, (s) => s.modalKicker === 'GUIDE', 'the guide');
    await page.waitForFunction(() => document.querySelectorAll('#modal-guide p').length > 0);
    assert.equal(guide.modalBody, '메인으로 버튼을 눌러 빠져나올 수 있습니다.');
    assert.equal(await page.locator('#modal-body').textContent(), guide.modalBody);
    await shot(page, '390x844-guide');
    assert.deepEqual(await axeFindings(page, 'guide'), []);
    // The card fits the screen with how to play, the guide's top, in view;
    // the part for carers below it may scroll, as the whole text scrolls on
    // a smaller phone by keys and by a finger.
    const fits = async (w, h) => {
        const card = await page.locator('#modal .modal-card').boundingBox();
        inside({ x: card.x, y: card.y, w: card.width, h: card.height }, w, h, `the guide on ${w}x${h}`);
        return page.locator('#modal-guide').evaluate((g) => g.scrollHeight - g.clientHeight);
    };
    await fits(390, 844);
    assert.ok(await page.locator('#modal-guide p').first().evaluate((p) => {
        const g = p.closest('#modal-guide').getBoundingClientRect();
        const r = p.getBoundingClientRect();
        return r.top >= g.top && r.bottom <= g.bottom;
    }), 'how to play in view at 390x844');
    await page.setViewportSize({ width: 360, height: 600 });
    await page.waitForFunction(() => document.getElementById('canvas').height === 1500);
    await page.waitForTimeout(100);
    assert.ok(await fits(360, 600) > 0, 'the guide has more to read at 360x600');
    const scrolled = () => page.locator('#modal-guide').evaluate((g) => g.scrollTop);
    await page.keyboard.press('PageDown');
    assert.ok(await scrolled() > 0, 'PageDown scrolled the guide');
    await page.keyboard.press('Home');
    assert.equal(await scrolled(), 0);
    const g = await page.locator('#modal-guide').boundingBox();
    const cdp = await context.newCDPSession(page);
    const [x, y] = [g.x + g.width / 2, g.y + g.height * 0.8];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    for (let step = 1; step <= 10; step++) {
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y: y - 20 * step }] });
        await page.waitForTimeout(16);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForTimeout(200);
    assert.ok(await scrolled() > 0, 'a finger scrolled the guide');
    assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY]), [0, 0]);
    await shot(page, '360x600-guide-scrolled');
    await tapCentre(page, '#modal-primary');
    await until(page, (s) => s.menuVisible, 'the menu after the guide');
    assert.deepEqual(errors, []);
    await context.close();
});

test('390x844 by touch: no key ring on the menu or a dialog until a key is used', async () => {
    const { context, page, errors } = await openPhone(DEVICES[0]);
    // The focused element's ring as drawn: its box shadow.
    const ringOf = () => page.evaluate(() => {
        const el = document.activeElement;
        return { id: el.id, shadow: getComputedStyle(el).boxShadow };
    });
    await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'menu-start');
    assert.deepEqual(await ringOf(), { id: 'menu-start', shadow: 'none' });
    await tapCentre(page, '#menu-start');
    await untilBoard(page, answering, 'the first question');
    await tapCentre(page, '#hud-quit');
    await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'modal-primary');
    assert.deepEqual(await ringOf(), { id: 'modal-primary', shadow: 'none' }, 'the quit question by touch');
    // A keyboard joins: the ring shows where the focus is.
    await page.keyboard.press('Tab');
    const ring = await ringOf();
    assert.notEqual(ring.shadow, 'none', `after a key: ${JSON.stringify(ring)}`);
    assert.deepEqual(errors, []);
    await context.close();
});
