// SPDX-License-Identifier: MIT
// Input: every pointer (mouse, pen and touch) through the core's contact
// rules, and what they pass on as the picture area's mouse events in CSS
// pixels of its interior, a palm kept from drawing and from pressing, and
// the keyboard as the table of keys binds it (the ink's
// undo keys everywhere, Tab over the layout's order, full screen), and no
// stray key that ends the lesson.
/* global PageBridge, PageLook, PageWait, PagePainter, PageSpeedBox, PageProblemForm, PageControls, PageShell */
/* exported PageInput */
var PageInput = (function () {
  'use strict';
  var B = PageBridge;
  var EventType = B.EventType, LEFT = B.Button.Left, RIGHT = B.Button.Right, MIDDLE = B.Button.Middle;
  var post = PageWait.post;
  var Kind = B.ContactKind, Phase = B.ContactPhase;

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

  // --- contacts ---
  // Every pointer's report goes to the core's contact rules (which pointer
  // writes, palms, the pen's grace, the two-finger tap); what they pass on
  // is queued for the picture area. Contacts off the drawing surface count
  // for palms and the pen's grace only.
  var mouseButtons = 0;  // buttons held by the mouse or pen, as pressed so far
  function report(ev, phase, surface, button, buttons) {
    var kind = ev.pointerType === 'touch' ? Kind.Finger : ev.pointerType === 'pen' ? Kind.Pen : Kind.Mouse;
    var p = PagePainter.interiorPoint(ev);
    var touch = kind === Kind.Finger;
    var actions = B.contact(ev.pointerId, kind, phase, p.x, p.y, touch ? ev.width : 0, touch ? ev.height : 0,
      performance.now(), surface, button, buttons);
    var shift = shiftOf(ev);
    actions.forEach(function (a) { post(a.type, { button: a.button, shift: shift, x: a.x, y: a.y }); });
  }
  function onPointer(ev) {
    var surface = !PageWait.ended() && PagePainter.isSurface(ev.target);
    var type = ev.type;
    if (ev.pointerType === 'touch') {
      var phase = type === 'pointerdown' ? Phase.Down : type === 'pointermove' ? Phase.Move
        : type === 'pointerup' ? Phase.Up : Phase.Cancel;
      if (surface && phase === Phase.Down) gamenDiv.setPointerCapture(ev.pointerId);
      if (phase === Phase.Up || phase === Phase.Cancel) lifted[ev.pointerId] = { x: ev.clientX, y: ev.clientY };
      report(ev, phase, surface, LEFT, phase === Phase.Down || phase === Phase.Move ? LEFT : 0);
      if (surface) ev.preventDefault();
      return;
    }
    // A press or release: the first button comes as pointerdown and the last
    // as pointerup; others arrive as moves with a changed button.
    var now = held(ev.buttons);
    if (type === 'pointercancel') {
      mouseButtons = 0;
      report(ev, Phase.Cancel, surface, LEFT, 0);
      return;
    }
    var code = buttonCode(ev.button);
    if (type === 'pointermove' && ev.button < 0) {
      report(ev, ev.pointerType === 'pen' && !now ? Phase.Hover : Phase.Move, surface, 0, now);
    } else if (code && (now & code) && !(mouseButtons & code)) {
      mouseButtons |= code;
      if (surface) gamenDiv.setPointerCapture(ev.pointerId);
      report(ev, Phase.Down, surface, code, mouseButtons);
    } else if (code && !(now & code) && (mouseButtons & code)) {
      mouseButtons &= ~code;
      report(ev, Phase.Up, surface, code, mouseButtons);
    }
  }
  // A contact that spreads where it stands sends no move (Chromium); its
  // touch's release tells its last size, after the pointer's release.
  var lifted = {};  // touch pointers released in this task: id -> where
  function onTouchEnd(ev) {
    var ids = Object.keys(lifted);
    Array.prototype.forEach.call(ev.changedTouches, function (t) {
      var id = ids.filter(function (k) { return lifted[k].x === t.clientX && lifted[k].y === t.clientY; })[0];
      if (id === undefined) return;
      B.contact(Number(id), Kind.Finger, Phase.Up, 0, 0, 2 * t.radiusX, 2 * t.radiusY, performance.now(), false,
        LEFT, 0);
    });
    lifted = {};
  }

  // --- palms ---
  // A palm presses no control either: the click its tap makes is dropped.
  function isPalm(ev) { return ev.pointerType === 'touch' && B.contactPalm(ev.pointerId, performance.now()); }
  function dropPalmClick(ev) {
    if (B.contactPalm(ev.pointerId, performance.now())) { ev.preventDefault(); ev.stopPropagation(); }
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
      document.addEventListener(type, onPointer, true);
    });
    document.addEventListener('touchend', onTouchEnd, { capture: true, passive: true });
    document.addEventListener('touchcancel', onTouchEnd, { capture: true, passive: true });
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
    isPalm: isPalm
  };
})();
