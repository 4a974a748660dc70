// SPDX-License-Identifier: MIT
// The page's side of the C++ imports: each forwards to the front end
// (front.js), which owns the page's elements, canvases and event queue.
mergeInto(LibraryManager.library, {
  ichiji_ticks: function () {
    return Module['front'].ticks();
  },
  ichiji_has_event: function () {
    return Module['front'].hasEvent() ? 1 : 0;
  },
  ichiji_wait: function (wakeAt) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['front'].wait(wakeAt, wakeUp);
    });
  },
  ichiji_ended: function () {
    Module['front'].ended();
  },
  ichiji_client_size: function (out) {
    var size = Module['front'].clientSize();
    HEAPF64[out >> 3] = size[0];
    HEAPF64[(out >> 3) + 1] = size[1];
    HEAPF64[(out >> 3) + 2] = size[2];
  },
  ichiji_object_changed: function (id, property) {
    Module['front'].objectChanged(id, property);
  },
  ichiji_dirty: function (container, left, top, width, height) {
    Module['front'].dirty(container, left, top, width, height);
  },
  ichiji_relayout: function () {
    Module['front'].relayout();
  },
  ichiji_paint: function () {
    Module['front'].paint();
  },
  ichiji_ink_segment: function (x1, y1, x2, y2, width, color, erase, roundCap) {
    Module['front'].inkSegment(x1, y1, x2, y2, width, color, erase, roundCap);
  },
  ichiji_float: function (id) {
    Module['front'].float(id);
  },
  ichiji_cursor_changed: function () {
    Module['front'].cursorChanged();
  },
  ichiji_ink_clear: function () {
    Module['front'].inkClear();
  },
  ichiji_next_event: function (out) {
    var e = Module['front'].nextEvent();
    if (!e) return 0;
    for (var i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = e.args[i] || 0;
    HEAPF64[(out >> 3) + 4] = e.text !== undefined ? lengthBytesUTF8(e.text) : 0;
    return e.type;
  },
  ichiji_event_text: function (text, size) {
    stringToUTF8(Module['front'].takenText(), text, size);
  },
  ichiji_text_size: function (text, px, out) {
    var size = Module['front'].textSize(UTF8ToString(text), px);
    HEAPF64[out >> 3] = size[0];
    HEAPF64[(out >> 3) + 1] = size[1];
  }
});
