// SPDX-License-Identifier: MIT
// The teacher's own problem in one of the system's browser engines
// (ICHIJI_ENGINE): a link with #problem=4,23,6,3 plays that lesson end to
// end; an address the lesson cannot draw opens the form with its reason;
// the form's steppers, typing, keys and the address it keeps, through a reload.
// Usage: node problem_test.js <ichiji.html> <screenshot folder>
'use strict';
const fs = require('fs');
const path = require('path');
const { openPage } = require('./browser');
const { loadLayout, checks, settled, waitForEnabled } = require('./support');

const [htmlFile, shots] = process.argv.slice(2);
fs.mkdirSync(shots, { recursive: true });
const layout = loadLayout(htmlFile);
const { check, done } = checks('browser problem form');

const SIZE = { width: 1024, height: 687 };
const RED = 0xff0000;
const WHITE = 0xffffff;

// The index of the form's part `part` (a FormPart name) for `field`.
function partIndex(page, part, field) {
  return page.evaluate(([p, f]) => {
    for (let i = 0; i < PageBridge.problemCount(); ++i) {
      const item = PageBridge.problemItem(i);
      if (item.part === PageBridge.FormPart[p] && (f < 0 || item.field === f)) return i;
    }
    return -1;
  }, [part, field === undefined ? -1 : field]);
}
const element = (i) => `[data-problem-part="${i}"]`;
async function clickPart(page, part, field) {
  await page.click(element(await partIndex(page, part, field)));
  await settled(page);
}
const textOf = async (page, part, field) => page.evaluate((i) => PageBridge.problemText(i), await partIndex(page, part, field));
const formShows = async (page) => page.isVisible(element(await partIndex(page, 'Panel')));
const hash = (page) => page.evaluate(() => location.hash);

// The dishes as the core holds them: fill colour and row (their centres' heights).
function dishes(page) {
  return page.evaluate(() => {
    const out = [];
    for (let id = 0; id < PageBridge.count(); ++id) {
      if (!/^Shape1\(/.test(PageBridge.label(id)) || !PageBridge.visible(id)) continue;
      out.push({ fill: PageBridge.colors(id).fill, y: PageBridge.circleGeometry(id).y });
    }
    return out;
  });
}
function shownMarkers(page) {
  return page.evaluate(() => {
    let n = 0;
    for (let id = 0; id < PageBridge.count(); ++id) n += /^Shape2\(/.test(PageBridge.label(id)) && PageBridge.visible(id) ? 1 : 0;
    return n;
  });
}
const clickControl = async (page, label) => {
  await page.mouse.click(...layout.centre(label));
  await settled(page);
};
const caption = (page, label) => page.evaluate((n) => document.querySelector(`[data-name="${n}"]`).textContent, label);

async function setSpeed(page, text) {
  const [l, t, , b] = layout.boxPx('Combo1');
  await page.mouse.click(l + 5, Math.floor((t + b) / 2));
  await settled(page);
  await page.keyboard.press('Control+A');
  await page.keyboard.type(text, { delay: 30 });
  await settled(page);
}

// 4 each leaves 23 over, 6 each is 3 short: 13 children, 75 sweets.
async function playsTheLinkedProblem() {
  const { browser, page } = await openPage(`${htmlFile}#problem=4,23,6,3`, SIZE);
  try {
    check(!(await formShows(page)), 'a drawable problem in the address leaves the form closed');
    check(await hash(page) === '#problem=4,23,6,3', `the address keeps the problem: ${await hash(page)}`);
    await page.screenshot({ path: path.join(shots, 'linked-title.png') });
    await clickControl(page, 'Command1');
    check(await caption(page, 'Command3') === '４個ずつ', `the first deal reads ${await caption(page, 'Command3')}`);
    check(await caption(page, 'Command4') === '６個ずつ', `the second deal reads ${await caption(page, 'Command4')}`);
    await setSpeed(page, '0.1');
    await clickControl(page, 'Command3');
    await waitForEnabled(page, 'Command6', true, 60000);
    await clickControl(page, 'Command6');
    await waitForEnabled(page, 'Command1', true, 60000);
    await settled(page);
    const first = await dishes(page);
    const red = first.filter((d) => d.fill === RED);
    const topY = Math.min(...first.map((d) => d.y));
    check(red.length === 20 && red.every((d) => d.y === topY), `after 次, ${red.length} dishes filled, all in the top row`);
    const markers = await shownMarkers(page);
    check(markers === 23, `after 次, ${markers} leftover markers`);
    await page.screenshot({ path: path.join(shots, 'linked-first-deal.png') });

    await clickControl(page, 'Command1');
    await clickControl(page, 'Command4');
    await waitForEnabled(page, 'Command1', true, 60000);
    await settled(page);
    const second = await dishes(page);
    const bottomY = Math.max(...second.map((d) => d.y));
    const bottom = second.filter((d) => d.y === bottomY);
    const filled = bottom.filter((d) => d.fill === RED).length;
    const empty = bottom.filter((d) => d.fill === WHITE).length;
    check(filled === 27 && empty === 3, `after ６個ずつ, ${filled} dishes filled and ${empty} empty in the bottom row`);
    check(!(await formShows(page)) && !(await page.isVisible(element(await partIndex(page, 'Opener')))),
      'neither the form nor its opener shows during the lesson');
    await page.screenshot({ path: path.join(shots, 'linked-second-deal.png') });
    check((await page.errors()).length === 0, `page faults: ${(await page.errors()).join('; ')}`);
  } finally {
    await browser.close();
  }
}

// Addresses the lesson cannot draw open the form with the reason, and スタート
// then plays the designed problem.
async function refusedAddresses() {
  const cases = [
    { address: '#problem=4,23,6,4', numbers: ['4', '23', '6', '4'] },
    { address: '#problem=9,1,2,3', numbers: ['9', '1', '2', '3'] },
    { address: '#problem=abc', numbers: ['3', '20', '5', '8'], reason: 'アドレスの数が読めません。' },
  ];
  for (const c of cases) {
    const { browser, page } = await openPage(`${htmlFile}${c.address}`, SIZE);
    try {
      check(await formShows(page), `${c.address}: the form opens`);
      const reason = await textOf(page, 'Reason');
      check(reason !== '' && (!c.reason || reason === c.reason), `${c.address}: the reason is '${reason}'`);
      check(await page.isVisible(element(await partIndex(page, 'Reason'))), `${c.address}: the reason shows`);
      const numbers = [];
      for (let f = 0; f < 4; ++f) numbers.push(await page.inputValue(element(await partIndex(page, 'Field', f))));
      check(numbers.join() === c.numbers.join(), `${c.address}: the fields hold ${numbers.join()}`);
      if (c.address === cases[0].address) await page.screenshot({ path: path.join(shots, 'refused.png') });
      // A number keeps no keys once スタート has hidden it.
      await page.click(element(await partIndex(page, 'Field', 0)));
      await clickControl(page, 'Command1');
      check(await page.evaluate(() => !document.activeElement || !document.activeElement.hasAttribute('data-problem-part')),
        `${c.address}: no hidden part of the form keeps the focus`);
      check(await caption(page, 'Command3') === '３個ずつ', `${c.address}: スタート plays the designed problem`);
      check(!(await formShows(page)), `${c.address}: the form hides at スタート`);
    } finally {
      await browser.close();
    }
  }
}

// The form by pointer and keys, and the address it keeps through a reload.
async function theFormByHandAndKeys() {
  const { browser, page } = await openPage(htmlFile, SIZE);
  try {
    check(!(await formShows(page)), 'the form is closed at first');
    await clickPart(page, 'Opener');
    check(await formShows(page), 'the opener opens the form');
    check(await textOf(page, 'Answer') === '', 'the answer is hidden');
    await clickPart(page, 'Plus', 0);
    await clickPart(page, 'Plus', 1);
    check(await hash(page) === '#problem=4,21,5,8', `the steppers write the address: ${await hash(page)}`);
    // A tap on a number focuses it for typing.
    const r = await partIndex(page, 'Field', 1);
    await page.click(element(r));
    check(await page.evaluate((i) => document.activeElement === document.querySelector(`[data-problem-part="${i}"]`), r),
      'a tap on a number focuses it');
    await page.keyboard.press('Control+A');
    await page.keyboard.type('23x');
    await settled(page);
    check(await page.inputValue(element(r)) === '23', `typed digits only: '${await page.inputValue(element(r))}'`);
    await page.click(element(await partIndex(page, 'Field', 3)));
    await page.keyboard.press('Control+A');
    await page.keyboard.type('3');
    await clickPart(page, 'Plus', 2);
    check(await hash(page) === '#problem=4,23,6,3', `typing writes the address: ${await hash(page)}`);
    check(await textOf(page, 'Reason') === '', 'no reason for a drawable problem');
    await clickPart(page, 'AnswerButton');
    check(await textOf(page, 'Answer') === '子ども 13人、お菓子 75個', `the answer asked for: ${await textOf(page, 'Answer')}`);
    await page.mouse.move(1000, 670);
    await page.screenshot({ path: path.join(shots, 'form.png') });
    await clickPart(page, 'Minus', 3);
    check(await textOf(page, 'Reason') !== '' && await textOf(page, 'Answer') === '',
      'numbers that cannot be drawn show a reason and no answer');

    // Tab: スタート, 終了, 速度, then the form's parts; Enter presses nothing.
    await page.evaluate(() => /** @type {HTMLElement} */ (document.activeElement).blur());
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    const opener = await partIndex(page, 'Opener');
    const at = () => page.evaluate(() => {
      const a = /** @type {HTMLElement} */ (document.activeElement);
      return a && a.dataset.problemPart !== undefined ? Number(a.dataset.problemPart) : a && a.dataset.name;
    });
    check(await at() === opener, `Tab after 速度 reaches the opener (${await at()})`);
    await page.keyboard.press('Tab');
    const minus = await partIndex(page, 'Minus', 0);
    check(await at() === minus, `then the first stepper (${await at()})`);
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    const plus = await partIndex(page, 'Plus', 0);
    check(await at() === plus, `then the first number's plus (${await at()})`);
    await page.keyboard.press('Enter');
    await settled(page);
    check(await page.inputValue(element(await partIndex(page, 'Field', 0))) === '4', 'Enter presses nothing');
    if (page.keysActivate) {
      await page.keyboard.press('Space');
      await settled(page);
      check(await page.inputValue(element(await partIndex(page, 'Field', 0))) === '5', 'Space presses the tabbed stepper');
      await clickPart(page, 'Minus', 0);
    }
    await clickPart(page, 'DesignedButton');
    check(await hash(page) === '#problem=3,20,5,8', `the designed problem in one tap: ${await hash(page)}`);
    await clickPart(page, 'Plus', 0);
    await clickPart(page, 'Plus', 1);
    await clickPart(page, 'Plus', 2);
    await clickPart(page, 'Minus', 3);
    await clickPart(page, 'Minus', 3);
    await clickPart(page, 'Minus', 3);
    await clickPart(page, 'Minus', 3);
    await clickPart(page, 'Minus', 3);
    await clickPart(page, 'Plus', 1);
    await clickPart(page, 'Plus', 1);
    check(await hash(page) === '#problem=4,23,6,3', `stepped to 4,23,6,3: ${await hash(page)}`);
    await clickPart(page, 'CloseButton');
    check(!(await formShows(page)), 'closed');
  } finally {
    await browser.close();
  }
  // A reload (or the bookmark) keeps the numbers.
  const again = await openPage(`${htmlFile}#problem=4,23,6,3`, SIZE);
  try {
    await clickPart(again.page, 'Opener');
    const numbers = [];
    for (let f = 0; f < 4; ++f) numbers.push(await textOf(again.page, 'Field', f));
    check(numbers.join() === '4,23,6,3', `after a reload the form holds ${numbers.join()}`);
  } finally {
    await again.browser.close();
  }
}

// An address changed on the open page (by hand, or a link to the same page)
// reaches the form while the title screen shows, and no longer once it is gone.
async function anAddressChangedInPlace() {
  const { browser, page } = await openPage(htmlFile, SIZE);
  try {
    const go = async (address) => {
      await page.evaluate((a) => { location.hash = a; }, address);
      await page.waitForFunction((a) => location.hash === a, address);
      await settled(page);
    };
    await go('#problem=5,14,7,6');
    check(await page.evaluate(() => PageBridge.problemAddress()) === 'problem=5,14,7,6' && !(await formShows(page)),
      'a drawable address changed in place is the problem, the form closed');
    await go('#problem=5,14,7,7');
    check(await formShows(page) && await textOf(page, 'Reason') !== '', 'one that cannot be drawn opens the form with its reason');
    await clickControl(page, 'Command1');
    check(await caption(page, 'Command3') === '３個ずつ', 'スタート then plays the designed problem');
    await go('#problem=4,23,6,3');
    check(await page.evaluate(() => PageBridge.problemAddress()) === 'problem=5,14,7,7' && !(await formShows(page)),
      'during the lesson an address changed in place changes nothing');
  } finally {
    await browser.close();
  }
}

async function main() {
  await playsTheLinkedProblem();
  await refusedAddresses();
  await theFormByHandAndKeys();
  await anAddressChangedInPlace();
  done(process.env.ICHIJI_ENGINE || 'chromium');
}

main().catch((e) => {
  console.log(`browser problem form: ${e.stack || e}`);
  process.exit(1);
});
