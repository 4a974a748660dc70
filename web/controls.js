// SPDX-License-Identifier: MIT
// One binding per control kind: it makes the element for a control of the
// lesson, passes what the teacher does with it to the core as queued events,
// places it where the core's arithmetic puts it and keeps it showing the
// control's state. The rest of the page only loops over the controls; what
// differs between kinds lives in the bindings. Also the keyboard focus:
// controls take it from Tab only, in the layout's tab order.
/* global PageBridge, PageLook, PageWait, PageSpeedBox, PageProblemForm */
/* exported PageControls */
var PageControls = (function () {
  'use strict';
  var B = PageBridge;
  var Kind = B.Kind;

  var els = [];       // element of each control id
  var kinds = [];
  var tabOrder = [];
  var gamenId = -1;   // the picture area's id
  var gamenDiv = null;
  /** @type {(ev: PointerEvent) => boolean} */
  var isPalm = function () { return false; };

  function el(tag, cls, parent) {
    var e = document.createElement(tag);
    e.className = cls;
    parent.appendChild(e);
    return e;
  }

  // Each binding: build(id, parent) makes the element; focusTarget(e) is the
  // element that takes the focus; show(id, e, enabled) shows the control's
  // state; keepsFace leaves the element's own background; pressedInBox
  // answers a pointer's press and release inside its own box (boxPointer).
  var bindings = {};
  bindings[Kind.Window] = {
    // The tab shows the caption's spaces as they are, not collapsed.
    show: function (id) { document.title = B.caption(id).replace(/ /g, '\u00a0'); }
  };
  bindings[Kind.CommandButton] = {
    build: function (id, parent) {
      var e = el('button', 'control button', parent);
      e.type = 'button';
      // A finger's press is answered by its press and release (pressedByTouch).
      e.addEventListener('click', function (ev) {
        if (!touchClick(ev, id)) PageWait.post(B.EventType.Click, { target: id });
      });
      e.addEventListener('pointerdown', boxPointer);
      return e;
    },
    focusTarget: function (e) { return e; },
    show: function (id, e, enabled) {
      var caption = B.caption(id);
      if (e.textContent !== caption) e.textContent = caption;
      e.disabled = !enabled;
    },
    keepsFace: true,
    pressedByTouch: true
  };
  function boxBinding(type, cls) {
    return {
      build: function (id, parent) {
        var e = el('label', 'control ' + cls, parent);
        var box = el('input', '', e);
        box.type = type;
        el('span', '', e);
        e.addEventListener('click', noBoxClick, true);
        e.addEventListener('pointerdown', boxPointer);
        return e;
      },
      focusTarget: function (e) { return e.firstChild; },
      show: function (id, e, enabled) {
        var box = e.firstChild;
        box.checked = B.value(id) === 1;
        box.disabled = !enabled;
        e.classList.toggle('disabled', !enabled);
        var caption = B.caption(id);
        if (e.lastChild.textContent !== caption) e.lastChild.textContent = caption;
      },
      pressedInBox: true
    };
  }
  bindings[Kind.CheckBox] = boxBinding('checkbox', 'check');
  bindings[Kind.RadioButton] = boxBinding('radio', 'radio');
  bindings[Kind.ComboBox] = {
    build: function (id, parent) {
      return PageSpeedBox.build(id, parent, focusPicture, function (ev) { return isPalm(ev); });
    },
    focusTarget: function (e) { return e.firstChild; },
    show: function (id, e, enabled) { PageSpeedBox.show(id, enabled); }
  };
  bindings[Kind.PictureArea] = {
    build: function (id) { gamenId = id; return gamenDiv; },
    show: function () {}
  };

  // Makes every control's element: those of the window in `root`, those of
  // the picture area in `gamen`, its element. `palm(ev)` tells a palm's
  // pointer, which presses nothing.
  function build(root, gamen, palm) {
    gamenDiv = gamen;
    isPalm = palm;
    var n = B.count();
    for (var id = 0; id < n; ++id) {
      var kind = kinds[id] = B.kind(id);
      var binding = bindings[kind];
      if (!binding || !binding.build) continue;
      var e = binding.build(id, B.container(id) === B.Container.Gamen ? gamenDiv : root);
      if (binding.focusTarget) {
        var focusable = binding.focusTarget(e);
        focusable.tabIndex = -1;
        focusable.addEventListener('blur', function (ev) { ev.target.classList.remove('tabbed'); });
        e.dataset.name = B.label(id);
      }
      els[id] = e;
    }
    tabOrder = B.tabOrder();
  }

  // --- placing: every box comes from the core's arithmetic ---
  function place(id) {
    var e = els[id];
    if (!e || e === gamenDiv) return;
    var r = B.rect(id);
    e.style.left = r.left + 'px';
    e.style.top = r.top + 'px';
    e.style.width = r.width + 'px';
    e.style.height = r.height + 'px';
    e.style.font = PageLook.font(B.fontPx(id));
    var colors = B.colors(id);
    e.style.color = colors.fore >= 0 ? PageLook.css(colors.fore) : '';
    if (!bindings[kinds[id]].keepsFace && colors.back >= 0) e.style.backgroundColor = PageLook.css(colors.back);
  }

  // --- keeping elements in step with the core ---
  function sync(id, property) {
    var binding = bindings[kinds[id]];
    if (kinds[id] === Kind.Window) { binding.show(id); return; }
    var e = els[id];
    if (!e) return;
    if (property === B.Property.Geometry) place(id);
    var enabled = B.enabled(id);
    binding.show(id, e, enabled);
    e.style.display = B.visible(id) ? '' : 'none';
    // A control that its handler disabled or hid gives the focus to the
    // picture area.
    var focused = document.activeElement;
    if (focused && focused !== document.body && idOfElement(focused) === id && (!enabled || !B.shown(id))) {
      focusPicture();
    }
  }

  // Places every control and shows its state anew, after a change of scale.
  function placeAll() {
    for (var id = 0; id < els.length; ++id) { place(id); sync(id, -1); }
    sync(0, B.Property.Caption);
    stackLeftToRight();
  }

  // Neighbouring boxes overlap by a design pixel: each column stacks above
  // the one to its left, so no caption covers the next column's circle (as
  // on the desktop), and the overlap answers to the box drawn on top.
  function stackLeftToRight() {
    var lefts = [];
    els.forEach(function (e, id) {
      if (e && bindings[kinds[id]].pressedInBox) lefts.push(B.rect(id).left);
    });
    lefts = lefts.filter(function (v, i, all) { return all.indexOf(v) === i; }).sort(function (a, b) { return a - b; });
    els.forEach(function (e, id) {
      if (e && bindings[kinds[id]].pressedInBox) e.style.zIndex = String(1 + lefts.indexOf(B.rect(id).left));
    });
  }

  // --- the focus ---
  function idOfElement(node) {
    for (var id = 0; id < els.length; ++id) {
      var e = els[id];
      if (e && (e === node || (e !== gamenDiv && e.contains(node)))) return id;
    }
    return -1;
  }

  function focusPicture() {
    var active = /** @type {HTMLElement | null} */ (document.activeElement);
    if (gamenId >= 0 && B.shown(gamenId)) {
      gamenDiv.focus({ preventScroll: true });
    } else if (active) {
      active.blur();
    }
  }

  // Tab walks the layout's tab order over the shown, enabled controls, then
  // the problem form's parts that show.
  function tab(back) {
    var list = [];
    tabOrder.forEach(function (id) {
      if (els[id] && B.shown(id) && B.enabled(id)) {
        var e = els[id];
        list.push(e === gamenDiv ? e : bindings[kinds[id]].focusTarget(e));
      }
    });
    list = list.concat(PageProblemForm.focusables());
    if (list.length === 0) return;
    var active = document.activeElement;
    var at = list.indexOf(active);
    if (at < 0) {
      var id = idOfElement(active);
      if (id >= 0) at = list.indexOf(id === gamenId ? gamenDiv : bindings[kinds[id]].focusTarget(els[id]));
    }
    var next = at < 0 ? (back ? list.length - 1 : 0) : (at + (back ? list.length - 1 : 1)) % list.length;
    var target = list[next];
    if (target === gamenDiv) { gamenDiv.focus({ preventScroll: true }); return; }
    target.focus({ preventScroll: true });
    target.classList.add('tabbed');
    // Tab selects nothing in a text, so a stray key cannot replace it.
    if (PageSpeedBox.isText(target) || PageProblemForm.isField(target)) {
      var text = /** @type {HTMLInputElement} */ (target);
      text.setSelectionRange(text.value.length, text.value.length);
    }
  }

  // --- tick boxes, palette entries, and buttons under a finger ---
  // They answer a press and release inside their own box, from the
  // pointer's own position (the browser's click may be moved to a neighbour
  // for a finger), and a press gives them no focus. Buttons answer so only
  // a finger, however long it is held (Firefox makes no click of a long
  // touch); a palm's press answers nothing.
  var boxPresses = {};  // pointerId -> id of the control it pressed
  function answers(id, touch) {
    var binding = bindings[kinds[id]];
    return binding.pressedInBox || (touch && binding.pressedByTouch);
  }
  function boxAt(x, y, touch) {
    var found = -1;
    for (var id = els.length - 1; id >= 0; --id) {
      if (!els[id] || !answers(id, touch) || !B.shown(id) || !B.enabled(id)) continue;
      var r = els[id].getBoundingClientRect();
      if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
      // Where two boxes overlap, the one stacked on top answers.
      if (found < 0 || Number(els[id].style.zIndex) > Number(els[found].style.zIndex)) found = id;
    }
    return found;
  }
  var touchReleased = {};  // id of a button -> when a finger last lifted on it
  // A browser's click of a finger's tap comes within this long of the lift.
  var TOUCH_CLICK_MS = 1000;
  function boxPointer(ev) {
    if (PageWait.ended()) return;
    var touch = ev.pointerType === 'touch';
    if (ev.type === 'pointerdown') {
      if (ev.button === 0 && !isPalm(ev)) boxPresses[ev.pointerId] = boxAt(ev.clientX, ev.clientY, touch);
      return;
    }
    var pressed = boxPresses[ev.pointerId];
    delete boxPresses[ev.pointerId];
    if (ev.type !== 'pointerup' || pressed === undefined || pressed < 0 ||
        boxAt(ev.clientX, ev.clientY, touch) !== pressed) return;
    if (touch) touchReleased[pressed] = performance.now();
    // A touch's last size comes after its release: the answer waits for it.
    var answer = function () {
      if (!isPalm(ev) && !PageWait.ended()) PageWait.post(B.EventType.Click, { target: pressed });
    };
    if (touch) setTimeout(answer, 0); else answer();
  }
  // Whether a button's click is a finger's, which its press and release
  // have answered already.
  function touchClick(ev, id) {
    var lifted = touchReleased[id];
    return ev.pointerType === 'touch' || (lifted !== undefined && performance.now() - lifted < TOUCH_CLICK_MS);
  }
  // A box's own click never reaches it: a pointer is answered by its press
  // and release, and Space by the key handler (engines differ in which
  // clicks they make for a key).
  function noBoxClick(ev) { ev.preventDefault(); ev.stopPropagation(); }

  return {
    build: build,
    sync: sync,
    placeAll: placeAll,
    tab: tab,
    focusPicture: focusPicture,
    // The id of the control that `node` belongs to, or -1.
    idOfElement: idOfElement,
    // The document's pointer releases, for the box a pointer pressed.
    boxPointer: boxPointer
  };
})();
