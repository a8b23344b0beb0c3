// The installed site folder and the static server: the folder holds exactly
// the files a host serves (each named, with its hash, in the service worker,
// and precompressed copies that decode to them, also after a restamp), the
// page's script joined into one file, and the server sends the copy the
// browser accepts, the types streaming compilation needs, validators and
// "304 Not Modified", and nothing outside the folder.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { execFileSync } = require('node:child_process');
const { SITE, serveFolder } = require('./harness');

const WEB = path.resolve(__dirname, '../../web');
const MAKE_SITE = path.resolve(__dirname, '../../scripts/site/make-site.js');

function listFiles(dir, prefix = '') {
    return fs.readdirSync(path.join(dir, prefix), { withFileTypes: true }).flatMap((e) => {
        const rel = prefix ? `${prefix}/${e.name}` : e.name;
        return e.isDirectory() ? listFiles(dir, rel) : [rel];
    });
}

function siteDescription() {
    const sw = fs.readFileSync(path.join(SITE, 'sw.js'), 'utf8');
    return JSON.parse(/\/\*SITE\*\/(.*?)\/\*SITE\*\//s.exec(sw)[1]);
}

test('the installed folder holds only what a host serves, each file of one version', () => {
    const files = listFiles(SITE);
    const allowed = /^(icons\/[\w-]+\.png|records\/[\w-]+\.(js|css)|[\w-]+\.(html|js|css|wasm|data|webmanifest)|RESEARCH_BASIS\.md|FONT-LICENSE-OFL\.txt|fonts\/hangul\.ttf)(\.br|\.gz)?$/;
    for (const rel of files) {
        assert.match(rel, allowed, `${rel} is not for a host`);
    }
    for (const needed of ['index.html', 'app.js', 'offline.js', 'sw.js', 'manifest.webmanifest',
                          'boramnip.js', 'boramnip.wasm', 'boramnip.data',
                          'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable-512.png',
                          'fonts/hangul.ttf']) {
        assert.ok(files.includes(needed), `${needed} is missing`);
    }

    const site = siteDescription();
    assert.match(site.version, /^[0-9a-f]{16}$/);
    const originals = files.filter((f) => f !== 'sw.js' && !/\.(br|gz)$/.test(f)).sort();
    // The second face of the font is fetched only when a typed name needs
    // it: named apart, so that a device does not download it with the rest.
    const named = [...site.files, ...site.onDemand];
    assert.deepEqual(named.map((f) => f.path).sort(), originals, 'the worker names every file');
    assert.deepEqual(site.onDemand.map((f) => f.path), ['fonts/hangul.ttf'], 'fetched only when needed');
    for (const f of named) {
        const hash = crypto.createHash('sha256').update(fs.readFileSync(path.join(SITE, f.path)))
            .digest('hex');
        assert.equal(hash, f.sha256, `${f.path} changed after the version was named`);
    }

    for (const rel of files.filter((f) => /\.(br|gz)$/.test(f))) {
        const packed = fs.readFileSync(path.join(SITE, rel));
        const unpacked = rel.endsWith('.br') ? zlib.brotliDecompressSync(packed) : zlib.gunzipSync(packed);
        assert.ok(unpacked.equals(fs.readFileSync(path.join(SITE, rel.slice(0, -3)))),
                  `${rel} is not a copy of its file`);
    }
    for (const big of ['boramnip.wasm', 'boramnip.data', 'boramnip.js', 'app.js', 'fonts/hangul.ttf']) {
        assert.ok(files.includes(`${big}.br`) && files.includes(`${big}.gz`), `${big} uncompressed`);
    }

    const manifest = JSON.parse(fs.readFileSync(path.join(SITE, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.name, '보람닢');
    assert.equal(manifest.display, 'standalone');
    for (const icon of manifest.icons) {
        assert.ok(files.includes(icon.src), `manifest icon ${icon.src} missing`);
        const png = fs.readFileSync(path.join(SITE, icon.src));
        const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
        assert.equal(`${w}x${h}`, icon.sizes, icon.src);
    }
    assert.ok(manifest.icons.some((i) => i.purpose === 'maskable' && i.sizes === '512x512'));
});

test('the page\'s script pieces are joined into one app.js, in the order the page lists them', () => {
    const source = fs.readFileSync(path.join(WEB, 'index.html'), 'utf8');
    const block = /<!--join app\.js-->([\s\S]*?)<!--\/join-->/.exec(source)[1];
    const pieces = [...block.matchAll(/<script src="([^"]+)"><\/script>/g)].map((m) => m[1]);
    assert.ok(pieces.length > 5, pieces.join(' '));

    const index = fs.readFileSync(path.join(SITE, 'index.html'), 'utf8');
    const scripts = [...index.matchAll(/<script src="([^"]+)"><\/script>/g)].map((m) => m[1]);
    assert.deepEqual(scripts, ['app.js', 'records/fflate.js', 'records/records.js', 'records/records-page.js',
                               'records/save-line.js', 'offline.js']);
    assert.ok(!index.includes('<!--join'), 'the marks are gone');
    assert.ok(!fs.existsSync(path.join(SITE, 'page')), 'no piece is served on its own');
    const joined = fs.readFileSync(path.join(SITE, 'app.js'), 'utf8');
    assert.equal(joined, pieces.map((p) => `// ${p}\n${fs.readFileSync(path.join(WEB, p), 'utf8')}`)
        .join('\n'));
});

test('a restamped site names a new version and keeps its precompressed copies', (t) => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'boramnip-restamp-'));
    t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
    fs.cpSync(SITE, dir, { recursive: true });
    const before = listFiles(dir).filter((f) => /\.(br|gz)$/.test(f)).sort();
    fs.appendFileSync(path.join(dir, 'app.js'), '\n// changed\n');
    execFileSync(process.execPath, [MAKE_SITE, '--restamp', dir], { stdio: 'ignore' });

    const version = (d) => /"version":"([0-9a-f]+)"/.exec(fs.readFileSync(path.join(d, 'sw.js'), 'utf8'))[1];
    assert.notEqual(version(dir), version(SITE));
    assert.deepEqual(listFiles(dir).filter((f) => /\.(br|gz)$/.test(f)).sort(), before);
    for (const rel of before) {
        const packed = fs.readFileSync(path.join(dir, rel));
        const unpacked = rel.endsWith('.br') ? zlib.brotliDecompressSync(packed) : zlib.gunzipSync(packed);
        assert.ok(unpacked.equals(fs.readFileSync(path.join(dir, rel.slice(0, -3)))), `${rel} is stale`);
    }
});

// A raw GET: the body exactly as sent (Node's fetch would decode it).
function get(url, headers = {}, rawPath = null) {
    return new Promise((resolve, reject) => {
        const u = new URL(url);
        const req = http.request({ host: u.hostname, port: u.port, path: rawPath ?? u.pathname, headers },
                                 (res) => {
            const chunks = [];
            res.on('data', (c) => chunks.push(c));
            res.on('end', () => resolve({ status: res.statusCode, headers: res.headers,
                                          body: Buffer.concat(chunks) }));
        });
        req.on('error', reject);
        req.end();
    });
}

test('the server sends the precompressed copy the browser accepts, with types and validators', async (t) => {
    const server = await serveFolder(SITE);
    t.after(() => server.stop());
    const file = (rel) => fs.readFileSync(path.join(SITE, rel));
    const cases = [
        ['boramnip.wasm', 'gzip, deflate, br', 'br', 'application/wasm'],
        ['boramnip.wasm', 'gzip', 'gzip', 'application/wasm'],
        ['boramnip.wasm', 'br;q=0, gzip', 'gzip', 'application/wasm'],
        ['boramnip.wasm', '', undefined, 'application/wasm'],
        ['boramnip.data', 'br', 'br', 'application/octet-stream'],
        ['app.js', 'gzip, br', 'br', 'text/javascript; charset=utf-8'],
        ['manifest.webmanifest', 'br', 'br', 'application/manifest+json; charset=utf-8'],
        ['icons/icon-192.png', 'gzip, br', undefined, 'image/png'],
        ['fonts/hangul.ttf', 'gzip, br', 'br', 'font/ttf'],
    ];
    for (const [rel, accept, encoding, type] of cases) {
        const res = await get(server.url + rel, accept ? { 'Accept-Encoding': accept } : {});
        const what = `${rel} with "${accept}"`;
        assert.equal(res.status, 200, what);
        assert.equal(res.headers['content-type'], type, what);
        assert.equal(res.headers['content-encoding'], encoding, what);
        assert.equal(res.headers['cache-control'], 'no-cache', what);
        assert.equal(res.headers.vary, 'Accept-Encoding', what);
        const expected = file(encoding === 'br' ? `${rel}.br` : encoding === 'gzip' ? `${rel}.gz` : rel);
        assert.ok(res.body.equals(expected), `${what}: body`);

        // Asking again with the validator: nothing but "not modified".
        const again = await get(server.url + rel, { 'Accept-Encoding': accept,
                                                    'If-None-Match': res.headers.etag });
        assert.equal(again.status, 304, what);
        assert.equal(again.body.length, 0, what);
    }
    // Each encoding is a representation of its own.
    const br = await get(`${server.url}app.js`, { 'Accept-Encoding': 'br' });
    const plain = await get(`${server.url}app.js`);
    assert.notEqual(br.headers.etag, plain.headers.etag);
    assert.equal((await get(`${server.url}app.js`, { 'If-None-Match': br.headers.etag })).status, 200);

    const index = await get(server.url);
    assert.equal(index.status, 200);
    assert.equal(index.headers['content-type'], 'text/html; charset=utf-8');
    assert.ok(index.body.equals(file('index.html')));

    for (const outside of ['/../CMakeCache.txt', '/%2e%2e/CMakeCache.txt', '/icons/../../x',
                           '/nothing.js', '/icons', '/%00']) {
        assert.equal((await get(server.url, {}, outside)).status, 404, outside);
    }
});
