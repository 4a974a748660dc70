// SPDX-License-Identifier: MIT
// The browser front end: builds the page's controls from the lesson's
// objects, places them where the core says, paints the canvases, and turns
// page input into queued events that the core takes while it processes
// events. No lesson logic lives here: every state comes from the core.
// Kept to ES2017: the bundled minifier rejects newer syntax.
(function () {
  'use strict';
  // The script has parsed: the shell's guard for browsers that cannot is done.
  window.onerror = null;

  // Object kinds and properties, numbered as in the core.
  var KIND = { Window: 0, Button: 1, CheckBox: 2, ComboBox: 3, Radio: 4, Picture: 5,
    Image: 6, Circle: 7, Line: 8, Label: 9 };
  var PROP = { Geometry: 0, Visible: 1, Enabled: 2, Caption: 3, Value: 4, Text: 5 };
  var EVENT = { Click: 1, MouseDown: 2, MouseMove: 3, MouseUp: 4, Text: 5, Resize: 6,
    Undo: 7, Redo: 8 };
  var LEFT = 1, RIGHT = 2, MIDDLE = 4;
  // The Japanese faces most schools' systems have, after the design face:
  // Windows, ChromeOS, iPadOS, Linux.
  var FALLBACK_FACES = ['MS PGothic', 'Meiryo', 'Yu Gothic', 'Noto Sans CJK JP', 'Noto Sans JP',
    'Hiragino Sans', 'Hiragino Kaku Gothic ProN', 'IPAPGothic', 'TakaoPGothic'];
  // Two touches that both land within this many ms and lift within the
  // next, moving less than the slop, make the wipe (a resting palm cannot).
  var TAP_LAND_MS = 250, TAP_LIFT_MS = 500, TAP_SLOP_PX = 15;
  // A contact wider or taller than this (CSS px, 3/4 inch at the reference
  // pixel, which the device pixel ratio keeps near that physical size) is a
  // palm or the side of a hand: fingertips report about half of it. A hand
  // does not grow with the window, so the lesson's scale plays no part.
  var PALM_PX = 72;
  // A pen is in use while it touches or hovers and this long after its
  // last report, so that the hand resting between two words does not draw.
  var PEN_GRACE_MS = 1000;
  // A palm's tap makes its click within this long after it lifts.
  var PALM_CLICK_MS = 1000;
  // A wait that is already due still yields to the browser this often, so
  // that the page paints and stays responsive during a late deal.
  var YIELD_EVERY_MS = 16;

  var M = Module;
  var queue = [];
  var sleeping = null;  // { wakeUp, timer } while the core waits
  var lastYield = 0;
  var takenText = '';  // the text of the event the core took last
  var measureCtx = null;
  var ended = false;
  var built = false;
  var els = [];        // element of each control id
  var gamenId = -1;    // the picture area's id
  var kinds = [];
  var tabOrder = [];
  var dirtyRects = [[], []];
  var art = {};        // picture name -> decoded image
  var artCache = {};   // "name w h" -> canvas at device size, for the current size
  var artBefore = null;  // the cache of the size before, while a relayout repaints
  var family = '';    // the design face and its fallbacks, as CSS
  var dpr = 1;
  var frame = [0, 0, 0, 0, 2];  // picture area: left, top, width, height, border
  var root, formCanvas, formCtx, gamenDiv, frameCanvas, picCanvas, picCtx, inkCanvas, inkCtx;
  var cursorCanvas, cursorCtx, cursorDirty = false;
  var mover = null;    // the gliding picture's layer (moving_layer.js)
  var strips = null;   // the picture area's border (border_strips.js)
  var formBox = [0, 0, 0, 0];  // the window canvas's box in device pixels
  var combo = null;    // the speed box's parts
  // Figures for the benchmarks: how long input waited in the queue before
  // its handler ran (the last thousand events), and when the page first
  // painted.
  var stats = { eventWaits: [] };

  function scratch() { return M['_ichiji_scratch'](); }
  function str(ptr) { return UTF8ToString(ptr); }
  function css(color) { return '#' + (0x1000000 + color).toString(16).slice(1); }
  function ints(n) { var p = scratch() >> 2; return HEAP32.subarray(p, p + n); }
  function doubles(n) { var p = scratch() >> 3; return HEAPF64.subarray(p, p + n); }

  function cssFont(px) {
    return (px < 0 ? 'bold ' : '') + Math.abs(px) + 'px ' + family;
  }

  // --- the event queue: listeners only add to it ---
  function post(type, args, text) {
    if (ended) return;
    queue.push({ type: type, args: args || [], text: text, at: performance.now() });
    if (sleeping) wakeNow();
  }
  function wakeNow() {
    var s = sleeping;
    sleeping = null;
    if (s.cancel) s.cancel();  // the precise wait (precise_wait.js)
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
      takenText = e && e.text !== undefined ? e.text : '';
      if (e) stats.eventWaits.push(performance.now() - e.at);
      if (stats.eventWaits.length > 1000) stats.eventWaits.shift();
      return e;
    },
    takenText: function () { return takenText; },
    // A caption's width and height in the page's font, as the core fits
    // auto-size labels to them.
    textSize: function (text, px) {
      var c = measureCtx || (measureCtx = document.createElement('canvas').getContext('2d'));
      if (!family) family = fontFamily();
      c.font = cssFont(px);
      var m = c.measureText(text);
      var height = m.fontBoundingBoxAscent + m.fontBoundingBoxDescent;
      return [m.width, isFinite(height) ? height : Math.abs(px) * 1.2];
    },
    clientSize: function () {
      return [document.documentElement.clientWidth, document.documentElement.clientHeight,
        window.devicePixelRatio || 1];
    },
    // Sleeps until the tick counter reaches wakeAt (negative: no deadline)
    // or an event is queued.
    wait: function (wakeAt, wakeUp) {
      // After the end the core sleeps for good: nothing wakes it.
      if (ended) return;
      var now = performance.now();
      var s = { wakeUp: wakeUp, cancel: null };
      if (wakeAt < 0) { sleeping = s; return; }
      var left = ((wakeAt - (Math.floor(now) >>> 0)) | 0);
      var due = Math.floor(now) + left;
      if (due <= now && now - lastYield < YIELD_EVERY_MS) { wakeUp(); return; }
      sleeping = s;
      // Wakes from a timer or a message turn, never from inside the core
      // (precise_wait.js).
      s.cancel = ICHIJI_PRECISE_WAIT.at(due, function () { sleeping = null; resume(s); });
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
    // The picture in its own layer (moving_layer.js); id < 0 hides it.
    float: function (id) { if (built) floatPicture(id); },
    inkSegment: function (x1, y1, x2, y2, width, color, erase, roundCap) {
      if (!inkCtx) return;
      var c = inkCtx;
      if (inkCanvas.style.display) inkCanvas.style.display = '';  // shown while it holds ink
      c.globalCompositeOperation = erase ? 'destination-out' : 'source-over';
      c.strokeStyle = erase ? '#000' : css(color);
      c.lineWidth = width;
      c.lineCap = roundCap ? 'round' : 'square';
      c.lineJoin = 'round';
      c.beginPath();
      c.moveTo(x1, y1);
      c.lineTo(x2, y2);
      c.stroke();
    },
    inkClear: function () {
      if (!inkCtx) return;
      inkCtx.clearRect(0, 0, inkCanvas.width, inkCanvas.height);
      // A canvas on the page costs every frame the page makes, even unchanged.
      inkCanvas.style.display = 'none';
    },
    stats: stats,
    // How many rendered pictures the page holds, for the tests of its memory.
    cachedPictures: function () { return Object.keys(artCache).length; }
  };
  M['front'] = front;

  // --- building the page from the lesson's objects ---
  function el(tag, cls, parent) {
    var e = document.createElement(tag);
    if (cls) e.className = cls;
    if (parent) parent.appendChild(e);
    return e;
  }

  function fontFamily() {
    var faces = [str(M['_ichiji_design_face']())].concat(FALLBACK_FACES);
    return faces.map(function (f) { return '"' + f + '"'; }).join(', ') + ', sans-serif';
  }

  function build() {
    root = document.getElementById('form');
    if (!family) family = fontFamily();
    formCanvas = el('canvas', 'form-canvas', root);
    formCtx = formCanvas.getContext('2d');
    gamenDiv = el('div', 'gamen', root);
    gamenDiv.tabIndex = -1;
    frameCanvas = el('canvas', 'frame', gamenDiv);
    strips = ICHIJI_BORDER_STRIPS.create(gamenDiv);
    picCanvas = el('canvas', 'picture', gamenDiv);
    // Opaque and handed to the display without waiting for the page's next
    // frame: a deal's frames cost the page far less this way.
    picCtx = picCanvas.getContext('2d', { alpha: false, desynchronized: true });
    mover = ICHIJI_MOVING_LAYER.create(gamenDiv);
    inkCanvas = el('canvas', 'ink', gamenDiv);
    inkCtx = inkCanvas.getContext('2d');
    cursorCanvas = el('canvas', 'cursor', gamenDiv);
    cursorCtx = cursorCanvas.getContext('2d');
    var n = M['_ichiji_count']();
    for (var id = 0; id < n; ++id) {
      var kind = M['_ichiji_kind'](id);
      kinds[id] = kind;
      var parent = M['_ichiji_container'](id) === 1 ? gamenDiv : root;
      var e = null;
      if (kind === KIND.Button) {
        e = el('button', 'control button', parent);
        e.type = 'button';
        e.addEventListener('click', clickOf(id));
      } else if (kind === KIND.CheckBox || kind === KIND.Radio) {
        e = el('label', 'control ' + (kind === KIND.CheckBox ? 'check' : 'radio'), parent);
        var box = el('input', '', e);
        box.type = kind === KIND.CheckBox ? 'checkbox' : 'radio';
        el('span', '', e);
        box.addEventListener('click', clickOf(id));
        e.addEventListener('click', noBoxClick, true);
        e.addEventListener('pointerdown', onBoxPointer);
      } else if (kind === KIND.ComboBox) {
        e = buildCombo(id, parent);
      } else if (kind === KIND.Picture) {
        e = gamenDiv;
        gamenId = id;
      }
      if (!e) continue;
      if (e !== gamenDiv) {
        var focusable = focusTarget(e);
        focusable.tabIndex = -1;
        focusable.addEventListener('blur', function (ev) { ev.target.classList.remove('tabbed'); });
        e.dataset.name = str(M['_ichiji_label'](id));
      }
      els[id] = e;
    }
    var count = M['_ichiji_tab_order'](scratch(), 512);
    tabOrder = Array.prototype.slice.call(ints(count));
    listen();
    built = true;
  }

  // A box toggles at once as browsers do; the core then decides its value
  // and the page shows what it decided. (Cancelling the click instead would
  // undo the core's value after its handler ran.)
  function clickOf(id) {
    return function () { post(EVENT.Click, [id]); };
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
    var count = M['_ichiji_entry_count'](id);
    for (var i = 0; i < count; ++i) entries.push(str(M['_ichiji_entry'](id, i)));
    entries.forEach(function (text) {
      var item = el('div', 'entry', list);
      item.textContent = text;
      item.addEventListener('pointerdown', function (ev) { ev.preventDefault(); });
      item.addEventListener('click', function () { choose(text); });
    });
    combo = { id: id, root: e, input: input, list: list, entries: entries };
    // A pick from the list hands the focus to the picture area, so that
    // arrow keys and letters change no speed after it.
    function choose(text) {
      input.value = text;
      post(EVENT.Text, [id], text);
      closeList();
      markCurrent();
      focusPicture();
    }
    combo.choose = choose;
    input.addEventListener('input', function () {
      post(EVENT.Text, [id], input.value);
      markCurrent();
    });
    arrow.addEventListener('pointerdown', function (ev) {
      if (ev.pointerType === 'touch') return;
      ev.preventDefault();
      if (input.disabled) return;
      input.focus();
      if (list.classList.contains('open')) closeList(); else openList();
    });
    // A finger's tap anywhere on the box opens the list without focusing the
    // text (no on-screen keyboard); a tap on the text of the open list
    // closes it and edits the text.
    e.addEventListener('pointerdown', function (ev) {
      if (ev.pointerType !== 'touch' || list.contains(ev.target) || input.disabled) return;
      var open = list.classList.contains('open');
      if (open && ev.target === input) { closeList(); return; }
      ev.preventDefault();
      if (open) { closeList(); return; }
      // Read-only while the list is open, in case a browser focuses the text
      // all the same: no keyboard comes up for a read-only text.
      input.readOnly = true;
      openList();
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
          post(EVENT.Text, [id], input.value);
          markCurrent();
        }
        return;
      }
      if (!open || (ev.key !== 'Escape' && ev.key !== 'Enter')) return;
      ev.preventDefault();
      // Enter on an entry of the open list picks it, as a click would.
      if (ev.key === 'Enter' && at >= 0) choose(entries[at]); else closeList();
    });
    input.addEventListener('blur', function () { closeList(); });
    return e;
  }
  function openList() { markCurrent(); combo.list.classList.add('open'); }
  function closeList() {
    if (!combo) return;
    combo.list.classList.remove('open');
    combo.input.readOnly = false;
  }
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
    M['_ichiji_rect'](id, scratch());
    var r = Array.prototype.slice.call(ints(4));
    e.style.left = r[0] + 'px';
    e.style.top = r[1] + 'px';
    e.style.width = r[2] + 'px';
    e.style.height = r[3] + 'px';
    e.style.font = cssFont(M['_ichiji_font_px'](id));
    M['_ichiji_colors'](id, scratch());
    var colors = ints(4);
    e.style.color = colors[0] >= 0 ? css(colors[0]) : '';
    if (kinds[id] !== KIND.Button && colors[1] >= 0) e.style.backgroundColor = css(colors[1]);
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
    dpr = size[2];
    document.documentElement.style.setProperty('--scale', M['_ichiji_scale']());
    root.style.font = cssFont(M['_ichiji_font_px'](0));
    sizeCanvas(formCanvas, size[0], size[1]);
    M['_ichiji_gamen_frame'](scratch());
    var f = ints(5);
    frame = [f[0], f[1], f[2], f[3], f[4]];
    gamenDiv.style.left = frame[0] + 'px';
    gamenDiv.style.top = frame[1] + 'px';
    gamenDiv.style.width = frame[2] + 'px';
    gamenDiv.style.height = frame[3] + 'px';
    var b = frame[4];
    sizeCanvas(frameCanvas, frame[2], frame[3]);
    [picCanvas, inkCanvas, cursorCanvas].forEach(function (canvas) {
      canvas.style.left = canvas.style.top = b + 'px';
      sizeCanvas(canvas, frame[2] - 2 * b, frame[3] - 2 * b);
    });
    mover.place(b, b, frame[2] - 2 * b, frame[3] - 2 * b, dpr);
    cursorDirty = true;
    placeFullScreenSwitch(size);
    // The repaint below keeps the pictures the new size still uses; the
    // rest are freed at once (a size change leaves many behind).
    artBefore = artCache;
    artCache = {};
    paintFrame();
    for (var id = 0; id < els.length; ++id) { place(id); sync(id, -1); }
    sync(0, PROP.Caption);
    dirtyRects[0] = [[0, 0, size[0], size[1]]];
    dirtyRects[1] = [[0, 0, frame[2] - 2 * b, frame[3] - 2 * b]];
    paintDirty();
    Object.keys(artBefore).forEach(function (key) { artBefore[key].width = 0; });
    artBefore = null;
    if (!document.body.dataset.ready) {
      stats.firstPaint = performance.now();
      document.body.dataset.ready = '1';
    }
  }

  // --- keeping elements in step with the core ---
  function sync(id, property) {
    if (kinds[id] === KIND.Window) {
      // The tab shows the caption's spaces as they are, not collapsed.
      document.title = str(M['_ichiji_caption'](id)).replace(/ /g, '\u00a0');
      return;
    }
    var e = els[id];
    if (!e) return;
    if (property === PROP.Geometry) place(id);
    var kind = kinds[id];
    var enabled = M['_ichiji_enabled'](id) === 1;
    var visible = M['_ichiji_visible'](id) === 1;
    var caption = str(M['_ichiji_caption'](id));
    if (kind === KIND.Button) {
      if (e.textContent !== caption) e.textContent = caption;
      e.disabled = !enabled;
    } else if (kind === KIND.CheckBox || kind === KIND.Radio) {
      var box = e.firstChild;
      box.checked = M['_ichiji_value'](id) === 1;
      box.disabled = !enabled;
      e.classList.toggle('disabled', !enabled);
      if (e.lastChild.textContent !== caption) e.lastChild.textContent = caption;
    } else if (kind === KIND.ComboBox) {
      var text = str(M['_ichiji_text'](id));
      if (combo.input.value !== text) combo.input.value = text;
      combo.input.disabled = !enabled;
      markCurrent();
    }
    e.style.display = visible ? '' : 'none';
    // A control that its handler disabled or hid gives the focus to the
    // picture area.
    var focused = document.activeElement;
    if (focused && focused !== document.body && idOfElement(focused) === id &&
        (!enabled || M['_ichiji_shown'](id) !== 1)) {
      focusPicture();
    }
  }

  function focusPicture() {
    if (gamenId >= 0 && M['_ichiji_shown'](gamenId) === 1) {
      gamenDiv.focus({ preventScroll: true });
    } else if (document.activeElement) {
      document.activeElement.blur();
    }
  }

  // --- painting: only what changed ---
  // The sunken border in the core's bands, in window pixels scaled to the device.
  function paintFrame() {
    var count = M['_ichiji_border_bands'](scratch());
    var bands = Array.prototype.slice.call(ints(4 * count));
    var w = frame[2], h = frame[3];
    // The frame canvas keeps its size and takes the pointer; four strips
    // along its edges paint the border (border_strips.js).
    frameCanvas.width = frameCanvas.height = 0;
    strips.place(w, h, frame[4], dpr).forEach(function (c) {
      for (var i = 0; i < count; ++i) {
        var from = bands[4 * i], bw = bands[4 * i + 1];
        var rw = w - 2 * from, rh = h - 2 * from;
        c.fillStyle = css(bands[4 * i + 2]);
        c.fillRect(from, from, rw, bw);
        c.fillRect(from, from, bw, rh);
        c.fillStyle = css(bands[4 * i + 3]);
        c.fillRect(from + bw, from + rh - bw, rw - bw, bw);
        c.fillRect(from + rw - bw, from + bw, bw, rh - bw);
      }
    });
  }

  // The window's canvas covers only its visible scene objects, the window's
  // colour around it (window_canvas.js).
  function fitFormCanvas() {
    M['_ichiji_colors'](0, scratch());
    var back = ints(4)[1];
    root.style.backgroundColor = back >= 0 ? css(back) : '#008000';
    M['_ichiji_form_extent'](scratch());
    var box = ICHIJI_WINDOW_CANVAS.fit(formCanvas, formCtx, ints(4), front.clientSize(), dpr, formBox);
    if (!box) return;
    formBox = box;
    dirtyRects[0] = [[box[0] / dpr, box[1] / dpr, formCanvas.width / dpr, formCanvas.height / dpr]];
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
    if (dirtyRects[0].length) fitFormCanvas();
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
    var ringShown = M['_ichiji_eraser_ring'](scratch()) === 1;
    cursorCanvas.style.display = ringShown ? '' : 'none';  // no canvas on the page without a ring
    if (!ringShown) return;
    var g = doubles(5);
    var ring = function (inset, width, color) {
      var r = g[2] / 2 - inset - width / 2;
      if (r <= 0) return;
      cursorCtx.beginPath();
      cursorCtx.arc(g[0] + g[2] / 2, g[1] + g[2] / 2, r, 0, 2 * Math.PI);
      cursorCtx.lineWidth = width;
      cursorCtx.strokeStyle = color;
      cursorCtx.stroke();
    };
    ring(0, g[3], '#282828');
    ring(g[3], g[4], '#ffffff');
  }

  function paintRect(container, r) {
    var ctx = container === 1 ? picCtx : formCtx;
    var canvas = container === 1 ? picCanvas : formCanvas;
    // The window's canvas starts where its box does (fitFormCanvas).
    var ox = container === 1 ? 0 : formBox[0], oy = container === 1 ? 0 : formBox[1];
    var l = Math.max(ox, Math.floor(r[0] * dpr)), t = Math.max(oy, Math.floor(r[1] * dpr));
    var rr = Math.min(ox + canvas.width, Math.ceil((r[0] + r[2]) * dpr));
    var rb = Math.min(oy + canvas.height, Math.ceil((r[1] + r[3]) * dpr));
    if (rr <= l || rb <= t) return;
    ctx.save();
    ctx.beginPath();
    ctx.rect(l, t, rr - l, rb - t);
    ctx.clip();
    var backId = container === 1 ? gamenId : 0;
    M['_ichiji_colors'](backId, scratch());
    var bg = ints(4);
    ctx.fillStyle = bg[1] >= 0 ? css(bg[1]) : (container === 1 ? '#ffffff' : '#008000');
    ctx.fillRect(l, t, rr - l, rb - t);
    var count = M['_ichiji_paint_list'](container, r[0], r[1], r[2], r[3], scratch(), 512);
    var ids = Array.prototype.slice.call(ints(count));
    for (var i = 0; i < ids.length; ++i) paintObject(ctx, ids[i]);
    ctx.restore();
  }

  function paintObject(ctx, id) {
    var kind = kinds[id] !== undefined ? kinds[id] : (kinds[id] = M['_ichiji_kind'](id));
    M['_ichiji_geometry'](id, scratch());
    var g = Array.prototype.slice.call(doubles(5));
    M['_ichiji_colors'](id, scratch());
    var colors = ints(4);
    var fore = colors[0], back = colors[1], border = colors[2], fill = colors[3];
    if (kind === KIND.Image) {
      var pic = picture(str(M['_ichiji_picture'](id)), g[2], g[3]);
      if (pic) ctx.drawImage(pic, g[0], g[1]);
    } else if (kind === KIND.Circle) {
      ctx.beginPath();
      ctx.arc(g[0], g[1], g[2], 0, 2 * Math.PI);
      if (fill >= 0) { ctx.fillStyle = css(fill); ctx.fill(); }
      ctx.lineWidth = g[3];
      ctx.strokeStyle = border >= 0 ? css(border) : '#000000';
      ctx.stroke();
    } else if (kind === KIND.Line) {
      ctx.beginPath();
      ctx.moveTo(g[0], g[1]);
      ctx.lineTo(g[2], g[3]);
      ctx.lineWidth = g[4];
      ctx.lineCap = 'round';
      ctx.strokeStyle = border >= 0 ? css(border) : '#000000';
      ctx.stroke();
    } else if (kind === KIND.Label) {
      if (back >= 0) { ctx.fillStyle = css(back); ctx.fillRect(g[0], g[1], g[2] - g[0], g[3] - g[1]); }
      ctx.save();
      ctx.beginPath();
      ctx.rect(g[0], g[1], g[2] - g[0], g[3] - g[1]);
      ctx.clip();
      // The text's baseline lies the font's ascent below the box's top
      // (browsers that cannot tell the ascent align the text's top instead).
      var caption = str(M['_ichiji_caption'](id));
      ctx.font = cssFont(g[4]);
      ctx.fillStyle = fore >= 0 ? css(fore) : '#000000';
      var ascent = ctx.measureText(caption).fontBoundingBoxAscent;
      ctx.textBaseline = isFinite(ascent) ? 'alphabetic' : 'top';
      ctx.fillText(caption, g[0], g[1] + (isFinite(ascent) ? Math.round(ascent) : 0));
      ctx.restore();
    }
  }

  function floatPicture(id) {
    if (id < 0) { mover.hide(); return; }
    M['_ichiji_geometry'](id, scratch());
    var g = doubles(4);
    var pic = picture(str(M['_ichiji_picture'](id)), g[2], g[3]);
    if (pic) mover.show(pic, g[0], g[1]); else mover.hide();
  }

  // A picture rendered once per device size, opaque on white as on the desktop.
  function picture(name, w, h) {
    if (!art[name] || w <= 0 || h <= 0) return null;
    var key = name + ' ' + w + ' ' + h;
    var c = artCache[key];
    if (!c && artBefore && artBefore[key]) {
      c = artCache[key] = artBefore[key];
      delete artBefore[key];
    }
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
    return (ev.shiftKey ? 1 : 0) + (ev.ctrlKey ? 2 : 0) + (ev.altKey ? 4 : 0);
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
    post(type, [code, shiftOf(ev), p[0], p[1]]);
  }

  // One pointer draws at a time: the one whose press and moves reach the
  // core. Others are left out until it lifts, so lines never fan out
  // between two hands.
  var drawer = null;   // its pointerId
  var touches = {};    // touch pointers on the picture area: id -> state
  var penHeld = false;
  var penUntil = -Infinity;  // touches draw again from this time on
  function palmSized(ev) { return ev.width > PALM_PX || ev.height > PALM_PX; }
  function penInUse() { return penHeld || performance.now() < penUntil; }
  function notePen(ev) {
    if (ev.pointerType !== 'pen') return;
    penUntil = performance.now() + PEN_GRACE_MS;
    if (ev.type === 'pointerdown') penHeld = true;
    else if (ev.type === 'pointerup' || ev.type === 'pointercancel') penHeld = false;
  }
  function endStroke(ev) {
    postMouse(EVENT.MouseUp, LEFT, ev);
    drawer = null;
  }

  function onPictureTouchDown(ev) {
    var now = performance.now();
    var fingers = Object.keys(touches).map(function (k) { return touches[k]; })
      .filter(function (t) { return !t.palm; });
    var t = touches[ev.pointerId] = { id: ev.pointerId, x: ev.clientX, y: ev.clientY, at: now, moved: false,
      palm: palmSized(ev) };
    if (t.palm) return;
    if (fingers.length === 0) {
      if (drawer === null && !penInUse()) {
        drawer = ev.pointerId;
        postMouse(EVENT.MouseDown, LEFT, ev);
      }
      return;
    }
    // A second finger soon after the first, which has hardly moved: the
    // start of a two-finger tap; the first finger's stroke ends here.
    var first = fingers[0];
    if (fingers.length === 1 && now - first.at <= TAP_LAND_MS && !first.moved) {
      first.tap = t.tap = { start: first.at, points: 2, lifted: 0 };
      if (drawer === first.id) endStroke(ev);
    }
  }
  function onPictureTouchMove(ev) {
    var t = touches[ev.pointerId];
    if (!t) return;
    if (Math.abs(ev.clientX - t.x) > TAP_SLOP_PX || Math.abs(ev.clientY - t.y) > TAP_SLOP_PX) t.moved = true;
    // A contact that spreads to a palm's size stops drawing there.
    if (!t.palm && palmSized(ev)) {
      t.palm = true;
      t.tap = null;
      if (drawer === ev.pointerId) endStroke(ev);
    }
    if (drawer === ev.pointerId) postMouse(EVENT.MouseMove, LEFT, ev);
  }
  function onPictureTouchUp(ev, cancelled) {
    var t = touches[ev.pointerId];
    if (!t) return;
    delete touches[ev.pointerId];
    if (drawer === ev.pointerId) endStroke(ev);
    var tap = t.tap;
    if (!tap || cancelled) return;
    tap.lifted += t.moved ? 10 : 1;
    if (tap.lifted === tap.points && performance.now() - tap.start <= TAP_LIFT_MS) {
      postMouse(EVENT.MouseDown, RIGHT, ev);
      postMouse(EVENT.MouseUp, RIGHT, ev);
    }
  }

  var mouseButtons = 0;  // buttons held by the mouse or pen that draws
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
    // A pen takes over from a touch (a palm may have landed first); any
    // other pointer waits until the one that draws lifts.
    if (drawer !== null && drawer !== ev.pointerId) {
      if (ev.pointerType !== 'pen' || ev.type !== 'pointerdown' || touches[drawer] === undefined) return;
      endStroke(ev);
    }
    if (ev.type === 'pointermove' && ev.button < 0) {
      postMouse(EVENT.MouseMove, held(ev.buttons), ev);
      return;
    }
    var code = buttonCode(ev.button);
    if (ev.type === 'pointercancel') {
      if (mouseButtons) endStroke(ev);
      mouseButtons = 0;
      return;
    }
    if (code === 0) return;
    // A press or release: the first button comes as pointerdown and the last
    // as pointerup; others arrive as moves with a changed button.
    var down = (held(ev.buttons) & code) !== 0;
    if (down && !(mouseButtons & code)) {
      mouseButtons |= code;
      drawer = ev.pointerId;
      gamenDiv.setPointerCapture(ev.pointerId);
      postMouse(EVENT.MouseDown, code, ev);
    } else if (!down && (mouseButtons & code)) {
      mouseButtons &= ~code;
      postMouse(EVENT.MouseUp, code, ev);
      if (!mouseButtons) drawer = null;
    }
  }

  // Tick boxes and palette entries answer a press and release inside their
  // own box, from the pointer's own position (the browser's click may be
  // moved to a neighbour for a finger), and a press gives them no focus.
  var boxPresses = {};  // pointerId -> id of the box it pressed
  function boxAt(x, y) {
    for (var id = els.length - 1; id >= 0; --id) {
      if ((kinds[id] !== KIND.CheckBox && kinds[id] !== KIND.Radio) || !els[id] ||
          M['_ichiji_shown'](id) !== 1 || M['_ichiji_enabled'](id) !== 1) continue;
      var r = els[id].getBoundingClientRect();
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return id;
    }
    return -1;
  }
  function onBoxPointer(ev) {
    if (ended) return;
    if (ev.type === 'pointerdown') {
      if (ev.button === 0 && !palmPointers[ev.pointerId]) boxPresses[ev.pointerId] = boxAt(ev.clientX, ev.clientY);
      return;
    }
    var pressed = boxPresses[ev.pointerId];
    delete boxPresses[ev.pointerId];
    if (ev.type === 'pointerup' && pressed !== undefined && pressed >= 0 &&
        boxAt(ev.clientX, ev.clientY) === pressed) {
      post(EVENT.Click, [pressed]);
    }
  }
  // A palm presses no control either: the click its tap makes is dropped.
  var palmPointers = {};  // palm-sized touch pointers: id -> true, until their click is past
  function notePalm(ev) {
    if (ev.pointerType !== 'touch') return;
    var id = ev.pointerId;
    if ((ev.type === 'pointerdown' || ev.type === 'pointermove') && palmSized(ev)) palmPointers[id] = true;
    else if (ev.type === 'pointerup' || ev.type === 'pointercancel') {
      setTimeout(function () { delete palmPointers[id]; }, PALM_CLICK_MS);
    }
  }
  function dropPalmClick(ev) {
    if (palmPointers[ev.pointerId]) { ev.preventDefault(); ev.stopPropagation(); }
  }
  // A box's own click never reaches it: a pointer is answered by its press
  // and release, and Space by the key handler (engines differ in which
  // clicks they make for a key).
  function noBoxClick(ev) { ev.preventDefault(); ev.stopPropagation(); }

  function focusables() {
    return tabOrder.filter(function (id) {
      return els[id] && M['_ichiji_shown'](id) === 1 && M['_ichiji_enabled'](id) === 1;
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
    // Tab selects nothing in the speed box, so a stray key cannot replace it.
    if (combo && target === combo.input) target.setSelectionRange(target.value.length, target.value.length);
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

  // The full-screen switch sits in the spare band beside or below the
  // lesson's design, never over it, and only where the browser offers full
  // screen; it grows with the lesson within that band.
  var SWITCH_MIN_PX = 24, SWITCH_PX = 40, SWITCH_GAP = 0.15;
  function fullScreenOffered() {
    return !!(document.fullscreenEnabled || document.webkitFullscreenEnabled);
  }
  function placeFullScreenSwitch(size) {
    var button = document.getElementById('fullscreen');
    M['_ichiji_rect'](0, scratch());
    var design = ints(4);
    var right = size[0] - design[0] - design[2], below = size[1] - design[1] - design[3];
    var band = Math.max(right, below);
    var side = Math.min(Math.floor(band * (1 - 2 * SWITCH_GAP)),
      Math.round(SWITCH_PX * Math.max(1, M['_ichiji_scale']())));
    button.hidden = !fullScreenOffered() || side < SWITCH_MIN_PX;
    if (button.hidden) return;
    var gap = Math.floor((band - side) / 2);
    button.style.width = button.style.height = side + 'px';
    button.style.left = (right >= below ? size[0] - right + gap : size[0] - side - gap) + 'px';
    button.style.top = (right >= below ? gap : size[1] - below + gap) + 'px';
  }
  function showFullScreenState() {
    var d = document;
    d.documentElement.classList.toggle('full', !!(d.fullscreenElement || d.webkitFullscreenElement));
  }

  function onKey(ev) {
    if (ended) return;
    // WebKitGTK names Shift+Tab's key "Unidentified"; its code is still Tab.
    var key = ev.key === 'Unidentified' && ev.code === 'Tab' ? 'Tab' : ev.key;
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
    // Arrow keys never walk the palette (the page would walk it in its own
    // order, not by rows) nor change the pen after a click left the focus.
    var active = document.activeElement;
    if (key.indexOf('Arrow') === 0 && active && active.type === 'radio') { ev.preventDefault(); return; }
    // Space presses only a control that has the focus frame; Enter presses
    // nothing, as on the desktop.
    if ((key === ' ' || key === 'Enter') && !(combo && active === combo.input)) {
      var tabbed = active && active.classList && active.classList.contains('tabbed');
      var box = tabbed && (active.type === 'checkbox' || active.type === 'radio');
      if (key === 'Enter' || !tabbed || box) ev.preventDefault();
      if (key === ' ' && box && !ev.repeat) post(EVENT.Click, [idOfElement(active)]);
    }
  }

  function listen() {
    ['pointerdown', 'pointermove', 'pointerup', 'pointercancel'].forEach(function (type) {
      gamenDiv.addEventListener(type, onPicturePointer);
      document.addEventListener(type, notePen, true);
      document.addEventListener(type, notePalm, true);
    });
    document.addEventListener('click', dropPalmClick, true);
    document.addEventListener('pointerup', onBoxPointer, true);
    document.addEventListener('pointercancel', onBoxPointer, true);
    // Controls never take focus from a press; a press anywhere but in the
    // speed box takes the focus out of it.
    document.addEventListener('pointerdown', function (ev) {
      if (combo && combo.root.contains(ev.target)) return;
      ev.preventDefault();
      closeList();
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
    var button = document.getElementById('fullscreen');
    button.addEventListener('click', function () { toggleFullScreen(); });
    document.addEventListener('fullscreenchange', showFullScreenState);
    document.addEventListener('webkitfullscreenchange', showFullScreenState);
    window.addEventListener('beforeunload', function (ev) {
      if (ended) return;
      ev.preventDefault();
      ev.returnValue = '';
    });
  }

  // --- the end ---
  // The tab stays open on the ended page, whose button starts the lesson again.
  function showEnded() {
    closeList();
    document.getElementById('form').style.display = 'none';
    document.getElementById('ended').hidden = false;
  }
  document.getElementById('again').addEventListener('click', function () { location.reload(); });

  // --- the page around the lesson ---
  // A browser that cannot start WebAssembly says so in words.
  function cannotRun() {
    document.getElementById('loading').hidden = true;
    document.getElementById('cannot').hidden = false;
  }
  M['onAbort'] = cannotRun;
  if (typeof WebAssembly !== 'object') cannotRun();
  // Served from a web server as the app (the page with its manifest), the
  // page keeps itself for use offline; a file opened from a disk stays one file.
  if (/^https?:$/.test(location.protocol) && 'serviceWorker' in navigator &&
      document.querySelector('link[rel="manifest"]')) {
    navigator.serviceWorker.register('sw.js').catch(function () {});
  }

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
})();
