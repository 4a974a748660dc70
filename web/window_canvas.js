// SPDX-License-Identifier: MIT
// The window's canvas covers only the box its visible scene objects need: a
// canvas on the page costs every frame the page makes, by its size, and the
// window's colour can show around it. Kept to ES2017.
/* exported ICHIJI_WINDOW_CANVAS */
var ICHIJI_WINDOW_CANVAS = (function () {
  'use strict';

  // Places `canvas` over `extent` (left, top, width, height in CSS pixels of
  // the window), clipped to a client area of size[0] x size[1], at `dpr`.
  // `current` is its box so far in device pixels [left, top]. Returns the
  // new box when the canvas moved or changed size (its pixels are then gone
  // and `ctx` draws in device pixels of the window), or null.
  function fit(canvas, ctx, extent, size, dpr, current) {
    var l = Math.max(0, Math.floor(extent[0] * dpr)), t = Math.max(0, Math.floor(extent[1] * dpr));
    var r = Math.max(l, Math.min(Math.ceil(size[0] * dpr), Math.ceil((extent[0] + extent[2]) * dpr)));
    var b = Math.max(t, Math.min(Math.ceil(size[1] * dpr), Math.ceil((extent[1] + extent[3]) * dpr)));
    if (extent[2] <= 0 || extent[3] <= 0) { r = l; b = t; }
    if (l === current[0] && t === current[1] && r - l === canvas.width && b - t === canvas.height) return null;
    canvas.width = r - l;
    canvas.height = b - t;
    canvas.style.left = l / dpr + 'px';
    canvas.style.top = t / dpr + 'px';
    canvas.style.width = (r - l) / dpr + 'px';
    canvas.style.height = (b - t) / dpr + 'px';
    ctx.setTransform(1, 0, 0, 1, -l, -t);
    return [l, t];
  }

  return { fit: fit };
})();
