// SPDX-License-Identifier: MIT
// Writes the artwork as a script for the page: one string of SVG per
// picture, named by its file, with the whitespace between tags dropped.
// Usage: node embed_artwork.js <output.js> <file.svg>...
'use strict';
const fs = require('fs');
const path = require('path');

const [output, ...inputs] = process.argv.slice(2);
const art = {};
for (const file of inputs) {
  const svg = fs.readFileSync(file, 'utf8')
    .replace(/<\?xml[^>]*\?>/g, '')
    .replace(/<!--[\s\S]*?-->/g, '')
    .replace(/>\s+</g, '><')
    .replace(/\s+/g, ' ')
    .trim();
  art[path.basename(file, '.svg')] = svg;
}
fs.writeFileSync(output, 'var ICHIJI_ARTWORK = ' + JSON.stringify(art) + ';\n');
