// SPDX-License-Identifier: MIT
// What the page's scripts take from emscripten's output and from the build
// without declaring it themselves. The type checker reads this file; the
// linter's configuration (.eslintrc.js) takes its names from it.
declare var Module: any;
declare var HEAP32: Int32Array;
declare var HEAPU8: Uint8Array;
declare var HEAPF64: Float64Array;
declare function UTF8ToString(pointer: number): string;
declare function lengthBytesUTF8(text: string): number;
declare function stringToUTF8(text: string, pointer: number, maxBytes: number): void;
declare function addRunDependency(id: string): void;
declare function removeRunDependency(id: string): void;
// The artwork as SVG text by picture name (embed_artwork.js).
declare var ICHIJI_ARTWORK: { [name: string]: string };
