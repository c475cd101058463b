// SPDX-License-Identifier: GPL-3.0-or-later
// A whole game in Firefox ESR (Debian's, through puppeteer-core and WebDriver BiDi; no browser
// is downloaded), each run with its own server on a free port of 127.0.0.1 and its own profile:
//   pointer  the script's clicks as real pointer events at pointOf() points, the real walk and
//            the real fuse; the page's events must equal the native transcript's;
//   keys     the same game with the keyboard alone (F6, Shift+F6, Ctrl+Alt+N, Tab, Space, Alt+S,
//            Enter);
//   bench    by pointer, printing the fuse's lateness on the page's clock and the walk as
//            painted (for the benchmarks).
// Usage: node play.js NODE_MODULES SITE_DIR DROMMELBY SCRIPT pointer|keys|bench
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');

const [modules, site, drommelby, script, mode] = process.argv.slice(2);
const {serve, skip, sleep} = require('./common');
const FIREFOX = '/usr/bin/firefox-esr';

function commands(file) {
  return fs.readFileSync(file, 'utf8').split('\n').map(l => l.split('#')[0].trim()).filter(l => l).map(l => l.split(/\s+/));
}

function nativeEvents(file) {
  const out = execFileSync(drommelby, ['--script', file], {encoding: 'utf8'});
  return out.split('\n').filter(l => l && !l.startsWith('> ') && !l.startsWith('= '));
}

// The walk as painted: the frames where the mail carrier stood somewhere new.
function walkLine(walk) {
  const changes = [];
  let last = null;
  for (const [t, left] of walk) {
    if (left !== null && left !== last) {
      if (last !== null) changes.push([t, left]);
      last = left;
    }
  }
  const gaps = changes.slice(1).map((c, i) => c[0] - changes[i][0]);
  const median = gaps.length ? gaps.slice().sort((a, b) => a - b)[Math.floor(gaps.length / 2)] : 0;
  const widest = gaps.length ? Math.max(...gaps) : 0;
  const moved = changes.length ? Math.abs(changes[changes.length - 1][1] - walk[0][1]) : 0;
  const span = changes.length ? changes[changes.length - 1][0] - changes[0][0] : 0;
  return 'walk: ' + moved + ' px in ' + changes.length + ' painted frames over ' + span.toFixed(0) + ' ms, median gap ' +
         median.toFixed(1) + ' ms, widest gap ' + widest.toFixed(1) + ' ms (' + (median ? widest / median : 0).toFixed(1) + ' x)';
}

async function main() {
  if (!fs.existsSync(FIREFOX)) skip(FIREFOX + ' is not installed');
  let puppeteer;
  try {
    puppeteer = require(path.join(path.resolve(modules), 'puppeteer-core'));
  } catch (e) {
    skip('puppeteer-core is not installed in ' + modules + ' (tools/web-build installs it)');
  }
  const server = await serve(path.resolve(site));
  const url = 'http://127.0.0.1:' + server.address().port + '/';
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'drommelby-firefox-'));
  const env = Object.assign({}, process.env, {HOME: home, XDG_CACHE_HOME: path.join(home, '.cache'),
                                              XDG_CONFIG_HOME: path.join(home, '.config')});
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const browser = await puppeteer.launch({browser: 'firefox', executablePath: FIREFOX, headless: true, env,
                                          userDataDir: path.join(home, 'profile'),
                                          defaultViewport: {width: 1200, height: 900}});
  try {
    const page = (await browser.pages())[0] || await browser.newPage();
    await page.goto(url);
    await page.evaluate(() => window.drommelby.ready);
    const js = (f, ...a) => page.evaluate(f, ...a);
    const events = () => js(() => window.drommelby.events());
    const busy = () => js(() => window.drommelby.busy());
    const boxOpen = () => js(() => !!document.querySelector('[data-control="msgbox.OK"]'));
    const pointOf = name => js(n => window.drommelby.pointOf(n), name);
    const click = async p => page.mouse.click(Math.floor(p.x), Math.floor(p.y));
    const titleBar = form => js(f => {
      const bar = document.querySelector('[data-form="' + f + '"] > .titlebar .caption');
      if (!bar || bar.closest('[hidden]')) return null;
      const r = bar.getBoundingClientRect();
      for (let x = r.left + 2; x < r.right; x += 8) {
        const hit = document.elementFromPoint(x, r.top + r.height / 2);
        if (hit && hit.closest('[data-form]') === bar.closest('[data-form]')) return {x, y: r.top + r.height / 2};
      }
      return null;
    }, form);
    const clickControl = async name => {
      let p = await pointOf(name);
      if (!p) {
        const bar = await titleBar(name.split('.')[0]);
        if (bar) {
          await click(bar);
          p = await pointOf(name);
        }
      }
      if (!p) throw new Error('no point where ' + name + ' can be clicked');
      await click(p);
    };
    const answerByPointer = async () => click(await pointOf('msgbox.OK'));
    const answerByKey = async () => page.keyboard.press('Enter');
    const settle = async (answer, limit = 30000) => {
      const end = Date.now() + limit;
      while (Date.now() < end) {
        if (await boxOpen()) {
          await answer();
          continue;
        }
        if (!await busy()) return;
        await sleep(10);
      }
      throw new Error('the page stayed busy');
    };
    const chord = async (mods, key) => {
      for (const m of mods) await page.keyboard.down(m);
      await page.keyboard.press(key);
      for (const m of mods.slice().reverse()) await page.keyboard.up(m);
    };
    const activeForm = () => js(() => {
      const w = document.querySelector('.win.active:not([hidden])');
      return w && w.dataset.form;
    });
    const behind = () => js(() => {
      const shown = Array.from(document.querySelectorAll('#desktop > .win[data-form]:not([hidden])'));
      shown.sort((a, b) => Number(b.style.zIndex) - Number(a.style.zIndex));
      return shown[1] ? shown[1].dataset.form : null;
    });
    const focused = () => js(() => document.activeElement && document.activeElement.dataset.control || null);
    const waitTick = async (ms, answer) => {
      const ticks = (await events()).filter(e => e === 'tick info.Timer1').length;
      await sleep(ms);
      const end = Date.now() + 5000;
      while ((await events()).filter(e => e === 'tick info.Timer1').length === ticks && Date.now() < end) await sleep(20);
      await settle(answer);
    };

    let presses = 0, backs = 0;
    const answer = mode === 'keys' ? answerByKey : answerByPointer;
    for (const cmd of commands(script)) {
      if (cmd[0] === 'wait') {
        await waitTick(Number(cmd[1]), answer);
        continue;
      }
      if (cmd[0] !== 'click') continue;
      const name = cmd[1], form = name.split('.')[0];
      if (mode !== 'keys') {
        const walk = mode === 'bench' && name === 'Form2.Command1';  // with the letter posted: the walk
        if (walk) {
          await js(() => {
            window.__walk = [];
            window.__stop = false;
            (function sample() {
              const m = document.querySelector('[data-control="Form2.mailman"]');
              window.__walk.push([performance.now(), m ? parseInt(m.style.left, 10) : null]);
              if (!window.__stop) requestAnimationFrame(sample);
            })();
          });
        }
        await clickControl(name);
        await settle(answer, 60000);
        if (walk) console.log(walkLine(await js(() => { window.__stop = true; return window.__walk; })));
        continue;
      }
      if (name === 'title.Command1') {  // "&Start"
        await chord(['Alt'], 's');
        presses++;
        await settle(answer);
        continue;
      }
      // The window right behind the front one comes forward with Shift+F6.
      if ((await activeForm()) !== form && (await behind()) === form) {
        await chord(['Shift'], 'F6');
        presses++;
        backs++;
      }
      for (let turn = 0; (await activeForm()) !== form; turn++) {
        if (turn === 30) throw new Error('F6 did not bring ' + form + ' forward; active: ' + await activeForm() + '; the last events: ' + (await events()).slice(-6).join(' / '));
        if (turn % 3 === 2) await chord(['Control', 'Alt'], 'n');
        else await page.keyboard.press('F6');
        presses++;
      }
      for (let n = 0; (await focused()) !== name; n++) {
        if (n === 60) throw new Error('Tab did not reach ' + name);
        await page.keyboard.press('Tab');
        presses++;
      }
      await page.keyboard.press(' ');
      presses++;
      await settle(answer);
    }
    const end = Date.now() + 5000;
    while (!(await events()).includes('terminate') && Date.now() < end) await sleep(50);
    const got = await events();
    if (mode === 'bench') {
      const times = await js(() => window.drommelby.eventTimes());
      const late = [];
      let on = null;
      got.forEach((e, i) => {
        if (e === 'timer info.Timer1 on') on = times[i];
        else if (e === 'tick info.Timer1' && on !== null) {
          late.push(times[i] - on - 9000);
          on = null;
        }
      });
      console.log('fuse lateness (ms): ' + late.map(x => x.toFixed(2)).join(' '));
      return 0;
    }
    const want = nativeEvents(script);
    for (let i = 0; i < Math.max(want.length, got.length); i++) {
      if (want[i] !== got[i]) {
        console.log('FAIL: the ' + mode + ' game\'s events differ from the native transcript\'s at event ' + (i + 1) +
                    ':\n    native: ' + want[i] + '\n    page:   ' + got[i]);
        return 1;
      }
    }
    if (!await js(() => !!document.querySelector('[data-control="over.again"]'))) {
      console.log('FAIL: the page does not say that the game is over');
      return 1;
    }
    console.log('won in Firefox ' + (mode === 'keys' ? 'with the keyboard alone (' + presses + ' key presses, ' + backs + ' of them Shift+F6)' : 'with the pointer') +
                ': ' + got.length + ' events, equal to the native transcript\'s');
    return 0;
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(home, {recursive: true, force: true});
  }
}

main().then(code => process.exit(code), e => {
  console.log('FAIL: ' + (e && e.stack || e));
  process.exit(1);
});
