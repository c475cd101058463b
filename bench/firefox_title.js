// SPDX-License-Identifier: GPL-3.0-or-later
// The title painted in Firefox ESR (headless, through puppeteer-core), against the floor page that
// shows only the title's picture in an <img>: the largest contentful paint (the title's picture
// in both) from navigation, alternating game and floor, nothing kept between runs; and the bytes
// (raw and gzip -9 of the files on disk) that the page had fetched by then.
// Usage: node firefox_title.js NODE_MODULES SITE_DIR [RUNS]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {serve} = require('../tests/web/puppeteer/common');

const FLOOR = '<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>floor</title></head>' +
              '<body><img src="pictures/title.png" alt="" elementtiming="title-picture"></body></html>';

const median = a => a.slice().sort((x, y) => x - y)[Math.floor(a.length / 2)];

async function main() {
  const [modules, site, runs = '11'] = process.argv.slice(2);
  const puppeteer = require(path.join(path.resolve(modules), 'puppeteer-core'));
  const dir = path.resolve(site);
  const server = await serve(dir, {extra: {'/floor.html': FLOOR}, noStore: true});
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'drommelby-firefox-'));
  const browser = await puppeteer.launch({browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true,
                                          userDataDir: path.join(home, 'profile'),
                                          env: Object.assign({}, process.env, {HOME: home})});
  try {
    const page = (await browser.pages())[0] || await browser.newPage();
    const painted = () => page.evaluate(() => new Promise(resolve => {
      new PerformanceObserver((list, obs) => {
        const e = list.getEntries().pop();
        obs.disconnect();
        const t = e.renderTime || e.loadTime;
        const fetched = [location.pathname].concat(performance.getEntriesByType('resource')
            .filter(r => r.responseEnd <= t).map(r => new URL(r.name).pathname));
        resolve({t, fetched});
      }).observe({type: 'largest-contentful-paint', buffered: true});
    }));
    const game = [], floor = [];
    let fetched = [];
    for (let i = 0; i < Number(runs); i++) {
      for (const [url, times] of [[base, game], [base + 'floor.html', floor]]) {
        await page.goto('about:blank');
        await page.goto(url);
        const r = await painted();
        times.push(r.t);
        if (url === base) fetched = r.fetched;
      }
    }
    let raw = 0, gz = 0;
    for (const p of new Set(fetched)) {
      const file = path.join(dir, p.endsWith('/') ? p + 'index.html' : p);
      if (!fs.existsSync(file)) continue;
      const data = fs.readFileSync(file);
      raw += data.length;
      gz += zlib.gzipSync(data, {level: 9}).length;
    }
    const g = median(game), f = median(floor);
    console.log('title painted (largest contentful paint), median of ' + runs + ' alternating runs: game ' + g.toFixed(1) +
                ' ms, floor ' + f.toFixed(1) + ' ms, ratio ' + (g / f).toFixed(2));
    console.log('fetched before the title was painted (' + new Set(fetched).size + ' files): ' + (raw / 1000).toFixed(1) +
                ' kB raw, ' + (gz / 1000).toFixed(1) + ' kB gzip');
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(home, {recursive: true, force: true});
  }
}

main().catch(e => {
  console.log('failed: ' + (e && e.stack || e));
  process.exit(1);
});
