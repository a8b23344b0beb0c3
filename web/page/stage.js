// The stage: the canvas and every layer over it, at the canvas's own size,
// which the game chooses from the viewport's shape (wide: its landscape
// screen; upright: a tall one), scaled as a whole to fill the viewport. And
// the canvas metrics the game reads every frame: where the canvas is, where
// the pointer last was, the viewport's size and whether the player points by
// touch, from which the game words its dialogs.
(function () {
    'use strict';

    var page = window.BoramnipPage;
    var protocol = page.protocol;

    function create(stage, canvas) {
        var metrics = {};
        window[protocol.canvasMetrics] = metrics;
        // A touch screen: a coarse pointer, or any touch seen since.
        metrics.touchPointer =
            window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0;
        // As the game draws no key ring on a touch screen until a key is
        // used, the page's own buttons show none either: a ring there reads
        // as a choice already made for the player.
        var keysUsed = false;
        var root = document.documentElement;
        function showRings() {
            root.classList.toggle('rings-hidden', metrics.touchPointer === 1 && !keysUsed);
        }
        window.addEventListener('keydown', function (e) {
            if (!keysUsed && /^(Arrow|Tab$|Enter$| $|Spacebar$)/.test(e.key)) {
                keysUsed = true;
                showRings();
            }
        }, true);
        showRings();

        function updateMetrics() {
            var rect = canvas.getBoundingClientRect();
            metrics.left = rect.left;
            metrics.top = rect.top;
            metrics.width = rect.width;
            metrics.height = rect.height;
            metrics.viewportWidth = window.innerWidth;
            metrics.viewportHeight = window.innerHeight;
        }

        var size = {width: 0, height: 0};

        function layout() {
            var vw = window.innerWidth;
            var vh = window.innerHeight;
            var width = canvas.width > 0 ? canvas.width : 1;
            var height = canvas.height > 0 ? canvas.height : 1;
            if (width !== size.width || height !== size.height) {
                size.width = width;
                size.height = height;
                stage.style.width = canvas.style.width = width + 'px';
                stage.style.height = canvas.style.height = height + 'px';
                stage.style.setProperty('--stage-height', height + 'px');
                stage.classList.toggle('upright', height > width);
                // The game's short wide stage, for a phone on its side, is
                // the only wide one under 600 high.
                stage.classList.toggle('short-wide', width >= height && height < 600);
            }
            var scale = Math.min(vw / width, vh / height);
            if (!(scale > 0)) {
                scale = 1;
            }
            var x = (vw - width * scale) / 2;
            var y = (vh - height * scale) / 2;
            stage.style.transform = 'translate(' + x + 'px, ' + y + 'px) scale(' + scale + ')';
            stage.style.setProperty('--scale', String(scale));
            updateMetrics();
        }

        // The game may just have laid itself out anew.
        function follow() {
            if (canvas.width !== size.width || canvas.height !== size.height) {
                layout();
            }
        }

        function notePointer(clientX, clientY) {
            if (typeof clientX === 'number' && typeof clientY === 'number') {
                metrics.clientX = clientX;
                metrics.clientY = clientY;
            }
            updateMetrics();
        }

        // Capturing listeners run before the game's own listeners on the canvas.
        window.addEventListener('pointerdown', function (e) {
            notePointer(e.clientX, e.clientY);
        }, true);
        window.addEventListener('pointermove', function (e) {
            notePointer(e.clientX, e.clientY);
        }, true);
        window.addEventListener('touchstart', function (e) {
            var t = (e.changedTouches && e.changedTouches[0]) || (e.touches && e.touches[0]);
            if (t) {
                notePointer(t.clientX, t.clientY);
            }
            metrics.touchPointer = 1;
            showRings();
        }, {capture: true, passive: true});
        window.addEventListener('resize', layout);
        window.addEventListener('orientationchange', layout);
        window.addEventListener('scroll', updateMetrics, true);
        if (window.visualViewport) {
            window.visualViewport.addEventListener('resize', layout);
        }
        canvas.addEventListener('contextmenu', function (e) {
            e.preventDefault();
        });
        // The game sets the canvas's size when it lays itself out anew (a
        // phone turned); the stage follows at once.
        if (typeof MutationObserver === 'function') {
            new MutationObserver(layout).observe(canvas, {
                attributes: true, attributeFilter: ['width', 'height']
            });
        }
        layout();

        return {follow: follow};
    }

    page.stage = {create: create};
})();
