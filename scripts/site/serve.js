#!/usr/bin/env node
// Serves the browser build's site folder as a static host would: the right
// types (application/wasm, which streaming compilation needs), the
// precompressed copies that make-site.js wrote (Content-Encoding br or gzip,
// as the browser accepts), validators with "304 Not Modified", and caching
// that always asks the server first: the file names carry no version, and the
// service worker decides what a returning visitor gets.
//
//   serve.js --root DIR [--port N] [--host H]
//
// Port 0 takes a free port. The first line of output names the address.
// Only Node's own modules.
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json; charset=utf-8',
    '.json': 'application/json; charset=utf-8',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.txt': 'text/plain; charset=utf-8',
    '.md': 'text/markdown; charset=utf-8',
    '.ttf': 'font/ttf',
};
// Preferred first.
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

function parseArgs(argv) {
    const opts = { root: null, port: 8000, host: '127.0.0.1' };
    for (let i = 0; i < argv.length; i++) {
        const value = argv[i + 1];
        if (argv[i] === '--root') {
            opts.root = value;
        } else if (argv[i] === '--port') {
            opts.port = Number(value);
        } else if (argv[i] === '--host') {
            opts.host = value;
        } else {
            throw new Error(`unknown argument ${argv[i]}`);
        }
        i++;
    }
    if (!opts.root || !Number.isInteger(opts.port)) {
        throw new Error('usage: serve.js --root DIR [--port N] [--host H]');
    }
    return opts;
}

// The encodings the request accepts, by the q values of Accept-Encoding.
function accepted(header) {
    const out = new Set();
    for (const part of String(header || '').split(',')) {
        const [name, ...params] = part.trim().toLowerCase().split(';');
        const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
        if (name && !(q && Number(q.slice(2)) === 0)) {
            out.add(name);
        }
    }
    return out;
}

// The file a URL path names inside the root, or null. Never leaves the root.
function resolveFile(root, urlPath) {
    let rel;
    try {
        rel = decodeURIComponent(urlPath);
    } catch (e) {
        return null;
    }
    if (rel.includes('\0')) {
        return null;
    }
    if (rel.endsWith('/')) {
        rel += 'index.html';
    }
    const file = path.resolve(root, `.${path.posix.normalize(`/${rel}`)}`);
    if (file !== root && !file.startsWith(root + path.sep)) {
        return null;
    }
    const stat = fs.statSync(file, { throwIfNoEntry: false });
    return stat && stat.isFile() ? { file, stat } : null;
}

function etagOf(stat, encoding) {
    const id = crypto.createHash('sha1').update(`${stat.size}-${stat.mtimeMs}-${encoding}`).digest('hex');
    return `"${id.slice(0, 20)}"`;
}

function handle(root, req, res) {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.writeHead(405, { Allow: 'GET, HEAD' }).end();
        return;
    }
    const urlPath = new URL(req.url, 'http://host').pathname;
    const found = resolveFile(root, urlPath);
    if (!found) {
        res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
        return;
    }
    const type = TYPES[path.extname(found.file)] || 'application/octet-stream';
    let { file, stat } = found;
    let encoding = 'identity';
    const wants = accepted(req.headers['accept-encoding']);
    for (const [name, ext] of ENCODINGS) {
        const copy = wants.has(name) && fs.statSync(file + ext, { throwIfNoEntry: false });
        if (copy && copy.isFile()) {
            file += ext;
            stat = copy;
            encoding = name;
            break;
        }
    }
    const headers = {
        'Content-Type': type,
        'Cache-Control': 'no-cache',
        ETag: etagOf(stat, encoding),
        'Last-Modified': stat.mtime.toUTCString(),
        Vary: 'Accept-Encoding',
        'X-Content-Type-Options': 'nosniff',
    };
    if (encoding !== 'identity') {
        headers['Content-Encoding'] = encoding;
    }
    const match = req.headers['if-none-match'];
    if (match && match.split(',').map((t) => t.trim()).includes(headers.ETag)) {
        res.writeHead(304, headers).end();
        return;
    }
    headers['Content-Length'] = stat.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
        res.end();
        return;
    }
    fs.createReadStream(file).on('error', () => res.destroy()).pipe(res);
}

function main() {
    let opts;
    try {
        opts = parseArgs(process.argv.slice(2));
    } catch (e) {
        console.error(e.message);
        process.exit(2);
    }
    const root = fs.realpathSync(opts.root);
    const server = http.createServer((req, res) => handle(root, req, res));
    server.listen(opts.port, opts.host, () => {
        const { port } = server.address();
        console.log(`serving ${root} on http://${opts.host}:${port}/`);
    });
    for (const signal of ['SIGINT', 'SIGTERM']) {
        process.on(signal, () => {
            server.close(() => process.exit(0));
            server.closeAllConnections();
        });
    }
}

main();
