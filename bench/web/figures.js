// SPDX-License-Identifier: MIT
// The closing block of a browser benchmark, as the desktop benchmarks print
// it (bench/figures.h): the load average now, a `figures:` line, then one
// `name = value` line per figure (the load's first), and an empty line.
'use strict';
const fs = require('fs');

// `figures` holds [name, value] pairs; values are numbers or number texts.
function printFigureBlock(figures) {
  const [one, five, fifteen] = fs.readFileSync('/proc/loadavg', 'utf8').split(' ').map(Number);
  console.log('');
  console.log(`load average now: ${[one, five, fifteen].map((x) => x.toFixed(2)).join(' ')} (1, 5, 15 min)`);
  console.log('figures:');
  console.log(`load_average.1min = ${one.toFixed(2)}`);
  for (const [name, value] of figures) console.log(`${name} = ${value}`);
  console.log('');
}

module.exports = { printFigureBlock };
