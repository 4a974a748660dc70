// SPDX-License-Identifier: MIT
// The gliding picture's own layer: a small canvas above the picture area's
// canvas and below the ink, moved by a transform, so that a frame of a glide
// changes no canvas pixel and the page composites only the picture's boxes.
// Clipped to the picture area's interior. Kept to ES2017.
/* exported ICHIJI_MOVING_LAYER */
var ICHIJI_MOVING_LAYER = (function () {
  'use strict';

  // Appends the layer to `parent`, above what it holds so far.
  function create(parent) {
    var clip = document.createElement('div');
    clip.className = 'moving';
    clip.style.cssText = 'position:absolute;overflow:hidden;pointer-events:none';
    var canvas = document.createElement('canvas');
    canvas.style.cssText = 'position:absolute;left:0;top:0;visibility:hidden;will-change:transform';
    clip.appendChild(canvas);
    parent.appendChild(clip);
    var ctx = canvas.getContext('2d');
    var source = null;
    var dpr = 1;
    var shown = false;

    function hide() {
      if (shown) canvas.style.visibility = 'hidden';
      shown = false;
    }
    return {
      // The interior's box in CSS pixels of the parent, and the device
      // pixel ratio; the layer starts hidden.
      place: function (left, top, width, height, ratio) {
        clip.style.left = left + 'px';
        clip.style.top = top + 'px';
        clip.style.width = width + 'px';
        clip.style.height = height + 'px';
        dpr = ratio;
        source = null;
        hide();
      },
      // Shows `picture` (a canvas at device size) with its top-left corner
      // at device pixel x, y of the interior.
      show: function (picture, x, y) {
        if (picture !== source) {
          // Whole CSS pixels a side, or the browser scales the layer to
          // them: the picture keeps its device pixels, the rest stays clear.
          var cssW = Math.ceil(picture.width / dpr), cssH = Math.ceil(picture.height / dpr);
          canvas.width = Math.round(cssW * dpr);
          canvas.height = Math.round(cssH * dpr);
          canvas.style.width = cssW + 'px';
          canvas.style.height = cssH + 'px';
          ctx.clearRect(0, 0, canvas.width, canvas.height);
          ctx.drawImage(picture, 0, 0);
          source = picture;
        }
        canvas.style.transform = 'translate(' + x / dpr + 'px,' + y / dpr + 'px)';
        if (!shown) canvas.style.visibility = '';
        shown = true;
      },
      hide: hide
    };
  }

  return { create: create };
})();
