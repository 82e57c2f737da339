"use strict";
// Plays the folder `kestrune-batch --html` makes in Debian's chromium, over
// file://, as a phone and as a desktop, with the answer key as the oracle.
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { launchChromium } = require("./chromium");

const batch = process.env.KESTRUNE_BATCH;
const chromium = process.env.KESTRUNE_CHROMIUM;
const hostileTitle = "<img src=x onerror=alert(1)>";
const desktop = { width: 1280, height: 800 };
const phone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
const phoneLandscape = { ...phone, width: 844, height: 390, isLandscape: true };

let work, browser, played, hostile;

function makePlayer(name, args) {
  const dir = path.join(work, name);
  const key = path.join(work, name + "-key.csv");
  execFileSync(batch, ["--html", dir, "--key", key, ...args], { stdio: "pipe" });
  const [header, ...lines] = fs.readFileSync(key, "utf8").trim().split("\r\n");
  const names = header.split(",");
  const rows = lines.map((line) => Object.fromEntries(line.split(",").map((v, i) => [names[i], v])));
  return { url: pathToFileURL(path.join(dir, "index.html")).href, rows };
}

before(async () => {
  assert.ok(batch && chromium, "KESTRUNE_BATCH and KESTRUNE_CHROMIUM name the programs");
  work = fs.mkdtempSync(path.join(os.tmpdir(), "kestrune-player-"));
  played = makePlayer("played", ["--count", "3", "--seed", "42", "--size", "768"]);
  hostile = makePlayer("hostile", ["--count", "1", "--seed", "7", "--size", "512", "--title", hostileTitle,
                                   "--base", "</script>", "--odd", "<!--"]);
  browser = await launchChromium(chromium, fs.mkdtempSync(path.join(work, "profile-")));
});

after(async () => {
  await browser?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

// Opens a player; every dialog, refused resource and script error is kept.
async function open(player, viewport) {
  const tab = await browser.newPage();
  const troubles = [];
  tab.on("dialog", async (dialog) => { troubles.push("dialog: " + dialog.message()); await dialog.dismiss(); });
  tab.on("pageerror", (error) => troubles.push("error: " + error.message));
  tab.on("console", (message) => { if (message.type() === "error") troubles.push("console: " + message.text()); });
  tab.on("requestfailed", (request) => troubles.push("failed: " + request.url()));
  await tab.setViewport(viewport);
  await tab.goto(player.url, { waitUntil: "load" });
  await tab.waitForFunction(() => document.getElementById("page").complete &&
                            document.getElementById("page").naturalWidth > 0);
  return { tab, troubles };
}

const state = (tab) => tab.$eval("#player", (p) => ({ state: p.dataset.state, misses: Number(p.dataset.misses) }));

// Where page pixel (x, y) of the shown page is on the screen.
async function screenPoint(tab, x, y) {
  return tab.$eval("#page", (image, x, y) => {
    const shown = image.getBoundingClientRect();
    return { x: shown.left + x * shown.width / image.naturalWidth, y: shown.top + y * shown.height / image.naturalHeight };
  }, x, y);
}

// The odd cell of the key's row, with the cell's size from the player's grid.
async function oddCell(tab, row) {
  const shown = await tab.evaluate(() => {
    const key = JSON.parse(document.getElementById("key").textContent);
    const at = Number(document.getElementById("progress").textContent.match(/\d+/)[0]) - 1;
    return key.pages[at];
  });
  assert.equal(shown.file, row.file);
  assert.deepEqual([shown.oddCell.row, shown.oddCell.column, shown.oddCell.x, shown.oddCell.y],
                   [row.odd_row, row.odd_column, row.odd_x, row.odd_y].map(Number));
  return { ...shown.oddCell, columns: shown.columns, rows: shown.rows };
}

const centre = (cell) => [cell.x + cell.width / 2, cell.y + cell.height / 2];

// A cell of the next row (the first after the last) of the odd cell's column.
function otherCell(odd) {
  const row = (odd.row + 1) % odd.rows;
  return { ...odd, row, y: odd.y + (row - odd.row) * odd.height };
}

async function tapPage(tab, x, y, touch) {
  const point = await screenPoint(tab, x, y);
  if (touch) await tab.touchscreen.tap(point.x, point.y);
  else await tab.mouse.click(point.x, point.y);
}

// The page is shown whole inside the viewport.
async function assertFits(tab, viewport) {
  const shown = await tab.$eval("#page", (image) => image.getBoundingClientRect().toJSON());
  assert.ok(shown.left >= 0 && shown.top >= 0, JSON.stringify(shown));
  assert.ok(shown.right <= viewport.width + 0.5 && shown.bottom <= viewport.height + 0.5, JSON.stringify(shown));
  assert.ok(shown.width >= 0.4 * Math.min(viewport.width, viewport.height), JSON.stringify(shown));
}

// Red pixels of a screenshot, within and outside a box in screen pixels,
// counted by the browser's own PNG decoder on a blank page.
async function redPixels(tab, box) {
  const png = await tab.screenshot({ encoding: "base64" });
  const scale = tab.viewport().deviceScaleFactor || 1;
  const blank = await browser.newPage();
  try {
    return await blank.evaluate(async (png, box, scale) => {
      const image = new Image();
      image.src = "data:image/png;base64," + png;
      await image.decode();
      const canvas = document.createElement("canvas");
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(0, 0, image.width, image.height).data;
      const counts = { inside: 0, outside: 0 };
      for (let y = 0; y < image.height; ++y) {
        for (let x = 0; x < image.width; ++x) {
          const at = (y * image.width + x) * 4;
          if (pixels[at] < 200 || pixels[at + 1] > 60 || pixels[at + 2] > 60) continue;
          const inside = x >= box.left * scale && x < box.right * scale && y >= box.top * scale && y < box.bottom * scale;
          ++counts[inside ? "inside" : "outside"];
        }
      }
      return counts;
    }, png, box, scale);
  } finally {
    await blank.close();
  }
}

for (const [name, viewport, touch] of [["desktop, mouse", desktop, false], ["phone 390x844, touch", phone, true]]) {
  test(`${name}: a miss is counted, the odd cell from the key is found`, async () => {
    const { tab, troubles } = await open(played, viewport);
    await assertFits(tab, viewport);
    const odd = await oddCell(tab, played.rows[0]);
    assert.deepEqual(await state(tab), { state: "playing", misses: 0 });

    await tapPage(tab, ...centre(otherCell(odd)), touch);
    assert.deepEqual(await state(tab), { state: "playing", misses: 1 });
    assert.match(await tab.$eval("#status", (s) => s.textContent), /1 miss\b/);

    await tapPage(tab, ...centre(odd), touch);
    assert.deepEqual(await state(tab), { state: "found", misses: 1 });
    assert.match(await tab.$eval("#status", (s) => s.textContent), /^Found in \d+\.\d s with 1 miss\.$/);
    assert.deepEqual(troubles, []);
    await tab.close();
  });
}

test("phone landscape: the page fits the lower screen", async () => {
  const { tab, troubles } = await open(played, phoneLandscape);
  await assertFits(tab, phoneLandscape);
  assert.deepEqual(troubles, []);
  await tab.close();
});

test("reveal circles the odd cell in red, and nothing else", async () => {
  const { tab, troubles } = await open(played, desktop);
  const odd = await oddCell(tab, played.rows[0]);
  const topLeft = await screenPoint(tab, odd.x - odd.width, odd.y - odd.height);
  const bottomRight = await screenPoint(tab, odd.x + 2 * odd.width, odd.y + 2 * odd.height);
  const box = { left: topLeft.x, top: topLeft.y, right: bottomRight.x, bottom: bottomRight.y };
  assert.deepEqual(await redPixels(tab, box), { inside: 0, outside: 0 });

  await tab.click("#reveal");
  assert.deepEqual(await state(tab), { state: "revealed", misses: 0 });
  const red = await redPixels(tab, box);
  assert.equal(red.outside, 0);
  assert.ok(red.inside > 4 * odd.width, JSON.stringify(red));
  // Once revealed, the page takes no more answers.
  await tapPage(tab, ...centre(odd), false);
  assert.deepEqual(await state(tab), { state: "revealed", misses: 0 });
  assert.deepEqual(troubles, []);
  await tab.close();
});

test("keyboard: arrows move to the odd cell of the second page, Enter chooses", async () => {
  const { tab, troubles } = await open(played, desktop);
  await tab.click("#next");
  await tab.waitForFunction(() => document.getElementById("page").complete);
  const odd = await oddCell(tab, played.rows[1]);
  await tab.focus("#stage");
  // A step past the edge stays on the edge.
  await tab.keyboard.press("ArrowUp");
  await tab.keyboard.press("ArrowLeft");
  if (odd.row > 0 || odd.column > 0) {
    await tab.keyboard.press("Enter");
    assert.deepEqual(await state(tab), { state: "playing", misses: 1 });
  }
  for (let i = 0; i < odd.column; ++i) await tab.keyboard.press("ArrowRight");
  for (let i = 0; i < odd.row; ++i) await tab.keyboard.press("ArrowDown");
  assert.equal(await tab.$eval("#position", (p) => p.textContent), `Row ${odd.row + 1}, column ${odd.column + 1}`);
  await tab.keyboard.press("Enter");
  assert.equal((await state(tab)).state, "found");
  assert.equal(await tab.$eval("#status", (s) => s.getAttribute("aria-live")), "polite");
  assert.deepEqual(troubles, []);
  await tab.close();
});

test("the summary after the last page counts what was found and missed", async () => {
  const { tab, troubles } = await open(played, desktop);
  const odd = await oddCell(tab, played.rows[0]);
  await tapPage(tab, ...centre(otherCell(odd)), false);
  await tapPage(tab, ...centre(odd), false);
  for (let i = 0; i < played.rows.length; ++i) await tab.click("#next");
  assert.equal(await tab.$eval("#summary", (s) => s.hidden), false);
  assert.equal(await tab.$eval("#totals", (t) => t.textContent).then((t) => t.replace(/[\d.]+ s/, "T")),
               "Found 1 of 3, 1 miss, total time T.");
  assert.deepEqual(await tab.$$eval("#results tr", (rows) => rows.map((r) => r.cells[1].textContent)),
                   ["found", "skipped", "skipped"]);
  assert.deepEqual(troubles, []);
  await tab.close();
});

test("a hostile title and texts are shown as those characters, and run nothing", async () => {
  const { tab, troubles } = await open(hostile, desktop);
  assert.equal(await tab.title(), hostileTitle);
  assert.equal(await tab.$eval("#title", (t) => t.textContent), hostileTitle);
  assert.equal(await tab.$$eval("script", (scripts) => scripts.length), 2);
  assert.equal(await tab.$$eval("img", (images) => images.length), 1);
  assert.match(await tab.$eval("#instructions", (p) => p.textContent), /\u201c<!--\u201d among \u201c<\/script>\u201d/);
  const odd = await oddCell(tab, hostile.rows[0]);
  await tapPage(tab, ...centre(odd), false);
  assert.equal((await state(tab)).state, "found");
  await new Promise((resolve) => setTimeout(resolve, 200));
  assert.deepEqual(troubles, []);

  // The page's policy runs no script but its own and loads nothing remote.
  const refused = await tab.evaluate(async () => {
    const seen = [];
    document.addEventListener("securitypolicyviolation", (event) => seen.push(event.effectiveDirective));
    const script = document.createElement("script");
    script.textContent = "window.injected = true;";
    document.body.append(script);
    const image = new Image();
    image.src = "https://example.invalid/remote.png";
    document.body.append(image);
    await new Promise((resolve) => setTimeout(resolve, 300));
    return { injected: window.injected === true, seen: seen.sort() };
  });
  assert.deepEqual(refused, { injected: false, seen: ["img-src", "script-src-elem"] });
  assert.deepEqual(troubles.filter((trouble) => trouble.startsWith("dialog")), []);
  await tab.close();
});
