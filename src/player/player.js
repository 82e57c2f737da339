"use strict";
(() => {
  const key = JSON.parse(document.getElementById("key").textContent);
  const $ = (id) => document.getElementById(id);
  const player = $("player"), stage = $("stage"), image = $("page");
  const cursorBox = $("cursor"), hitBox = $("hit"), circle = $("circle"), missMark = $("miss");
  const status = $("status"), position = $("position");
  const missShownMs = 700;

  let index = 0, scale = 1, started = 0, misses = 0, state = "playing", missTimer = 0;
  let cursor = { row: 0, column: 0 };
  const results = [];

  const page = () => key.pages[index];
  const seconds = (ms) => (ms / 1000).toFixed(1) + " s";
  const plural = (n, word) => n + " " + word + (n === 1 ? "" : "es");

  function setState(next) {
    state = next;
    player.dataset.state = next;
    player.dataset.misses = String(misses);
  }

  function say(text, kind) {
    status.textContent = text;
    status.className = kind || "";
  }

  // Puts an element over a box given in page pixels, at the shown size.
  function place(element, x, y, width, height) {
    element.style.left = x * scale + "px";
    element.style.top = y * scale + "px";
    element.style.width = width * scale + "px";
    element.style.height = height * scale + "px";
  }

  function cellBox(row, column) {
    const p = page();
    return { x: p.margin + column * p.cellWidth, y: p.margin + row * p.rowHeight, width: p.cellWidth,
             height: p.rowHeight };
  }

  function placeMarks() {
    const p = page(), odd = p.oddCell;
    const c = cellBox(cursor.row, cursor.column);
    place(cursorBox, c.x, c.y, c.width, c.height);
    if (!odd) return;
    place(hitBox, odd.x, odd.y, odd.width, odd.height);
    // A circle round the cell, as on the answer sheets.
    const side = Math.max(odd.width, odd.height) * 1.6;
    place(circle, odd.x + odd.width / 2 - side / 2, odd.y + odd.height / 2 - side / 2, side, side);
  }

  // The largest size the page fits the space left to it in; the frame then
  // shrinks to the page, so that the rest stays beside it.
  function fit() {
    const p = page(), frame = $("frame");
    frame.style.flexGrow = "1";
    scale = Math.min(frame.clientWidth / p.width, frame.clientHeight / p.height);
    frame.style.flexGrow = "0";
    stage.style.width = p.width * scale + "px";
    stage.style.height = p.height * scale + "px";
    placeMarks();
  }

  function describe(p) {
    return "Page " + (index + 1) + " of " + key.pages.length + ": find the one \u201c" + p.oddText +
      "\u201d among \u201c" + p.baseText + "\u201d.";
  }

  function show(at) {
    index = at;
    const p = page();
    misses = 0;
    cursor = { row: 0, column: 0 };
    setState("playing");
    $("progress").textContent = "Page " + (index + 1) + " of " + key.pages.length;
    $("instructions").textContent = describe(p);
    stage.setAttribute("aria-label", describe(p) + " Arrow keys move, Enter chooses.");
    image.src = encodeURIComponent(p.file);
    image.alt = describe(p);
    for (const mark of [hitBox, circle, missMark]) mark.hidden = true;
    say(p.oddCell ? "" : "This page has no cells.");
    $("reveal").disabled = !p.oddCell;
    $("next").textContent = index + 1 < key.pages.length ? "Next" : "Finish";
    fit();
    started = performance.now();
  }

  function record(result) {
    results[index] = { result, misses, time: performance.now() - started };
  }

  function choose(row, column, at) {
    if (state !== "playing") return;
    const p = page();
    if (!p.oddCell || row < 0 || column < 0 || row >= p.rows || column >= p.columns) return;
    if (row === p.oddCell.row && column === p.oddCell.column) {
      record("found");
      setState("found");
      hitBox.hidden = false;
      say("Found in " + seconds(results[index].time) + " with " + plural(misses, "miss") + ".", "found");
      return;
    }
    ++misses;
    setState("playing");
    say("Not there: " + plural(misses, "miss") + ".", "missed");
    missMark.style.left = at.x * scale + "px";
    missMark.style.top = at.y * scale + "px";
    missMark.hidden = false;
    clearTimeout(missTimer);
    missTimer = setTimeout(() => { missMark.hidden = true; }, missShownMs);
  }

  // The odd cell's box, scaled to the shown size, against the point tapped.
  stage.addEventListener("click", (event) => {
    const p = page(), bounds = stage.getBoundingClientRect();
    const x = (event.clientX - bounds.left) / scale, y = (event.clientY - bounds.top) / scale;
    const odd = p.oddCell;
    if (odd && x >= odd.x && x < odd.x + odd.width && y >= odd.y && y < odd.y + odd.height) {
      choose(odd.row, odd.column, { x, y });
      return;
    }
    choose(Math.floor((y - p.margin) / p.rowHeight), Math.floor((x - p.margin) / p.cellWidth), { x, y });
  });

  const moves = { ArrowUp: [-1, 0], ArrowDown: [1, 0], ArrowLeft: [0, -1], ArrowRight: [0, 1] };
  stage.addEventListener("keydown", (event) => {
    const p = page();
    if (!p.oddCell) return;
    if (moves[event.key]) {
      const [down, right] = moves[event.key];
      cursor.row = Math.min(Math.max(cursor.row + down, 0), p.rows - 1);
      cursor.column = Math.min(Math.max(cursor.column + right, 0), p.columns - 1);
      cursorBox.hidden = false;
      placeMarks();
      position.textContent = "Row " + (cursor.row + 1) + ", column " + (cursor.column + 1);
    } else if (event.key === "Enter" || event.key === " ") {
      const c = cellBox(cursor.row, cursor.column);
      choose(cursor.row, cursor.column, { x: c.x + c.width / 2, y: c.y + c.height / 2 });
    } else {
      return;
    }
    event.preventDefault();
  });
  // The highlighted cell is for keyboard play, not for a tap.
  stage.addEventListener("focus", () => {
    cursorBox.hidden = !page().oddCell || !stage.matches(":focus-visible");
    placeMarks();
  });
  stage.addEventListener("blur", () => { cursorBox.hidden = true; });

  $("reveal").addEventListener("click", () => {
    if (state !== "playing" || !page().oddCell) return;
    record("revealed");
    setState("revealed");
    circle.hidden = false;
    const odd = page().oddCell;
    say("Revealed: row " + (odd.row + 1) + ", column " + (odd.column + 1) + ".");
  });

  function summarise() {
    const body = $("results");
    body.textContent = "";
    let found = 0, allMisses = 0, allTime = 0;
    key.pages.forEach((p, at) => {
      const r = results[at] || { result: "skipped", misses: 0, time: 0 };
      if (r.result === "found") ++found;
      allMisses += r.misses;
      allTime += r.time;
      const row = body.insertRow();
      for (const text of [String(at + 1), r.result, String(r.misses), seconds(r.time)]) {
        row.insertCell().textContent = text;
      }
    });
    $("totals").textContent = "Found " + found + " of " + key.pages.length + ", " +
      plural(allMisses, "miss") + ", total time " + seconds(allTime) + ".";
    for (const part of [$("frame"), $("panel")]) part.hidden = true;
    $("summary").hidden = false;
    $("again").focus();
  }

  $("next").addEventListener("click", (event) => {
    if (state === "playing" && !results[index]) record("skipped");
    if (index + 1 < key.pages.length) {
      show(index + 1);
      // From the keyboard (no pointer, no click count), play goes on there.
      if (event.detail === 0) stage.focus();
    } else {
      summarise();
    }
  });
  $("again").addEventListener("click", () => {
    results.length = 0;
    $("summary").hidden = true;
    for (const part of [$("frame"), $("panel")]) part.hidden = false;
    show(0);
  });
  window.addEventListener("resize", fit);
  if (key.pages.length > 0) show(0);
})();
