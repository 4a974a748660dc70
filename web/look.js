// SPDX-License-Identifier: MIT
// The lesson's look as the core's look table holds it (view/look.h), read
// once over the bridge: colours as CSS, the font faces as one CSS family,
// and the ink's undo and redo keys.
/* global PageBridge */
/* exported PageLook */
var PageLook = (function () {
  'use strict';
  var B = PageBridge;
  var table = null;
  var family = '';
  var inkKeys = null;

  // A colour 0xRRGGBB as CSS.
  function css(color) { return '#' + (0x1000000 + color).toString(16).slice(1); }

  // The table, in CSS colours. Read once the core runs.
  function look() {
    if (!table) {
      var t = B.look();
      table = { window: css(t.window), picture: css(t.picture), ink: css(t.ink), ringDark: css(t.ringDark),
        ringLight: css(t.ringLight) };
    }
    return table;
  }

  // The faces in the order they are tried, then any that shows Japanese.
  function fontFamily() {
    if (!family) {
      var faces = [];
      for (var i = 0; i < B.fontFaceCount(); ++i) faces.push('"' + B.fontFace(i) + '"');
      family = faces.join(', ') + ', sans-serif';
    }
    return family;
  }

  // A CSS font of `px` pixels, bold when `px` is negative.
  function font(px) {
    return (px < 0 ? 'bold ' : '') + Math.abs(px) + 'px ' + fontFamily();
  }

  // The ink's key for a key press: 'undo', 'redo', or '' for any other key.
  // Ctrl or Command with the letter, Shift as the table says, never Alt.
  function inkKeyOf(ev) {
    if (!(ev.ctrlKey || ev.metaKey) || ev.altKey || ev.key.length !== 1) return '';
    if (!inkKeys) inkKeys = B.inkKeys();
    var letter = ev.key.toUpperCase().charCodeAt(0);
    for (var i = 0; i < inkKeys.length; ++i) {
      var k = inkKeys[i];
      if (k.letter === letter && (k.shift !== 0) === ev.shiftKey) return k.redo ? 'redo' : 'undo';
    }
    return '';
  }

  return { css: css, look: look, font: font, inkKeyOf: inkKeyOf };
})();
