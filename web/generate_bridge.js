// SPDX-License-Identifier: MIT
// Makes both sides of the page's bridge from its one description
// (bridge.json): the C++ header, the import shims for emscripten's linker,
// the page's bridge module and the linker's symbol lists. Fails on a
// description that names an unknown type.
// Usage: node generate_bridge.js <bridge.json> <output folder>
'use strict';
const fs = require('fs');
const path = require('path');

const [descriptionFile, outDir] = process.argv.slice(2);
const bridge = JSON.parse(fs.readFileSync(descriptionFile, 'utf8'));
const generated = 'Generated from web/bridge.json by web/generate_bridge.js: edit that file instead.';

const enums = new Map(bridge.enums.map((e) => [e.name, e]));
const records = new Map();
// C layout of each record: natural alignment, i32 and f64 fields only.
const FIELD = { i32: { size: 4, cpp: 'std::int32_t', heap: 'HEAP32', shift: 2 },
  f64: { size: 8, cpp: 'double', heap: 'HEAPF64', shift: 3 } };
for (const r of bridge.records) {
  let offset = 0;
  let align = 4;
  const fields = r.fields.map(([name, type]) => {
    const f = FIELD[type];
    if (!f) throw new Error(`${r.name}.${name}: unknown field type ${type}`);
    offset = Math.ceil(offset / f.size) * f.size;
    const field = Object.assign({ name, type, offset }, f);
    offset += f.size;
    align = Math.max(align, f.size);
    return field;
  });
  records.set(r.name, Object.assign({}, r, { fields, size: Math.ceil(offset / align) * align }));
}

const SCALAR = { i32: 'int', u32: 'std::uint32_t', f64: 'double', bool: 'bool', string: 'const char*',
  pointer: 'void*' };
function cppType(type) {
  if (SCALAR[type]) return SCALAR[type];
  if (enums.has(type)) {
    const e = enums.get(type);
    return e.cppType || (e.cpp ? 'int' : `web::bridge::${type}`);
  }
  if (records.has(type)) return `const web::bridge::${type}*`;
  throw new Error(`unknown type ${type}`);
}
function jsType(type) {
  if (type === 'bool') return 'boolean';
  if (type === 'string') return 'string';
  if (records.has(type)) return type;
  cppType(type);
  return 'number';
}
const camel = (name) => name.replace(/^ichiji_/, '').replace(/_([a-z])/g, (m, c) => c.toUpperCase());
const paramsOf = (f) => (f.params || []).map(([name, type]) => ({ name, type }));
// Comment lines of at most about 100 columns.
function wrap(text, prefix) {
  const lines = [];
  let line = '';
  for (const word of text.split(' ')) {
    if (line && (prefix + line + ' ' + word).length > 100) { lines.push(prefix + line); line = word; }
    else line = line ? line + ' ' + word : word;
  }
  if (line) lines.push(prefix + line);
  return lines.join('\n');
}
function maxOf(f) {
  const size = f.fillsList === 'i32' ? 4 : records.get(f.fillsList).size;
  return Math.floor(bridge.scratchBytes / size);
}

// The C declaration of an import or an export.
function declaration(f) {
  const params = paramsOf(f).map((p) => `${cppType(p.type)} ${p.name}`);
  let returns = f.returns ? cppType(f.returns) : 'void';
  if (f.fills) {
    params.push(`web::bridge::${f.fills}* out`);
    if (f.orNone) returns = 'bool';
  }
  if (f.fillsList) {
    params.push(`${f.fillsList === 'i32' ? 'int' : 'web::bridge::' + f.fillsList}* out`, 'int max');
    returns = 'int';
  }
  if (f.fillsText) params.push('char* text', 'int size');
  return `${returns} ${f.name}(${params.join(', ')});`;
}

function header() {
  const out = [`// SPDX-License-Identifier: MIT`, `// ${generated}`, '#pragma once', '',
    '#include <cstddef>', '#include <cstdint>', '', '#include "lesson/problem_form.h"', '#include "pen/contacts.h"',
    '#include "scene/events.h"',
    '#include "scene/object.h"', '#include "scene/types.h"', '#include "view/keys.h"', '', 'namespace web::bridge {', '',
    `// Bytes of the buffer that the exports fill for the page's readers.`,
    `inline constexpr int kScratchBytes = ${bridge.scratchBytes};`, ''];
  for (const e of bridge.enums) {
    out.push(wrap(e.doc, '// '));
    if (e.cpp) {
      // The core's numbers, as the page has them.
      for (const [name, value] of Object.entries(e.values)) {
        const cpp = e.cpp.replace('{}', name);
        out.push(`static_assert(static_cast<int>(${cpp}) == ${value}, "web/bridge.json: ${e.name}.${name} is not ${cpp}");`);
      }
    } else {
      out.push(`enum class ${e.name} : std::int32_t {`);
      for (const [name, value] of Object.entries(e.values)) out.push(`    ${name} = ${value},`);
      out.push('};');
    }
    out.push('');
  }
  for (const r of records.values()) {
    out.push(wrap(r.doc, '// '), `struct ${r.name} {`);
    for (const f of r.fields) out.push(`    ${f.cpp} ${f.name} = 0;`);
    out.push('};', `static_assert(sizeof(${r.name}) == ${r.size});`);
    for (const f of r.fields) out.push(`static_assert(offsetof(${r.name}, ${f.name}) == ${f.offset});`);
    out.push('');
  }
  out.push('}  // namespace web::bridge', '', 'extern "C" {', '', '// Provided by the page (the generated library.js forwards each to the front end).');
  for (const f of bridge.imports) out.push(wrap(f.doc, '// '), declaration(f));
  out.push('', '// Defined by exports.cpp; the page calls them through bridge.js.');
  for (const f of bridge.exports) out.push(wrap(f.doc, '// '), declaration(f));
  out.push('', '}  // extern "C"', '');
  return out.join('\n');
}

// JavaScript that writes record `r` from object `v` at pointer `p`, or reads it.
const writeRecord = (r, v, p) => records.get(r).fields
  .map((f) => `${f.heap}[(${p} + ${f.offset}) >> ${f.shift}] = ${v}.${f.name};`).join(' ');
const readRecord = (r, p) => '{ ' + records.get(r).fields
  .map((f) => `${f.name}: ${f.heap}[(${p} + ${f.offset}) >> ${f.shift}]`).join(', ') + ' }';

function library() {
  const out = [`// SPDX-License-Identifier: MIT`, `// ${generated}`,
    '// The C++ imports: each forwards to the front end, Module[\'front\'].',
    'mergeInto(LibraryManager.library, {'];
  const shims = bridge.imports.map((f) => {
    const params = paramsOf(f);
    const args = params.map((p) => (p.type === 'string' ? `UTF8ToString(${p.name})`
      : records.has(p.type) ? readRecord(p.type, p.name) : p.name));
    const cParams = params.map((p) => p.name);
    const call = (extra) => `Module['front'].${camel(f.name)}(${args.concat(extra || []).join(', ')})`;
    let body;
    if (f.async) {
      body = `return Asyncify.handleSleep(function (wakeUp) { ${call(['wakeUp'])}; });`;
    } else if (f.fills) {
      cParams.push('out');
      body = `var r = ${call()};` + (f.orNone ? ' if (!r) return 0;' : '') + ` ${writeRecord(f.fills, 'r', 'out')}` +
        (f.orNone ? ' return 1;' : '');
    } else if (f.fillsText) {
      cParams.push('text', 'size');
      body = `stringToUTF8(${call()}, text, size);`;
    } else if (f.returns === 'bool') {
      body = `return ${call()} ? 1 : 0;`;
    } else {
      body = (f.returns ? 'return ' : '') + call() + ';';
    }
    return `  ${f.name}: function (${cParams.join(', ')}) {\n    ${body}\n  }`;
  });
  out.push(shims.join(',\n'), '});', '');
  return out.join('\n');
}

// The page's side: the numbers, record types, the front end's interface,
// and a reader per export.
function pageModule() {
  const out = [`// SPDX-License-Identifier: MIT`, `// ${generated}`,
    '// The page\'s side of the bridge: the core\'s numbers and one reader per',
    '// export, returning named records.', ''];
  for (const r of records.values()) {
    out.push(`/** ${r.doc}`, ` * @typedef {{ ${r.fields.map((f) => `${f.name}: number`).join(', ')} }} ${r.name} */`);
  }
  // What the front end provides: one method per import.
  const methods = bridge.imports.map((f) => {
    const params = paramsOf(f).map((p) => `${p.name}: ${jsType(p.type)}`);
    if (f.async) params.push('wakeUp: () => void');
    let returns = f.returns ? jsType(f.returns) : 'void';
    if (f.fills) returns = f.fills + (f.orNone ? ' | null | undefined' : '');
    if (f.fillsText) returns = 'string';
    return `${camel(f.name)}: (${params.join(', ')}) => ${returns}`;
  });
  out.push('/** The front end\'s side of the imports.', ` * @typedef {{ ${methods.join(', ')} }} Front */`, '');
  out.push('var PageBridge = (function () {', '  \'use strict\';', '  var M = Module;', '');
  for (const e of bridge.enums) {
    out.push(`  /** ${e.doc} @enum {number} */`,
      `  var ${e.name} = { ${Object.entries(e.values).map(([n, v]) => `${n}: ${v}`).join(', ')} };`);
  }
  out.push('', '  function scratch() { return M[\'_ichiji_scratch\'](); }', '', '  return {');
  for (const e of bridge.enums) out.push(`    ${e.name}: ${e.name},`);
  const readers = bridge.exports.filter((f) => f.name !== 'ichiji_scratch').map((f) => {
    const params = paramsOf(f);
    const names = params.map((p) => p.name);
    const jsdoc = params.map((p) => `@param {${jsType(p.type)}} ${p.name}`);
    // A string goes to the core through the scratch buffer (one string, and
    // no record, per export).
    if (params.filter((p) => p.type === 'string').length > (f.fills || f.fillsList ? 0 : 1)) {
      throw new Error(`${f.name}: an export takes at most one string, and none when it fills a record`);
    }
    const args = params.map((p) => (p.type === 'string'
      ? `(stringToUTF8(${p.name}, scratch(), ${bridge.scratchBytes}), scratch())` : p.name));
    const call = (extra) => `M['_${f.name}'](${args.concat(extra || []).join(', ')})`;
    let body, returns;
    if (f.fills) {
      returns = f.fills + (f.orNone ? ' | null' : '');
      body = `var p = scratch(); ` + (f.orNone ? `if (!${call(['p'])}) return null;` : `${call(['p'])};`) +
        ` return ${readRecord(f.fills, 'p')};`;
    } else if (f.fillsList) {
      const list = f.fillsList;
      returns = list === 'i32' ? 'number[]' : `${list}[]`;
      const size = list === 'i32' ? 4 : records.get(list).size;
      const item = list === 'i32' ? 'HEAP32[(p >> 2) + i]' : readRecord(list, `p + ${size} * i`);
      body = `var p = scratch(); var n = ${call(['p', String(maxOf(f))])}; var out = [];` +
        ` for (var i = 0; i < n; ++i) out.push(${item}); return out;`;
    } else if (f.returns === 'bool') {
      returns = 'boolean';
      body = `return ${call()} !== 0;`;
    } else if (f.returns === 'string') {
      returns = 'string';
      body = `return UTF8ToString(${call()});`;
    } else if (!f.returns) {
      returns = 'void';
      body = `${call()};`;
    } else {
      returns = jsType(f.returns);
      body = `return ${call()};`;
    }
    jsdoc.push(`@return {${returns}}`);
    return `    /** ${f.doc.replace(/\*\//g, '* /')}\n     * ${jsdoc.join(' ')} */\n` +
      `    ${camel(f.name)}: function (${names.join(', ')}) {\n      ${body}\n    }`;
  });
  out.push(readers.join(',\n'), '  };', '})();', '');
  return out.join('\n');
}

fs.mkdirSync(path.join(outDir, 'web'), { recursive: true });
const write = (name, text) => {
  const file = path.join(outDir, name);
  // Unchanged outputs keep their time, so that nothing recompiles for nothing.
  if (!fs.existsSync(file) || fs.readFileSync(file, 'utf8') !== text) fs.writeFileSync(file, text);
};
write('web/bridge.h', header());
write('library.js', library());
write('bridge.js', pageModule());
write('exports.txt', ['_main'].concat(bridge.exports.map((f) => '_' + f.name)).join('\n') + '\n');
write('async_imports.txt', bridge.imports.filter((f) => f.async).map((f) => f.name).join('\n') + '\n');
