// SPDX-License-Identifier: MIT
// The browser front end: builds the page's controls from the lesson's
// objects, places them where the core says, paints the canvases, and turns
// page input into queued events that the core takes while it processes
// events. No lesson logic lives here: every state comes from the core.
// Kept to ES2017: the bundled minifier rejects newer syntax.
/* global PageBridge */
(function () {
  'use strict';

  // The core's numbers and readers (generated from web/bridge.json).
  var B = PageBridge;
  var Kind = B.Kind, Property = B.Property, Container = B.Container, EVENT = B.Event;
  var LEFT = B.Button.Left, RIGHT = B.Button.Right, MIDDLE = B.Button.Middle;
  // The Japanese faces most schools' systems have, after the design face:
  // Windows, ChromeOS, iPadOS, Linux.
  var FALLBACK_FACES = ['MS PGothic', 'Meiryo', 'Yu Gothic', 'Noto Sans CJK JP', 'Noto Sans JP',
    'Hiragino Sans', 'Hiragino Kaku Gothic ProN', 'IPAPGothic', 'TakaoPGothic'];
  // Two touches that both land within this many ms and lift within the
  // next, moving less than the slop, make the wipe (a resting palm cannot).
  var TAP_LAND_MS = 250, TAP_LIFT_MS = 500, TAP_SLOP_PX = 15;
  // A wait that is already due still yields to the browser this often, so
  // that the page paints and stays responsive during a late deal.
  var YIELD_EVERY_MS = 16;
  // Timers fire a little late: wake this early and finish on message turns
  // (a timer alone ends frames a millisecond late, message turns alone keep
  // the page busy).
  var TIMER_LEAD_MS = 0.5;

  var M = Module;
  var queue = [];
  var sleeping = null;  // { wakeUp, timer } while the core waits
  var lastYield = 0;
  var ended = false;
  var built = false;
  var els = [];        // element of each control id
  var gamenId = -1;    // the picture area's id
  var kinds = [];
  var tabOrder = [];
  var dirtyRects = [[], []];
  var art = {};        // picture name -> decoded image
  var artCache = {};   // "name w h" -> canvas at device size
  var family = '';    // the design face and its fallbacks, as CSS
  var dpr = 1;
  var frame = { left: 0, top: 0, width: 0, height: 0, border: 2 };  // the picture area's
  var root, formCanvas, formCtx, gamenDiv, frameCanvas, picCanvas, picCtx, inkCanvas, inkCtx;
  var cursorCanvas, cursorCtx, cursorDirty = false;
  var combo = null;    // the speed box's parts
  // Figures for the benchmarks: how long input waited in the queue before
  // its handler ran (the last thousand events), and when the page first
  // painted.
  var stats = { eventWaits: [] };
  var channel = new MessageChannel();
  var channelWake = null;
  channel.port1.onmessage = function () {
    var f = channelWake;
    channelWake = null;
    if (f) f();
  };

  function css(color) { return '#' + (0x1000000 + color).toString(16).slice(1); }

  function cssFont(px) {
    return (px < 0 ? 'bold ' : '') + Math.abs(px) + 'px ' + family;
  }

  // --- the event queue: listeners only add to it ---
  var takenText = '';  // the text of the event taken last
  // Queues an event of `type` with what `fields` give of its target
  // control, pointer (button, shift, x, y) and text.
  function post(type, fields) {
    if (ended) return;
    var f = fields || {};
    var text = f.text || '';
    queue.push({ type: type, target: f.target === undefined ? -1 : f.target, button: f.button || 0,
      shift: f.shift || 0, x: f.x || 0, y: f.y || 0, text: text, textBytes: lengthBytesUTF8(text),
      at: performance.now() });
    if (sleeping) wakeNow();
  }
  function wakeNow() {
    var s = sleeping;
    sleeping = null;
    clearTimeout(s.timer);
    channelWake = null;
    // Resumes the core from a fresh microtask, never from inside a listener.
    Promise.resolve().then(function () { resume(s); });
  }
  function resume(s) {
    lastYield = performance.now();
    s.wakeUp();
  }

  var front = {
    ticks: function () { return Math.floor(performance.now()) >>> 0; },
    hasEvent: function () { return queue.length > 0; },
    nextEvent: function () {
      var e = queue.shift();
      if (e) stats.eventWaits.push(performance.now() - e.at);
      if (stats.eventWaits.length > 1000) stats.eventWaits.shift();
      takenText = e ? e.text : '';
      return e;
    },
    eventText: function () { return takenText; },
    clientSize: function () {
      return { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight,
        dpr: window.devicePixelRatio || 1 };
    },
    // Sleeps until the tick counter reaches wakeAt (negative: no deadline)
    // or an event is queued.
    wait: function (wakeAt, wakeUp) {
      var now = performance.now();
      var s = { wakeUp: wakeUp, timer: 0 };
      if (wakeAt < 0) { sleeping = s; return; }
      var left = ((wakeAt - (Math.floor(now) >>> 0)) | 0);
      var due = Math.floor(now) + left;
      if (due <= now && now - lastYield < YIELD_EVERY_MS) { wakeUp(); return; }
      sleeping = s;
      var turn = function () {
        channelWake = check;
        channel.port2.postMessage(0);
      };
      // Runs from a timer or a message turn, never from inside the core.
      var check = function () {
        if (sleeping !== s) return;
        var t = performance.now();
        if (t >= due) { sleeping = null; resume(s); return; }
        if (due - t > TIMER_LEAD_MS + 1) s.timer = setTimeout(check, due - t - TIMER_LEAD_MS);
        else turn();
      };
      // A wait that is already due still goes round the browser's loop once.
      if (due <= now) turn(); else check();
    },
    ended: function () {
      ended = true;
      queue = [];
      showEnded();
    },
    objectChanged: function (id, property) { if (built) sync(id, property); },
    dirty: function (c, l, t, w, h) { if (built) dirtyRects[c].push([l, t, w, h]); },
    relayout: function () { relayout(); },
    paint: function () { if (built) paintDirty(); },
    cursorChanged: function () { cursorDirty = true; },
    inkSegment: function (s) {
      if (!inkCtx) return;
      var c = inkCtx;
      c.globalCompositeOperation = s.erase ? 'destination-out' : 'source-over';
      c.strokeStyle = s.erase ? '#000' : css(s.color);
      c.lineWidth = s.width;
      c.lineCap = s.roundCap ? 'round' : 'square';
      c.lineJoin = 'round';
      c.beginPath();
      c.moveTo(s.x1, s.y1);
      c.lineTo(s.x2, s.y2);
      c.stroke();
    },
    inkClear: function () {
      if (inkCtx) inkCtx.clearRect(0, 0, inkCanvas.width, inkCanvas.height);
    },
    stats: stats
  };
  Module['front'] = front;

  // --- building the page from the lesson's objects ---
  function el(tag, cls, parent) {
    var e = document.createElement(tag);
    if (cls) e.className = cls;
    if (parent) parent.appendChild(e);
    return e;
  }

  function build() {
    root = document.getElementById('form');
    var faces = [B.designFace()].concat(FALLBACK_FACES);
    family = faces.map(function (f) { return '"' + f + '"'; }).join(', ') + ', sans-serif';
    formCanvas = el('canvas', 'form-canvas', root);
    formCtx = formCanvas.getContext('2d');
    gamenDiv = el('div', 'gamen', root);
    gamenDiv.tabIndex = -1;
    frameCanvas = el('canvas', 'frame', gamenDiv);
    picCanvas = el('canvas', 'picture', gamenDiv);
    // Opaque and handed to the display without waiting for the page's next
    // frame: a deal's frames cost the page far less this way.
    picCtx = picCanvas.getContext('2d', { alpha: false, desynchronized: true });
    inkCanvas = el('canvas', 'ink', gamenDiv);
    inkCtx = inkCanvas.getContext('2d');
    cursorCanvas = el('canvas', 'cursor', gamenDiv);
    cursorCtx = cursorCanvas.getContext('2d');
    var n = B.count();
    for (var id = 0; id < n; ++id) {
      var kind = B.kind(id);
      kinds[id] = kind;
      var parent = B.container(id) === Container.Gamen ? gamenDiv : root;
      var e = null;
      if (kind === Kind.CommandButton) {
        e = el('button', 'control button', parent);
        e.type = 'button';
        e.addEventListener('click', clickOf(id));
      } else if (kind === Kind.CheckBox || kind === Kind.RadioButton) {
        e = el('label', 'control ' + (kind === Kind.CheckBox ? 'check' : 'radio'), parent);
        var box = el('input', '', e);
        box.type = kind === Kind.CheckBox ? 'checkbox' : 'radio';
        el('span', '', e);
        box.addEventListener('click', clickOf(id));
      } else if (kind === Kind.ComboBox) {
        e = buildCombo(id, parent);
      } else if (kind === Kind.PictureArea) {
        e = gamenDiv;
        gamenId = id;
      }
      if (!e) continue;
      if (e !== gamenDiv) {
        var focusable = focusTarget(e);
        focusable.tabIndex = -1;
        focusable.addEventListener('blur', function (ev) { ev.target.classList.remove('tabbed'); });
        e.dataset.name = B.label(id);
      }
      els[id] = e;
    }
    tabOrder = B.tabOrder();
    listen();
    built = true;
  }

  // A box toggles at once as browsers do; the core then decides its value
  // and the page shows what it decided. (Cancelling the click instead would
  // undo the core's value after its handler ran.)
  function clickOf(id) {
    return function () { post(EVENT.Click, { target: id }); };
  }

  function buildCombo(id, parent) {
    var e = el('div', 'control combo', parent);
    var input = el('input', 'speed', e);
    input.type = 'text';
    input.autocomplete = 'off';
    input.spellcheck = false;
    var arrow = el('div', 'arrow', e);
    var list = el('div', 'list', e);
    var entries = [];
    var count = B.entryCount(id);
    for (var i = 0; i < count; ++i) entries.push(B.entry(id, i));
    entries.forEach(function (text) {
      var item = el('div', 'entry', list);
      item.textContent = text;
      item.addEventListener('pointerdown', function (ev) { ev.preventDefault(); });
      item.addEventListener('click', function () { choose(text); });
    });
    combo = { id: id, root: e, input: input, list: list, entries: entries };
    function choose(text) {
      input.value = text;
      post(EVENT.Text, { target: id, text: text });
      closeList();
      markCurrent();
    }
    combo.choose = choose;
    input.addEventListener('input', function () {
      post(EVENT.Text, { target: id, text: input.value });
      markCurrent();
    });
    arrow.addEventListener('pointerdown', function (ev) {
      ev.preventDefault();
      if (input.disabled) return;
      input.focus();
      if (list.classList.contains('open')) closeList(); else openList();
    });
    input.addEventListener('keydown', function (ev) {
      var open = list.classList.contains('open');
      var at = entries.indexOf(input.value);
      if (ev.key === 'ArrowDown' && ev.altKey) { openList(); ev.preventDefault(); return; }
      if (ev.key === 'ArrowDown' || ev.key === 'ArrowUp') {
        var next = ev.key === 'ArrowDown' ? Math.min(entries.length - 1, at + 1) : Math.max(0, at - 1);
        if (at < 0) next = ev.key === 'ArrowDown' ? 0 : entries.length - 1;
        ev.preventDefault();
        if (next !== at) {
          input.value = entries[next];
          post(EVENT.Text, { target: id, text: input.value });
          markCurrent();
        }
        return;
      }
      if (open && (ev.key === 'Escape' || ev.key === 'Enter')) { closeList(); ev.preventDefault(); }
    });
    input.addEventListener('blur', function () { closeList(); });
    return e;
  }
  function openList() { markCurrent(); combo.list.classList.add('open'); }
  function closeList() { if (combo) combo.list.classList.remove('open'); }
  // The list's current entry is the one equal to the box's text, if any.
  function markCurrent() {
    var items = combo.list.children;
    for (var i = 0; i < items.length; ++i)
      items[i].classList.toggle('current', combo.entries[i] === combo.input.value);
  }

  // The element that takes focus for a control.
  function focusTarget(e) {
    if (e.classList.contains('check') || e.classList.contains('radio')) return e.firstChild;
    if (e.classList.contains('combo')) return e.firstChild;
    return e;
  }
  function idOfElement(node) {
    for (var id = 0; id < els.length; ++id) {
      var e = els[id];
      if (e && (e === node || (e !== gamenDiv && e.contains(node)))) return id;
    }
    return -1;
  }

  // --- placing: every box comes from the core's arithmetic ---
  function place(id) {
    var e = els[id];
    if (!e || e === gamenDiv) return;
    var r = B.rect(id);
    e.style.left = r.left + 'px';
    e.style.top = r.top + 'px';
    e.style.width = r.width + 'px';
    e.style.height = r.height + 'px';
    e.style.font = cssFont(B.fontPx(id));
    var colors = B.colors(id);
    e.style.color = colors.fore >= 0 ? css(colors.fore) : '';
    if (kinds[id] !== Kind.CommandButton && colors.back >= 0) e.style.backgroundColor = css(colors.back);
  }

  function sizeCanvas(canvas, cssW, cssH) {
    var w = Math.ceil(cssW * dpr), h = Math.ceil(cssH * dpr);
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
    canvas.style.width = (w / dpr) + 'px';
    canvas.style.height = (h / dpr) + 'px';
  }

  function relayout() {
    if (!built) build();
    var size = front.clientSize();
    dpr = size.dpr;
    document.documentElement.style.setProperty('--scale', String(B.scale()));
    root.style.font = cssFont(B.fontPx(0));
    sizeCanvas(formCanvas, size.width, size.height);
    frame = B.gamenFrame();
    gamenDiv.style.left = frame.left + 'px';
    gamenDiv.style.top = frame.top + 'px';
    gamenDiv.style.width = frame.width + 'px';
    gamenDiv.style.height = frame.height + 'px';
    var b = frame.border;
    sizeCanvas(frameCanvas, frame.width, frame.height);
    [picCanvas, inkCanvas, cursorCanvas].forEach(function (canvas) {
      canvas.style.left = canvas.style.top = b + 'px';
      sizeCanvas(canvas, frame.width - 2 * b, frame.height - 2 * b);
    });
    cursorDirty = true;
    paintFrame();
    for (var id = 0; id < els.length; ++id) { place(id); sync(id, -1); }
    sync(0, Property.Caption);
    dirtyRects[0] = [[0, 0, size.width, size.height]];
    dirtyRects[1] = [[0, 0, frame.width - 2 * b, frame.height - 2 * b]];
    paintDirty();
    if (!document.body.dataset.ready) {
      stats.firstPaint = performance.now();
      document.body.dataset.ready = '1';
    }
  }

  // --- keeping elements in step with the core ---
  function sync(id, property) {
    if (kinds[id] === Kind.Window) {
      // The tab shows the caption's spaces as they are, not collapsed.
      document.title = B.caption(id).replace(/ /g, '\u00a0');
      return;
    }
    var e = els[id];
    if (!e) return;
    if (property === Property.Geometry) place(id);
    var kind = kinds[id];
    var enabled = B.enabled(id);
    var visible = B.visible(id);
    var caption = B.caption(id);
    if (kind === Kind.CommandButton) {
      if (e.textContent !== caption) e.textContent = caption;
      e.disabled = !enabled;
    } else if (kind === Kind.CheckBox || kind === Kind.RadioButton) {
      var box = e.firstChild;
      box.checked = B.value(id) === 1;
      box.disabled = !enabled;
      e.classList.toggle('disabled', !enabled);
      if (e.lastChild.textContent !== caption) e.lastChild.textContent = caption;
    } else if (kind === Kind.ComboBox) {
      var text = B.text(id);
      if (combo.input.value !== text) combo.input.value = text;
      combo.input.disabled = !enabled;
      markCurrent();
    }
    e.style.display = visible ? '' : 'none';
    // A control that its handler disabled or hid gives the focus to the
    // picture area.
    var focused = document.activeElement;
    if (focused && focused !== document.body && idOfElement(focused) === id &&
        (!enabled || !B.shown(id))) {
      focusPicture();
    }
  }

  function focusPicture() {
    if (gamenId >= 0 && B.shown(gamenId)) {
      gamenDiv.focus({ preventScroll: true });
    } else if (document.activeElement) {
      document.activeElement.blur();
    }
  }

  // --- painting: only what changed ---
  // The sunken border in the core's bands, in window pixels scaled to the device.
  function paintFrame() {
    var c = frameCanvas.getContext('2d');
    var w = frame.width, h = frame.height;
    c.setTransform(dpr, 0, 0, dpr, 0, 0);
    c.clearRect(0, 0, w, h);
    B.borderBands().forEach(function (band) {
      var from = band.from, bw = band.width;
      var rw = w - 2 * from, rh = h - 2 * from;
      c.fillStyle = css(band.topLeft);
      c.fillRect(from, from, rw, bw);
      c.fillRect(from, from, bw, rh);
      c.fillStyle = css(band.bottomRight);
      c.fillRect(from + bw, from + rh - bw, rw - bw, bw);
      c.fillRect(from + rw - bw, from + bw, bw, rh - bw);
    });
  }

  function merged(rects) {
    if (rects.length <= 8) return rects;
    var l = Infinity, t = Infinity, r = -Infinity, b = -Infinity;
    rects.forEach(function (x) {
      l = Math.min(l, x[0]); t = Math.min(t, x[1]);
      r = Math.max(r, x[0] + x[2]); b = Math.max(b, x[1] + x[3]);
    });
    return [[l, t, r - l, b - t]];
  }

  function paintDirty() {
    for (var c = 0; c < 2; ++c) {
      var rects = merged(dirtyRects[c]);
      dirtyRects[c] = [];
      for (var i = 0; i < rects.length; ++i) paintRect(c, rects[i]);
    }
    if (cursorDirty) paintCursor();
  }

  // The eraser's ring, above the ink: a dark band with a light inner edge,
  // its outer edge where the eraser clears.
  function paintCursor() {
    cursorDirty = false;
    cursorCtx.clearRect(0, 0, cursorCanvas.width, cursorCanvas.height);
    var g = B.eraserRing();
    if (!g) return;
    var ring = function (inset, width, color) {
      var r = g.diameter / 2 - inset - width / 2;
      if (r <= 0) return;
      cursorCtx.beginPath();
      cursorCtx.arc(g.left + g.diameter / 2, g.top + g.diameter / 2, r, 0, 2 * Math.PI);
      cursorCtx.lineWidth = width;
      cursorCtx.strokeStyle = color;
      cursorCtx.stroke();
    };
    ring(0, g.darkBand, '#282828');
    ring(g.darkBand, g.lightBand, '#ffffff');
  }

  function paintRect(container, r) {
    var ctx = container === 1 ? picCtx : formCtx;
    var canvas = container === 1 ? picCanvas : formCanvas;
    var l = Math.max(0, Math.floor(r[0] * dpr)), t = Math.max(0, Math.floor(r[1] * dpr));
    var rr = Math.min(canvas.width, Math.ceil((r[0] + r[2]) * dpr));
    var rb = Math.min(canvas.height, Math.ceil((r[1] + r[3]) * dpr));
    if (rr <= l || rb <= t) return;
    ctx.save();
    ctx.beginPath();
    ctx.rect(l, t, rr - l, rb - t);
    ctx.clip();
    var backId = container === 1 ? gamenId : 0;
    var back = B.colors(backId).back;
    ctx.fillStyle = back >= 0 ? css(back) : (container === 1 ? '#ffffff' : '#008000');
    ctx.fillRect(l, t, rr - l, rb - t);
    var ids = B.paintList(container, r[0], r[1], r[2], r[3]);
    for (var i = 0; i < ids.length; ++i) paintObject(ctx, ids[i]);
    ctx.restore();
  }

  function paintObject(ctx, id) {
    var kind = kinds[id] !== undefined ? kinds[id] : (kinds[id] = B.kind(id));
    var colors = B.colors(id);
    var fore = colors.fore, back = colors.back, border = colors.border, fill = colors.fill;
    if (kind === Kind.Image) {
      var p = B.imageGeometry(id);
      var pic = picture(B.picture(id), p.width, p.height);
      if (pic) ctx.drawImage(pic, p.x, p.y);
    } else if (kind === Kind.Circle) {
      var c = B.circleGeometry(id);
      ctx.beginPath();
      ctx.arc(c.x, c.y, c.radius, 0, 2 * Math.PI);
      if (fill >= 0) { ctx.fillStyle = css(fill); ctx.fill(); }
      ctx.lineWidth = c.penWidth;
      ctx.strokeStyle = border >= 0 ? css(border) : '#000000';
      ctx.stroke();
    } else if (kind === Kind.Line) {
      var g = B.lineGeometry(id);
      ctx.beginPath();
      ctx.moveTo(g.x1, g.y1);
      ctx.lineTo(g.x2, g.y2);
      ctx.lineWidth = g.penWidth;
      ctx.lineCap = 'round';
      ctx.strokeStyle = border >= 0 ? css(border) : '#000000';
      ctx.stroke();
    } else if (kind === Kind.Label) {
      var b = B.labelGeometry(id);
      if (back >= 0) { ctx.fillStyle = css(back); ctx.fillRect(b.left, b.top, b.right - b.left, b.bottom - b.top); }
      ctx.save();
      ctx.beginPath();
      ctx.rect(b.left, b.top, b.right - b.left, b.bottom - b.top);
      ctx.clip();
      // The text's baseline lies the font's ascent below the box's top
      // (browsers that cannot tell the ascent align the text's top instead).
      var caption = B.caption(id);
      ctx.font = cssFont(b.fontPx);
      ctx.fillStyle = fore >= 0 ? css(fore) : '#000000';
      var ascent = ctx.measureText(caption).fontBoundingBoxAscent;
      ctx.textBaseline = isFinite(ascent) ? 'alphabetic' : 'top';
      ctx.fillText(caption, b.left, b.top + (isFinite(ascent) ? Math.round(ascent) : 0));
      ctx.restore();
    }
  }

  // A picture rendered once per device size, opaque on white as on the desktop.
  function picture(name, w, h) {
    if (!art[name] || w <= 0 || h <= 0) return null;
    var key = name + ' ' + w + ' ' + h;
    var c = artCache[key];
    if (!c) {
      c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      var x = c.getContext('2d');
      x.fillStyle = '#ffffff';
      x.fillRect(0, 0, w, h);
      x.drawImage(art[name], 0, 0, w, h);
      artCache[key] = c;
    }
    return c;
  }

  // --- input ---
  function interiorPoint(ev) {
    var r = picCanvas.getBoundingClientRect();
    return [ev.clientX - r.left, ev.clientY - r.top];
  }
  function shiftOf(ev) {
    return (ev.shiftKey ? B.Shift.Shift : 0) + (ev.ctrlKey ? B.Shift.Ctrl : 0) + (ev.altKey ? B.Shift.Alt : 0);
  }
  // Page button numbers (0 left, 1 middle, 2 right) to the core's codes.
  function buttonCode(button) {
    return button === 0 ? LEFT : button === 2 ? RIGHT : button === 1 ? MIDDLE : 0;
  }
  function held(buttons) {
    return (buttons & 1 ? LEFT : 0) + (buttons & 2 ? RIGHT : 0) + (buttons & 4 ? MIDDLE : 0);
  }
  function postMouse(type, code, ev) {
    var p = interiorPoint(ev);
    post(type, { button: code, shift: shiftOf(ev), x: p[0], y: p[1] });
  }

  var touches = {};    // touch pointers on the picture area: id -> state
  var pen = null;      // the touch pointer that draws, if any
  function onPictureTouchDown(ev) {
    var now = performance.now();
    var ids = Object.keys(touches);
    touches[ev.pointerId] = { x: ev.clientX, y: ev.clientY, at: now, moved: false };
    if (ids.length === 0) {
      pen = ev.pointerId;
      postMouse(EVENT.MouseDown, LEFT, ev);
      return;
    }
    // A second finger soon after the first, which has hardly moved: the
    // start of a two-finger tap; the first finger's stroke ends here.
    var first = touches[ids[0]];
    if (ids.length === 1 && now - first.at <= TAP_LAND_MS && !first.moved) {
      first.tap = touches[ev.pointerId].tap = { start: first.at, points: 2, lifted: 0 };
      if (pen !== null) { postMouse(EVENT.MouseUp, LEFT, ev); pen = null; }
    }
  }
  function onPictureTouchMove(ev) {
    var t = touches[ev.pointerId];
    if (!t) return;
    if (Math.abs(ev.clientX - t.x) > TAP_SLOP_PX || Math.abs(ev.clientY - t.y) > TAP_SLOP_PX) t.moved = true;
    if (ev.pointerId === pen) postMouse(EVENT.MouseMove, LEFT, ev);
  }
  function onPictureTouchUp(ev, cancelled) {
    var t = touches[ev.pointerId];
    if (!t) return;
    delete touches[ev.pointerId];
    if (ev.pointerId === pen) { postMouse(EVENT.MouseUp, LEFT, ev); pen = null; }
    var tap = t.tap;
    if (!tap || cancelled) return;
    tap.lifted += t.moved ? 10 : 1;
    if (tap.lifted === tap.points && performance.now() - tap.start <= TAP_LIFT_MS) {
      postMouse(EVENT.MouseDown, RIGHT, ev);
      postMouse(EVENT.MouseUp, RIGHT, ev);
    }
  }

  var mouseButtons = 0;  // buttons held by the mouse or pen on the picture area
  function onPicturePointer(ev) {
    if (ended) return;
    // A press on a palette entry is the entry's alone.
    if (ev.target !== inkCanvas && ev.target !== picCanvas && ev.target !== gamenDiv &&
        ev.target !== frameCanvas) return;
    if (ev.pointerType === 'touch') {
      if (ev.type === 'pointerdown') { gamenDiv.setPointerCapture(ev.pointerId); onPictureTouchDown(ev); }
      else if (ev.type === 'pointermove') onPictureTouchMove(ev);
      else onPictureTouchUp(ev, ev.type === 'pointercancel');
      ev.preventDefault();
      return;
    }
    if (ev.type === 'pointermove' && ev.button < 0) {
      postMouse(EVENT.MouseMove, held(ev.buttons), ev);
      return;
    }
    var code = buttonCode(ev.button);
    if (ev.type === 'pointercancel') {
      if (mouseButtons) postMouse(EVENT.MouseUp, LEFT, ev);
      mouseButtons = 0;
      return;
    }
    if (code === 0) return;
    // A press or release: the first button comes as pointerdown and the last
    // as pointerup; others arrive as moves with a changed button.
    var down = (held(ev.buttons) & code) !== 0;
    if (down && !(mouseButtons & code)) {
      mouseButtons |= code;
      gamenDiv.setPointerCapture(ev.pointerId);
      postMouse(EVENT.MouseDown, code, ev);
    } else if (!down && (mouseButtons & code)) {
      mouseButtons &= ~code;
      postMouse(EVENT.MouseUp, code, ev);
    }
  }

  function focusables() {
    return tabOrder.filter(function (id) {
      return els[id] && B.shown(id) && B.enabled(id);
    });
  }
  // Tab walks the layout's tab order over the shown, enabled controls.
  function tab(back) {
    var list = focusables();
    if (list.length === 0) return;
    var at = list.indexOf(idOfElement(document.activeElement));
    var next = at < 0 ? (back ? list.length - 1 : 0) : (at + (back ? list.length - 1 : 1)) % list.length;
    var e = els[list[next]];
    if (e === gamenDiv) { gamenDiv.focus({ preventScroll: true }); return; }
    var target = focusTarget(e);
    target.focus({ preventScroll: true });
    target.classList.add('tabbed');
  }

  function toggleFullScreen() {
    var d = document;
    var current = d.fullscreenElement || d.webkitFullscreenElement;
    var de = d.documentElement;
    if (current) {
      (d.exitFullscreen || d.webkitExitFullscreen).call(d);
    } else {
      var request = de.requestFullscreen || de.webkitRequestFullscreen;
      if (request) {
        var p = request.call(de);
        if (p && p.catch) p.catch(function () {});
      }
    }
  }

  function onKey(ev) {
    if (ended) return;
    var key = ev.key;
    var mod = ev.ctrlKey || ev.metaKey;
    if (mod && !ev.altKey && (key === 'z' || key === 'Z' || key === 'y' || key === 'Y')) {
      // Always the ink's undo and redo, also inside the speed box.
      ev.preventDefault();
      var redo = key === 'y' || key === 'Y' || ev.shiftKey;
      post(redo ? EVENT.Redo : EVENT.Undo);
      return;
    }
    if (key === 'F11') { ev.preventDefault(); toggleFullScreen(); return; }
    // A stray reload or history key must not end the lesson.
    if (key === 'F5' || key === 'BrowserBack' || key === 'BrowserForward' || key === 'BrowserRefresh' ||
        (mod && (key === 'r' || key === 'R')) || (ev.altKey && (key === 'ArrowLeft' || key === 'ArrowRight'))) {
      ev.preventDefault();
      return;
    }
    if (key === 'Tab') { ev.preventDefault(); closeList(); tab(ev.shiftKey); return; }
    // Space and Enter press only a control that has the focus frame; Enter
    // presses a box as Space does.
    if ((key === ' ' || key === 'Enter') && !(combo && document.activeElement === combo.input)) {
      var a = document.activeElement;
      var tabbed = a && a.classList && a.classList.contains('tabbed');
      if (!tabbed) ev.preventDefault();
      else if (key === 'Enter' && a.tagName === 'INPUT') { ev.preventDefault(); a.click(); }
    }
  }

  function listen() {
    ['pointerdown', 'pointermove', 'pointerup', 'pointercancel'].forEach(function (type) {
      gamenDiv.addEventListener(type, onPicturePointer);
    });
    // Controls never take focus from a press; a press anywhere but in the
    // speed box takes the focus out of it.
    document.addEventListener('pointerdown', function (ev) {
      if (combo && combo.root.contains(ev.target)) return;
      ev.preventDefault();
      if (combo && document.activeElement === combo.input) focusPicture();
      else if (document.activeElement && document.activeElement.classList)
        document.activeElement.classList.remove('tabbed');
    }, true);
    document.addEventListener('mousedown', function (ev) {
      if (!(combo && combo.root.contains(ev.target))) ev.preventDefault();
    }, true);
    document.addEventListener('contextmenu', function (ev) { ev.preventDefault(); });
    document.addEventListener('keydown', onKey, true);
    window.addEventListener('resize', function () {
      for (var i = 0; i < queue.length; ++i) if (queue[i].type === EVENT.Resize) return;
      post(EVENT.Resize);
    });
    window.addEventListener('beforeunload', function (ev) {
      if (ended) return;
      ev.preventDefault();
      ev.returnValue = '';
    });
  }

  // --- the end ---
  function showEnded() {
    closeList();
    document.getElementById('form').style.display = 'none';
    document.getElementById('ended').style.display = '';
    try { window.close(); } catch (e) { /* a tab the script did not open stays */ }
  }
  window.addEventListener('error', function (ev) {
    // The core's end reaches the page as an exit status: expected, not a fault.
    if (ev.error && ev.error.name === 'ExitStatus') ev.preventDefault();
  });
  window.addEventListener('unhandledrejection', function (ev) {
    if (ev.reason && ev.reason.name === 'ExitStatus') ev.preventDefault();
  });

  // --- start-up: the artwork is decoded before the core starts ---
  M['preRun'] = [function () {
    addRunDependency('artwork');
    var names = Object.keys(ICHIJI_ARTWORK);
    Promise.all(names.map(function (name) {
      var img = new Image();
      img.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(ICHIJI_ARTWORK[name]);
      art[name] = img;
      return img.decode().catch(function () {});
    })).then(function () { removeRunDependency('artwork'); });
  }];
  M['onExit'] = function () { ended = true; };
})();
