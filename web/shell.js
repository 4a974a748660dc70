// SPDX-License-Identifier: MIT
// The page around the lesson: full screen and its switch, the ended page,
// the notice for a browser that cannot run the lesson, and the offline copy
// of the served edition.
/* global PageBridge, PageSpeedBox */
/* exported PageShell */
var PageShell = (function () {
  'use strict';
  var B = PageBridge;
  // The script has parsed: the shell's guard for browsers that cannot is done.
  window.onerror = null;

  // --- full screen ---
  // Browsers before the standard names have only the prefixed ones.
  var doc = /** @type {Document & { webkitFullscreenElement?: Element, webkitExitFullscreen?: () => void,
    webkitFullscreenEnabled?: boolean }} */ (document);
  function fullScreenElement() { return doc.fullscreenElement || doc.webkitFullscreenElement; }
  function toggleFullScreen() {
    var de = /** @type {HTMLElement & { webkitRequestFullscreen?: () => void }} */ (doc.documentElement);
    if (fullScreenElement()) {
      (doc.exitFullscreen || doc.webkitExitFullscreen).call(doc);
    } else {
      var request = de.requestFullscreen || de.webkitRequestFullscreen;
      if (request) {
        var p = request.call(de);
        if (p && p.catch) p.catch(function () {});
      }
    }
  }
  function fullScreenOffered() {
    return !!(doc.fullscreenEnabled || doc.webkitFullscreenEnabled);
  }

  // The full-screen switch sits in the spare band beside or below the
  // lesson's design, never over it, and only where the browser offers full
  // screen; it grows with the lesson within that band.
  var SWITCH_MIN_PX = 24, SWITCH_PX = 40, SWITCH_GAP = 0.15;
  function placeFullScreenSwitch(size) {
    var button = document.getElementById('fullscreen');
    var design = B.rect(0);
    var right = size.width - design.left - design.width, below = size.height - design.top - design.height;
    var band = Math.max(right, below);
    var side = Math.min(Math.floor(band * (1 - 2 * SWITCH_GAP)), Math.round(SWITCH_PX * Math.max(1, B.scale())));
    button.hidden = !fullScreenOffered() || side < SWITCH_MIN_PX;
    if (button.hidden) return;
    var gap = Math.floor((band - side) / 2);
    button.style.width = button.style.height = side + 'px';
    button.style.left = (right >= below ? size.width - right + gap : size.width - side - gap) + 'px';
    button.style.top = (right >= below ? gap : size.height - below + gap) + 'px';
  }
  function showFullScreenState() {
    doc.documentElement.classList.toggle('full', !!fullScreenElement());
  }
  function listen() {
    document.getElementById('fullscreen').addEventListener('click', function () { toggleFullScreen(); });
    document.addEventListener('fullscreenchange', showFullScreenState);
    document.addEventListener('webkitfullscreenchange', showFullScreenState);
  }

  // --- the end ---
  // The tab stays open on the ended page, whose button starts the lesson again.
  function showEnded() {
    PageSpeedBox.closeList();
    document.getElementById('form').style.display = 'none';
    document.getElementById('ended').hidden = false;
  }
  document.getElementById('again').addEventListener('click', function () { location.reload(); });

  // --- the page around the lesson ---
  // A browser that cannot start WebAssembly says so in words.
  function cannotRun() {
    document.getElementById('loading').hidden = true;
    document.getElementById('cannot').hidden = false;
  }
  Module['onAbort'] = cannotRun;
  if (typeof WebAssembly !== 'object') cannotRun();
  // Served from a web server as the app (the page with its manifest), the
  // page keeps itself for use offline; a file opened from a disk stays one file.
  if (/^https?:$/.test(location.protocol) && 'serviceWorker' in navigator &&
      document.querySelector('link[rel="manifest"]')) {
    // Each visit asks the server whether the worker changed, past any HTTP
    // cache, so that a new release is kept by the next visit.
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' })
      .then(function (registration) { return registration.update(); }).catch(function () {});
  }

  return {
    toggleFullScreen: toggleFullScreen,
    placeFullScreenSwitch: placeFullScreenSwitch,
    listen: listen,
    showEnded: showEnded
  };
})();
