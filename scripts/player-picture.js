"use strict";
// Shoots a player (index.html) on a phone's screen, 390 × 844, after a miss
// and a find on its first page: node player-picture.js INDEX PNG PROFILE_DIR
const { pathToFileURL } = require("node:url");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const { launchBrowser } = require(path.join(__dirname, "../tests/player/browsers"));

async function main([index, picture, profile]) {
  const chromium = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
  const browser = await launchBrowser("chromium", chromium, profile);
  try {
    const tab = await browser.newPage();
    await tab.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
    await tab.goto(pathToFileURL(index).href, { waitUntil: "load" });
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
    await tab.screenshot({ path: picture });
  } finally {
    await browser.close();
  }
}

main(process.argv.slice(2)).catch((error) => {
  console.error(error);
  process.exit(1);
});
