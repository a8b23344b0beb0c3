// The records view: the summary of the session log drawn as one sentence,
// two charts, a table and a neutral note. The page shows it over the game,
// the desktop build's report file carries it with the data inside; both
// draw from the same view JSON, whose texts come with it, so this script
// holds no words of its own.
//
// BoramnipRecords.render(container, view, options)
//   view     the JSON object of the game's records reader
//   options  {report: true} in the report file; on the page
//            {source, storage, player, onClose, onBack, onDownload,
//             canDownload, onDownloadAll, onEveryone, onOpenOther}
//   The player's name (options.player, or the view's own in the report)
//   heads the view when one is given.
//
// BoramnipRecords.renderEveryone(container, texts, entries, options)
//   "모두 보기": a table with a line for each entry {name, view} (the view
//   JSON of that player's log, or of a chosen file).
//   options  {title, asOf, onBack, onShow(index), onDownloadAll}
(function (global) {
    'use strict';

    var SVG_NS = 'http://www.w3.org/2000/svg';
    // The charts' drawing units; the picture scales with its box, so the
    // page measures the box and draws the text at its real size.
    var CHART_HEIGHT = 240;
    var AXIS_FONT = 18;

    function el(tag, className, text) {
        var node = document.createElement(tag);
        if (className) {
            node.className = className;
        }
        if (text !== undefined && text !== null) {
            node.textContent = String(text);
        }
        return node;
    }

    function svg(tag, attrs, text) {
        var node = document.createElementNS(SVG_NS, tag);
        Object.keys(attrs || {}).forEach(function (k) {
            node.setAttribute(k, String(attrs[k]));
        });
        if (text !== undefined) {
            node.textContent = String(text);
        }
        return node;
    }

    function list(v) {
        return Array.isArray(v) ? v : [];
    }

    function str(v) {
        return v === null || v === undefined ? '' : String(v);
    }

    var idCount = 0;
    function newId(stem) {
        idCount += 1;
        return 'records-' + stem + '-' + idCount;
    }

    // Bars from 0 up to `max` with a few grid lines; an absent value is a
    // small ring on the base line, so a session without answers still shows.
    // Every bar has the same calm colour whatever its height.
    function barChart(points, options) {
        var width = Math.max(280, Math.round(options.width || 600));
        var left = options.axisWidth;
        var top = 14;
        // Sessions of one day carry their start on a second line.
        var timed = points.some(function (p) { return !!p.time; });
        var bottom = AXIS_FONT * (timed ? 2 : 1) + 16 + (timed ? 4 : 0);
        // Room on the right for half of the last label.
        var plotW = width - left - 28;
        var plotH = CHART_HEIGHT - top - bottom;
        var root = svg('svg', {
            viewBox: '0 0 ' + width + ' ' + CHART_HEIGHT,
            width: width,
            height: CHART_HEIGHT,
            'class': 'records-svg',
            role: 'img',
            'aria-labelledby': options.labelId,
            'aria-describedby': options.textId,
            focusable: 'false'
        });
        options.grid.forEach(function (g) {
            var y = top + plotH - (g.value / options.max) * plotH;
            root.appendChild(svg('line', {x1: left, x2: left + plotW, y1: y, y2: y,
                                          'class': 'records-grid'}));
            root.appendChild(svg('text', {x: left - 8, y: y + AXIS_FONT / 3, 'text-anchor': 'end',
                                          'class': 'records-axis'}, g.label));
        });
        var n = Math.max(points.length, 1);
        var slot = plotW / n;
        var barW = Math.max(4, Math.min(48, slot * 0.7));
        // Room for about one label per 64 units.
        var labelEvery = Math.max(1, Math.ceil(64 / slot));
        points.forEach(function (p, i) {
            var cx = left + slot * i + slot / 2;
            var v = p.value;
            if (v === null || v === undefined || !isFinite(Number(v))) {
                root.appendChild(svg('circle', {cx: cx, cy: top + plotH - 7, r: 6,
                                                'class': 'records-none'}));
            } else if (Number(v) > 0 || options.showZero) {
                var h = Math.max(2, (Math.min(Number(v), options.max) / options.max) * plotH);
                root.appendChild(svg('rect', {x: cx - barW / 2, y: top + plotH - h, width: barW,
                                              height: h, rx: 3, 'class': 'records-bar'}));
            }
            if ((points.length - 1 - i) % labelEvery === 0) {
                var labelY = CHART_HEIGHT - 8 - (timed ? AXIS_FONT + 4 : 0);
                root.appendChild(svg('text', {x: cx, y: labelY, 'text-anchor': 'middle',
                                              'class': 'records-axis'}, str(p.label)));
                if (p.time) {
                    root.appendChild(svg('text', {x: cx, y: CHART_HEIGHT - 8, 'text-anchor': 'middle',
                                                  'class': 'records-axis records-axis-time'},
                                         str(p.time)));
                }
            }
        });
        root.appendChild(svg('line', {x1: left, x2: left + plotW, y1: top + plotH, y2: top + plotH,
                                      'class': 'records-base'}));
        return root;
    }

    function chartFigure(chart, kind, width) {
        var figure = el('figure', 'records-chart records-chart-' + kind);
        var titleId = newId('chart-title');
        var textId = newId('chart-text');
        var title = el('h2', 'records-chart-title', chart.title);
        title.id = titleId;
        figure.appendChild(title);
        var points;
        var options;
        if (kind === 'share') {
            points = list(chart.points).map(function (p) {
                return {label: p.label, time: str(p.time),
                        value: p.value === null ? null : Number(p.value) * 100};
            });
            // A session with every answer wrong still shows as a sliver.
            options = {max: 100, axisWidth: 62, showZero: true, grid: [
                {value: 0, label: '0%'}, {value: 50, label: '50%'}, {value: 100, label: '100%'}]};
        } else {
            points = list(chart.points).map(function (p) {
                return {label: p.label, value: Number(p.minutes) || 0};
            });
            var most = points.reduce(function (m, p) { return Math.max(m, p.value); }, 0);
            // A top whose half is a whole number of minutes.
            var max = [4, 10, 20, 30, 40, 60, 90, 120, 180, 240].filter(function (m) {
                return m >= most;
            })[0] || Math.ceil(most / 60) * 60;
            options = {max: max, axisWidth: 52, grid: [
                {value: 0, label: '0'}, {value: max / 2, label: String(max / 2)},
                {value: max, label: String(max)}]};
        }
        options.width = width;
        options.labelId = titleId;
        options.textId = textId;
        var box = el('div', 'records-svg-box');
        box.appendChild(barChart(points, options));
        figure.appendChild(box);
        // The same content in words, beside the picture, for everyone and
        // for screen readers.
        var caption = el('figcaption', 'records-chart-text', chart.text);
        caption.id = textId;
        figure.appendChild(caption);
        return figure;
    }

    function table(view) {
        var texts = view.texts || {};
        var section = el('section', 'records-table-section');
        var titleId = newId('table-title');
        var title = el('h2', 'records-section-title', texts.tableTitle);
        title.id = titleId;
        section.appendChild(title);
        var parts = tableParts('records-table', titleId, texts.columns);
        var body = parts.body;
        list(view.table).forEach(function (row) {
            var tr = el('tr');
            var date = el('th', 'records-date');
            date.scope = 'row';
            var stamp = str(row.date).split(' ');
            date.appendChild(el('span', 'records-day', stamp[0]));
            date.appendChild(document.createTextNode(' '));
            date.appendChild(el('span', 'records-time', stamp[1] || ''));
            tr.appendChild(date);
            [row.result, row.levels, row.correct, row.wrong, row.help, row.score, row.minutes]
                .forEach(function (v) {
                    tr.appendChild(el('td', null, v));
                });
            body.appendChild(tr);
        });
        section.appendChild(parts.wrap);
        return section;
    }

    // A table labelled by the element of `labelId`, its head row from
    // `columns`, in a wrap that scrolls sideways when wider than a phone (the
    // keys reach it too); its rows go into `body`.
    function tableParts(className, labelId, columns) {
        var wrap = el('div', 'records-table-wrap');
        wrap.tabIndex = 0;
        wrap.setAttribute('role', 'region');
        wrap.setAttribute('aria-labelledby', labelId);
        var t = el('table', className);
        t.setAttribute('aria-labelledby', labelId);
        var head = el('thead');
        var headRow = el('tr');
        list(columns).forEach(function (name) {
            var th = el('th', null, name);
            th.scope = 'col';
            headRow.appendChild(th);
        });
        head.appendChild(headRow);
        t.appendChild(head);
        var body = el('tbody');
        t.appendChild(body);
        wrap.appendChild(t);
        return {wrap: wrap, body: body};
    }

    function button(label, className, onClick) {
        var b = el('button', 'records-button ' + className, label);
        b.type = 'button';
        b.addEventListener('click', onClick);
        return b;
    }

    function controls(view, options) {
        var texts = view.texts || {};
        var bar = el('div', 'records-controls');
        if (!options.report && options.onClose) {
            bar.appendChild(button(texts.close, 'records-close records-primary', options.onClose));
        }
        if (!options.report && options.onBack) {
            bar.appendChild(button(texts.everyoneBack, 'records-back', options.onBack));
        }
        if (!options.report && options.onDownload) {
            var download = button(texts.download, 'records-download', options.onDownload);
            download.disabled = !options.canDownload;
            bar.appendChild(download);
        }
        if (!options.report && options.onDownloadAll) {
            bar.appendChild(button(texts.downloadAll, 'records-download-all', options.onDownloadAll));
        }
        if (!options.report && options.onEveryone) {
            bar.appendChild(button(texts.everyone, 'records-everyone', options.onEveryone));
        }
        if (!options.report && options.onOpenOther) {
            bar.appendChild(button(texts.openOther, 'records-open-other', options.onOpenOther));
        }
        bar.appendChild(button(texts.print, 'records-print', function () {
            global.print();
        }));
        return bar;
    }

    // The width of an A4 page's printable part in CSS pixels, near enough.
    var PRINT_WIDTH = 700;
    var printQuery = global.matchMedia ? global.matchMedia('print') : null;

    function measureWidth(container) {
        if (printQuery && printQuery.matches) {
            return PRINT_WIDTH;
        }
        var w = container.clientWidth || 0;
        return w > 0 ? w : 600;
    }

    // Printing lays the page out at another width: the charts are drawn
    // again for it, and again for the screen afterwards.
    var shown = null;
    function redraw() {
        if (shown && shown.container.isConnected) {
            render(shown.container, shown.view, shown.options);
        }
    }
    if (printQuery) {
        if (printQuery.addEventListener) {
            printQuery.addEventListener('change', redraw);
        } else if (printQuery.addListener) {
            printQuery.addListener(redraw);
        }
    }
    if (global.addEventListener) {
        global.addEventListener('beforeprint', redraw);
        global.addEventListener('afterprint', redraw);
    }

    function render(container, view, options) {
        options = options || {};
        view = view || {};
        shown = {container: container, view: view, options: options};
        var texts = view.texts || {};
        container.textContent = '';
        var inner = el('div', 'records-inner');
        container.appendChild(inner);

        var head = el('header', 'records-head');
        // With several players on the device, whose records these are (the
        // page's option, or the report's own name).
        var player = str(options.player || view.player);
        var title = el('h1', 'records-title',
                       player ? str(texts.title) + str(texts.ofPlayer) + player : texts.title);
        title.id = 'records-title';
        title.tabIndex = -1;
        head.appendChild(title);
        var source = [str(options.source), str(view.asOf)].filter(Boolean).join(' · ');
        head.appendChild(el('p', 'records-source', source));
        inner.appendChild(head);

        var isLog = view.kind === 'sessionLog';
        var sentence = el('p', 'records-sentence' + (isLog ? '' : ' records-message'),
                          view.sentence);
        sentence.id = 'records-sentence';
        if (!isLog) {
            sentence.setAttribute('role', 'alert');
        }
        inner.appendChild(sentence);
        inner.appendChild(controls(view, options));
        if (options.storage) {
            inner.appendChild(el('p', 'records-storage', options.storage));
        }

        if (isLog) {
            var charts = el('div', 'records-charts');
            inner.appendChild(charts);
            // Two charts side by side on a wide screen, one above the other
            // on a phone: each takes its own share of the width.
            var full = measureWidth(inner);
            var sideBySide = full >= 900 || !!(printQuery && printQuery.matches);
            var each = sideBySide ? (full - 32) / 2 : full;
            charts.appendChild(chartFigure(view.shareChart || {}, 'share', each - 4));
            charts.appendChild(chartFigure(view.minutesChart || {}, 'minutes', each - 4));
            if (list(view.table).length) {
                inner.appendChild(table(view));
            }
            if (list(view.notes).length) {
                var notes = el('ul', 'records-notes');
                list(view.notes).forEach(function (n) {
                    notes.appendChild(el('li', null, n));
                });
                inner.appendChild(notes);
            }
        }

        // The report's "모두 보기": every player's line under these records.
        if (list(view.everyone).length) {
            var everyone = el('section', 'records-everyone-section');
            var everyoneTitle = el('h2', 'records-section-title', texts.everyoneTitle);
            everyoneTitle.id = newId('everyone-title');
            everyone.appendChild(everyoneTitle);
            everyone.appendChild(everyoneTable(texts, view.everyone, null, everyoneTitle.id));
            inner.appendChild(everyone);
        }

        var foot = el('footer', 'records-foot');
        foot.appendChild(el('p', null, texts.caution));
        foot.appendChild(el('p', null, texts.staysOnDevice));
        inner.appendChild(foot);
        return {title: title};
    }

    // The table of "모두 보기", labelled by the element of `labelId`.
    function everyoneTable(texts, entries, onShow, labelId) {
        var section = el('section', 'records-table-section');
        var parts = tableParts('records-table records-everyone', labelId, texts.everyoneColumns);
        var body = parts.body;
        list(entries).forEach(function (entry, i) {
            var view = entry.view || {};
            var glance = view.glance || {};
            var isLog = view.kind === 'sessionLog';
            var tr = el('tr');
            var name = el('th', 'records-name');
            name.scope = 'row';
            if (onShow) {
                var open = button(str(entry.name), 'records-show', function () {
                    onShow(i);
                });
                open.setAttribute('aria-label', str(entry.name) + ' ' + str(texts.showOne));
                name.appendChild(open);
            } else {
                name.textContent = str(entry.name);
            }
            tr.appendChild(name);
            if (!isLog) {
                // Not a log of this game: what the reader says of it, across the row.
                var said = el('td', 'records-everyone-message', view.sentence);
                said.colSpan = 3;
                tr.appendChild(said);
            } else {
                [glance.lastDay || texts.notYet, String(Number(glance.thisWeek) || 0),
                 glance.latestShare || texts.notYet].forEach(function (v) {
                    tr.appendChild(el('td', null, v));
                });
            }
            body.appendChild(tr);
        });
        section.appendChild(parts.wrap);
        return section;
    }

    // "모두 보기": each player's name, last day played, sessions this week
    // and the latest session's share, for the carer.
    function renderEveryone(container, texts, entries, options) {
        options = options || {};
        texts = texts || {};
        shown = null;
        container.textContent = '';
        var inner = el('div', 'records-inner records-everyone-view');
        container.appendChild(inner);
        var head = el('header', 'records-head');
        var title = el('h1', 'records-title', options.title || texts.everyoneTitle);
        title.id = 'records-title';
        title.tabIndex = -1;
        head.appendChild(title);
        if (options.asOf) {
            head.appendChild(el('p', 'records-source', options.asOf));
        }
        inner.appendChild(head);

        var bar = el('div', 'records-controls');
        if (options.onBack) {
            bar.appendChild(button(texts.everyoneBack, 'records-back records-primary', options.onBack));
        }
        if (options.onDownloadAll) {
            bar.appendChild(button(texts.downloadAll, 'records-download-all', options.onDownloadAll));
        }
        bar.appendChild(button(texts.print, 'records-print', function () {
            global.print();
        }));
        inner.appendChild(bar);

        inner.appendChild(everyoneTable(texts, entries, options.onShow, 'records-title'));

        var foot = el('footer', 'records-foot');
        foot.appendChild(el('p', null, texts.staysOnDevice));
        inner.appendChild(foot);
        return {title: title};
    }

    var api = {render: render, renderEveryone: renderEveryone};
    global.BoramnipRecords = api;
    if (typeof module === 'object' && module.exports) {
        module.exports = api;
    }
})(typeof window !== 'undefined' ? window : this);
