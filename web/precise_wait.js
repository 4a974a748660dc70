// SPDX-License-Identifier: MIT
// A wait that ends close to a deadline on the page's clock without keeping
// the page busy. Used by the front end between frames, and by the
// benchmarks' floor page so that both wake up alike. Kept to ES2017.
//
// Browsers run a timer whole milliseconds after it was set (the fraction of
// its delay is dropped) and then a little late. A wait therefore sets the
// timer that lands just after the deadline when that is close enough, and
// otherwise one that lands just before it and finishes on message turns,
// which keep the page busy: these are short and rare this way.
/* exported ICHIJI_PRECISE_WAIT */
var ICHIJI_PRECISE_WAIT = (function () {
  'use strict';
  // How late a frame may end: the tick counter still reads the deadline's
  // millisecond, so the next frame's deadline does not move.
  var LATE_BUDGET_MS = 0.5;

  // How late timers fire after their whole milliseconds, learnt as they fire.
  var timerLate = 0.15;
  var channel = new MessageChannel();
  var onTurn = null;
  channel.port1.onmessage = function () {
    var f = onTurn;
    onTurn = null;
    if (f) f();
  };

  // Calls done() from a timer or a message turn, never synchronously, once
  // performance.now() has reached due; a due already past still goes round
  // the browser's loop once. Returns a function that cancels the wait.
  function at(due, done) {
    var live = true;
    var timer = 0;
    var check = function () {
      if (!live) return;
      var t = performance.now();
      if (t >= due) { live = false; done(); return; }
      var left = due - t;
      var k = Math.ceil(left - timerLate);
      if (k + timerLate - left > LATE_BUDGET_MS) --k;
      if (k >= 1) {
        timer = setTimeout(function () {
          var late = Math.min(1, Math.max(0, performance.now() - t - k));
          timerLate = Math.min(0.5, 0.9 * timerLate + 0.1 * late);
          check();
        }, k);
      } else {
        turn();
      }
    };
    var turn = function () {
      onTurn = check;
      channel.port2.postMessage(0);
    };
    if (due <= performance.now()) turn(); else check();
    return function cancel() {
      live = false;
      clearTimeout(timer);
      if (onTurn === check) onTurn = null;
    };
  }

  return { at: at };
})();
