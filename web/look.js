// SPDX-License-Identifier: MIT
// The lesson's look as the core's look table holds it (view/look.h), read
// once over the bridge: colours as CSS, the font faces as one CSS family,
// and the table of keys (view/keys.h), by which every key of the page is bound.
/* global PageBridge */
/* exported PageLook */
var PageLook = (function () {
  'use strict';
  var B = PageBridge;
  var table = null;
  var family = '';
  var keyBindings = null;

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

  // The table's name of a key press's key (Key.Letter for a letter), or -1.
  // WebKitGTK names Shift+Tab's key "Unidentified"; its code is still Tab.
  function keyOf(ev) {
    var K = B.Key;
    if (ev.key === 'Tab' || (ev.key === 'Unidentified' && ev.code === 'Tab')) return K.Tab;
    var named = { F11: K.F11, Escape: K.Escape, ArrowUp: K.Up, ArrowDown: K.Down }[ev.key];
    if (named !== undefined) return named;
    return ev.key.length === 1 && /[a-z]/i.test(ev.key) ? K.Letter : -1;
  }

  // The command of a key press (a B.Command), or -1 when the table has none:
  // Ctrl or Command as the row says, Shift as it says, never Alt.
  function commandOf(ev) {
    var key = keyOf(ev);
    if (key < 0 || ev.altKey) return -1;
    if (!keyBindings) keyBindings = B.keyBindings();
    var letter = key === B.Key.Letter ? ev.key.toUpperCase().charCodeAt(0) : 0;
    var ctrl = ev.ctrlKey || ev.metaKey;
    for (var i = 0; i < keyBindings.length; ++i) {
      var k = keyBindings[i];
      if (k.key === key && (key !== B.Key.Letter || k.letter === letter) && (k.ctrl !== 0) === ctrl &&
          (k.shift !== 0) === ev.shiftKey) return k.command;
    }
    return -1;
  }

  return { css: css, look: look, font: font, commandOf: commandOf };
})();
