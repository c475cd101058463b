// SPDX-License-Identifier: GPL-3.0-or-later
// The game's keys in a real, headed browser (Chromium or Firefox ESR, Debian's) with real X key
// events (xdotool, through XTEST), on an X server of its own (Xvfb on a free display) with a
// window manager, its own D-Bus session, home and profile: each key does what the game says,
// the browser does nothing with it, and afterwards the page still has the focus.
// Usage: node real_keys.js NODE_MODULES SITE_DIR chromium|firefox
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {spawn, spawnSync, execFileSync} = require('child_process');
const {serve, skip, sleep} = require('./common');

const [modules, site, engine] = process.argv.slice(2);
const BROWSERS = {chromium: '/usr/bin/chromium', firefox: '/usr/bin/firefox-esr'};

function startX(env) {
  return new Promise((resolve, reject) => {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                       {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
    let out = '';
    xvfb.stdio[3].on('data', d => {
      out += d;
      if (out.includes('\n')) resolve({xvfb, display: ':' + out.trim()});
    });
    xvfb.on('exit', () => reject(new Error('Xvfb did not start')));
  });
}

async function main() {
  for (const tool of ['Xvfb', 'xdotool', 'dbus-daemon', 'openbox'])
    if (spawnSync('sh', ['-c', 'command -v ' + tool]).status !== 0) skip(tool + ' is not installed');
  if (!fs.existsSync(BROWSERS[engine])) skip(BROWSERS[engine] + ' is not installed');
  let puppeteer;
  try {
    puppeteer = require(path.join(path.resolve(modules), 'puppeteer-core'));
  } catch (e) {
    skip('puppeteer-core is not installed in ' + modules + ' (tools/web-build installs it)');
  }
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'drommelby-keys-'));
  const run = path.join(home, 'run');
  fs.mkdirSync(run, {mode: 0o700});
  const procs = [];
  let browser = null, server = null;
  try {
    const x = await startX();
    procs.push(x.xvfb);
    const env = Object.assign({}, process.env, {DISPLAY: x.display, HOME: home, XDG_RUNTIME_DIR: run,
                                                XDG_CONFIG_HOME: path.join(home, '.config'),
                                                XDG_CACHE_HOME: path.join(home, '.cache'), GSETTINGS_BACKEND: 'memory'});
    for (const k of ['WAYLAND_DISPLAY', 'DBUS_SESSION_BUS_ADDRESS', 'SESSION_MANAGER', 'XDG_SESSION_TYPE',
                     'XDG_CURRENT_DESKTOP', 'MOZ_HEADLESS'])
      delete env[k];
    const bus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], {env, stdio: ['ignore', 'pipe', 'ignore']});
    procs.push(bus);
    env.DBUS_SESSION_BUS_ADDRESS = await new Promise(resolve => {
      let out = '';
      bus.stdout.on('data', d => {
        out += d;
        if (out.includes('\n')) resolve(out.trim());
      });
    });
    procs.push(spawn('openbox', ['--sm-disable'], {env, stdio: 'ignore'}));
    await sleep(300);
    server = await serve(path.resolve(site));
    const url = 'http://127.0.0.1:' + server.address().port + '/';
    const args = engine === 'chromium' ?
        ['--no-first-run', '--disable-gpu', '--password-store=basic', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--window-size=1200,960', '--window-position=0,0'].concat(
            process.getuid() === 0 ? ['--no-sandbox'] : []) :
        ['--width=1200', '--height=960'];
    browser = await puppeteer.launch({browser: engine === 'chromium' ? 'chrome' : 'firefox', executablePath: BROWSERS[engine],
                                      headless: false, env, args, userDataDir: path.join(home, 'profile'),
                                      defaultViewport: null});
    const page = (await browser.pages())[0] || await browser.newPage();
    await page.goto(url);
    await page.evaluate(() => window.drommelby.ready);
    const js = (f, ...a) => page.evaluate(f, ...a);
    const xdo = (...a) => execFileSync('xdotool', a, {env, encoding: 'utf8'}).trim();
    // The browser's window in front with the X focus, and a real click on the page (below the
    // desktop, on nothing of the game's) so that the keyboard is in the page as a player's is.
    const win = xdo('search', '--sync', '--onlyvisible', '--pid', String(browser.process().pid)).split('\n').pop();
    xdo('windowactivate', '--sync', win);
    const spot = await js(() => {
      const k = document.getElementById('keys').getBoundingClientRect();
      return {x: k.left + k.width / 2, y: k.bottom + 6, dx: window.mozInnerScreenX, dy: window.mozInnerScreenY};
    });
    const geo = xdo('getwindowgeometry', '--shell', win);
    const wx = Number(/X=(\d+)/.exec(geo)[1]), wy = Number(/Y=(\d+)/.exec(geo)[1]), wh = Number(/HEIGHT=(\d+)/.exec(geo)[1]);
    const inner = await js(() => [window.innerHeight, window.outerHeight]);
    const top = spot.dy !== undefined ? spot.dy : wy + (wh - inner[0]);
    const left = spot.dx !== undefined ? spot.dx : wx;
    xdo('mousemove', '--sync', String(Math.round(left + spot.x)), String(Math.round(top + spot.y)));
    xdo('click', '1');
    await sleep(200);

    const state = () => js(() => {
      const a = document.activeElement, w = document.querySelector('.win.active:not([hidden])');
      return {focus: document.hasFocus(), inPage: !!a && (a === document.body || !!a.closest('#desktop-frame')),
              control: a && a.dataset.control || null, form: w && w.dataset.form, box: !!document.querySelector('.msgbox'),
              menu: !!document.querySelector('.dropdown:not([hidden])'), events: window.drommelby.events().length,
              quit: !!document.querySelector('[data-form="quit"]:not([hidden])'), url: location.href};
    });
    const failures = [];
    let last = await state();
    const key = async (k, what, expect) => {
      xdo('key', '--clearmodifiers', k);
      await sleep(250);
      const s = await state();
      const problem = !s.focus ? 'the page lost the focus' : !s.inPage ? 'the focus left the game' :
          s.url !== url ? 'the browser went to ' + s.url : expect && expect(s, last) === false ? 'it did not ' + what : null;
      if (problem) failures.push(k + ': ' + problem + ' (' + JSON.stringify(s) + ')');
      last = s;
      return s;
    };
    if (!(await state()).focus) failures.push('the page did not have the focus to begin with');
    await key('alt+s', 'start the game', s => s.form !== 'title' && s.events > 2);
    await key('alt', 'leave the keyboard in the page');
    const first = last.form;
    await key('F6', 'bring another window forward', (s, b) => s.form !== b.form);
    await key('shift+F6', 'go back to the window in front before', s => s.form === first);
    await key('Tab', 'move the focus to a control', (s, b) => s.control && s.control !== b.control);
    const focusAt = last.control;
    await key('Tab', 'move the focus on', (s, b) => s.control !== b.control);
    const focusNext = last.control;
    await key('shift+Tab', 'move the focus back', s => s.control === focusAt);
    // A held key presses once: Tab held while the X server repeats it moves the focus one control on.
    execFileSync('xset', ['r', 'on', 'r', 'rate', '200', '25'], {env});
    await js(() => {
      window.__repeats = window.__moves = 0;
      document.addEventListener('keydown', e => { if (e.repeat) window.__repeats++; }, true);
      document.addEventListener('focusin', () => window.__moves++, true);
    });
    xdo('keydown', 'Tab');
    await sleep(900);
    xdo('keyup', 'Tab');
    await sleep(250);
    {
      const s = await state(), [repeats, moves] = await js(() => [window.__repeats, window.__moves]);
      if (!repeats) failures.push('a held Tab was not repeated by the X server: nothing to check');
      else if (moves !== 1 || s.control !== focusNext)
        failures.push('Tab held (' + repeats + ' repeats) moved the focus ' + moves + ' times, to ' + s.control +
                      ', not once to ' + focusNext);
      last = s;
    }
    await key('shift+Tab', 'move the focus back', s => s.control === focusAt);
    await key('ctrl+alt+n', 'bring another window forward', (s, b) => s.form !== b.form);
    for (let i = 0; i < 8 && last.form !== 'info'; i++) await key('F6', 'bring the Information window forward');
    await key('F1', 'show how to play', s => s.box);
    await key('Return', 'close the box', s => !s.box);
    await key('alt+q', 'open the Quit menu', s => s.menu);
    await key('Escape', 'close the menu', s => !s.menu);
    await key('alt+q', 'open the Quit menu', s => s.menu);
    await key('q', 'ask whether to quit', s => s.quit);
    for (let i = 0; i < 4 && last.control !== 'quit.Command3'; i++) await key('Tab', 'move to Cancel');
    await key('space', 'close the quit window', s => !s.quit);
    if (engine === 'chromium') {  // as the keys line says there (Firefox keeps Ctrl+Q for itself)
      for (let i = 0; i < 8 && last.form !== 'info'; i++) await key('F6', 'bring the Information window forward');
      await key('ctrl+q', 'ask whether to quit', s => s.quit);
      for (let i = 0; i < 4 && last.control !== 'quit.Command3'; i++) await key('Tab', 'move to Cancel');
      await key('space', 'close the quit window', s => !s.quit);
    }
    await key('Escape', 'leave the keyboard in the page');
    await key('F6', 'bring another window forward', (s, b) => s.form !== b.form);
    const keysLine = await js(() => document.getElementById('keys').textContent.replace(/\s+/g, ' '));
    const quitWords = engine === 'firefox' ? 'Alt+Q then Q asks to quit' : 'Ctrl+Q asks to quit';
    if (!keysLine.includes(quitWords)) failures.push('the keys line does not say "' + quitWords + '": ' + keysLine);
    if (failures.length) {
      failures.forEach(f => console.log('FAIL: ' + f));
      return 1;
    }
    console.log('the game\'s keys in headed ' + engine + ' with real X key events: each did its work, the focus stayed in the page');
    return 0;
  } finally {
    if (browser) await browser.close().catch(() => {});
    if (server) server.close();
    for (const p of procs.reverse()) p.kill();
    fs.rmSync(home, {recursive: true, force: true});
  }
}

main().then(code => process.exit(code), e => {
  console.log('FAIL: ' + (e && e.stack || e));
  process.exit(1);
});
