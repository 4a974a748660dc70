// SPDX-License-Identifier: MIT
// A wait that ends close to a deadline on the page's clock without keeping
// the page busy: a timer set a little early, then message turns for the
// rest. Used by the front end between frames, and by the benchmarks' floor
// page so that both wake up alike. Kept to ES2017.
var ICHIJI_PRECISE_WAIT = (function () {
  'use strict';
  // Timers fire a little late: wake this early and finish on message turns
  // (a timer alone ends frames a millisecond late, message turns alone keep
  // the page busy).
  var TIMER_LEAD_MS = 0.5;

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
      if (due - t > TIMER_LEAD_MS + 1) timer = setTimeout(check, due - t - TIMER_LEAD_MS);
      else turn();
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
