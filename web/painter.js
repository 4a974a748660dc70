// SPDX-License-Identifier: MIT
// Painting: the window's canvas and, inside the picture area, the sunken
// border, the picture, the ink and the eraser's ring, each at device
// resolution. Only what the core marks dirty is painted again, each scene
// object by the painter of its kind, where the core's geometry puts it.
/* global PageBridge, PageLook, PageWait, ICHIJI_WINDOW_CANVAS, ICHIJI_BORDER_STRIPS, ICHIJI_MOVING_LAYER */
/* exported PagePainter */
var PagePainter = (function () {
  'use strict';
  var B = PageBridge;
  var Kind = B.Kind;
  var css = PageLook.css;

  var dpr = 1;
  var frame = { left: 0, top: 0, width: 0, height: 0, border: 2 };  // the picture area's
  var dirtyRects = [[], []];  // per container: [left, top, width, height] in CSS pixels
  var cursorDirty = false;
  var artwork = {};    // picture name -> its SVG text
  var art = {};        // picture name -> { image, ready }, once asked for
  var owed = [];       // pictures a paint lacked, still decoding
  var onComplete = null;  // called after the next paint that lacked nothing
  var floating = -1;   // the image in its own layer, or -1
  var artCache = {};   // "name w h" -> canvas at device size, for the current size
  var artBefore = null;  // the cache of the size before, while a relayout repaints
  var pictureId = -1;  // the picture area's object
  var kinds = [];      // kind of each object, as first asked
  var formCanvas, formCtx, gamenDiv, frameCanvas, picCanvas, picCtx, inkCanvas, inkCtx;
  var cursorCanvas, cursorCtx;
  // Whether the ink's and the cursor's canvases may hold pixels: clearing a
  // blank canvas still makes the browser give it its whole backing.
  var inkDrawn = false, cursorDrawn = false;
  var mover = null;    // the gliding picture's layer (moving_layer.js)
  var strips = null;   // the picture area's border (border_strips.js)
  var formBox = [0, 0];  // the window canvas's top left in device pixels
  var size = { width: 0, height: 0, dpr: 1 };  // the client area
  var built = false;

  function el(tag, cls, parent) {
    var e = document.createElement(tag);
    if (cls) e.className = cls;
    if (parent) parent.appendChild(e);
    return e;
  }

  // Makes the canvases in `root` (the window's element) and the picture
  // area's element, which it returns.
  function build(root) {
    for (var id = 0; id < B.count(); ++id) if (B.kind(id) === Kind.PictureArea) pictureId = id;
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
    // Read back tile by tile for the ink's undo snapshots: kept in memory
    // the reads are copies, not trips to the graphics card.
    inkCtx = inkCanvas.getContext('2d', { willReadFrequently: true });
    cursorCanvas = el('canvas', 'cursor', gamenDiv);
    cursorCtx = cursorCanvas.getContext('2d');
    built = true;
    return gamenDiv;
  }

  // Sizes `canvas` to whole device pixels covering cssW x cssH CSS pixels;
  // `empty` gives it the box alone, with no pixels.
  function sizeCanvas(canvas, cssW, cssH, empty) {
    var w = Math.ceil(cssW * dpr), h = Math.ceil(cssH * dpr);
    var pw = empty ? 0 : w, ph = empty ? 0 : h;
    if (canvas.width !== pw || canvas.height !== ph) {
      // A new size leaves the canvas blank.
      canvas.width = pw;
      canvas.height = ph;
      if (canvas === inkCanvas) inkDrawn = false;
      if (canvas === cursorCanvas) cursorDrawn = false;
    }
    canvas.style.width = (w / dpr) + 'px';
    canvas.style.height = (h / dpr) + 'px';
  }

  // Sizes every canvas for the client area `size` and the core's picture
  // area, before the controls are placed anew.
  function resize(clientSize) {
    size = clientSize;
    dpr = size.dpr;
    // No box the window canvas can have: the repaint below fits it anew.
    formBox = [-1, -1];
    frame = B.gamenFrame();
    gamenDiv.style.left = frame.left + 'px';
    gamenDiv.style.top = frame.top + 'px';
    gamenDiv.style.width = frame.width + 'px';
    gamenDiv.style.height = frame.height + 'px';
    var b = frame.border;
    // The frame canvas only takes the pointer: its box, and no pixels (the
    // border strips paint the border).
    sizeCanvas(frameCanvas, frame.width, frame.height, true);
    [picCanvas, inkCanvas, cursorCanvas].forEach(function (canvas) {
      canvas.style.left = canvas.style.top = b + 'px';
      sizeCanvas(canvas, frame.width - 2 * b, frame.height - 2 * b);
    });
    mover.place(b, b, frame.width - 2 * b, frame.height - 2 * b, dpr);
    cursorDirty = true;
    // The repaint below keeps the pictures the new size still uses; the
    // rest are freed after it (a size change leaves many behind).
    artBefore = artCache;
    artCache = {};
    paintFrame();
    dirtyRects[0] = [[0, 0, size.width, size.height]];
    dirtyRects[1] = [[0, 0, frame.width - 2 * b, frame.height - 2 * b]];
  }

  // Paints everything after a resize and frees the pictures it left unused.
  function repaintAll() {
    paint();
    Object.keys(artBefore || {}).forEach(function (key) { free(artBefore[key]); });
    artBefore = null;
  }

  // The sunken border in the core's bands, in window pixels scaled to the device.
  function paintFrame() {
    var bands = B.borderBands();
    var w = frame.width, h = frame.height;
    // Four strips along the edges paint the border (border_strips.js).
    strips.place(w, h, frame.border, dpr).forEach(function (c) {
      bands.forEach(function (band) {
        var from = band.from, bw = band.width;
        var rw = w - 2 * from, rh = h - 2 * from;
        c.fillStyle = css(band.topLeft);
        c.fillRect(from, from, rw, bw);
        c.fillRect(from, from, bw, rh);
        c.fillStyle = css(band.bottomRight);
        c.fillRect(from + bw, from + rh - bw, rw - bw, bw);
        c.fillRect(from + rw - bw, from + bw, bw, rh - bw);
      });
    });
  }

  // The window's canvas covers only its visible scene objects, the window's
  // colour around it (window_canvas.js).
  function fitFormCanvas() {
    var back = B.colors(0).back;
    formCanvas.parentElement.style.backgroundColor = back >= 0 ? css(back) : PageLook.look().window;
    var e = B.formExtent();
    var box = ICHIJI_WINDOW_CANVAS.fit(formCanvas, formCtx, [e.left, e.top, e.width, e.height],
      [size.width, size.height], dpr, formBox);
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

  function dirty(container, left, top, width, height) {
    if (built) dirtyRects[container].push([left, top, width, height]);
  }

  function paint() {
    if (!built) return;
    if (dirtyRects[0].length) fitFormCanvas();
    for (var c = 0; c < 2; ++c) {
      var rects = merged(dirtyRects[c]);
      dirtyRects[c] = [];
      for (var i = 0; i < rects.length; ++i) paintRect(c, rects[i]);
    }
    if (cursorDirty) paintCursor();
    if (!owed.length && onComplete) {
      var f = onComplete;
      onComplete = null;
      f();
    }
  }

  // Everything again, once a picture a paint lacked has been decoded.
  function repaintEverything() {
    dirtyRects[0] = [[0, 0, size.width, size.height]];
    dirtyRects[1] = [[0, 0, frame.width - 2 * frame.border, frame.height - 2 * frame.border]];
    paint();
    if (floating >= 0) floatPicture(floating);
  }

  // The eraser's ring, above the ink: a dark band with a light inner edge,
  // its outer edge where the eraser clears.
  function paintCursor() {
    cursorDirty = false;
    if (cursorDrawn) cursorCtx.clearRect(0, 0, cursorCanvas.width, cursorCanvas.height);
    cursorDrawn = false;
    var g = B.eraserRing();
    cursorCanvas.style.display = g ? '' : 'none';  // no canvas on the page without a ring
    if (!g) return;
    cursorDrawn = true;
    var ring = function (inset, width, color) {
      var r = g.diameter / 2 - inset - width / 2;
      if (r <= 0) return;
      cursorCtx.beginPath();
      cursorCtx.arc(g.left + g.diameter / 2, g.top + g.diameter / 2, r, 0, 2 * Math.PI);
      cursorCtx.lineWidth = width;
      cursorCtx.strokeStyle = color;
      cursorCtx.stroke();
    };
    ring(0, g.darkBand, PageLook.look().ringDark);
    ring(g.darkBand, g.lightBand, PageLook.look().ringLight);
  }

  function paintRect(container, r) {
    var gamen = container === B.Container.Gamen;
    var ctx = gamen ? picCtx : formCtx;
    var canvas = gamen ? picCanvas : formCanvas;
    // The window's canvas starts where its box does (fitFormCanvas).
    var ox = gamen ? 0 : formBox[0], oy = gamen ? 0 : formBox[1];
    var l = Math.max(ox, Math.floor(r[0] * dpr)), t = Math.max(oy, Math.floor(r[1] * dpr));
    var rr = Math.min(ox + canvas.width, Math.ceil((r[0] + r[2]) * dpr));
    var rb = Math.min(oy + canvas.height, Math.ceil((r[1] + r[3]) * dpr));
    if (rr <= l || rb <= t) return;
    ctx.save();
    ctx.beginPath();
    ctx.rect(l, t, rr - l, rb - t);
    ctx.clip();
    var back = B.colors(gamen ? pictureId : 0).back;
    ctx.fillStyle = back >= 0 ? css(back) : (gamen ? PageLook.look().picture : PageLook.look().window);
    ctx.fillRect(l, t, rr - l, rb - t);
    var ids = B.paintList(container, r[0], r[1], r[2], r[3]);
    for (var i = 0; i < ids.length; ++i) {
      var id = ids[i];
      var kind = kinds[id] !== undefined ? kinds[id] : (kinds[id] = B.kind(id));
      var paintOne = painters[kind];
      if (paintOne) paintOne(ctx, id, B.colors(id));
    }
    ctx.restore();
  }

  // One painter per kind of scene object.
  var painters = {};
  var ascents = {};  // font -> its ascent in pixels (NaN where the browser cannot tell)
  painters[Kind.Image] = function (ctx, id) {
    var p = B.imageGeometry(id);
    var pic = picture(B.picture(id), p.width, p.height);
    if (pic) ctx.drawImage(pic, p.x, p.y);
  };
  painters[Kind.Circle] = function (ctx, id, colors) {
    var c = B.circleGeometry(id);
    ctx.beginPath();
    ctx.arc(c.x, c.y, c.radius, 0, 2 * Math.PI);
    if (colors.fill >= 0) { ctx.fillStyle = css(colors.fill); ctx.fill(); }
    ctx.lineWidth = c.penWidth;
    ctx.strokeStyle = colors.border >= 0 ? css(colors.border) : PageLook.look().ink;
    ctx.stroke();
  };
  painters[Kind.Line] = function (ctx, id, colors) {
    var g = B.lineGeometry(id);
    ctx.beginPath();
    ctx.moveTo(g.x1, g.y1);
    ctx.lineTo(g.x2, g.y2);
    ctx.lineWidth = g.penWidth;
    ctx.lineCap = 'round';
    ctx.strokeStyle = colors.border >= 0 ? css(colors.border) : PageLook.look().ink;
    ctx.stroke();
  };
  painters[Kind.Label] = function (ctx, id, colors) {
    var b = B.labelGeometry(id);
    var w = b.right - b.left, h = b.bottom - b.top;
    if (colors.back >= 0) { ctx.fillStyle = css(colors.back); ctx.fillRect(b.left, b.top, w, h); }
    ctx.save();
    ctx.beginPath();
    ctx.rect(b.left, b.top, w, h);
    ctx.clip();
    // The text's baseline lies the font's ascent below the box's top
    // (browsers that cannot tell the ascent align the text's top instead).
    var caption = B.caption(id);
    var font = PageLook.font(b.fontPx);
    ctx.font = font;
    ctx.fillStyle = colors.fore >= 0 ? css(colors.fore) : PageLook.look().ink;
    // A font's ascent does not depend on the text: measured once a font.
    var ascent = ascents[font];
    if (ascent === undefined) ascent = ascents[font] = ctx.measureText(caption).fontBoundingBoxAscent;
    ctx.textBaseline = isFinite(ascent) ? 'alphabetic' : 'top';
    ctx.fillText(caption, b.left, b.top + (isFinite(ascent) ? Math.round(ascent) : 0));
    ctx.restore();
  };

  // Shows an image in its own layer where it stands (moving_layer.js), or
  // hides the layer (`id` below zero).
  function floatPicture(id) {
    if (!built) return;
    floating = id;
    if (id < 0) { mover.hide(); return; }
    var g = B.imageGeometry(id);
    var pic = picture(B.picture(id), g.width, g.height);
    if (pic) mover.show(pic, g.x, g.y); else mover.hide();
  }

  // The decoded image of a picture, or null while it decodes: each is
  // decoded when first asked for, and a paint that lacked one is repeated
  // whole when it is ready (the page counts as busy meanwhile).
  function decoded(name) {
    var a = request(name);
    if (!a || a.ready) return a ? a.image : null;
    if (!owed.length) PageWait.hold();
    if (owed.indexOf(name) < 0) owed.push(name);
    return null;
  }
  function request(name) {
    var a = art[name];
    if (a || !artwork[name]) return a || null;
    var image = new Image();
    a = art[name] = { image: image, ready: false };
    image.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(artwork[name]);
    image.decode().catch(function () {}).then(function () {
      a.ready = true;
      var k = owed.indexOf(name);
      if (k < 0) return;
      owed.splice(k, 1);
      if (owed.length) return;
      repaintEverything();
      PageWait.release();
    });
    return a;
  }

  // Gives back a rendered picture's pixels.
  function free(rendered) {
    if (rendered.close) rendered.close(); else rendered.width = 0;
  }

  // A picture rendered once per device size, opaque on white as on the
  // desktop: an image bitmap where the browser can make one at once (drawn
  // each frame, it is not copied again as a canvas is), else a canvas.
  function picture(name, w, h) {
    if (w <= 0 || h <= 0) return null;
    var image = decoded(name);
    if (!image) return null;
    var key = name + ' ' + w + ' ' + h;
    var c = artCache[key];
    if (!c && artBefore && artBefore[key]) {
      c = artCache[key] = artBefore[key];
      delete artBefore[key];
    }
    if (!c) {
      var offscreen = typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(w, h) : null;
      var bitmapCtx = offscreen && offscreen.getContext('2d');
      var canvas = null;
      /** @type {CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D | null} */
      var x = bitmapCtx || null;
      if (!x) {
        canvas = document.createElement('canvas');
        canvas.width = w;
        canvas.height = h;
        x = canvas.getContext('2d');
      }
      x.fillStyle = '#ffffff';
      x.fillRect(0, 0, w, h);
      x.drawImage(image, 0, 0, w, h);
      c = artCache[key] = bitmapCtx ? offscreen.transferToImageBitmap() : canvas;
    }
    return c;
  }

  // Takes the artwork's SVG texts by picture name; nothing is decoded yet.
  function setArtwork(texts) { artwork = texts; }

  // Decodes every picture not asked for yet and renders, at the current
  // size, those of the images in the picture area, one a turn of the
  // browser's loop: after the first screen shows, so that the first deal
  // finds them ready.
  function prepareAll() {
    var names = Object.keys(artwork).filter(function (name) { return !art[name]; });
    var ids = [];
    for (var id = 0; id < B.count(); ++id) {
      if (B.kind(id) === Kind.Image && B.container(id) === B.Container.Gamen) ids.push(id);
    }
    var step = function () {
      if (names.length) {
        request(names.shift());
      } else if (ids.length) {
        var id = ids.shift();
        var a = art[B.picture(id)];
        if (a && !a.ready) { ids.unshift(id); setTimeout(step, 20); return; }
        var g = B.imageGeometry(id);
        picture(B.picture(id), g.width, g.height);
      } else {
        return;
      }
      setTimeout(step, 0);
    };
    step();
  }

  // One ink segment, from the core's ink sheet.
  function inkSegment(s) {
    if (!inkCtx) return;
    var c = inkCtx;
    if (inkCanvas.style.display) inkCanvas.style.display = '';  // shown while it holds ink
    inkDrawn = true;
    c.globalCompositeOperation = s.erase ? 'destination-out' : 'source-over';
    c.strokeStyle = s.erase ? '#000' : css(s.color);
    c.lineWidth = s.width;
    c.lineCap = s.roundCap ? 'round' : 'square';
    c.lineJoin = 'round';
    c.beginPath();
    c.moveTo(s.x1, s.y1);
    c.lineTo(s.x2, s.y2);
    c.stroke();
  }

  // A box of the ink canvas's pixels and the page's memory at `p`, RGBA
  // row by row, as the core's ink history keeps them.
  function inkPixels(p, w, h) {
    return new ImageData(new Uint8ClampedArray(HEAPU8.buffer, p, w * h * 4), w, h);
  }
  function inkRead(x, y, w, h, p) {
    if (!inkCtx) return;
    HEAPU8.set(inkCtx.getImageData(x, y, w, h).data, p);
  }
  function inkWrite(x, y, w, h, p) {
    if (!inkCtx) return;
    if (!p) {
      inkCtx.clearRect(x, y, w, h);
      return;
    }
    if (inkCanvas.style.display) inkCanvas.style.display = '';
    inkCtx.putImageData(inkPixels(p, w, h), x, y);
  }
  return {
    build: build,
    resize: resize,
    repaintAll: repaintAll,
    dirty: dirty,
    paint: paint,
    cursorChanged: function () { cursorDirty = true; },
    inkSegment: inkSegment,
    inkSize: function () {
      return { left: 0, top: 0, width: inkCanvas ? inkCanvas.width : 0, height: inkCanvas ? inkCanvas.height : 0 };
    },
    inkRead: inkRead,
    inkWrite: inkWrite,
    inkClear: function () {
      if (!inkCtx) return;
      if (inkDrawn) inkCtx.clearRect(0, 0, inkCanvas.width, inkCanvas.height);
      inkDrawn = false;
      // A canvas on the page costs every frame the page makes, even unchanged.
      inkCanvas.style.display = 'none';
    },
    floatPicture: floatPicture,
    setArtwork: setArtwork,
    prepareAll: prepareAll,
    // Calls `f` after the next paint that lacked no picture.
    whenComplete: function (f) { onComplete = f; },
    // A pointer's position in CSS pixels of the picture area's interior.
    interiorPoint: function (ev) {
      var r = picCanvas.getBoundingClientRect();
      return { x: ev.clientX - r.left, y: ev.clientY - r.top };
    },
    // Whether an element is the picture area's own (not a palette entry).
    isSurface: function (target) {
      return target === inkCanvas || target === picCanvas || target === gamenDiv || target === frameCanvas;
    },
    // How many rendered pictures the page holds, for the tests of its memory.
    cachedPictures: function () { return Object.keys(artCache).length; }
  };
})();
