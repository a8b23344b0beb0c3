// One press of a page button, however it comes: a tap of a finger, a click
// of the mouse, Enter or Space on the focused button (the page turns those
// into a click). A tap acts when the finger lifts, only if it stayed where it
// landed and was not held: a swipe or a long press does nothing, and the
// click the browser makes of a tap is not taken a second time.
(function () {
    'use strict';

    // Held longer than this, a touch is a long press (the phone's own menu
    // gesture) and not a tap. A little longer than the phones' half second,
    // for slow fingers.
    var LONG_PRESS_MS = 700;
    // A finger that travels further than this (CSS px) is scrolling.
    var TAP_SLOP_PX = 12;
    // A click this soon after a touch on the same button is the browser's
    // copy of that touch.
    var CLICK_AFTER_TOUCH_MS = 1000;

    function now() {
        return (window.performance && performance.now) ? performance.now() : Date.now();
    }

    function onPress(el, handler) {
        var touch = null;        // {id, x, y, at} of the finger down on `el`
        var lastTouchAt = -Infinity;

        function find(list, id) {
            for (var i = 0; list && i < list.length; i++) {
                if (list[i].identifier === id) {
                    return list[i];
                }
            }
            return null;
        }

        el.addEventListener('touchstart', function (e) {
            lastTouchAt = now();
            if (e.touches.length !== 1) {
                touch = null;  // a second finger: a pinch, not a tap
                return;
            }
            var t = e.changedTouches[0];
            touch = {id: t.identifier, x: t.clientX, y: t.clientY, at: lastTouchAt};
        }, {passive: true});

        el.addEventListener('touchmove', function (e) {
            var t = touch && find(e.changedTouches, touch.id);
            if (t && Math.hypot(t.clientX - touch.x, t.clientY - touch.y) > TAP_SLOP_PX) {
                touch = null;
            }
        }, {passive: true});

        el.addEventListener('touchend', function (e) {
            lastTouchAt = now();
            var t = touch && find(e.changedTouches, touch.id);
            var start = touch;
            touch = null;
            if (!t) {
                return;
            }
            // No click, no mouse events and no zoom from this touch.
            if (e.cancelable) {
                e.preventDefault();
            }
            if (lastTouchAt - start.at <= LONG_PRESS_MS &&
                Math.hypot(t.clientX - start.x, t.clientY - start.y) <= TAP_SLOP_PX) {
                handler(e);
            }
        });

        el.addEventListener('touchcancel', function () {
            lastTouchAt = now();
            touch = null;
        });

        el.addEventListener('click', function (e) {
            if (now() - lastTouchAt < CLICK_AFTER_TOUCH_MS) {
                return;
            }
            handler(e);
        });

        // The long press's menu has nothing to offer on a game button.
        el.addEventListener('contextmenu', function (e) {
            e.preventDefault();
        });
    }

    var page = window.BoramnipPage = window.BoramnipPage || {};
    page.press = {onPress: onPress, LONG_PRESS_MS: LONG_PRESS_MS};
})();
