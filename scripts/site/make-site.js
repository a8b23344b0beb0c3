#!/usr/bin/env node
// Puts the browser build's site together: the folder a static host serves and
// nothing else. Copies the given files, joins the scripts a page lists
// between <!--join NAME--> and <!--/join--> into the one file NAME (loaded in
// their place, in their order), names the version (a hash over every file's
// contents) in the service worker, which then knows exactly which files make
// up this version and their hashes, and writes precompressed copies (.br,
// .gz) of the files that compress, for a host to send as they are. Files
// under fonts/ are fetched by a page only when a letter needs them: the worker
// names them apart and keeps each once a page asked for it, rather than
// downloading them to every device.
//
//   make-site.js --out DIR --worker SW_TEMPLATE [DEST=]SRC...
//       a fresh DIR from the files (DEST: the path inside the site; default
//       the file's name)
//   make-site.js --restamp DIR
//       the files of DIR as they are now become a new version
//
// Only Node's own modules, so that it runs wherever emcc's Node does.
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const WORKER = 'sw.js';
// Where the worker template takes the site's description.
const SITE_MARK = /\/\*SITE\*\/[\s\S]*?\/\*SITE\*\//;
// Already compressed formats (PNG pictures) gain nothing.
const COMPRESSIBLE = new Set(['.html', '.js', '.css', '.wasm', '.data', '.webmanifest',
                              '.json', '.txt', '.md', '.svg', '.ttf']);
const TEXT = new Set(['.html', '.js', '.css', '.webmanifest', '.json', '.txt', '.md', '.svg']);
const PRECOMPRESSED = /\.(br|gz)$/;
// Files a page fetches only when needed (the second cut of the font).
const ON_DEMAND = /^fonts\//;
// Scripts of a page to join into one file, and each script's source.
const JOIN = /<!--join ([\w.-]+)-->([\s\S]*?)<!--\/join-->/g;
const SCRIPT_SRC = /<script src="([^"]+)"><\/script>/g;

function fail(message) {
    console.error(`make-site: ${message}`);
    process.exit(1);
}

function sha256(data) {
    return crypto.createHash('sha256').update(data).digest('hex');
}

// Site paths with forward slashes, sorted, so the version does not depend on
// the machine.
function listFiles(dir, prefix = '') {
    const out = [];
    for (const entry of fs.readdirSync(path.join(dir, prefix), { withFileTypes: true })) {
        const rel = prefix ? `${prefix}/${entry.name}` : entry.name;
        if (entry.isDirectory()) {
            out.push(...listFiles(dir, rel));
        } else if (entry.isFile()) {
            out.push(rel);
        }
    }
    return out.sort();
}

// The version, the list the worker caches at once and the list it keeps when
// a page asks: every file but the worker itself and the precompressed copies
// (the browser stores what it decoded).
function describe(dir) {
    const all = listFiles(dir)
        .filter((rel) => rel !== WORKER && !PRECOMPRESSED.test(rel))
        .map((rel) => ({ path: rel, sha256: sha256(fs.readFileSync(path.join(dir, rel))) }));
    const version = sha256(all.map((f) => `${f.path}\0${f.sha256}\n`).join('')).slice(0, 16);
    const files = all.filter((f) => !ON_DEMAND.test(f.path));
    const onDemand = all.filter((f) => ON_DEMAND.test(f.path));
    return { version, files, onDemand };
}

// Each page's joined scripts become one file beside it, in the site's root:
// a phone makes one request for them instead of one each.
function joinScripts(dir) {
    const joined = new Set();
    for (const rel of listFiles(dir).filter((f) => f.endsWith('.html'))) {
        const file = path.join(dir, rel);
        const html = fs.readFileSync(file, 'utf8');
        const out = html.replace(JOIN, (block, name, scripts) => {
            const sources = [...scripts.matchAll(SCRIPT_SRC)].map((m) => m[1]);
            const rest = scripts.replace(SCRIPT_SRC, '').replace(/<!--[\s\S]*?-->/g, '');
            if (!sources.length || rest.trim() !== '') {
                fail(`${rel}: the scripts to join into ${name} are not script tags alone`);
            }
            const target = path.join(path.dirname(file), name);
            if (fs.existsSync(target)) {
                fail(`${rel}: ${name} is a file of the site already`);
            }
            const parts = sources.map((src) => {
                const source = path.join(path.dirname(file), src);
                if (!fs.statSync(source, { throwIfNoEntry: false })?.isFile()) {
                    fail(`${rel}: no ${src} to join into ${name}`);
                }
                joined.add(source);
                return `// ${src}\n${fs.readFileSync(source, 'utf8')}`;
            });
            fs.writeFileSync(target, parts.join('\n'));
            return `<script src="${name}"></script>`;
        });
        fs.writeFileSync(file, out);
    }
    // The joined scripts are not served on their own.
    for (const source of joined) {
        fs.rmSync(source);
        const folder = path.dirname(source);
        if (folder !== dir && fs.readdirSync(folder).length === 0) {
            fs.rmdirSync(folder);
        }
    }
}

function stampWorker(dir, template) {
    if (!SITE_MARK.test(template)) {
        fail(`the worker template has no /*SITE*/ mark`);
    }
    const site = describe(dir);
    const text = template.replace(SITE_MARK, () => `/*SITE*/${JSON.stringify(site)}/*SITE*/`);
    fs.writeFileSync(path.join(dir, WORKER), text);
    return site;
}

function compress(dir) {
    // Earlier copies go first: removed in the same pass, the copies just
    // written of a restamped site would go with them.
    for (const rel of listFiles(dir).filter((f) => PRECOMPRESSED.test(f))) {
        fs.rmSync(path.join(dir, rel));
    }
    const rows = [];
    for (const rel of listFiles(dir)) {
        const file = path.join(dir, rel);
        const ext = path.extname(rel);
        const data = fs.readFileSync(file);
        const row = { rel, size: data.length, br: null, gz: null };
        rows.push(row);
        if (!COMPRESSIBLE.has(ext)) {
            continue;
        }
        const br = zlib.brotliCompressSync(data, {
            params: {
                [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
                [zlib.constants.BROTLI_PARAM_MODE]: TEXT.has(ext) ? zlib.constants.BROTLI_MODE_TEXT
                    : zlib.constants.BROTLI_MODE_GENERIC,
                [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length,
            },
        });
        const gz = zlib.gzipSync(data, { level: zlib.constants.Z_BEST_COMPRESSION });
        // A copy that saves little is not worth a second file to keep in step.
        if (gz.length < data.length * 0.9) {
            fs.writeFileSync(`${file}.gz`, gz);
            row.gz = gz.length;
        }
        if (br.length < data.length * 0.9) {
            fs.writeFileSync(`${file}.br`, br);
            row.br = br.length;
        }
    }
    return rows;
}

function report(dir, site, rows) {
    const kb = (n) => (n === null ? '-' : `${(n / 1024).toFixed(1)} KB`);
    console.log(`site ${dir}, version ${site.version}`);
    let plain = 0;
    let best = 0;
    for (const row of rows) {
        plain += row.size;
        best += Math.min(row.size, row.br ?? Infinity, row.gz ?? Infinity);
        console.log(`  ${row.rel.padEnd(28)} ${kb(row.size).padStart(10)}  br ${kb(row.br).padStart(10)}` +
                    `  gz ${kb(row.gz).padStart(10)}`);
    }
    console.log(`  all files ${kb(plain)}, sent compressed ${kb(best)}`);
}

function build(args) {
    let out = null;
    let worker = null;
    const fileArgs = [];
    for (let i = 0; i < args.length; i++) {
        if (args[i] === '--out') {
            out = args[++i];
        } else if (args[i] === '--worker') {
            worker = args[++i];
        } else {
            fileArgs.push(args[i]);
        }
    }
    if (!out || !worker || !fileArgs.length) {
        fail('usage: make-site.js --out DIR --worker SW_TEMPLATE [DEST=]SRC...');
    }
    fs.rmSync(out, { recursive: true, force: true });
    fs.mkdirSync(out, { recursive: true });
    for (const arg of fileArgs) {
        const eq = arg.indexOf('=');
        const src = eq < 0 ? arg : arg.slice(eq + 1);
        const dest = eq < 0 ? path.basename(src) : arg.slice(0, eq);
        if (!fs.statSync(src, { throwIfNoEntry: false })?.isFile()) {
            fail(`no file ${src}`);
        }
        if (dest === WORKER || PRECOMPRESSED.test(dest) || dest.split('/').includes('..')) {
            fail(`${dest} cannot be a file of the site`);
        }
        fs.mkdirSync(path.dirname(path.join(out, dest)), { recursive: true });
        fs.copyFileSync(src, path.join(out, dest));
    }
    joinScripts(out);
    const site = stampWorker(out, fs.readFileSync(worker, 'utf8'));
    report(out, site, compress(out));
}

function restamp(dir) {
    const file = path.join(dir, WORKER);
    if (!fs.existsSync(file)) {
        fail(`no ${WORKER} in ${dir}`);
    }
    const site = stampWorker(dir, fs.readFileSync(file, 'utf8'));
    report(dir, site, compress(dir));
}

const args = process.argv.slice(2);
if (args[0] === '--restamp' && args.length === 2) {
    restamp(args[1]);
} else {
    build(args);
}
