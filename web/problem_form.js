// SPDX-License-Identifier: MIT
// The title screen's problem form in the page: one element per part the
// core declares, placed where the core's arithmetic puts it and showing the
// core's state; the teacher's typing and presses go to the core at once,
// and the page's address follows the numbers (#problem=a,r,b,s), so that a
// reload or a bookmark keeps them.
/* global PageBridge, PageLook */
/* exported PageProblemForm */
var PageProblemForm = (function () {
  'use strict';
  var B = PageBridge;
  var Part = B.FormPart;

  /** @type {{ index: number, part: number, field: number, e: HTMLElement, focusable: boolean }[]} */
  var parts = [];

  function el(tag, cls, parent) {
    var e = document.createElement(tag);
    e.className = cls;
    parent.appendChild(e);
    return e;
  }

  // The address keeps the numbers the form holds; the page's history does not grow.
  function keepAddress() {
    var address = '#' + B.problemAddress();
    if (location.hash !== address) history.replaceState(history.state, '', address);
  }

  function changed() {
    show();
    keepAddress();
  }

  function make(index, item, root) {
    var e;
    if (item.part === Part.Panel) {
      e = el('div', 'problem-panel', root);
    } else if (item.part === Part.Text || item.part === Part.Reason || item.part === Part.Answer) {
      e = el('div', 'problem-text', root);
    } else if (item.part === Part.Field) {
      var input = /** @type {HTMLInputElement} */ (el('input', 'control problem-field', root));
      input.type = 'text';
      // A tablet brings up its number keys; the core keeps only the digits.
      input.inputMode = 'numeric';
      input.autocomplete = 'off';
      input.spellcheck = false;
      input.addEventListener('input', function () {
        B.problemType(item.field, input.value);
        changed();
      });
      e = input;
    } else {
      var button = /** @type {HTMLButtonElement} */ (el('button', 'control button', root));
      button.type = 'button';
      button.addEventListener('click', function () {
        B.problemPress(index);
        changed();
      });
      e = button;
    }
    e.dataset.problemPart = String(index);
    if (item.focusable === 1) e.tabIndex = -1;
    return e;
  }

  // An address changed by hand or by a link on the same page (no reload)
  // gives the form its numbers while the title screen shows.
  function followAddress() {
    if (location.hash === '#' + B.problemAddress()) return;
    B.problemFollowAddress(location.hash);
    show();
  }

  // Makes the form's elements in `root`, the window's element.
  function build(root) {
    window.addEventListener('hashchange', followAddress);
    var n = B.problemCount();
    for (var i = 0; i < n; ++i) {
      var item = B.problemItem(i);
      var focusable = item.focusable === 1;
      parts.push({ index: i, part: item.part, field: item.field, e: make(i, item, root), focusable: focusable });
      if (focusable) {
        parts[i].e.addEventListener('blur', function (ev) {
          /** @type {HTMLElement} */ (ev.target).classList.remove('tabbed');
        });
      }
    }
  }

  // Places every part for the current scale.
  function place() {
    var look = B.problemLook();
    parts.forEach(function (p) {
      var item = B.problemItem(p.index);
      var s = p.e.style;
      s.left = item.left + 'px';
      s.top = item.top + 'px';
      s.width = item.width + 'px';
      s.height = item.height + 'px';
      s.font = PageLook.font(item.fontPx);
      s.color = PageLook.css(item.color);
      if (p.part === Part.Panel) {
        s.backgroundColor = PageLook.css(look.panel);
        s.border = look.borderWidth + 'px solid ' + PageLook.css(look.border);
      }
    });
  }

  // Shows the core's state: which parts show, and their texts.
  function show() {
    parts.forEach(function (p) {
      var shows = B.problemShows(p.index);
      if (!shows && p.e === document.activeElement) p.e.blur();
      if (p.part !== Part.Panel) {
        var text = B.problemText(p.index);
        if (p.part === Part.Field) {
          var input = /** @type {HTMLInputElement} */ (p.e);
          if (input.value !== text) input.value = text;
        } else if (p.e.textContent !== text) {
          p.e.textContent = text;
        }
      }
      p.e.style.display = shows ? '' : 'none';
    });
  }

  return {
    build: build,
    place: place,
    show: show,
    // The parts that take the focus and show now, in tab order.
    focusables: function () {
      return parts.filter(function (p) { return p.focusable && B.problemShows(p.index); })
        .map(function (p) { return p.e; });
    },
    // Whether `node` is one of the form's number fields, which a tap focuses
    // for typing.
    isField: function (node) {
      return parts.some(function (p) { return p.part === Part.Field && p.e === node; });
    },
    contains: function (node) {
      return parts.some(function (p) { return p.e === node || p.e.contains(node); });
    }
  };
})();
