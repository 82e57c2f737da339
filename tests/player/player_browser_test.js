"use strict";
// Plays what `kestrune-batch --html` and `--html-file` make in a real
// browser (KESTRUNE_BROWSER: chromium or firefox, at KESTRUNE_BROWSER_PATH),
// over file://, as a phone held either way and as a desktop, with the answer
// key as the oracle.
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { launchBrowser } = require("./browsers");

const batch = process.env.KESTRUNE_BATCH;
const browserName = process.env.KESTRUNE_BROWSER;
const browserPath = process.env.KESTRUNE_BROWSER_PATH;
const hostileTitle = "<img src=x onerror=alert(1)>";
const screens = {
  "phone upright": { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
  "phone on its side": { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2,
                         isLandscape: true },
  desktop: { width: 1280, height: 800, deviceScaleFactor: 1 },
};
const touching = (viewport) => viewport.hasTouch === true;
// What the words of each language look like, for the status after a miss and a find.
const spoken = {
  en: { missed: /^Not there: 1 miss\.$/, found: /^Found in \d+\.\d s with 1 miss\.$/, next: "Next" },
  ja: { missed: /^そこではないよ（まちがい1回）$/, found: /^みつけた！ \d+\.\d秒、まちがい1回$/, next: "つぎへ" },
};

let work, browser;
const players = {};

// A player made by the batch in its own folder, with its key's rows.
function makePlayer(name, args, single = false) {
  const dir = path.join(work, name);
  const key = path.join(work, name + "-key.csv");
  const file = single ? path.join(dir, "player.html") : path.join(dir, "index.html");
  if (single) fs.mkdirSync(dir);
  execFileSync(batch, [single ? "--html-file" : "--html", single ? file : dir, "--key", key, ...args],
               { stdio: "pipe", env: { ...process.env, LC_ALL: "C.UTF-8" } });
  const [header, ...lines] = fs.readFileSync(key, "utf8").trim().split("\r\n");
  const names = header.split(",");
  const rows = lines.map((line) => Object.fromEntries(line.split(",").map((v, i) => [names[i], v])));
  return { dir, file, url: pathToFileURL(file).href, rows };
}

before(async () => {
  assert.ok(batch && browserName && browserPath, "KESTRUNE_BATCH, KESTRUNE_BROWSER and KESTRUNE_BROWSER_PATH are set");
  work = fs.mkdtempSync(path.join(os.tmpdir(), "kestrune-player-"));
  const pages = {
    square: ["--size", "512"],
    tall: ["--size", "1080x1920"],
    wide: ["--size", "1920x1080", "--glyph-size", "32"],
  };
  for (const [shape, size] of Object.entries(pages)) {
    for (const labels of ["en", "ja"]) {
      players[shape + "-" + labels] = makePlayer(shape + "-" + labels,
                                                 ["--count", "3", "--seed", "42", "--labels", labels, ...size]);
    }
  }
  players.hostile = makePlayer("hostile", ["--count", "1", "--seed", "7", "--size", "512", "--title", hostileTitle,
                                           "--base", "</script>", "--odd", "\u202e<!--ab"]);
  players.hundred = makePlayer("hundred", ["--count", "100", "--seed", "9", "--size", "256", "--labels", "en"]);
  players.single = makePlayer("single", ["--count", "3", "--seed", "42", "--size", "512", "--labels", "ja"], true);
  browser = await launchBrowser(browserName, browserPath, fs.mkdtempSync(path.join(work, "profile-")));
});

after(async () => {
  await browser?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

// Opens a player in a context of its own (nothing kept from another test);
// every dialog, refused resource and script error is kept.
async function open(player, viewport, { hash = "", context = null, loaded = true } = {}) {
  const own = context || await browser.createBrowserContext();
  const tab = await own.newPage();
  const troubles = [];
  tab.on("dialog", async (dialog) => { troubles.push("dialog: " + dialog.message()); await dialog.dismiss(); });
  tab.on("pageerror", (error) => troubles.push("error: " + error.message));
  tab.on("console", (message) => { if (message.type() === "error") troubles.push("console: " + message.text()); });
  tab.on("requestfailed", (request) => troubles.push("failed: " + request.url()));
  await tab.setViewport(viewport);
  await tab.goto(player.url + hash, { waitUntil: "load" });
  if (loaded) await pageLoaded(tab);
  return { tab, troubles, context: own, close: () => (context ? tab.close() : own.close()) };
}

const pageLoaded = (tab) => tab.waitForFunction(() => {
  const image = document.getElementById("page");
  return image.complete && image.naturalWidth > 0 && !document.getElementById("reveal").disabled;
});

const state = (tab) => tab.$eval("#player", (p) => ({ state: p.dataset.state, misses: Number(p.dataset.misses),
                                                       hints: Number(p.dataset.hints), page: Number(p.dataset.page) }));
const text = (tab, selector) => tab.$eval(selector, (element) => element.textContent);

// Where page pixel (x, y) of the shown page is on the screen.
async function screenPoint(tab, x, y) {
  return tab.$eval("#page", (image, x, y) => {
    const shown = image.getBoundingClientRect();
    return { x: shown.left + x * shown.width / image.naturalWidth, y: shown.top + y * shown.height / image.naturalHeight };
  }, x, y);
}

// The odd cell of the key's row for the page shown, with the grid from the player.
async function oddCell(tab, row) {
  const shown = await tab.evaluate(() => {
    const key = JSON.parse(document.getElementById("key").textContent);
    return key.pages[Number(document.getElementById("player").dataset.page) - 1];
  });
  if (row.file) assert.equal(shown.file, row.file);  // the single file's key names no files
  assert.deepEqual([shown.oddCell.row, shown.oddCell.column, shown.oddCell.x, shown.oddCell.y],
                   [row.odd_row, row.odd_column, row.odd_x, row.odd_y].map(Number));
  return { ...shown.oddCell, columns: shown.columns, rows: shown.rows, circle: shown.circle };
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

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const box = (tab, selector) => tab.$eval(selector, (element) => element.getBoundingClientRect().toJSON());
const within = (inner, outer, slack = 0.5) => inner.left >= outer.left - slack && inner.top >= outer.top - slack &&
  inner.right <= outer.right + slack && inner.bottom <= outer.bottom + slack;

// Every control and text of play is on the screen at once, none over the
// page, and the page is whole on it: beside the controls on a wide screen,
// above them on a tall one.
async function assertLaidOut(tab, viewport) {
  const screen = { left: 0, top: 0, right: viewport.width, bottom: viewport.height };
  const page = await box(tab, "#page");
  assert.ok(within(page, screen), "page " + JSON.stringify(page));
  assert.ok(page.width >= 0.3 * Math.min(viewport.width, viewport.height), "page " + JSON.stringify(page));
  const panel = await box(tab, "#panel");
  if (viewport.width > viewport.height) assert.ok(panel.left >= page.right, "panel beside " + JSON.stringify(panel));
  else assert.ok(panel.top >= page.bottom, "panel below " + JSON.stringify(panel));
  for (const selector of ["#title", "#progress", "#instructions", "#controls button"]) {
    for (const shown of await tab.$$eval(selector, (all) => all.map((e) => e.getBoundingClientRect().toJSON()))) {
      assert.ok(within(shown, screen), selector + " " + JSON.stringify(shown));
      const apart = shown.right <= page.left || shown.left >= page.right || shown.bottom <= page.top ||
        shown.top >= page.bottom;
      assert.ok(apart, selector + " over the page " + JSON.stringify(shown));
      if (selector.endsWith("button")) assert.ok(shown.width >= 24 && shown.height >= 24, JSON.stringify(shown));
    }
  }
  assert.equal(await tab.evaluate(() => document.scrollingElement.scrollHeight <= window.innerHeight), true);
}

// Enlarged only by whole device pixels, and then without smoothing.
async function assertCrisp(tab, viewport) {
  const { shown, natural, rendering } = await tab.$eval("#page", (image) => ({
    shown: image.getBoundingClientRect().width, natural: image.naturalWidth,
    rendering: getComputedStyle(image).imageRendering }));
  const pixels = shown * viewport.deviceScaleFactor / natural;
  if (pixels >= 1) {
    assert.ok(Math.abs(pixels - Math.round(pixels)) < 1e-6, "device pixels per page pixel: " + pixels);
    assert.equal(rendering, "pixelated");
  }
}

const cases = [];
for (const [screenName, viewport] of Object.entries(screens)) {
  for (const shape of ["square", "tall", "wide"]) {
    for (const labels of ["en", "ja"]) cases.push({ screenName, viewport, shape, labels });
  }
}

for (const { screenName, viewport, shape, labels } of cases) {
  test(`${screenName}, ${shape} page, ${labels}: laid out on the screen, a miss counted, the odd cell found`, async () => {
    const player = players[shape + "-" + labels];
    const { tab, troubles, close } = await open(player, viewport);
    assert.equal(await tab.$eval("html", (html) => html.lang), labels);
    assert.equal(await text(tab, "#next"), spoken[labels].next);
    // The pair's kana are marked as Japanese whatever the player's words.
    assert.deepEqual(await tab.$$eval("#instructions bdi", (texts) => texts.map((t) => t.lang)), ["ja", "ja"]);
    await assertLaidOut(tab, viewport);
    await assertCrisp(tab, viewport);
    const odd = await oddCell(tab, player.rows[0]);
    assert.deepEqual(await state(tab), { state: "playing", misses: 0, hints: 0, page: 1 });

    await tapPage(tab, ...centre(otherCell(odd)), touching(viewport));
    assert.deepEqual(await state(tab), { state: "playing", misses: 1, hints: 0, page: 1 });
    assert.match(await text(tab, "#status"), spoken[labels].missed);

    await tapPage(tab, ...centre(odd), touching(viewport));
    assert.deepEqual(await state(tab), { state: "found", misses: 1, hints: 0, page: 1 });
    assert.match(await text(tab, "#status"), spoken[labels].found);
    // The found box lies round the cell: its inside holds the whole cell.
    const cell = { ...(await screenPoint(tab, odd.x, odd.y)) };
    const far = await screenPoint(tab, odd.x + odd.width, odd.y + odd.height);
    const ring = await tab.$eval("#hit", (hit) => {
      const r = hit.getBoundingClientRect(), line = parseFloat(getComputedStyle(hit).borderTopWidth);
      return { left: r.left + line, top: r.top + line, right: r.right - line, bottom: r.bottom - line };
    });
    assert.ok(within({ left: cell.x, top: cell.y, right: far.x, bottom: far.y }, ring), JSON.stringify(ring));
    assert.deepEqual(troubles, []);
    await close();
  });
}

// Red pixels of a screenshot, within and outside a box in screen pixels,
// counted by the browser's own PNG decoder on a blank page.
async function redPixels(tab, area) {
  const png = await tab.screenshot({ encoding: "base64" });
  const scale = tab.viewport().deviceScaleFactor || 1;
  const blank = await tab.browserContext().newPage();
  try {
    return await blank.evaluate(async (png, area, scale) => {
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
          const inside = x >= area.left * scale && x < area.right * scale && y >= area.top * scale &&
            y < area.bottom * scale;
          ++counts[inside ? "inside" : "outside"];
        }
      }
      return counts;
    }, png, area, scale);
  } finally {
    await blank.close();
  }
}

test("reveal draws the answer pages' circle, centred on the odd cell, in red and nowhere else", async () => {
  const player = players["square-en"];
  const { tab, troubles, close } = await open(player, screens.desktop);
  const odd = await oddCell(tab, player.rows[0]);
  const topLeft = await screenPoint(tab, odd.x - odd.width, odd.y - odd.height);
  const bottomRight = await screenPoint(tab, odd.x + 2 * odd.width, odd.y + 2 * odd.height);
  const area = { left: topLeft.x, top: topLeft.y, right: bottomRight.x, bottom: bottomRight.y };
  assert.deepEqual(await redPixels(tab, area), { inside: 0, outside: 0 });

  await tab.click("#reveal");
  assert.equal((await state(tab)).state, "revealed");
  const red = await redPixels(tab, area);
  assert.equal(red.outside, 0);
  assert.ok(red.inside > 4 * odd.width, JSON.stringify(red));
  const shown = await box(tab, "#circle");
  const [x, y] = centre(odd);
  const middle = await screenPoint(tab, x, y);
  const scale = (await box(tab, "#page")).width / 512;
  assert.ok(Math.abs((shown.left + shown.right) / 2 - middle.x) < 0.5, JSON.stringify(shown));
  assert.ok(Math.abs((shown.top + shown.bottom) / 2 - middle.y) < 0.5, JSON.stringify(shown));
  // The circle's outer edge: the core's circle and half its line.
  assert.ok(Math.abs(shown.width - (odd.circle.width + odd.circle.line) * scale) < 0.5, JSON.stringify(shown));
  // Once revealed, the page takes no more answers.
  await tapPage(tab, ...centre(odd), false);
  assert.equal((await state(tab)).state, "revealed");
  assert.deepEqual(troubles, []);
  await close();
});

test("keyboard: arrows move to the odd cell of the second page, Enter chooses; focus shows in forced colours", async () => {
  const player = players["square-en"];
  const { tab, troubles, close } = await open(player, screens.desktop);
  await pause(400);
  await tab.click("#next");
  await pageLoaded(tab);
  const odd = await oddCell(tab, player.rows[1]);
  // Focus as a keyboard player's comes: after a key press.
  await tab.focus("#next");
  await tab.keyboard.down("Shift");
  await tab.keyboard.press("Tab");
  await tab.keyboard.up("Shift");
  await tab.focus("#stage");
  // A step past the edge stays on the edge.
  await tab.keyboard.press("ArrowUp");
  await tab.keyboard.press("ArrowLeft");
  if (odd.row > 0 || odd.column > 0) {
    await tab.keyboard.press("Enter");
    assert.equal((await state(tab)).misses, 1);
  }
  for (let i = 0; i < odd.column; ++i) await tab.keyboard.press("ArrowRight");
  for (let i = 0; i < odd.row; ++i) await tab.keyboard.press("ArrowDown");
  assert.equal(await text(tab, "#position"), `Row ${odd.row + 1}, column ${odd.column + 1}`);
  // The ring of focus is an outline, which forced colours keep (a shadow they drop).
  if (browserName === "chromium") {
    const session = await tab.createCDPSession();
    await session.send("Emulation.setEmulatedMedia", { features: [{ name: "forced-colors", value: "active" }] });
    assert.equal(await tab.evaluate(() => matchMedia("(forced-colors: active)").matches), true);
  }
  const ring = await tab.$eval("#stage", (stage) => {
    const style = getComputedStyle(stage);
    return { matches: stage.matches(":focus-visible"), style: style.outlineStyle, width: parseFloat(style.outlineWidth) };
  });
  assert.deepEqual(ring, { matches: true, style: "solid", width: 3 });
  await tab.keyboard.press("Enter");
  assert.equal((await state(tab)).state, "found");
  assert.equal(await tab.$eval("#status", (s) => s.getAttribute("aria-live")), "polite");
  assert.deepEqual(troubles, []);
  await close();
});

test("hints: the half, then the quarter that holds the odd cell, counted in the page and the summary", async () => {
  const player = players["wide-en"];
  const { tab, troubles, close } = await open(player, screens.desktop);
  const odd = await oddCell(tab, player.rows[0]);
  const page = await box(tab, "#page");
  const [x, y] = centre(odd);
  const middle = await screenPoint(tab, x, y);
  for (const [hints, share] of [[1, 1 / 2], [2, 1 / 4]]) {
    await tab.click("#hint-button");
    assert.deepEqual(await state(tab), { state: "playing", misses: 0, hints, page: 1 });
    const shown = await box(tab, "#hint");
    assert.ok(within({ left: middle.x, top: middle.y, right: middle.x, bottom: middle.y }, shown), JSON.stringify(shown));
    const part = (shown.width * shown.height) / (page.width * page.height);
    assert.ok(part > share * 0.8 && part < share * 1.1, hints + " hints show " + part);
  }
  assert.equal(await tab.$eval("#hint-button", (b) => b.disabled), true);
  await tapPage(tab, x, y, false);
  assert.deepEqual(await state(tab), { state: "found", misses: 0, hints: 2, page: 1 });
  await tab.goto(player.url + "#page=3");
  await pageLoaded(tab);
  await pause(400);
  await tab.click("#next");
  assert.match(await text(tab, "#totals"), /^Found 1 of 3, 0 misses, 2 hints, total time [\d.]+ s\.$/);
  assert.deepEqual(troubles, []);
  await close();
});

test("double taps: on Next one page on, on a wrong cell one miss", async () => {
  const player = players["square-ja"];
  const { tab, troubles, close } = await open(player, screens["phone upright"]);
  const odd = await oddCell(tab, player.rows[0]);
  const point = await screenPoint(tab, ...centre(otherCell(odd)));
  await tab.touchscreen.tap(point.x, point.y);
  await pause(150);
  await tab.touchscreen.tap(point.x, point.y);
  assert.equal((await state(tab)).misses, 1);
  await pause(400);
  await tab.click("#next");
  await pause(150);
  await tab.click("#next");
  await pageLoaded(tab);
  assert.equal((await state(tab)).page, 2);
  assert.deepEqual(troubles, []);
  await close();
});

test("a page missing from the folder says so, cannot be found and is left out of the totals", async () => {
  const player = players["square-en"];
  const copy = { ...player, dir: path.join(work, "missing") };
  fs.cpSync(player.dir, copy.dir, { recursive: true });
  fs.rmSync(path.join(copy.dir, player.rows[0].file));
  copy.url = pathToFileURL(path.join(copy.dir, "index.html")).href;
  const { tab, troubles, close } = await open(copy, screens.desktop, { loaded: false });
  await tab.waitForFunction(() => document.getElementById("player").dataset.state === "missing");
  assert.equal(await text(tab, "#status"), `The page's file ${player.rows[0].file} is missing.`);
  const odd = await tab.evaluate(() => JSON.parse(document.getElementById("key").textContent).pages[0].oddCell);
  const stage = await box(tab, "#stage");
  await tab.mouse.click(stage.left + (odd.x + 1) * stage.width / 512, stage.top + (odd.y + 1) * stage.height / 512);
  assert.equal((await state(tab)).state, "missing");
  assert.equal(await tab.$eval("#reveal", (b) => b.disabled), true);
  for (let page = 0; page < 3; ++page) {
    await pause(400);
    await tab.click("#next");
  }
  assert.match(await text(tab, "#totals"), /^Found 0 of 2, /);
  assert.deepEqual(await tab.$$eval("#results tr", (rows) => rows.map((r) => r.cells[3].textContent)),
                   ["missing", "skipped", "skipped"]);
  assert.deepEqual(troubles.filter((trouble) => !trouble.includes(player.rows[0].file) &&
                                   !trouble.includes("404") && !trouble.includes("ERR_FILE_NOT_FOUND")), []);
  await close();
});

test("progress: a reload goes on where play was, #page=N opens page N, start over clears it", async () => {
  const player = players["tall-ja"];
  const { tab, troubles, context, close } = await open(player, screens["phone upright"]);
  let odd = await oddCell(tab, player.rows[0]);
  await tapPage(tab, ...centre(odd), true);
  await pause(400);
  await tab.click("#next");
  await pageLoaded(tab);
  odd = await oddCell(tab, player.rows[1]);
  await tapPage(tab, ...centre(otherCell(odd)), true);
  assert.deepEqual(await state(tab), { state: "playing", misses: 1, hints: 0, page: 2 });

  await tab.reload({ waitUntil: "load" });
  await pageLoaded(tab);
  assert.deepEqual(await state(tab), { state: "playing", misses: 1, hints: 0, page: 2 });
  // Another tab of the same folder, asked for page 1, shows it found.
  const first = await open(player, screens["phone upright"], { context, hash: "#page=1", loaded: false });
  await first.tab.waitForFunction(() => document.getElementById("player").dataset.state === "found");
  assert.deepEqual(await state(first.tab), { state: "found", misses: 0, hints: 0, page: 1 });
  await first.close();
  const third = await open(player, screens["phone upright"], { context, hash: "#page=3" });
  assert.equal((await state(third.tab)).page, 3);
  assert.equal(await text(third.tab, "#progress"), "3問中 3問目");
  // Asked twice: one stray tap loses nothing.
  await third.tab.click("#restart");
  assert.equal((await state(third.tab)).page, 3);
  await pause(400);
  await third.tab.click("#restart");
  await pageLoaded(third.tab);
  assert.deepEqual(await state(third.tab), { state: "playing", misses: 0, hints: 0, page: 1 });
  await third.tab.reload({ waitUntil: "load" });
  await pageLoaded(third.tab);
  assert.deepEqual(await state(third.tab), { state: "playing", misses: 0, hints: 0, page: 1 });
  await third.close();
  assert.deepEqual(troubles, []);
  await close();
});

test("the clock runs and can be hidden", async () => {
  const { tab, troubles, close } = await open(players["square-en"], screens.desktop);
  const before = parseFloat(await text(tab, "#clock"));
  await pause(600);
  assert.ok(parseFloat(await text(tab, "#clock")) >= before + 0.4);
  await tab.click("#clock-button");
  assert.equal(await text(tab, "#clock"), "");
  assert.equal(await tab.$eval("#clock-button", (b) => b.getAttribute("aria-pressed")), "false");
  assert.deepEqual(troubles, []);
  await close();
});

test("zoom: a page shown smaller than 1:1 goes to whole device pixels and taps stay exact", async () => {
  const player = players["tall-en"];
  const viewport = screens["phone upright"];
  const { tab, troubles, close } = await open(player, viewport);
  const fitted = (await box(tab, "#page")).height;
  assert.ok(fitted * viewport.deviceScaleFactor < 1920, "the tall page is shown smaller: " + fitted);
  await tab.click("#zoom-in");
  await tab.click("#zoom-in");
  assert.equal((await box(tab, "#page")).height * viewport.deviceScaleFactor, 2 * 1920);
  await assertCrisp(tab, viewport);
  const odd = await oddCell(tab, player.rows[0]);
  await tab.evaluate((x, y) => {
    const image = document.getElementById("page"), frame = document.getElementById("frame");
    const scale = image.getBoundingClientRect().width / image.naturalWidth;
    frame.scrollTo(x * scale - frame.clientWidth / 2, y * scale - frame.clientHeight / 2);
  }, ...centre(odd));
  await tapPage(tab, ...centre(odd), true);
  assert.equal((await state(tab)).state, "found");
  await tab.click("#zoom-out");
  await tab.click("#zoom-out");
  assert.equal((await box(tab, "#page")).height, fitted);
  assert.deepEqual(troubles, []);
  await close();
});

test("the summary of 100 pages keeps its totals in view; the results save as CSV made in the page", async () => {
  const player = players.hundred;
  const { tab, troubles, close } = await open(player, screens["phone upright"], { hash: "#page=100" });
  const odd = await oddCell(tab, player.rows[99]);
  await tapPage(tab, ...centre(odd), true);
  await pause(400);
  await tab.click("#next");
  assert.match(await text(tab, "#totals"), /^Found 1 of 100, 0 misses, 0 hints, total time [\d.]+ s\.$/);
  assert.equal(await tab.$$eval("#results tr", (rows) => rows.length), 100);
  const screen = { left: 0, top: 0, right: 390, bottom: 844 };
  for (const selector of ["#totals", "#csv", "#print", "#again", "#name"]) {
    assert.ok(within(await box(tab, selector), screen), selector);
  }
  await tab.type("#name", 'Ann "A", 2');
  const { href, download } = await tab.$eval("#csv", (link) => ({ href: link.href, download: link.download }));
  assert.equal(download, 'Ann _A_, 2.csv');
  const prefix = "data:text/csv;charset=utf-8,";
  assert.ok(href.startsWith(prefix));
  const lines = decodeURIComponent(href.slice(prefix.length)).split("\r\n");
  assert.equal(lines[0], "\ufeffname,page,file,base,odd,result,misses,hints,seconds");
  assert.equal(lines.length, 102);
  assert.equal(lines[101], "");
  assert.match(lines[1], new RegExp(`^"Ann ""A"", 2",1,${player.rows[0].file},ぬ,め,skipped,0,0,[\\d.]+$`));
  assert.match(lines[100], new RegExp(`^"Ann ""A"", 2",100,${player.rows[99].file},ぬ,め,found,0,0,[\\d.]+$`));
  assert.deepEqual(troubles, []);
  await close();
});

test("hostile title and texts are shown as those characters, isolated, and run nothing", async () => {
  const { tab, troubles, close } = await open(players.hostile, screens.desktop);
  assert.equal(await tab.title(), hostileTitle);
  assert.equal(await text(tab, "#title"), hostileTitle);
  assert.equal(await tab.$$eval("script", (scripts) => scripts.length), 3);
  assert.equal(await tab.$$eval("img", (images) => images.length), 1);
  // Each text stands in an isolate of its own, so an override in it cannot
  // reorder the sentence around it.
  assert.deepEqual(await tab.$eval("#instructions", (p) => [...p.childNodes].map((n) => [n.nodeName, n.textContent])),
                   [["#text", "Find the one "], ["BDI", "\u202e<!--ab"], ["#text", " among "], ["BDI", "</script>"],
                    ["#text", "."]]);
  assert.deepEqual(await tab.$$eval("#instructions bdi", (texts) => texts.map((t) => t.lang)), ["", ""]);
  assert.match(await tab.$eval("#stage", (s) => s.getAttribute("aria-label")), /\u2068\u202e<!--ab\u2069/);
  const odd = await oddCell(tab, players.hostile.rows[0]);
  await tapPage(tab, ...centre(odd), false);
  assert.equal((await state(tab)).state, "found");
  await pause(200);
  assert.deepEqual(troubles, []);
  await close();
});

// What each policy refuses: any script but the player's own, a remote
// picture, and for the single file in Chromium any picture not inside it
// (Firefox lets a file:// page load file:// pictures whatever its policy says).
for (const [name, single] of [["folder", false], ["single file", true]]) {
  test(`${name}: the policy runs no script but its own and loads no picture from elsewhere`, async () => {
    const player = single ? players.single : players["square-en"];
    const { tab, close } = await open(player, screens.desktop);
    const besides = pathToFileURL(path.join(players["square-ja"].dir, players["square-ja"].rows[0].file)).href;
    const refused = await tab.evaluate(async (besides, single) => {
      const seen = [];
      document.addEventListener("securitypolicyviolation", (event) => seen.push(event.effectiveDirective));
      const script = document.createElement("script");
      script.textContent = "window.injected = true;";
      document.body.append(script);
      const sources = ["https://example.invalid/remote.png", ...(single ? [besides] : [])];
      for (const source of sources) {
        const image = new Image();
        image.src = source;
        document.body.append(image);
      }
      await new Promise((resolve) => setTimeout(resolve, 500));
      return { injected: window.injected === true, seen: seen.sort() };
    }, besides, single && browserName === "chromium");
    assert.deepEqual(refused, { injected: false,
                                seen: single && browserName === "chromium" ? ["img-src", "img-src", "script-src-elem"]
                                                                          : ["img-src", "script-src-elem"] });
    await close();
  });
}

test("the single file, moved alone to another folder, plays", async () => {
  const player = players.single;
  const elsewhere = fs.mkdtempSync(path.join(work, "elsewhere-"));
  const moved = path.join(elsewhere, "drill.html");
  fs.renameSync(player.file, moved);
  assert.deepEqual(fs.readdirSync(elsewhere), ["drill.html"]);
  const { tab, troubles, close } = await open({ ...player, url: pathToFileURL(moved).href }, screens["phone upright"]);
  assert.equal(await tab.$eval("html", (html) => html.lang), "ja");
  await assertLaidOut(tab, screens["phone upright"]);
  const odd = await oddCell(tab, player.rows[0]);
  await tapPage(tab, ...centre(odd), true);
  assert.equal((await state(tab)).state, "found");
  assert.deepEqual(troubles, []);
  fs.renameSync(moved, player.file);
  await close();
});
