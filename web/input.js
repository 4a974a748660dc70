// SPDX-License-Identifier: MIT
// Input: the picture area's pointer (mouse, pen and touch) as the core's
// mouse events in CSS pixels of its interior, a palm kept from drawing and
// from pressing, and the keyboard as the table of keys binds it (the ink's
// undo keys everywhere, Tab over the layout's order, full screen), and no
// stray key that ends the lesson.
/* global PageBridge, PageLook, PageWait, PagePainter, PageSpeedBox, PageProblemForm, PageControls, PageShell */
/* exported PageInput */
var PageInput = (function () {
  'use strict';
  var B = PageBridge;
  var EventType = B.EventType, LEFT = B.Button.Left, RIGHT = B.Button.Right, MIDDLE = B.Button.Middle;
  var post = PageWait.post;
  // Two touches that both land within this many ms and lift within the
  // next, moving less than the slop, make the wipe (a resting palm cannot).
  var TAP_LAND_MS = 250, TAP_LIFT_MS = 500, TAP_SLOP_PX = 15;
  // A contact wider or taller than this (CSS px, 3/4 inch at the reference
  // pixel, which the device pixel ratio keeps near that physical size) is a
  // palm or the side of a hand: fingertips report about half of it. A hand
  // does not grow with the window, so the lesson's scale plays no part.
  var PALM_PX = 72;
  // A pen is in use while it touches or hovers and this long after its
  // last report, so that the hand resting between two words does not draw.
  var PEN_GRACE_MS = 1000;
  // A palm's tap makes its click within this long after it lifts.
  var PALM_CLICK_MS = 1000;

  var gamenDiv = null;

  function shiftOf(ev) {
    return (ev.shiftKey ? B.Shift.Shift : 0) + (ev.ctrlKey ? B.Shift.Ctrl : 0) + (ev.altKey ? B.Shift.Alt : 0);
  }
  // Page button numbers (0 left, 1 middle, 2 right) to the core's codes.
  function buttonCode(button) {
    return button === 0 ? LEFT : button === 2 ? RIGHT : button === 1 ? MIDDLE : 0;
  }
  function held(buttons) {
    return (buttons & 1 ? LEFT : 0) + (buttons & 2 ? RIGHT : 0) + (buttons & 4 ? MIDDLE : 0);
  }
  function postMouse(type, code, ev) {
    var p = PagePainter.interiorPoint(ev);
    post(type, { button: code, shift: shiftOf(ev), x: p.x, y: p.y });
  }

  // One pointer draws at a time: the one whose press and moves reach the
  // core. Others are left out until it lifts, so lines never fan out
  // between two hands.
  var drawer = null;   // its pointerId
  var touches = {};    // touch pointers on the picture area: id -> state
  var penHeld = false;
  var penUntil = -Infinity;  // touches draw again from this time on
  function palmSized(ev) { return ev.width > PALM_PX || ev.height > PALM_PX; }
  function penInUse() { return penHeld || performance.now() < penUntil; }
  function notePen(ev) {
    if (ev.pointerType !== 'pen') return;
    penUntil = performance.now() + PEN_GRACE_MS;
    if (ev.type === 'pointerdown') penHeld = true;
    else if (ev.type === 'pointerup' || ev.type === 'pointercancel') penHeld = false;
  }
  function endStroke(ev) {
    postMouse(EventType.MouseUp, LEFT, ev);
    drawer = null;
  }

  // --- touch ---
  function onPictureTouchDown(ev) {
    var now = performance.now();
    var fingers = Object.keys(touches).map(function (k) { return touches[k]; })
      .filter(function (t) { return !t.palm; });
    var t = touches[ev.pointerId] = { id: ev.pointerId, x: ev.clientX, y: ev.clientY, at: now, moved: false,
      palm: palmSized(ev), tap: null };
    if (t.palm) return;
    if (fingers.length === 0) {
      if (drawer === null && !penInUse()) {
        drawer = ev.pointerId;
        postMouse(EventType.MouseDown, LEFT, ev);
      }
      return;
    }
    // A second finger soon after the first, which has hardly moved: the
    // start of a two-finger tap; the first finger's stroke ends here.
    var first = fingers[0];
    if (fingers.length === 1 && now - first.at <= TAP_LAND_MS && !first.moved) {
      first.tap = t.tap = { start: first.at, points: 2, lifted: 0 };
      if (drawer === first.id) endStroke(ev);
    }
  }
  function onPictureTouchMove(ev) {
    var t = touches[ev.pointerId];
    if (!t) return;
    if (Math.abs(ev.clientX - t.x) > TAP_SLOP_PX || Math.abs(ev.clientY - t.y) > TAP_SLOP_PX) t.moved = true;
    // A contact that spreads to a palm's size stops drawing there.
    if (!t.palm && palmSized(ev)) {
      t.palm = true;
      t.tap = null;
      if (drawer === ev.pointerId) endStroke(ev);
    }
    if (drawer === ev.pointerId) postMouse(EventType.MouseMove, LEFT, ev);
  }
  function onPictureTouchUp(ev, cancelled) {
    var t = touches[ev.pointerId];
    if (!t) return;
    delete touches[ev.pointerId];
    if (drawer === ev.pointerId) endStroke(ev);
    var tap = t.tap;
    if (!tap || cancelled) return;
    tap.lifted += t.moved ? 10 : 1;
    if (tap.lifted === tap.points && performance.now() - tap.start <= TAP_LIFT_MS) {
      postMouse(EventType.MouseDown, RIGHT, ev);
      postMouse(EventType.MouseUp, RIGHT, ev);
    }
  }

  // --- mouse and pen ---
  var mouseButtons = 0;  // buttons held by the mouse or pen that draws
  function onPicturePointer(ev) {
    if (PageWait.ended()) return;
    // A press on a palette entry is the entry's alone.
    if (!PagePainter.isSurface(ev.target)) return;
    if (ev.pointerType === 'touch') {
      if (ev.type === 'pointerdown') { gamenDiv.setPointerCapture(ev.pointerId); onPictureTouchDown(ev); }
      else if (ev.type === 'pointermove') onPictureTouchMove(ev);
      else onPictureTouchUp(ev, ev.type === 'pointercancel');
      ev.preventDefault();
      return;
    }
    // A pen takes over from a touch (a palm may have landed first); any
    // other pointer waits until the one that draws lifts.
    if (drawer !== null && drawer !== ev.pointerId) {
      if (ev.pointerType !== 'pen' || ev.type !== 'pointerdown' || touches[drawer] === undefined) return;
      endStroke(ev);
    }
    if (ev.type === 'pointermove' && ev.button < 0) {
      postMouse(EventType.MouseMove, held(ev.buttons), ev);
      return;
    }
    var code = buttonCode(ev.button);
    if (ev.type === 'pointercancel') {
      if (mouseButtons) endStroke(ev);
      mouseButtons = 0;
      return;
    }
    if (code === 0) return;
    // A press or release: the first button comes as pointerdown and the last
    // as pointerup; others arrive as moves with a changed button.
    var down = (held(ev.buttons) & code) !== 0;
    if (down && !(mouseButtons & code)) {
      mouseButtons |= code;
      drawer = ev.pointerId;
      gamenDiv.setPointerCapture(ev.pointerId);
      postMouse(EventType.MouseDown, code, ev);
    } else if (!down && (mouseButtons & code)) {
      mouseButtons &= ~code;
      postMouse(EventType.MouseUp, code, ev);
      if (!mouseButtons) drawer = null;
    }
  }

  // --- palms ---
  // A palm presses no control either: the click its tap makes is dropped.
  var palmPointers = {};  // palm-sized touch pointers: id -> true, until their click is past
  function notePalm(ev) {
    if (ev.pointerType !== 'touch') return;
    var id = ev.pointerId;
    if ((ev.type === 'pointerdown' || ev.type === 'pointermove') && palmSized(ev)) palmPointers[id] = true;
    else if (ev.type === 'pointerup' || ev.type === 'pointercancel') {
      setTimeout(function () { delete palmPointers[id]; }, PALM_CLICK_MS);
    }
  }
  function dropPalmClick(ev) {
    if (palmPointers[ev.pointerId]) { ev.preventDefault(); ev.stopPropagation(); }
  }

  // --- keys ---
  // Does a command of the table of keys; false for one this key press does
  // not do here (the speed box's steps are its own).
  function run(command, ev) {
    var C = B.Command;
    if (command === C.Undo || command === C.Redo) {
      // Always the ink's undo and redo, also inside the speed box.
      post(command === C.Redo ? EventType.Redo : EventType.Undo);
    } else if (command === C.ToggleFullScreen) {
      PageShell.toggleFullScreen();
    } else if (command === C.LeaveFullScreen) {
      // Esc in the speed box's open list closes only the list.
      if (PageSpeedBox.isListOpen()) return false;
      PageShell.leaveFullScreen();
    } else if (command === C.FocusNext || command === C.FocusPrevious) {
      PageSpeedBox.closeList();
      PageControls.tab(command === C.FocusPrevious);
    } else {
      return false;
    }
    ev.preventDefault();
    return true;
  }

  function onKey(ev) {
    if (PageWait.ended()) return;
    if (run(PageLook.commandOf(ev), ev)) return;
    var key = ev.key;
    var mod = ev.ctrlKey || ev.metaKey;
    // A stray reload or history key must not end the lesson.
    if (key === 'F5' || key === 'BrowserBack' || key === 'BrowserForward' || key === 'BrowserRefresh' ||
        (mod && (key === 'r' || key === 'R')) || (ev.altKey && (key === 'ArrowLeft' || key === 'ArrowRight'))) {
      ev.preventDefault();
      return;
    }
    // Tab with a modifier the table does not have moves no focus either.
    if (key === 'Tab' || (key === 'Unidentified' && ev.code === 'Tab')) { ev.preventDefault(); return; }
    // Arrow keys never walk the palette (the page would walk it in its own
    // order, not by rows) nor change the pen after a click left the focus.
    var active = /** @type {HTMLInputElement | null} */ (document.activeElement);
    if (key.indexOf('Arrow') === 0 && active && active.type === 'radio') { ev.preventDefault(); return; }
    // Space presses only a control that has the focus frame; Enter presses
    // nothing, as on the desktop.
    if ((key === ' ' || key === 'Enter') && !PageSpeedBox.isText(active)) {
      var tabbed = active && active.classList && active.classList.contains('tabbed');
      var box = tabbed && (active.type === 'checkbox' || active.type === 'radio');
      if (key === 'Enter' || !tabbed || box) ev.preventDefault();
      if (key === ' ' && box && !ev.repeat) post(EventType.Click, { target: PageControls.idOfElement(active) });
    }
  }

  // Listens to the picture area `gamen` and to the whole document.
  function listen(gamen) {
    gamenDiv = gamen;
    ['pointerdown', 'pointermove', 'pointerup', 'pointercancel'].forEach(function (type) {
      gamenDiv.addEventListener(type, onPicturePointer);
      document.addEventListener(type, notePen, true);
      document.addEventListener(type, notePalm, true);
    });
    document.addEventListener('click', dropPalmClick, true);
    document.addEventListener('pointerup', PageControls.boxPointer, true);
    document.addEventListener('pointercancel', PageControls.boxPointer, true);
    // Controls never take focus from a press; a press anywhere but in the
    // speed box takes the focus out of it.
    document.addEventListener('pointerdown', function (ev) {
      // A tap on a number of the problem form focuses it, for typing.
      if (PageSpeedBox.contains(ev.target) || PageProblemForm.isField(ev.target)) return;
      ev.preventDefault();
      PageSpeedBox.closeList();
      var active = document.activeElement;
      if (PageSpeedBox.isText(active)) PageControls.focusPicture();
      else if (active && active.classList) active.classList.remove('tabbed');
    }, true);
    document.addEventListener('mousedown', function (ev) {
      if (!PageSpeedBox.contains(ev.target) && !PageProblemForm.isField(ev.target)) ev.preventDefault();
    }, true);
    document.addEventListener('contextmenu', function (ev) { ev.preventDefault(); });
    document.addEventListener('keydown', onKey, true);
    window.addEventListener('resize', function () {
      if (!PageWait.isQueued(EventType.Resize)) post(EventType.Resize);
    });
    // Leaving asks only while ink would be lost.
    window.addEventListener('beforeunload', function (ev) {
      if (PageWait.ended() || !B.showsInk()) return;
      ev.preventDefault();
      ev.returnValue = '';
    });
  }

  return {
    listen: listen,
    // Whether a pointer is a palm's, which presses no control.
    isPalm: function (ev) { return !!palmPointers[ev.pointerId]; }
  };
})();
