"use strict";
// Starts Debian's chromium for puppeteer-core: headless, with the fresh
// profile directory given (the caller removes it once the browser is
// closed), nothing fetched in the background; without the sandbox only as
// root, where chromium refuses to start with it.
const puppeteer = require("puppeteer-core");

function launchChromium(executablePath, profile) {
  return puppeteer.launch({
    executablePath,
    headless: true,
    args: ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile,
           ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])],
  });
}

module.exports = { launchChromium };
