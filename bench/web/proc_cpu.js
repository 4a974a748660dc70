// SPDX-License-Identifier: MIT
// CPU seconds of this run's Chromium processes, read from /proc: the
// descendants of this node process only, so that other browsers on the
// machine never count.
'use strict';
const fs = require('fs');

const TICK = 100;  // clock ticks per second in /proc/<pid>/stat (USER_HZ)

function procStat(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return { ppid: Number(f[1]), cpu: (Number(f[11]) + Number(f[12])) / TICK };
  } catch (e) {
    return null;  // gone meanwhile
  }
}
// CPU seconds so far by process type (renderer, gpu-process, browser...).
function chromiumCpu() {
  const children = new Map();
  const stats = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    const s = procStat(d);
    if (!s) continue;
    stats.set(Number(d), s);
    if (!children.has(s.ppid)) children.set(s.ppid, []);
    children.get(s.ppid).push(Number(d));
  }
  const byType = {};
  const walk = (pid) => {
    for (const child of children.get(pid) || []) {
      let cmd = '';
      try { cmd = fs.readFileSync(`/proc/${child}/cmdline`, 'utf8'); } catch (e) { /* gone */ }
      const type = (cmd.match(/--type=([a-z-]+)/) || [null, 'browser'])[1];
      byType[type] = (byType[type] || 0) + stats.get(child).cpu;
      walk(child);
    }
  };
  walk(process.pid);
  return byType;
}
function loadAverage() { return fs.readFileSync('/proc/loadavg', 'utf8').split(' ')[0]; }

// CPU per wall second of the renderer and GPU processes while `run` runs.
async function measured(run) {
  const load = loadAverage();
  const before = chromiumCpu();
  const t0 = Date.now();
  const result = await run();
  const wall = (Date.now() - t0) / 1000;
  const after = chromiumCpu();
  const rate = (type) => ((after[type] || 0) - (before[type] || 0)) / wall;
  return Object.assign({ renderer: rate('renderer'), gpu: rate('gpu-process'), wall,
    load: `${load}..${loadAverage()}` }, result);
}

module.exports = { chromiumCpu, loadAverage, measured };
