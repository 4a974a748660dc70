// SPDX-License-Identifier: MIT
// The linter's rules for every script of the tree: ESLint's recommended set.
// The page's parts are ES2017 scripts (the bundled minifier rejects newer
// syntax) that see emscripten's globals, named in web/globals.d.ts; the
// build and test tools are node scripts, the tests' also hand functions to
// the page.
'use strict';
const fs = require('fs');
const path = require('path');

// The names a declarations file gives, as ESLint's read-only globals.
const declaredIn = (file) => Object.fromEntries(fs.readFileSync(path.join(__dirname, file), 'utf8')
  .match(/^declare (?:var|function) \w+/gm)
  .map((d) => [d.split(' ')[2], 'readonly']));

module.exports = {
  root: true,
  extends: 'eslint:recommended',
  parserOptions: { ecmaVersion: 2017, sourceType: 'script' },
  env: { es2017: true },
  overrides: [
    {
      files: ['web/*.js'],
      excludedFiles: ['web/generate_bridge.js', 'web/embed_artwork.js', 'web/serve.js', 'web/finish_page.js',
        'web/sw.js'],
      env: { browser: true },
      globals: declaredIn('web/globals.d.ts'),
    },
    {
      files: ['.eslintrc.js', 'web/generate_bridge.js', 'web/embed_artwork.js', 'web/serve.js', 'web/finish_page.js'],
      env: { node: true },
    },
    {
      // The served edition's service worker.
      files: ['web/sw.js'],
      env: { serviceworker: true },
    },
    {
      // The tests run in node and hand functions to the page, which run there.
      files: ['tests/web/*.js', 'bench/web/*.js'],
      env: { node: true, browser: true },
      globals: Object.assign(declaredIn('web/globals.d.ts'), declaredIn('tests/web/page_globals.d.ts')),
    },
  ],
};
