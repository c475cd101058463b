// SPDX-License-Identifier: GPL-3.0-or-later
// Writes, at build time, the title window as the page's own HTML: the page's windows
// (web/desk.js) replay the build's recording (title.js) against the small DOM below, and what
// they built is written out as the desktop's markup, so that the title paints with no script
// before it.  Once its pictures are in, web/start.js shows it and runs desk.js, whose replay of
// the same recording then takes these elements over.  The desktop is fitted as for a browser
// window of 1200 × 900 at one device pixel per CSS pixel (scale 1, the usual case); the page
// fits it to the real window when desk.js runs.
// Usage: node title-page.js DESK_JS TITLE_JS > title.html
'use strict';
const fs = require('fs');
const vm = require('vm');

const VOID = new Set(['img', 'input', 'br']);
const kebab = (s) => s.replace(/[A-Z]/g, (c) => '-' + c.toLowerCase());
const camel = (s) => s.replace(/-([a-z])/g, (m, c) => c.toUpperCase());
const escapeText = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/\u00a0/g, '&nbsp;');
const escapeAttr = (s) => s.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/\u00a0/g, '&nbsp;');

class Text {
  constructor(data) { this.data = data; this.parentNode = null; this.nodeType = 3; }
  appendData(s) { this.data += s; }
  get textContent() { return this.data; }
  html() { return escapeText(this.data); }
}

class Element {
  constructor(doc, tag) {
    this.ownerDocument = doc;
    this.localName = tag;
    this.nodeType = 1;
    this.tagName = tag.toUpperCase();
    this.attrs = new Map();  // in the order they were first set, as the browser keeps them
    this.childNodes = [];
    this.parentNode = null;
    this.styles = new Map();
    const styles = this.styles, el = this;
    this.style = new Proxy({}, {
      get: (t, k) => styles.get(kebab(String(k))) || '',
      set: (t, k, v) => {
        const name = kebab(String(k));
        if (v === '' || v === null) styles.delete(name); else styles.set(name, String(v));
        el.syncStyle();
        return true;
      },
    });
    this.dataset = new Proxy({}, {
      get: (t, k) => el.getAttribute('data-' + kebab(String(k))) || undefined,
      set: (t, k, v) => { el.setAttribute('data-' + kebab(String(k)), v); return true; },
      deleteProperty: (t, k) => { el.removeAttribute('data-' + kebab(String(k))); return true; },
    });
  }
  syncStyle() {
    if (!this.styles.size) return this.removeAttribute('style');
    this.setAttribute('style', Array.from(this.styles, ([k, v]) => k + ': ' + v + ';').join(' '));
  }
  setAttribute(k, v) { this.attrs.set(k, String(v)); }
  getAttribute(k) { return this.attrs.has(k) ? this.attrs.get(k) : null; }
  hasAttribute(k) { return this.attrs.has(k); }
  removeAttribute(k) { this.attrs.delete(k); }
  flag(k, on) { if (on) this.setAttribute(k, ''); else this.removeAttribute(k); }

  get id() { return this.getAttribute('id') || ''; }
  set id(v) { this.setAttribute('id', v); }
  get className() { return this.getAttribute('class') || ''; }
  set className(v) { this.setAttribute('class', v); }
  get hidden() { return this.hasAttribute('hidden'); }
  set hidden(v) { this.flag('hidden', v); }
  get disabled() { return this.hasAttribute('disabled'); }
  set disabled(v) { this.flag('disabled', v); }
  set tabIndex(v) { this.setAttribute('tabindex', v); }
  set alt(v) { this.setAttribute('alt', v); }
  set title(v) { this.setAttribute('title', v); }
  set type(v) { this.setAttribute('type', v); }
  set src(v) { this.setAttribute('src', v); }
  get src() { return this.getAttribute('src') || ''; }
  set draggable(v) { this.setAttribute('draggable', v ? 'true' : 'false'); }
  // The pictures are not loaded here: a window is written as it waits for them, unseen.
  get complete() { return false; }
  get naturalWidth() { return 0; }

  get classList() {
    const el = this;
    const list = () => el.className.split(/\s+/).filter(Boolean);
    const put = (l) => { el.className = l.join(' '); };
    return {
      contains: (c) => list().includes(c),
      add: (c) => { if (!list().includes(c)) put(list().concat([c])); },
      remove: (c) => put(list().filter((x) => x !== c)),
      toggle: (c, on) => {
        const has = list().includes(c);
        if (on === undefined) on = !has;
        if (on && !has) put(list().concat([c]));
        if (!on && has) put(list().filter((x) => x !== c));
        return on;
      },
    };
  }

  get children() { return this.childNodes.filter((n) => n instanceof Element); }
  get firstElementChild() { return this.children[0] || null; }
  get lastChild() { return this.childNodes[this.childNodes.length - 1] || null; }
  get nextElementSibling() {
    if (!this.parentNode) return null;
    const sibs = this.parentNode.children;
    return sibs[sibs.indexOf(this) + 1] || null;
  }
  appendChild(n) { return this.insertBefore(n, null); }
  insertBefore(n, before) {
    if (n.parentNode) n.parentNode.childNodes.splice(n.parentNode.childNodes.indexOf(n), 1);
    const at = before ? this.childNodes.indexOf(before) : -1;
    if (at < 0) this.childNodes.push(n); else this.childNodes.splice(at, 0, n);
    n.parentNode = this;
    return n;
  }
  remove() { if (this.parentNode) this.parentNode.childNodes.splice(this.parentNode.childNodes.indexOf(this), 1); }
  get textContent() { return this.childNodes.map((n) => n.textContent).join(''); }
  set textContent(v) {
    this.childNodes.forEach((n) => { n.parentNode = null; });
    this.childNodes = v ? [new Text(String(v))] : [];
    if (v) this.childNodes[0].parentNode = this;
  }
  set innerHTML(v) { throw new Error('title-page: innerHTML is not supported'); }
  addEventListener() {}
  removeEventListener() {}
  focus() { this.ownerDocument.activeElement = this; }
  getBoundingClientRect() { return {left: 0, top: 0, right: 0, bottom: 0, width: 0, height: 0}; }
  get offsetHeight() { return 0; }

  // Selectors: compound ones of a tag, #id, .class and [attribute], joined by spaces.
  matches(selector) { return matchList(this, selector.trim().split(/\s+/)); }
  closest(selector) {
    for (let e = this; e instanceof Element; e = e.parentNode) if (e.matches(selector)) return e;
    return null;
  }
  querySelectorAll(selector) {
    const out = [];
    const walk = (e) => e.children.forEach((c) => { if (c.matches(selector)) out.push(c); walk(c); });
    walk(this);
    return out;
  }
  querySelector(selector) { return this.querySelectorAll(selector)[0] || null; }

  html() {
    const doc = this.ownerDocument;
    const attrs = Array.from(this.attrs, ([k, v]) => ' ' + k + '="' + escapeAttr(v) + '"').join('');
    // The focus the runtime gives the window is there at the first paint too.
    const focus = doc.activeElement === this ? ' autofocus' : '';
    const open = '<' + this.localName + attrs + focus + '>';
    if (VOID.has(this.localName)) return open;
    return open + this.childNodes.map((n) => n.html()).join('') + '</' + this.localName + '>';
  }
}

function matchOne(e, compound) {
  const parts = compound.match(/^[a-z0-9]+|#[\w-]+|\.[\w-]+|\[[^\]]+\]/gi);
  return parts.every((p) => {
    if (p[0] === '#') return e.id === p.slice(1);
    if (p[0] === '.') return e.classList.contains(p.slice(1));
    if (p[0] === '[') {
      const m = p.slice(1, -1).match(/^([\w-]+)(?:="([^"]*)")?$/);
      if (!m) throw new Error('title-page: unsupported selector ' + p);
      return e.hasAttribute(m[1]) && (m[2] === undefined || e.getAttribute(m[1]) === m[2]);
    }
    return e.localName === p.toLowerCase();
  });
}
function matchList(e, compounds) {
  if (!matchOne(e, compounds[compounds.length - 1])) return false;
  if (compounds.length === 1) return true;
  for (let a = e.parentNode; a instanceof Element; a = a.parentNode) if (matchList(a, compounds.slice(0, -1))) return true;
  return false;
}

function main() {
  const [deskJs, titleJs] = process.argv.slice(2);
  const doc = {activeElement: null, readyState: 'complete'};
  doc.createElement = (tag) => new Element(doc, tag);
  doc.createTextNode = (data) => new Text(data);
  doc.documentElement = Object.assign(new Element(doc, 'html'), {clientWidth: 1200});
  doc.body = doc.documentElement.appendChild(new Element(doc, 'body'));
  const frame = doc.body.appendChild(new Element(doc, 'div'));
  frame.id = 'desktop-frame';
  frame.className = 'loading';  // as in web/index.html: the program is still on its way
  ['getElementById', 'querySelector', 'querySelectorAll'].forEach((m) => {
    doc[m] = m === 'getElementById' ? (id) => doc.documentElement.querySelector('#' + id) :
                                      (s) => doc.documentElement[m](s);
  });
  doc.addEventListener = () => {};
  const page = {
    document: doc, innerHeight: 900, devicePixelRatio: 1, console: console, Promise: Promise,
    addEventListener: () => {}, setTimeout: () => 0, clearTimeout: () => {},
    requestAnimationFrame: () => 0, performance: {mark: () => {}},
    Start: {painted: () => new Promise(() => {}), arrived: () => new Promise(() => {})},
  };
  page.window = page;
  vm.createContext(page);
  vm.runInContext(fs.readFileSync(deskJs, 'utf8'), page, {filename: deskJs});
  vm.runInContext(fs.readFileSync(titleJs, 'utf8'), page, {filename: titleJs});
  process.stdout.write(frame.html() + '\n');
}

main();
