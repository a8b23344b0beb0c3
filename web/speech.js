// Reading aloud in the browser: the game's sentences spoken by the Web
// Speech API in a Korean voice. The game reaches it as window.__relkoSpeech:
//   speak(sentences)  an array of sentences, or one text with a sentence per
//                     line; stops what is being read and reads these;
//   stop()            stops reading;
//   status()          'idle', 'starting', 'speaking' or 'unavailable' (no
//                     Korean voice here, or no speech at all).
// Nothing is spoken before the player has touched or pressed something:
// browsers refuse speech until then, and the first touch also unlocks
// speech on the phones that want it started inside a touch.
(function () {
    'use strict';

    var LANGUAGE = 'ko-KR';
    // Some browsers fill the voice list only after the page asks for it,
    // and announce it with 'voiceschanged'; this long at most is waited.
    var VOICE_WAIT_MS = 2500;
    // After cancel(), one browser drops an utterance spoken at once; a short
    // pause before the next one keeps it.
    var CANCEL_PAUSE_MS = 80;

    var synth = null;
    var Utterance = null;
    try {
        synth = window.speechSynthesis || null;
        Utterance = window.SpeechSynthesisUtterance || null;
    } catch (e) {
        synth = null;
    }

    var state = 'idle';

    // A new state wakes the game if it rests (its frames stopped while
    // nothing changed), so that it follows the voice at once.
    function become(next) {
        if (next === state) {
            return;
        }
        state = next;
        var page = window.BoramnipPage;
        if (page && typeof page.wakeGame === 'function') {
            page.wakeGame();
        }
    }
    var voice = null;
    var voiceWait = null;   // the wait for a late list, while it runs
    var waitedInVain = false; // a wait ended with no Korean voice: none again
    var reading = 0;        // the current reading's number; older ones are stale
    var pauseTimer = null;
    var activated = false;
    // Utterances spoken and not yet ended: some browsers lose the events of
    // an utterance nobody holds on to.
    var held = [];

    function normalLanguage(lang) {
        return String(lang || '').replace(/_/g, '-').toLowerCase();
    }

    // The Korean voice to use: one on the device before one over the
    // network, ko-KR before another Korean, the browser's default first.
    function pickVoice() {
        var voices;
        try {
            voices = synth.getVoices() || [];
        } catch (e) {
            voices = [];
        }
        var best = null;
        var bestScore = -1;
        for (var i = 0; i < voices.length; i++) {
            var v = voices[i];
            var lang = normalLanguage(v && v.lang);
            if (lang !== 'ko' && lang.indexOf('ko-') !== 0) {
                continue;
            }
            var score = (v.localService ? 4 : 0) + (lang === 'ko-kr' ? 2 : 0) + (v['default'] ? 1 : 0);
            if (score > bestScore) {
                best = v;
                bestScore = score;
            }
        }
        return best;
    }

    function listen(target, name, handler) {
        if (target && typeof target.addEventListener === 'function') {
            target.addEventListener(name, handler);
            return function () { target.removeEventListener(name, handler); };
        }
        return function () {};
    }

    // The Korean voice, now or once the list arrives; null when none came
    // in time. Waits once, for one event or the time limit, whichever
    // comes first: it never asks again and again.
    function findVoice(done) {
        var now = pickVoice();
        if (now) {
            done(now);
            return;
        }
        if (!voiceWait) {
            var waiting = [];
            var finished = false;
            var stopListening = function () {};
            var finish = function () {
                if (finished) {
                    return;
                }
                finished = true;
                clearTimeout(timer);
                stopListening();
                voiceWait = null;
                var found = pickVoice();
                waitedInVain = !found;
                for (var i = 0; i < waiting.length; i++) {
                    waiting[i](found);
                }
            };
            var timer = setTimeout(finish, VOICE_WAIT_MS);
            stopListening = listen(synth, 'voiceschanged', function () {
                if (pickVoice()) {
                    finish();
                }
            });
            voiceWait = waiting;
        }
        voiceWait.push(done);
    }

    function markActivated() {
        if (activated) {
            return;
        }
        activated = true;
        // Spoken inside the touch itself: an empty utterance that lets the
        // phones which insist on it speak later, outside a touch.
        try {
            if (synth && Utterance) {
                var unlock = new Utterance('');
                unlock.volume = 0;
                synth.speak(unlock);
            }
        } catch (e) {
            // no speech: status() says so when asked to read
        }
    }

    function hasBeenActive() {
        try {
            if (navigator.userActivation && navigator.userActivation.hasBeenActive) {
                activated = true;
            }
        } catch (e) {
            // not told: the events below decide
        }
        return activated;
    }

    ['pointerdown', 'touchend', 'keydown', 'click'].forEach(function (name) {
        window.addEventListener(name, markActivated, true);
    });

    // A Korean voice installed or loaded later makes reading possible again.
    if (synth) {
        listen(synth, 'voiceschanged', function () {
            var found = pickVoice();
            if (found) {
                voice = found;
                waitedInVain = false;
                if (state === 'unavailable') {
                    become('idle');
                }
            }
        });
    }

    function utter(text, number, last) {
        var u = new Utterance(text);
        u.lang = LANGUAGE;
        u.voice = voice;
        var release = function () {
            var at = held.indexOf(u);
            if (at >= 0) {
                held.splice(at, 1);
            }
        };
        u.onend = function () {
            release();
            if (last && number === reading && state === 'speaking') {
                become('idle');
            }
        };
        u.onerror = function () {
            release();
            if (number === reading && state === 'speaking') {
                become('idle');
            }
        };
        held.push(u);
        synth.speak(u);
    }

    function sentencesOf(input) {
        var list = Array.isArray(input) ? input : String(input === undefined ? '' : input).split('\n');
        var out = [];
        for (var i = 0; i < list.length; i++) {
            var text = String(list[i]).trim();
            if (text) {
                out.push(text);
            }
        }
        return out;
    }

    function quiet() {
        clearTimeout(pauseTimer);
        pauseTimer = null;
        try {
            synth.cancel();
        } catch (e) {
            // nothing was being read
        }
        held = [];
    }

    function speak(input) {
        if (!synth || !Utterance) {
            become('unavailable');
            return;
        }
        var sentences = sentencesOf(input);
        var number = ++reading;
        quiet();
        if (!hasBeenActive() || sentences.length === 0) {
            if (state !== 'unavailable') {
                become('idle');
            }
            return;
        }
        if (!voice && waitedInVain) {
            // The list was waited for once: a voice counts only if it has one now.
            voice = pickVoice();
            if (!voice) {
                become('unavailable');
                return;
            }
        }
        become('starting');
        var go = function (found) {
            if (number !== reading) {
                return;
            }
            if (!found) {
                become('unavailable');
                return;
            }
            voice = found;
            pauseTimer = setTimeout(function () {
                pauseTimer = null;
                if (number !== reading) {
                    return;
                }
                try {
                    become('speaking');
                    for (var i = 0; i < sentences.length; i++) {
                        utter(sentences[i], number, i === sentences.length - 1);
                    }
                } catch (e) {
                    become('unavailable');
                }
            }, CANCEL_PAUSE_MS);
        };
        if (voice) {
            go(voice);
        } else {
            findVoice(go);
        }
    }

    function stop() {
        reading++;
        if (synth) {
            quiet();
        }
        if (state !== 'unavailable') {
            become('idle');
        }
    }

    window.__relkoSpeech = {
        speak: function (input) {
            try {
                speak(input);
            } catch (e) {
                become('unavailable');
            }
        },
        stop: function () {
            try {
                stop();
            } catch (e) {
                // nothing to stop
            }
        },
        status: function () {
            return state;
        },
    };
})();
