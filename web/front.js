// SPDX-License-Identifier: MIT
// The browser front end, put together: it builds the page from the
// lesson's objects, places and paints it anew whenever the core lays the
// window out, and answers the core's imports (the Front of the generated
// bridge) from its parts. No lesson logic lives here: every state comes
// from the core. The parts, joined before this one into the one page: the
// bridge (generated), the look, the wait loop, painting, the speed box, the
// problem form, the controls, the page shell and input; each uses only those before it.
// Kept to ES2017: the bundled minifier rejects newer syntax.
/* global PageBridge, PageLook, PageWait, PagePainter, PageProblemForm, PageControls, PageShell, PageInput */
(function () {
  'use strict';
  var built = false;
  var measureCtx = null;

  function clientSize() {
    return { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight,
      dpr: window.devicePixelRatio || 1 };
  }

  function build() {
    var root = document.getElementById('form');
    var gamen = PagePainter.build(root);
    PageControls.build(root, gamen, PageInput.isPalm);
    PageProblemForm.build(root);
    PageInput.listen(gamen);
    PageShell.listen();
    built = true;
  }

  // Calls f once the browser has shown the page as it stands: after the
  // next frame, or after a tenth of a second where no frame comes (a page
  // in a hidden tab).
  function afterFrame(f) {
    var done = false;
    var go = function () {
      if (!done) { done = true; f(); }
    };
    requestAnimationFrame(function () {
      if (!PageWait.stats.firstShown) PageWait.stats.firstShown = performance.now();
      setTimeout(go, 0);
    });
    setTimeout(go, 100);
  }

  // The first screen, once painted whole: the page is ready, and the core
  // goes on (its warm-up, then the lesson) once the browser has shown it;
  // the pictures it did not need are prepared after that.
  function firstScreen() {
    PageWait.holdUntilShown();
    PagePainter.whenComplete(function () {
      PageWait.stats.firstPaint = performance.now();
      document.body.dataset.ready = '1';
      afterFrame(function () {
        PageWait.shown();
        PagePainter.prepareAll();
      });
    });
  }

  // Places and paints everything for the core's new layout.
  function relayout() {
    if (!built) {
      build();
      firstScreen();
    }
    var size = clientSize();
    document.documentElement.style.setProperty('--scale', String(PageBridge.scale()));
    document.getElementById('form').style.font = PageLook.font(PageBridge.fontPx(0));
    PagePainter.resize(size);
    PageShell.placeFullScreenSwitch(size);
    PageControls.placeAll();
    PageProblemForm.place();
    PageProblemForm.show();
    PagePainter.repaintAll();
  }

  // A caption's width and height in the page's font, as the core fits
  // auto-size labels to them.
  function textSize(text, px) {
    var c = measureCtx || (measureCtx = document.createElement('canvas').getContext('2d'));
    c.font = PageLook.font(px);
    var m = c.measureText(text);
    var height = m.fontBoundingBoxAscent + m.fontBoundingBoxDescent;
    return { width: m.width, height: isFinite(height) ? height : Math.abs(px) * 1.2 };
  }

  /** @type {Front} */
  var imports = {
    ticks: PageWait.ticks,
    hasEvent: PageWait.hasEvent,
    nextEvent: PageWait.nextEvent,
    eventText: PageWait.eventText,
    wait: PageWait.wait,
    ended: function () {
      PageWait.end();
      PageShell.showEnded();
    },
    clientSize: clientSize,
    textSize: textSize,
    objectChanged: function (id, property) { if (built) PageControls.sync(id, property); },
    dirty: PagePainter.dirty,
    relayout: relayout,
    paint: PagePainter.paint,
    inkSegment: PagePainter.inkSegment,
    inkClear: PagePainter.inkClear,
    inkSize: PagePainter.inkSize,
    inkRead: PagePainter.inkRead,
    inkWrite: PagePainter.inkWrite,
    float: PagePainter.floatPicture,
    cursorChanged: PagePainter.cursorChanged,
    problemChanged: function () { if (built) PageProblemForm.show(); },
    pageAddress: function () { return location.hash; }
  };
  // The figures and counts the benchmarks and tests read beside the imports.
  Module['front'] = Object.assign({ stats: PageWait.stats, cachedPictures: PagePainter.cachedPictures }, imports);

  // --- start-up: each picture is decoded when a paint first needs it ---
  PagePainter.setArtwork(ICHIJI_ARTWORK);
})();
