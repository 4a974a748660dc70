// SPDX-License-Identifier: MIT
// The wait loop: the queue of input events that the page's listeners fill
// and the core empties while it processes events, and the core's waits,
// which yield to the browser until their deadline or the next queued event.
// The core never runs inside a listener: a wait resumes it from a timer, a
// message turn or a fresh microtask.
/* global ICHIJI_PRECISE_WAIT */
/* exported PageWait */
var PageWait = (function () {
  'use strict';
  // A wait that is already due still yields to the browser this often, so
  // that the page paints and stays responsive during a late deal.
  var YIELD_EVERY_MS = 16;

  var queue = [];
  var sleeping = null;  // { wakeUp, cancel } while the core waits
  var lastYield = 0;
  var takenText = '';   // the text of the event the core took last
  var ended = false;
  var holds = 0;       // painting still owed (a picture decoding): not idle
  var gate = null;     // waits held until the first screen shows
  // Figures for the benchmarks: how long input waited in the queue before
  // its handler ran (the last thousand events); when the page first
  // painted the first screen whole, when the browser showed it, and when
  // the core first waited for input with nothing left to do.
  var stats = { eventWaits: [], firstPaint: 0, firstShown: 0, firstIdle: 0 };

  // Queues an event of `type` (PageBridge.EventType) with what `fields` give of
  // its target control, its pointer (button, shift, x, y) and its text.
  function post(type, fields) {
    if (ended) return;
    var f = fields || {};
    var text = f.text || '';
    queue.push({ type: type, target: f.target === undefined ? -1 : f.target, button: f.button || 0,
      shift: f.shift || 0, x: f.x || 0, y: f.y || 0, textBytes: lengthBytesUTF8(text), text: text,
      at: performance.now() });
    if (sleeping) wakeNow();
  }
  function wakeNow() {
    var s = sleeping;
    sleeping = null;
    if (s.cancel) s.cancel();  // the precise wait (precise_wait.js)
    // Resumes the core from a fresh microtask, never from inside a listener.
    Promise.resolve().then(function () { resume(s); });
  }
  function resume(s) {
    lastYield = performance.now();
    s.wakeUp();
  }

  // Whether an event of `type` waits in the queue.
  function isQueued(type) {
    for (var i = 0; i < queue.length; ++i) if (queue[i].type === type) return true;
    return false;
  }

  function nextEvent() {
    var e = queue.shift();
    takenText = e ? e.text : '';
    if (e) stats.eventWaits.push(performance.now() - e.at);
    if (stats.eventWaits.length > 1000) stats.eventWaits.shift();
    return e;
  }

  // Sleeps until the tick counter reaches wakeAt (negative: no deadline) or
  // an event is queued.
  function wait(wakeAt, wakeUp) {
    // After the end the core sleeps for good: nothing wakes it.
    if (ended) return;
    if (gate) { gate.push(function () { wait(wakeAt, wakeUp); }); return; }
    var now = performance.now();
    var s = { wakeUp: wakeUp, cancel: null };
    if (wakeAt < 0) {
      if (!stats.firstIdle) stats.firstIdle = now;
      sleeping = s;
      return;
    }
    var left = ((wakeAt - (Math.floor(now) >>> 0)) | 0);
    var due = Math.floor(now) + left;
    if (due <= now && now - lastYield < YIELD_EVERY_MS) { wakeUp(); return; }
    sleeping = s;
    // Wakes from a timer or a message turn, never from inside the core; a
    // wait that is already due still goes round the browser's loop once.
    s.cancel = ICHIJI_PRECISE_WAIT.at(due, function () { sleeping = null; resume(s); });
  }

  // Holds the core's next waits until shown(): the first screen is then on
  // the display before the core does anything more.
  function holdUntilShown() { gate = gate || []; }
  function shown() {
    var g = gate;
    gate = null;
    if (g) g.forEach(function (f) { f(); });
  }

  // The lesson has ended: the queue empties and takes nothing more.
  function end() {
    ended = true;
    queue = [];
  }

  return {
    post: post,
    isQueued: isQueued,
    ticks: function () { return Math.floor(performance.now()) >>> 0; },
    hasEvent: function () { return queue.length > 0; },
    // Whether the core sleeps with nothing queued: it has handled every
    // event so far and painted what they changed (the tests wait for this).
    idle: function () { return queue.length === 0 && sleeping !== null && holds === 0; },
    // The painter owes a paint (a picture decoding) until it releases it.
    hold: function () { ++holds; },
    release: function () { --holds; },
    holdUntilShown: holdUntilShown,
    shown: shown,
    nextEvent: nextEvent,
    eventText: function () { return takenText; },
    wait: wait,
    end: end,
    ended: function () { return ended; },
    stats: stats
  };
})();
