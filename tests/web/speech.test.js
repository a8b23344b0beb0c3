// web/speech.js on a small page of its own in Chromium, with the browser's
// speechSynthesis replaced by a scripted one: each sentence becomes a ko-KR
// utterance in a Korean voice from the device, only after a touch or a key;
// a new reading cancels the old one and pauses before it speaks; a late voice
// list is waited for once; no Korean voice, or no speech at all, makes it
// unavailable and nothing else happens.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { launchBrowser } = require('./harness');

const SPEECH_JS = fs.readFileSync(path.resolve(__dirname, '../../web/speech.js'), 'utf8');
const ORIGIN = 'http://speech.test/';
const PAGE = `<!doctype html><html lang="ko"><head><meta charset="utf-8"></head>
<body><button id="other">다른 단추</button><script src="speech.js"></script>
<script>
// Asked to read as the page opens, before any touch (the test's own calls
// into the page count as one).
window.__relkoSpeech.speak(['모두 얼마일까요?']);
window.__beforeTouch = window.__relkoSpeech.status();
</script></body></html>`;

const YUNA = { name: 'Yuna', lang: 'ko_KR', localService: true, default: false };
const NETWORK_KOREAN = { name: 'Google 한국의', lang: 'ko-KR', localService: false, default: false };
const ENGLISH = { name: 'Samantha', lang: 'en-US', localService: true, default: true };
const QUESTION = ['모두 얼마일까요?', '만 원짜리 두 장, 천 원짜리 한 장.', '첫째, 이만 천 원.'];

// Runs in the page before its scripts: a speechSynthesis that records what it
// is asked, and that the test drives (voices arriving, utterances ending).
function installScriptedSpeech(config) {
    const log = [];
    const queue = [];
    const listeners = { voiceschanged: [] };
    let voices = config.voices;
    let getVoicesCalls = 0;
    const errors = [];
    window.addEventListener('error', (e) => errors.push(String(e.message)));
    if (config.noSpeech) {
        Object.defineProperty(window, 'speechSynthesis', { value: undefined, configurable: true });
        window.SpeechSynthesisUtterance = undefined;
    } else {
        const synth = {
            getVoices() { getVoicesCalls += 1; return voices.slice(); },
            speak(u) {
                log.push({ op: 'speak', text: u.text, lang: u.lang, voice: u.voice && u.voice.name });
                queue.push(u);
            },
            cancel() {
                log.push({ op: 'cancel' });
                for (const u of queue.splice(0)) {
                    if (u.onerror) u.onerror({ error: 'interrupted' });
                }
            },
            addEventListener(name, fn) { (listeners[name] = listeners[name] || []).push(fn); },
            removeEventListener(name, fn) {
                listeners[name] = (listeners[name] || []).filter((f) => f !== fn);
            },
        };
        Object.defineProperty(window, 'speechSynthesis', { value: synth, configurable: true });
        window.SpeechSynthesisUtterance = class {
            constructor(text) { this.text = text; this.lang = ''; this.voice = null; this.volume = 1; }
        };
    }
    window.__scripted = {
        log,
        errors,
        get getVoicesCalls() { return getVoicesCalls; },
        listeners: () => (listeners.voiceschanged || []).length,
        setVoices(list) {
            voices = list;
            for (const fn of listeners.voiceschanged.slice()) fn({ type: 'voiceschanged' });
        },
        // The oldest utterance still queued ends, or fails.
        finish(error) {
            const u = queue.shift();
            if (!u) return false;
            if (error) { if (u.onerror) u.onerror({ error }); } else if (u.onend) u.onend({});
            return true;
        },
        spoken: () => log.filter((e) => e.op === 'speak' && e.text !== ''),
    };
}

async function openPage(browser, config) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.route(`${ORIGIN}**`, (route) => {
        const url = route.request().url();
        if (url.endsWith('/speech.js')) {
            return route.fulfill({ contentType: 'text/javascript', body: SPEECH_JS });
        }
        return route.fulfill({ contentType: 'text/html; charset=utf-8', body: PAGE });
    });
    await page.addInitScript(installScriptedSpeech, { voices: [], ...config });
    await page.goto(ORIGIN);
    return { page, close: () => context.close() };
}

const speak = (page, sentences) => page.evaluate((s) => window.__relkoSpeech.speak(s), sentences);
const status = (page) => page.evaluate(() => window.__relkoSpeech.status());
const spoken = (page) => page.evaluate(() => window.__scripted.spoken());
const log = (page) => page.evaluate(() => window.__scripted.log);
// Waits on the page; the minute is a guard against a hang, no measure.
const until = (page, fn, arg) => page.waitForFunction(fn, arg, { timeout: 60000 });
const gesture = (page) => page.click('#other');

let browser;
test.before(async () => { browser = await launchBrowser(); });
test.after(async () => { await browser?.close(); });

test('each sentence is a ko-KR utterance in the device\'s Korean voice, after a touch', async () => {
    const { page, close } = await openPage(browser, { voices: [ENGLISH, NETWORK_KOREAN, YUNA] });
    try {
        // Before any touch or key the browser would refuse: nothing is spoken.
        assert.equal(await page.evaluate(() => window.__beforeTouch), 'idle');
        assert.deepEqual(await spoken(page), []);

        // The first touch speaks an empty utterance inside it, which some
        // phones need before they speak outside a touch.
        await gesture(page);
        assert.deepEqual((await log(page)).filter((e) => e.op === 'speak'),
                         [{ op: 'speak', text: '', lang: '', voice: null }]);
        await speak(page, QUESTION);
        await until(page, (n) => window.__scripted.spoken().length === n, QUESTION.length);
        const utterances = await spoken(page);
        assert.deepEqual(utterances.map((u) => u.text), QUESTION);
        for (const u of utterances) {
            assert.equal(u.lang, 'ko-KR');
            assert.equal(u.voice, 'Yuna', 'the voice on the device, before the network one');
        }
        const ops = await log(page);
        const firstSpeak = ops.findIndex((e) => e.op === 'speak' && e.text !== '');
        assert.equal(ops[firstSpeak - 1].op, 'cancel', 'a cancel before the first utterance');
        assert.equal(await status(page), 'speaking');

        // Read until the last sentence ends.
        await page.evaluate(() => { window.__scripted.finish(); window.__scripted.finish(); });
        assert.equal(await status(page), 'speaking');
        await page.evaluate(() => window.__scripted.finish());
        assert.equal(await status(page), 'idle');
        // One text with a sentence a line does the same.
        await speak(page, '맞았습니다.\n큰 돈부터 차례로 세어 보세요.');
        await until(page, () => window.__scripted.spoken().length === 5);
        assert.deepEqual((await spoken(page)).slice(3).map((u) => u.text),
                         ['맞았습니다.', '큰 돈부터 차례로 세어 보세요.']);
        assert.deepEqual(await page.evaluate(() => window.__scripted.errors), []);
    } finally {
        await close();
    }
});

test('a new reading cancels the old one and pauses before it speaks; stop cancels', async () => {
    const { page, close } = await openPage(browser, { voices: [YUNA] });
    try {
        await gesture(page);
        await speak(page, ['첫째, 이만 천 원.', '둘째, 이만 육천 원.']);
        await until(page, () => window.__scripted.spoken().length === 2);

        // Right after the new reading is asked for, the old one is cancelled
        // and the new one not yet spoken: the pause comes first.
        const rightAfter = await page.evaluate(() => {
            window.__relkoSpeech.speak(['맞았습니다.']);
            return { ops: window.__scripted.log.slice(), state: window.__relkoSpeech.status() };
        });
        assert.equal(rightAfter.ops[rightAfter.ops.length - 1].op, 'cancel');
        assert.equal(rightAfter.state, 'starting');
        await until(page, () => window.__scripted.spoken().length === 3);
        const ops = await log(page);
        assert.equal(ops[ops.length - 1].text, '맞았습니다.');
        // The old reading's cancelled utterances do not end the new one.
        assert.equal(await status(page), 'speaking');

        await page.evaluate(() => window.__relkoSpeech.stop());
        assert.equal((await log(page)).pop().op, 'cancel');
        assert.equal(await status(page), 'idle');

        // A stop during the pause: nothing of that reading is spoken.
        await page.evaluate(() => {
            window.__relkoSpeech.speak(['셋째, 만 천 원.']);
            window.__relkoSpeech.stop();
        });
        await page.evaluate(() => new Promise((r) => setTimeout(r, 300)));
        assert.equal((await spoken(page)).length, 3);
        assert.equal(await status(page), 'idle');

        // An utterance that fails ends the reading.
        await speak(page, ['넷째, 이만 이천 원.']);
        await until(page, () => window.__scripted.spoken().length === 4);
        await page.evaluate(() => window.__scripted.finish('synthesis-failed'));
        assert.equal(await status(page), 'idle');
    } finally {
        await close();
    }
});

test('a voice list that comes late is waited for, once, without asking again and again', async () => {
    const { page, close } = await openPage(browser, { voices: [] });
    try {
        await gesture(page);
        await speak(page, QUESTION);
        assert.equal(await status(page), 'starting');
        const askedBefore = await page.evaluate(() => window.__scripted.getVoicesCalls);
        await page.evaluate(() => new Promise((r) => setTimeout(r, 200)));
        assert.equal(await page.evaluate(() => window.__scripted.getVoicesCalls), askedBefore,
                     'waits for the event, not by asking');
        await page.evaluate((v) => window.__scripted.setVoices([v]), NETWORK_KOREAN);
        await until(page, (n) => window.__scripted.spoken().length === n, QUESTION.length);
        assert.ok((await spoken(page)).every((u) => u.voice === 'Google 한국의' && u.lang === 'ko-KR'));
    } finally {
        await close();
    }
});

test('no Korean voice: unavailable once the wait is over, with nothing spoken', async () => {
    const { page, close } = await openPage(browser, { voices: [ENGLISH] });
    try {
        await gesture(page);
        await speak(page, QUESTION);
        assert.equal(await status(page), 'starting');
        await until(page, () => window.__relkoSpeech.status() === 'unavailable');
        const asked = await page.evaluate(() => window.__scripted.getVoicesCalls);
        assert.ok(asked <= 4, `the voice list was asked for ${asked} times`);

        // Asked again, it says so at once: no second wait, no English voice.
        await speak(page, QUESTION);
        assert.equal(await status(page), 'unavailable');
        await page.evaluate(() => window.__relkoSpeech.stop());
        assert.equal(await status(page), 'unavailable');
        assert.deepEqual(await spoken(page), []);
        assert.deepEqual(await page.evaluate(() => window.__scripted.errors), []);
        // The page goes on.
        await page.click('#other');

        // A Korean voice installed later is used.
        await page.evaluate((list) => window.__scripted.setVoices(list), [ENGLISH, YUNA]);
        assert.equal(await status(page), 'idle');
        await speak(page, ['맞았습니다.']);
        await until(page, () => window.__scripted.spoken().length === 1);
        assert.equal((await spoken(page))[0].voice, 'Yuna');
    } finally {
        await close();
    }
});

test('a browser without speech is unavailable and nothing breaks', async () => {
    const { page, close } = await openPage(browser, { noSpeech: true });
    try {
        assert.equal(await page.evaluate(() => window.__beforeTouch), 'unavailable');
        await gesture(page);
        await speak(page, QUESTION);
        assert.equal(await status(page), 'unavailable');
        await page.evaluate(() => window.__relkoSpeech.stop());
        assert.equal(await status(page), 'unavailable');
        assert.deepEqual(await page.evaluate(() => window.__scripted.errors), []);
    } finally {
        await close();
    }
});
