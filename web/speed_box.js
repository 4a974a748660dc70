// SPDX-License-Identifier: MIT
// The speed box: an editable text with a drop-down list of entries, whose
// every change of text goes to the core. Its list opens on the entry equal
// to the text, Up and Down step through the entries by the core's step rule,
// a pick from the list hands the focus to the picture area, and a finger's
// tap opens the list without bringing up an on-screen keyboard.
/* global PageBridge, PageLook, PageWait */
/* exported PageSpeedBox */
var PageSpeedBox = (function () {
  'use strict';
  var B = PageBridge;
  var box = null;  // the one speed box's parts: { id, root, input, list, entries }

  function el(tag, cls, parent) {
    var e = document.createElement(tag);
    e.className = cls;
    parent.appendChild(e);
    return e;
  }

  // Makes the box for control `id` in `parent`; `picked` runs after a pick
  // from the list; `palm(ev)` tells a palm's pointer, which opens nothing.
  function build(id, parent, picked, palm) {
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
    box = { id: id, root: e, input: input, list: list, entries: entries };
    var textChanged = function (text) { PageWait.post(B.EventType.Text, { target: id, text: text }); };
    // A pick from the list hands the focus to the picture area, so that
    // arrow keys and letters change no speed after it.
    var choose = function (text) {
      input.value = text;
      textChanged(text);
      closeList();
      markCurrent();
      picked();
    };
    entries.forEach(function (text) {
      var item = el('div', 'entry', list);
      item.textContent = text;
      item.addEventListener('pointerdown', function (ev) { ev.preventDefault(); });
      item.addEventListener('click', function () { choose(text); });
    });
    input.addEventListener('input', function () {
      textChanged(input.value);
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
      if (palm(ev)) { ev.preventDefault(); return; }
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
      var step = PageLook.commandOf(ev);
      if (step === B.Command.StepUp || step === B.Command.StepDown) {
        var next = B.stepEntry(entries.length, at, step, open);
        ev.preventDefault();
        if (next >= 0 && next !== at) {
          input.value = entries[next];
          textChanged(input.value);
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

  function openList() { markCurrent(); box.list.classList.add('open'); }
  function closeList() {
    if (!box) return;
    box.list.classList.remove('open');
    box.input.readOnly = false;
  }
  // The list's current entry is the one equal to the box's text, if any.
  function markCurrent() {
    var items = box.list.children;
    for (var i = 0; i < items.length; ++i)
      items[i].classList.toggle('current', box.entries[i] === box.input.value);
  }

  // Shows the core's text and whether the box takes input.
  function show(id, enabled) {
    var text = B.text(id);
    if (box.input.value !== text) box.input.value = text;
    box.input.disabled = !enabled;
    markCurrent();
  }

  return {
    build: build,
    show: show,
    closeList: closeList,
    isListOpen: function () { return !!box && box.list.classList.contains('open'); },
    // Whether `node` is the box's text, or lies in the box.
    isText: function (node) { return !!box && node === box.input; },
    contains: function (node) { return !!box && box.root.contains(node); }
  };
})();
