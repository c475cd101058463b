// SPDX-License-Identifier: GPL-3.0-or-later
// What the puppeteer tests share: the site served on a free port of 127.0.0.1, and skipping.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
               '.ico': 'image/x-icon', '.css': 'text/css', '.json': 'application/json'};

// Pages of `extra` (path -> HTML) are served beside the site's files; `noStore` tells the
// browser to keep nothing (each benchmark run fetches everything again).
function serve(dir, {extra = {}, noStore = false} = {}) {
  const server = http.createServer((req, res) => {
    let p = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const store = noStore ? {'Cache-Control': 'no-store'} : {};
    if (extra[p] !== undefined) {
      res.writeHead(200, Object.assign({'Content-Type': 'text/html'}, store));
      return res.end(extra[p]);
    }
    if (p.endsWith('/')) p += 'index.html';
    const file = path.join(dir, path.normalize(p));
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      return res.end();
    }
    res.writeHead(200, Object.assign({'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream'}, store));
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function skip(why) {
  console.log('SKIP: ' + why);
  process.exit(77);
}

const sleep = ms => new Promise(r => setTimeout(r, ms));

module.exports = {serve, skip, sleep};
