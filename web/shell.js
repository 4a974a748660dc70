// SPDX-License-Identifier: MIT
// The page around the lesson: full screen and its switch, the ended page,
// the notice for a browser that cannot run the lesson, and the offline copy
// of the served edition.
/* global PageBridge, PageSpeedBox */
/* exported PageShell */
var PageShell = (function () {
  'use strict';
  var B = PageBridge;
  // The script has parsed: the shell's guard for browsers that cannot is done.
  window.onerror = null;

  // --- full screen ---
  // Browsers before the standard names have only the prefixed ones.
  var doc = /** @type {Document & { webkitFullscreenElement?: Element, webkitExitFullscreen?: () => void,
    webkitFullscreenEnabled?: boolean }} */ (document);
  function fullScreenElement() { return doc.fullscreenElement || doc.webkitFullscreenElement; }
  function toggleFullScreen() {
    var de = /** @type {HTMLElement & { webkitRequestFullscreen?: () => void }} */ (doc.documentElement);
    if (fullScreenElement()) {
      (doc.exitFullscreen || doc.webkitExitFullscreen).call(doc);
    } else {
      var request = de.requestFullscreen || de.webkitRequestFullscreen;
      if (request) {
        var p = request.call(de);
        if (p && p.catch) p.catch(function () {});
      }
    }
  }
  function leaveFullScreen() { if (fullScreenElement()) toggleFullScreen(); }
  function fullScreenOffered() {
    return !!(doc.fullscreenEnabled || doc.webkitFullscreenEnabled);
  }

  // The full-screen switch stands on the window's green: in the roomiest
  // empty place beside, below or within the lesson's design where none of
  // the window's controls and scene objects lies (hidden ones too, so that
  // it stays put as the lesson goes on), never over one. It grows with the
  // lesson up to SWITCH_PX and with its gaps; where the room is tight it
  // keeps the touch target of SWITCH_MIN_PX with SWITCH_CLEAR_PX on each
  // side, and where no place takes that it hides.
  var SWITCH_MIN_PX = 24, SWITCH_PX = 40, SWITCH_GAP = 0.15, SWITCH_CLEAR_PX = 2;

  // The boxes of the window's objects in page pixels: [left, top, right, bottom].
  function objectBoxes() {
    var boxes = [];
    for (var id = 0; id < B.count(); ++id) {
      if (B.kind(id) === B.Kind.Window || B.container(id) !== B.Container.Form) continue;
      var r = B.rect(id);
      if (r.width > 0 && r.height > 0) boxes.push([r.left, r.top, r.left + r.width, r.top + r.height]);
    }
    return boxes;
  }
  // Empty rectangles of a page `width` x `height` among `boxes`: for each
  // two of the vertical lines through the page's and the boxes' edges, the
  // gaps between the boxes that cross the strip between them.
  function emptyRects(width, height, boxes) {
    var xs = [0, width];
    boxes.forEach(function (b) { xs.push(Math.max(0, Math.min(width, b[0])), Math.max(0, Math.min(width, b[2]))); });
    xs = xs.sort(function (a, b) { return a - b; }).filter(function (x, i, all) { return i === 0 || x !== all[i - 1]; });
    var rects = [];
    for (var i = 0; i < xs.length; ++i) {
      for (var j = i + 1; j < xs.length; ++j) {
        var x1 = xs[i], x2 = xs[j], y = 0;
        var crossing = boxes.filter(function (b) { return b[0] < x2 && b[2] > x1; })
          .sort(function (a, b) { return a[1] - b[1]; });
        crossing.forEach(function (b) {
          if (b[1] > y) rects.push([x1, y, x2, Math.min(b[1], height)]);
          y = Math.max(y, b[3]);
        });
        if (y < height) rects.push([x1, y, x2, height]);
      }
    }
    return rects;
  }
  // The switch's side in a place whose shorter side is `room`, 0 where it
  // does not fit.
  function switchSide(room, largest) {
    var side = Math.min(largest, Math.floor(room * (1 - 2 * SWITCH_GAP)));
    if (side >= SWITCH_MIN_PX) return side;
    return room >= SWITCH_MIN_PX + 2 * SWITCH_CLEAR_PX ? SWITCH_MIN_PX : 0;
  }
  // The switch's box [left, top, side] in a page of `size` with the lesson's
  // objects at `boxes` and `scale`, or null where it has no place: the
  // largest switch, then the roomiest place. In a long band it stands near
  // the band's top or right end, in a pocket in its middle.
  function switchBox(size, boxes, scale) {
    var largest = Math.round(SWITCH_PX * Math.max(1, scale));
    /** @type {{ side: number, area: number, left: number, top: number } | null} */
    var best = null;
    emptyRects(size.width, size.height, boxes).forEach(function (r) {
      var w = r[2] - r[0], h = r[3] - r[1], side = switchSide(Math.min(w, h), largest);
      if (side === 0) return;
      var area = w * h;
      if (best && (side < best.side || (side === best.side && area <= best.area))) return;
      var across = Math.floor((Math.min(w, h) - side) / 2);
      var left, top;
      if (w <= h) {
        left = r[0] + across;
        top = h < 2 * w ? r[1] + Math.floor((h - side) / 2) : r[1] + across;
      } else {
        top = r[1] + across;
        left = w < 2 * h ? r[0] + Math.floor((w - side) / 2) : r[2] - across - side;
      }
      best = { side: side, area: area, left: left, top: top };
    });
    return best && [best.left, best.top, best.side];
  }
  function placeFullScreenSwitch(size) {
    var button = document.getElementById('fullscreen');
    var box = fullScreenOffered() ? switchBox(size, objectBoxes(), B.scale()) : null;
    button.hidden = !box;
    if (!box) return;
    button.style.left = box[0] + 'px';
    button.style.top = box[1] + 'px';
    button.style.width = button.style.height = box[2] + 'px';
  }
  function showFullScreenState() {
    doc.documentElement.classList.toggle('full', !!fullScreenElement());
  }
  function listen() {
    document.getElementById('fullscreen').addEventListener('click', function () { toggleFullScreen(); });
    document.addEventListener('fullscreenchange', showFullScreenState);
    document.addEventListener('webkitfullscreenchange', showFullScreenState);
  }

  // --- the end ---
  // The tab stays open on the ended page, whose button starts the lesson again.
  function showEnded() {
    PageSpeedBox.closeList();
    document.getElementById('form').style.display = 'none';
    document.getElementById('ended').hidden = false;
  }
  document.getElementById('again').addEventListener('click', function () { location.reload(); });

  // --- the page around the lesson ---
  // A browser that cannot start the lesson says why in words: one whose
  // script runs has WebAssembly unless a setting or a policy turned it off.
  // The first notice stays: a lesson that aborts for want of WebAssembly
  // still says it was turned off.
  var notice = '';
  function cannotRun(why) {
    if (notice) return;
    notice = why;
    ['loading', 'cannot', 'turned-off'].forEach(function (id) {
      var shown = id === why, element = document.getElementById(id);
      element.hidden = !shown;
      if (shown) element.removeAttribute('aria-hidden');
    });
  }
  Module['onAbort'] = function () { cannotRun('cannot'); };
  if (typeof WebAssembly !== 'object') cannotRun('turned-off');
  // Served from a web server as the app (the page with its manifest), the
  // page keeps itself for use offline; a file opened from a disk stays one file.
  if (/^https?:$/.test(location.protocol) && 'serviceWorker' in navigator &&
      document.querySelector('link[rel="manifest"]')) {
    // Each visit asks the server whether the worker changed, past any HTTP
    // cache, so that a new release is kept by the next visit.
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' })
      .then(function (registration) { return registration.update(); }).catch(function () {});
  }

  return {
    toggleFullScreen: toggleFullScreen,
    leaveFullScreen: leaveFullScreen,
    placeFullScreenSwitch: placeFullScreenSwitch,
    listen: listen,
    showEnded: showEnded
  };
})();
