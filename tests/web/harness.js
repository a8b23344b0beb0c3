// What the browser tests share: finding and starting Chromium, the address of
// the served build (one browser and address per test file), a recorder put into the page before the game starts, the
// game's own JSON form of a state, to compare texts exactly, and the session
// log as the game wrote it.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const { spawn } = require('node:child_process');
const { chromium } = require('playwright-core');
const { RIGHT_TOAST, LevelAnswers, answerShown, goOn, untilQuestionOrDialog } = require('./answers');

const SITE = process.env.BORAMNIP_WEB_SITE || path.resolve(__dirname, '../../build-web/www');
const SERVER = path.resolve(__dirname, '../../scripts/site/serve.js');
const SHOTS = process.env.BORAMNIP_WEB_SHOTS || '';

// Without the networking flags Chromium keeps calling out to hosts that this
// closed network refuses; Playwright adds --no-sandbox on its own.
const CHROMIUM_ARGS = ['--disable-gpu', '--disable-quic', '--no-first-run',
                       '--disable-background-networking', '--disable-component-update',
                       '--disable-sync'];

function chromiumPath() {
    if (process.env.BORAMNIP_CHROMIUM) {
        return process.env.BORAMNIP_CHROMIUM;
    }
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
        for (const name of ['chromium', 'chromium-browser']) {
            const file = path.join(dir, name);
            try {
                fs.accessSync(file, fs.constants.X_OK);
                return file;
            } catch (e) {
                // not in this folder
            }
        }
    }
    throw new Error('no chromium on PATH; install it or set BORAMNIP_CHROMIUM');
}

function launchBrowser() {
    return chromium.launch({ executablePath: chromiumPath(), headless: true, args: CHROMIUM_ARGS });
}

function freePort() {
    return new Promise((resolve, reject) => {
        const srv = net.createServer();
        srv.once('error', reject);
        srv.listen(0, '127.0.0.1', () => {
            const { port } = srv.address();
            srv.close(() => resolve(port));
        });
    });
}

// Serves a site folder with the project's static server on a free port, for
// as long as the caller needs it; `withGame: false` for a folder of the page
// alone.
async function serveFolder(dir, { withGame = true } = {}) {
    assert.ok(!withGame || fs.existsSync(path.join(dir, 'boramnip.wasm')), `no browser build in ${dir}`);
    const port = await freePort();
    const child = spawn(process.execPath, [SERVER, '--root', dir, '--port', String(port)],
                        { stdio: 'ignore' });
    const url = `http://127.0.0.1:${port}/`;
    for (let i = 0; i < 100; i++) {
        try {
            if ((await fetch(url)).ok) {
                return { url, stop: () => child.kill() };
            }
        } catch (e) {
            // not listening yet
        }
        await new Promise((r) => setTimeout(r, 100));
    }
    child.kill();
    throw new Error('the local web server did not start');
}

// The address scripts/web-test.sh serves the build on, or a server of our own
// for a run of `node --test` by hand.
async function siteAddress() {
    if (process.env.BORAMNIP_WEB_URL) {
        return { url: process.env.BORAMNIP_WEB_URL, stop() {} };
    }
    return serveFolder(SITE);
}

// One browser and one site address for all the tests of a file: filled in
// before the first test, closed after the last.
function useBrowser() {
    const run = { browser: null, server: null };
    test.before(async () => {
        run.server = await siteAddress();
        run.browser = await launchBrowser();
    });
    test.after(async () => {
        await run.browser?.close();
        run.server?.stop();
    });
    return run;
}

// Runs in the page before its scripts. Wraps the page object the game calls
// as soon as the page defines it, and tells frames apart by the timestamp
// that every animation-frame callback of one frame shares.
function installRecorder() {
    const rec = {
        texts: [],      // every text handed to setState, in order
        boards: [],     // every text handed to setBoard, in order
        textFrames: [], // the frame each of them was sent in
        actions: [],    // every consumeAction call: {frame, word}
        focusCalls: 0,
        inject: [],     // words handed to the game before the page's own queue
        frame: -1,
        frameCount: 0,
        firstStateAt: null,
    };
    window.__e2e = rec;
    // A word put in wakes the game like a press of the page's own buttons
    // (a game with nothing new to show rests and takes words only slowly).
    rec.inject.push = function () {
        const count = Array.prototype.push.apply(this, arguments);
        window.BoramnipPage?.wakeGame?.();
        return count;
    };
    const raf = window.requestAnimationFrame.bind(window);
    let inCallback = false;
    window.requestAnimationFrame = (callback) => raf((ts) => {
        if (ts !== rec.frame) {
            rec.frame = ts;
            rec.frameCount += 1;
        }
        inCallback = true;
        try {
            return callback(ts);
        } finally {
            inCallback = false;
        }
    });
    // The game takes a pressed word at once, in a frame of its own outside
    // the browser's frame callbacks; such a frame starts with its
    // consumeAction call and is told apart by the time it ran at.
    const gameFrameOutsideCallback = () => {
        if (!inCallback) {
            rec.frame = performance.now();
            rec.frameCount += 1;
        }
    };
    let ui;
    Object.defineProperty(window, '__relkoGameUi', {
        configurable: true,
        get() { return ui; },
        set(value) {
            const { setState, consumeAction, focusCanvas } = value;
            value.setState = function (text) {
                if (rec.firstStateAt === null) {
                    rec.firstStateAt = performance.now();
                }
                rec.texts.push(text);
                rec.textFrames.push(rec.frame);
                return setState.apply(this, arguments);
            };
            value.consumeAction = function () {
                gameFrameOutsideCallback();
                const word = rec.inject.length ? rec.inject.shift() : consumeAction.apply(this, arguments);
                rec.actions.push({ frame: rec.frame, word: word === undefined ? null : word });
                return word;
            };
            const { setBoard } = value;
            if (setBoard) {
                value.setBoard = function (text) {
                    rec.boards.push(text);
                    return setBoard.apply(this, arguments);
                };
            }
            value.focusCanvas = function () {
                rec.focusCalls += 1;
                return focusCanvas.apply(this, arguments);
            };
            ui = value;
        },
    });
}

// The game's JSON form: members in order, ", " and ": ", every character
// outside ASCII as a lower-case \u escape.
function encodeState(value) {
    if (Array.isArray(value)) {
        return `[${value.map(encodeState).join(', ')}]`;
    }
    if (value !== null && typeof value === 'object') {
        return `{${Object.entries(value).map(([k, v]) => `${encodeState(k)}: ${encodeState(v)}`).join(', ')}}`;
    }
    if (typeof value === 'string') {
        return JSON.stringify(value).replace(/[^\x00-\x7f]/g,
            (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, '0')}`);
    }
    return JSON.stringify(value);
}

// Compares a text as sent with the expected state member by member, in order,
// and then as a whole text.
function assertStateText(text, expected, what) {
    assert.equal(typeof text, 'string', `${what}: setState takes a string`);
    const actual = JSON.parse(text);
    assert.deepEqual(Object.keys(actual), Object.keys(expected), `${what}: members in order`);
    for (const key of Object.keys(expected)) {
        assert.deepEqual(actual[key], expected[key], `${what}: member ${key}`);
    }
    assert.equal(text, encodeState(expected), `${what}: the text as sent`);
}

// The session log as the page's storage composes it from the stored rows
// (what the records view reads and "CSV 내려받기" saves): its bytes, or
// an empty list before the first row.
function readStoredBytes(page) {
    return page.evaluate(async () => {
        const bytes = await window.BoramnipPage.logStorage.readLog();
        return bytes ? Array.from(bytes) : [];
    });
}

// The same as text; empty before the first row.
async function readSessionLog(page) {
    return Buffer.from(await readStoredBytes(page)).toString('utf8');
}

// Waits until the stored log passes `check` (rows from another tab, or a
// recovery, land a moment after the page that makes them shows its menu);
// fails naming `what` and the log.
async function untilLog(page, check, what, timeoutMs = 20000) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
        const log = await readSessionLog(page);
        if (check(log)) {
            return log;
        }
        assert.ok(Date.now() < deadline, `timed out waiting for ${what}: ${JSON.stringify(log)}`);
        await page.waitForTimeout(50);
    }
}

// The rows of a log's text, without the header.
function logRows(log) {
    return log.split('\r\n').filter((line) => line !== '').slice(1);
}

// Runs in the page before its scripts: a speechSynthesis that records each
// utterance and ends it at once, with a Korean voice when asked for one
// (else only an English one).
function scriptedSpeech(withKorean) {
    const log = [];
    const voices = withKorean ? [{ name: 'Yuna', lang: 'ko-KR', localService: true, default: false }]
                              : [{ name: 'Samantha', lang: 'en-US', localService: true, default: true }];
    const synth = {
        getVoices() { return voices.slice(); },
        speak(u) {
            log.push({ op: 'speak', text: u.text, lang: u.lang });
            setTimeout(() => { if (u.onend) { u.onend({}); } }, 5);
        },
        cancel() { log.push({ op: 'cancel' }); },
        pause() {}, resume() {},
        get speaking() { return false; }, get pending() { return false; },
        addEventListener() {}, removeEventListener() {},
    };
    Object.defineProperty(window, 'speechSynthesis', { value: synth, configurable: true });
    window.SpeechSynthesisUtterance = function (text) { this.text = text; this.lang = ''; };
    window.__speechLog = log;
}

// axe-core in the page for an accessibility check. Evaluated by the test's
// own channel: the page's content security policy refuses an inline script
// tag, and rightly so.
async function addAxe(page) {
    await page.evaluate(fs.readFileSync(require.resolve('axe-core'), 'utf8'));
}

function shotPath(name) {
    if (!SHOTS) {
        return null;
    }
    fs.mkdirSync(SHOTS, { recursive: true });
    return path.join(SHOTS, `${name}.png`);
}

// Waits until the last state the page was handed (as the recorder above
// keeps it) passes `check`; fails naming `what` and that state.
async function untilState(page, check, what, timeoutMs = 60000) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
        const text = await page.evaluate(() => window.__e2e.texts.at(-1));
        if (text && check(JSON.parse(text))) {
            return;
        }
        assert.ok(Date.now() < deadline, `timed out waiting for ${what}: ${text}`);
        await page.waitForTimeout(30);
    }
}

// Runs in the page before its scripts (an init script): its Date reads
// `target` plus the time that has passed since; timers and frames run as
// ever.
function shiftDate(target) {
    const RealDate = Date;
    const shift = target - RealDate.now();
    class ShiftedDate extends RealDate {
        constructor(...args) {
            if (args.length === 0) {
                super(RealDate.now() + shift);
            } else {
                super(...args);
            }
        }
        static now() {
            return RealDate.now() + shift;
        }
    }
    globalThis.Date = ShiftedDate;
}

// The latest state (`kind` 'texts') or board ('boards') the game sent the
// page, parsed; null before the first.
function latestSent(page, kind = 'texts') {
    return page.evaluate((k) => {
        const list = window.__e2e[k];
        return list.length ? JSON.parse(list.at(-1)) : null;
    }, kind);
}

// Waits until the latest state (or board) satisfies `check`, and returns it;
// the minute is a guard against a hang, no measure.
async function untilSent(page, check, what, kind = 'texts') {
    const deadline = Date.now() + 60000;
    for (;;) {
        const last = await latestSent(page, kind);
        if (last && check(last)) {
            return last;
        }
        if (Date.now() > deadline) {
            throw new Error(`timed out waiting for ${what}; last: ${JSON.stringify(last)}`);
        }
        await page.waitForTimeout(25);
    }
}

// The earlier page's folder as the runtime's IDBFS kept it in IndexedDB: a
// database named after the folder, a file per key.
function seedEarlierFolder(files) {
    return new Promise((resolve, reject) => {
        const request = indexedDB.open('/shared/session_logs', 21);
        request.onupgradeneeded = () => {
            request.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp',
                                                                      { unique: false });
        };
        request.onerror = () => reject(request.error);
        request.onsuccess = () => {
            const db = request.result;
            const tx = db.transaction('FILE_DATA', 'readwrite');
            for (const [name, text] of Object.entries(files)) {
                const bytes = new TextEncoder().encode(text);
                tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 33188,
                                                  contents: new Int8Array(bytes.buffer) },
                                                `/shared/session_logs/${name}`);
            }
            tx.oncomplete = () => {
                db.close();
                resolve();
            };
            tx.onerror = () => reject(tx.error);
        };
    });
}

// Puts `files` (name: text) into the browser's storage of `context` as
// the folder the earlier page kept, before the game's first visit.
async function seedEarlierLog(context, url, files) {
    const page = await context.newPage();
    await page.goto(`${url}manifest.webmanifest`);
    await page.evaluate(seedEarlierFolder, files);
    await page.close();
}

// Play by the words the page's buttons send, handed to the game ahead of
// the page's own queue, in the tab in front as a player's press would be (a
// browser draws the tabs behind it at a frame a second or so).
async function say(page, word) {
    await page.bringToFront();
    await page.evaluate((w) => window.__e2e.inject.push(w), word);
}

// A new tab of `context` at the game's menu; `scripts` run in it before the
// page's own (after the recorder); the page's uncaught errors go into
// `errors` when it is given.
async function openGame(context, url, scripts = [], errors = null) {
    const page = await context.newPage();
    if (errors) {
        page.on('pageerror', (e) => errors.push(e.message));
    }
    await page.addInitScript(installRecorder);
    for (const [script, arg] of scripts) {
        await page.addInitScript(script, arg);
    }
    await page.goto(url);
    await untilState(page, (s) => s.menuVisible, 'the menu');
    return page;
}

// Each page's first answers of its session so far, to tell a missed
// question asked again from a new one.
const levelAnswers = new WeakMap();

async function startSession(page) {
    await say(page, 'start');
    await untilState(page, (s) => s.hudVisible && s.toastText === '', 'the first question');
    levelAnswers.set(page, new LevelAnswers());
}

// One first answer (the first option), the one a row counts: a missed
// question asked again on the way is answered too. Each answer waits for a
// question that takes it; a right answer's toast is waited out, and a wrong
// answer's count gone on from.
async function answerOnce(page) {
    if (!levelAnswers.has(page)) {
        levelAnswers.set(page, new LevelAnswers());
    }
    const answers = levelAnswers.get(page);
    for (;;) {
        await untilQuestionOrDialog(page, 'a question to answer', 60000);
        await say(page, 'answer:0');
        let feedback = null;
        await untilState(page, (s) => {
            feedback = s;
            return answerShown(s);
        }, 'the answer shown');
        const practice = answers.answered(feedback.toastText === RIGHT_TOAST);
        if (feedback.toastText !== '') {
            await untilState(page, (s) => s.toastText === '', 'the toast to end');
        }
        await goOn(page, feedback);
        if (!practice) {
            return;
        }
    }
}

// Leaves the level for the menu: the session's "stopped" row.
// "그만하기" during play, and its question's "그만하기".
async function stopSession(page) {
    await say(page, 'menu');
    await untilState(page, (s) => s.menuVisible || s.modalVisible, 'the quit question');
    await say(page, 'menu');
    await untilState(page, (s) => s.menuVisible, 'the menu');
}

module.exports = {
    SITE, SERVER, launchBrowser, serveFolder, siteAddress, useBrowser, installRecorder, encodeState, assertStateText,
    readSessionLog, readStoredBytes, untilLog, logRows, shotPath, untilState, latestSent, untilSent, shiftDate,
    say, openGame, startSession, answerOnce, stopSession, seedEarlierLog, addAxe, scriptedSpeech,
};
