"use strict";
// Shoots a player (index.html) on three screens, each in a state of play:
// node player-picture.js INDEX DOCS_DIR PROFILE_DIR
const { pathToFileURL } = require("node:url");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const { launchBrowser } = require(path.join(__dirname, "../tests/player/browsers"));

// The screen, and what is done on the first page before the shot.
const shots = [
  { file: "player-phone.png", viewport: { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
    play: "miss and find" },
  { file: "player-phone-side.png",
    viewport: { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2, isLandscape: true },
    play: "hint" },
  { file: "player-desktop.png", viewport: { width: 1280, height: 800 }, play: "reveal" },
];

async function shoot(context, index, docs, { file, viewport, play }) {
  const tab = await context.newPage();
  await tab.setViewport(viewport);
  await tab.goto(pathToFileURL(index).href, { waitUntil: "load" });
  await tab.waitForFunction(() => !document.getElementById("reveal").disabled);
  if (play === "hint") {
    await tab.click("#hint-button");
  } else if (play === "reveal") {
    await tab.click("#reveal");
  } else {
    const taps = await tab.evaluate(() => {
      const page = JSON.parse(document.getElementById("key").textContent).pages[0];
      const shown = document.getElementById("page").getBoundingClientRect();
      const scale = shown.width / page.width;
      const odd = page.oddCell;
      const at = (x, y) => ({ x: shown.left + x * scale, y: shown.top + y * scale });
      const missRow = odd.row >= 3 ? odd.row - 3 : odd.row + 3;
      return [at(odd.x + odd.width / 2, odd.y + (missRow - odd.row + 0.5) * odd.height),
              at(odd.x + odd.width / 2, odd.y + odd.height / 2)];
    });
    for (const tap of taps) await tab.touchscreen.tap(tap.x, tap.y);
  }
  // The miss's mark gone, the marks drawn.
  await new Promise((resolve) => setTimeout(resolve, 800));
  await tab.screenshot({ path: path.join(docs, file) });
  await tab.close();
}

async function main([index, docs, profile]) {
  const chromium = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
  const browser = await launchBrowser("chromium", chromium, profile);
  try {
    // Each screen in a context of its own, so that none starts where another left off.
    for (const shot of shots) {
      const context = await browser.createBrowserContext();
      await shoot(context, index, docs, shot);
      await context.close();
    }
  } finally {
    await browser.close();
  }
}

main(process.argv.slice(2)).catch((error) => {
  console.error(error);
  process.exit(1);
});
