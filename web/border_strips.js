// SPDX-License-Identifier: MIT
// The picture area's border as four thin canvases along its edges: a canvas
// as large as the picture area costs every frame the page makes, even
// unchanged, and the border needs only its edges. Kept to ES2017.
/* exported ICHIJI_BORDER_STRIPS */
var ICHIJI_BORDER_STRIPS = (function () {
  'use strict';

  // Appends the strips to `parent`, above what it holds so far; they take
  // no pointer input.
  function create(parent) {
    var box = document.createElement('div');
    box.className = 'border-strips';
    box.style.cssText = 'position:absolute;left:0;top:0;pointer-events:none';
    parent.appendChild(box);
    var strips = [0, 1, 2, 3].map(function () {
      var c = document.createElement('canvas');
      c.style.cssText = 'position:absolute';
      box.appendChild(c);
      return c;
    });

    // Sizes the strips for a box of width x height CSS pixels with a border
    // `border` pixels wide, clears them, and returns their contexts, each
    // set to draw in CSS pixels of the whole box.
    function place(width, height, border, dpr) {
      var boxes = [[0, 0, width, border], [0, height - border, width, border],
        [0, border, border, height - 2 * border], [width - border, border, border, height - 2 * border]];
      return strips.map(function (c, i) {
        var b = boxes[i];
        var l = Math.floor(b[0] * dpr), t = Math.floor(b[1] * dpr);
        var w = Math.max(0, Math.ceil((b[0] + b[2]) * dpr) - l), h = Math.max(0, Math.ceil((b[1] + b[3]) * dpr) - t);
        if (c.width !== w) c.width = w;
        if (c.height !== h) c.height = h;
        c.style.left = l / dpr + 'px';
        c.style.top = t / dpr + 'px';
        c.style.width = w / dpr + 'px';
        c.style.height = h / dpr + 'px';
        var ctx = c.getContext('2d');
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.clearRect(0, 0, w, h);
        ctx.setTransform(dpr, 0, 0, dpr, -l, -t);
        return ctx;
      });
    }

    return { place: place };
  }

  return { create: create };
})();
