// The research notes the guide points to (RESEARCH_BASIS.md, shipped beside
// the page), shown readable over the guide: its headings, paragraphs and
// lists, with its own button back to the guide. The file is the project's
// own; it is read as a small subset of Markdown (# headings, paragraphs,
// "- " lists, **bold** and *italic*) straight into elements by their text,
// so nothing in it is ever taken as markup.
(function () {
    'use strict';

    var page = window.BoramnipPage;

    var FILE = 'RESEARCH_BASIS.md';
    var TEXTS = {
        open: '참고한 연구 읽기',
        back: '게임 안내로 돌아가기',
        title: '참고한 연구',
        loading: '불러오는 중입니다…',
        failed: '참고한 연구를 불러오지 못했습니다. 잠시 뒤에 다시 열어 주세요.'
    };

    // Text with **bold** and *italic* as elements, the rest as text.
    function inline(parent, text) {
        text.split(/(\*\*[^*]+\*\*|\*[^*\s][^*]*\*)/).forEach(function (part) {
            if (!part) {
                return;
            }
            var bold = /^\*\*([^*]+)\*\*$/.exec(part);
            var italic = !bold && /^\*([^*]+)\*$/.exec(part);
            if (bold || italic) {
                var el = document.createElement(bold ? 'strong' : 'em');
                el.textContent = (bold || italic)[1];
                parent.appendChild(el);
            } else {
                parent.appendChild(document.createTextNode(part));
            }
        });
    }

    // The blocks of the Markdown text: {kind: 'heading', level, text},
    // {kind: 'paragraph', text}, {kind: 'list', items: [text]}. A line
    // that goes on a paragraph or a list item joins it with a space.
    function blocks(markdown) {
        var out = [];
        var open = null;  // the paragraph or list being filled
        String(markdown).replace(/\r\n?/g, '\n').split('\n').forEach(function (line) {
            var heading = /^(#{1,6})\s+(.*?)\s*#*\s*$/.exec(line);
            var item = /^\s{0,3}[-*+]\s+(.*)$/.exec(line);
            if (!line.trim()) {
                open = null;
            } else if (heading) {
                out.push({kind: 'heading', level: heading[1].length, text: heading[2]});
                open = null;
            } else if (item) {
                if (!open || open.kind !== 'list') {
                    open = {kind: 'list', items: []};
                    out.push(open);
                }
                open.items.push(item[1].trim());
            } else if (open && open.kind === 'list') {
                open.items[open.items.length - 1] += ' ' + line.trim();
            } else if (open) {
                open.text += ' ' + line.trim();
            } else {
                open = {kind: 'paragraph', text: line.trim()};
                out.push(open);
            }
        });
        return out;
    }

    // The notes into `container`; the first top heading becomes `title`'s text.
    function render(markdown, title, container) {
        var titled = false;
        blocks(markdown).forEach(function (block) {
            if (block.kind === 'heading' && block.level === 1 && !titled) {
                title.textContent = block.text;
                titled = true;
                return;
            }
            var el;
            if (block.kind === 'heading') {
                // Under the view's own title (h2).
                el = document.createElement('h' + Math.min(6, block.level + 1));
                inline(el, block.text);
            } else if (block.kind === 'list') {
                el = document.createElement('ul');
                block.items.forEach(function (text) {
                    var li = document.createElement('li');
                    inline(li, text);
                    el.appendChild(li);
                });
            } else {
                el = document.createElement('p');
                inline(el, block.text);
            }
            container.appendChild(el);
        });
    }

    var overlay = null;
    var parts = null;
    var returnTo = null;
    var loaded = null;  // the file's text once read

    function build() {
        overlay = document.createElement('div');
        overlay.id = 'notes-view';
        overlay.className = 'records records-overlay notes-view';
        overlay.setAttribute('role', 'dialog');
        overlay.setAttribute('aria-modal', 'true');
        overlay.setAttribute('aria-labelledby', 'notes-title');
        overlay.tabIndex = -1;
        overlay.hidden = true;

        var inner = document.createElement('div');
        inner.className = 'records-inner notes-inner';
        var head = document.createElement('div');
        head.className = 'records-head notes-head';
        var title = document.createElement('h2');
        title.id = 'notes-title';
        title.className = 'records-title';
        title.tabIndex = -1;
        var back = document.createElement('button');
        back.type = 'button';
        back.className = 'records-button records-primary notes-back';
        back.textContent = TEXTS.back;
        head.appendChild(title);
        head.appendChild(back);
        var text = document.createElement('div');
        text.className = 'notes-text';
        var foot = back.cloneNode(true);
        inner.appendChild(head);
        inner.appendChild(text);
        inner.appendChild(foot);
        overlay.appendChild(inner);
        document.body.appendChild(overlay);
        [back, foot].forEach(function (button) {
            page.press.onPress(button, close);
        });

        // The view's keys are its own (the game listens on the whole
        // window): Escape goes back, Tab stays among its buttons.
        overlay.addEventListener('keydown', function (e) {
            if (e.key === 'Escape') {
                e.preventDefault();
                close();
            } else if (e.key === 'Tab') {
                var first = back;
                var last = foot;
                if (e.shiftKey && (document.activeElement === first ||
                                   document.activeElement === title)) {
                    e.preventDefault();
                    last.focus();
                } else if (!e.shiftKey && document.activeElement === last) {
                    e.preventDefault();
                    first.focus();
                }
            }
            e.stopPropagation();
        });
        ['keyup', 'keypress'].forEach(function (name) {
            overlay.addEventListener(name, function (e) {
                e.stopPropagation();
            });
        });
        parts = {title: title, text: text};
    }

    function fill(markdown, message) {
        parts.title.textContent = TEXTS.title;
        parts.text.textContent = '';
        if (markdown !== null) {
            render(markdown, parts.title, parts.text);
        } else {
            var p = document.createElement('p');
            p.textContent = message;
            parts.text.appendChild(p);
        }
    }

    // Opens the notes; `from` gets the focus back when they close.
    function open(from) {
        if (!overlay) {
            build();
        }
        returnTo = from || null;
        overlay.hidden = false;
        overlay.scrollTop = 0;
        parts.title.focus({preventScroll: true});
        if (loaded !== null) {
            fill(loaded);
            return;
        }
        fill(null, TEXTS.loading);
        fetch(FILE).then(function (response) {
            if (!response.ok) {
                throw new Error('status ' + response.status);
            }
            return response.text();
        }).then(function (markdown) {
            loaded = markdown;
            if (!overlay.hidden) {
                fill(loaded);
            }
        }, function () {
            if (!overlay.hidden) {
                fill(null, TEXTS.failed);
            }
        });
    }

    function close() {
        if (!overlay || overlay.hidden) {
            return;
        }
        overlay.hidden = true;
        if (returnTo && document.contains(returnTo)) {
            returnTo.focus({preventScroll: true});
        }
        returnTo = null;
    }

    // The guide's button that opens the notes.
    function openButton() {
        var button = document.createElement('button');
        button.type = 'button';
        button.className = 'button button-secondary guide-notes-open';
        button.textContent = TEXTS.open;
        page.press.onPress(button, function () {
            open(button);
        });
        return button;
    }

    page.notes = {FILE: FILE, open: open, close: close, openButton: openButton, blocks: blocks};
})();
