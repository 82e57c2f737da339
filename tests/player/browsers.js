"use strict";
// Starts Debian's chromium or firefox-esr for puppeteer-core, headless, on
// the fresh profile directory given (the caller removes it once the browser
// is closed), nothing fetched in the background. Chromium runs without its
// sandbox only as root, where it refuses to start with it; Firefox is driven
// over WebDriver BiDi.
const puppeteer = require("puppeteer-core");

function launchBrowser(name, executablePath, profile) {
  if (name === "firefox") {
    return puppeteer.launch({
      browser: "firefox",
      executablePath,
      headless: true,
      userDataDir: profile,
      extraPrefsFirefox: { "app.update.enabled": false, "browser.shell.checkDefaultBrowser": false },
    });
  }
  return puppeteer.launch({
    executablePath,
    headless: true,
    args: ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile,
           ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])],
  });
}

module.exports = { launchBrowser };
