// SPDX-License-Identifier: MIT
// What the functions the tests and benchmarks hand to the page find there,
// beside emscripten's globals (web/globals.d.ts): the page's parts the tests
// read, and what the tests themselves leave on the window. For the type
// checker; the linter's configuration (.eslintrc.js) takes the names too.
declare var PageBridge: any;
declare var PageWait: any;
declare var PageShell: any;
declare var ICHIJI_PRECISE_WAIT: any;
interface Window {
  __ichijiErrors: string[];
  stillHere: boolean;
  framesSeen: number;
  __ended: boolean;
  benchLog: any;
  benchClose: () => void;
  firstLate: number[];
  bareShown: number;
  fullScreenCalls: { [name: string]: number };
}
