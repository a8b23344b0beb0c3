// Reading what the game hands over. Every JSON text from the game is parsed
// here, once, and read against the members the protocol declares for it:
// each member comes out of the kind declared (a missing or wrong one as that
// kind's empty value), and members the protocol does not name are left out.
(function () {
    'use strict';

    function asText(v) {
        return v === null || v === undefined ? '' : String(v);
    }

    function asList(v) {
        return Array.isArray(v) ? v : [];
    }

    function isObject(v) {
        return v !== null && typeof v === 'object' && !Array.isArray(v);
    }

    // A number, or NaN for a member that holds none.
    function asNumber(v) {
        return typeof v === 'number' && isFinite(v) ? v : NaN;
    }

    // The value of JSON text `text`, or undefined when it is none.
    function parse(text) {
        try {
            return JSON.parse(asText(text));
        } catch (e) {
            return undefined;
        }
    }

    // `value` as the protocol's `members` ([name, kind] pairs) describe it.
    // `shapes` gives the members of the objects inside an "objects" member.
    function read(value, members, shapes) {
        var out = {};
        members.forEach(function (member) {
            var name = member[0];
            var v = value[name];
            switch (member[1]) {
                case 'boolean':
                    out[name] = v === true;
                    break;
                case 'number':
                    out[name] = asNumber(v);
                    break;
                case 'texts':
                    out[name] = asList(v).map(asText);
                    break;
                case 'objects':
                    out[name] = asList(v).filter(isObject).map(function (item) {
                        return shapes && shapes[name] ? read(item, shapes[name]) : item;
                    });
                    break;
                default:
                    out[name] = asText(v);
            }
        });
        return out;
    }

    // The object a JSON text of the game holds, read as `members`; null when
    // the text holds no object.
    function readObject(text, members, shapes) {
        var value = parse(text);
        return isObject(value) ? read(value, members, shapes) : null;
    }

    var page = window.BoramnipPage = window.BoramnipPage || {};
    page.values = {
        asText: asText,
        parse: parse,
        readObject: readObject
    };
})();
