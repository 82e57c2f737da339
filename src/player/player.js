"use strict";
(() => {
  const $ = (id) => document.getElementById(id);
  const keyElement = $("key");
  const key = JSON.parse(keyElement.textContent);
  const pictures = JSON.parse($("pictures").textContent);
  const player = $("player"), stage = $("stage"), image = $("page"), frame = $("frame");
  const cursorBox = $("cursor"), hitBox = $("hit"), circle = $("circle"), missMark = $("miss"), hintBox = $("hint");
  const status = $("status"), position = $("position"), clock = $("clock");
  const missShownMs = 700;
  // A second tap sooner than a person reacts to the first is the same tap, bounced.
  const bounceMs = 350;
  const mostHints = 2;
  const ringLine = { cursor: 2, hit: 3 };  // CSS pixels, as player.css draws them

  // Every text of the player, in each language it speaks. `{name}` marks
  // where a value goes; values that come from outside are isolated there.
  const languages = {
    en: {
      progress: "Page {n} of {total}",
      find: "Find the one {odd} among {base}.",
      keys: "Arrow keys move, Enter chooses.",
      noCells: "This page has no cells.",
      missing: "The page's file {file} is missing.",
      found: "Found in {time} with {misses}.",
      missed: "Not there: {misses}.",
      revealed: "Revealed: row {row}, column {column}.",
      hinted: "Hint: it is in the marked part.",
      position: "Row {row}, column {column}",
      misses: (n) => n + (n === 1 ? " miss" : " misses"),
      hints: (n) => n + (n === 1 ? " hint" : " hints"),
      seconds: (s) => s + " s",
      hint: "Hint", reveal: "Reveal", next: "Next", finish: "Finish", zoomIn: "Zoom in", zoomOut: "Zoom out",
      clock: "Clock", restart: "Start over", restartSure: "Really start over?",
      summary: "Summary", name: "Name", csv: "Save as CSV", print: "Print", again: "Play again",
      totals: "Found {found} of {total}, {misses}, {hints}, total time {time}.",
      columns: ["Page", "File", "Pair", "Result", "Misses", "Hints", "Time"],
      results: { found: "found", revealed: "revealed", skipped: "skipped", missing: "missing" },
      pair: "{odd} among {base}",
    },
    ja: {
      progress: "{total}問中 {n}問目",
      find: "{base} の中から {odd} をさがそう。",
      keys: "やじるしキーでうごかし、Enterでえらびます。",
      noCells: "このページにはマスがありません。",
      missing: "ページのファイル {file} がありません。",
      found: "みつけた！ {time}、{misses}",
      missed: "そこではないよ（{misses}）",
      revealed: "こたえ：{row}行目、{column}列目",
      hinted: "ヒント：しるしの中にあるよ。",
      position: "{row}行目、{column}列目",
      misses: (n) => "まちがい" + n + "回",
      hints: (n) => "ヒント" + n + "回",
      seconds: (s) => s + "秒",
      hint: "ヒント", reveal: "こたえ", next: "つぎへ", finish: "おわり", zoomIn: "おおきく", zoomOut: "ちいさく",
      clock: "とけい", restart: "はじめから", restartSure: "ほんとうにはじめから？",
      summary: "けっか", name: "なまえ", csv: "CSVでほぞん", print: "いんさつ", again: "もういちど",
      totals: "{total}問中 {found}問みつけた、{misses}、{hints}、ごうけい {time}",
      columns: ["問", "ファイル", "もじ", "けっか", "まちがい", "ヒント", "じかん"],
      results: { found: "みつけた", revealed: "こたえをみた", skipped: "とばした", missing: "ファイルなし" },
      pair: "{base} の中の {odd}",
    },
  };
  const words = languages[key.lang] || languages.en;

  // The language of a text from outside: the puzzle's characters are drawn in
  // a Japanese font, and kana or kanji are read as Japanese.
  const languageOf = (text) => (/[\u3000-\u9fff\uf900-\ufaff\uff00-\uffef]/.test(text) ? "ja" : "");

  // `template` with its values put in as nodes: a value is a number, a text
  // of the player's, or {text} from outside, which goes into its own <bdi>.
  function filled(template, values) {
    const nodes = [];
    let done = 0;
    for (const match of template.matchAll(/\{(\w+)\}/g)) {
      nodes.push(template.slice(done, match.index));
      const value = values[match[1]];
      if (value && typeof value === "object") {
        const isolated = document.createElement("bdi");
        isolated.textContent = value.text;
        const language = languageOf(value.text);
        if (language) isolated.lang = language;
        nodes.push(isolated);
      } else {
        nodes.push(String(value));
      }
      done = match.index + match[0].length;
    }
    nodes.push(template.slice(done));
    return nodes;
  }
  // The same as one string, values from outside between isolate marks (for attributes).
  const flat = (template, values) =>
    filled(template, values).map((n) => (typeof n === "string" ? n : "\u2068" + n.textContent + "\u2069")).join("");
  function write(element, template, values) {
    element.replaceChildren(...filled(template, values || {}));
  }
  const seconds = (ms) => words.seconds((ms / 1000).toFixed(1));

  let index = 0, scale = 1, zoom = 0, started = 0, missTimer = 0, clockTimer = 0, shownAt = 0, ready = false;
  let cursor = { row: 0, column: 0 }, lastTap = { row: -1, column: -1, at: -Infinity };
  let saved = { entries: [], name: "", clockHidden: false, finished: false };

  // Progress is kept in this browser under the key's digest: every player of
  // the same pages shares it, wherever its folder is, and no other does.
  const storageName = "kestrune-player:" + keyElement.dataset.digest;
  function load() {
    try {
      const kept = JSON.parse(localStorage.getItem(storageName) || "null");
      if (kept && Array.isArray(kept.entries)) saved = { ...saved, ...kept };
    } catch (error) {
      // No storage (a private window, a policy): play on without it.
    }
  }
  function store() {
    try {
      localStorage.setItem(storageName, JSON.stringify({ ...saved, index }));
    } catch (error) {
      // As in load().
    }
  }

  const page = () => key.pages[index];
  const entry = (at = index) => {
    saved.entries[at] = saved.entries[at] || { result: null, misses: 0, hints: 0, time: 0 };
    return saved.entries[at];
  };
  const elapsed = () => (entry().result ? entry().time : performance.now() - started);

  function setState(next) {
    player.dataset.state = next;
    player.dataset.misses = String(entry().misses);
    player.dataset.hints = String(entry().hints);
    player.dataset.page = String(index + 1);
  }

  function say(template, values, kind) {
    write(status, template, values);
    status.className = kind || "";
  }

  // Puts an element over a box given in page pixels, at the shown size,
  // `outside` CSS pixels of line round it.
  function place(element, box, outside = 0) {
    element.style.left = box.x * scale - outside + "px";
    element.style.top = box.y * scale - outside + "px";
    element.style.width = box.width * scale + "px";
    element.style.height = box.height * scale + "px";
  }

  function cellBox(row, column) {
    const p = page();
    return { x: p.margin + column * p.cellWidth, y: p.margin + row * p.rowHeight, width: p.cellWidth,
             height: p.rowHeight };
  }

  // The part of the grid that holds the odd cell: after one hint the half
  // across its longer side, after two the quarter.
  function hintRegion(hints) {
    const p = page(), odd = p.oddCell;
    let rows = [0, p.rows], columns = [0, p.columns];
    const halve = ([from, to], at) => {
      const middle = from + Math.ceil((to - from) / 2);
      return at < middle ? [from, middle] : [middle, to];
    };
    const acrossColumns = p.columns * p.cellWidth >= p.rows * p.rowHeight;
    if (hints >= 1 && acrossColumns) columns = halve(columns, odd.column);
    if (hints >= 1 && !acrossColumns) rows = halve(rows, odd.row);
    if (hints >= 2 && acrossColumns) rows = halve(rows, odd.row);
    if (hints >= 2 && !acrossColumns) columns = halve(columns, odd.column);
    const from = cellBox(rows[0], columns[0]);
    return { x: from.x, y: from.y, width: (columns[1] - columns[0]) * p.cellWidth,
             height: (rows[1] - rows[0]) * p.rowHeight };
  }

  function placeMarks() {
    const p = page(), odd = p.oddCell;
    place(cursorBox, cellBox(cursor.row, cursor.column), ringLine.cursor);
    if (!odd) return;
    place(hitBox, odd, ringLine.hit);
    // The answer pages' circle, its line as wide (at the shown size) and as centred on the path.
    const c = p.circle, line = c.line * scale;
    place(circle, c, line / 2);
    circle.style.width = c.width * scale + line + "px";
    circle.style.height = c.height * scale + line + "px";
    circle.style.borderWidth = line + "px";
    if (entry().hints > 0) place(hintBox, hintRegion(entry().hints));
  }

  // Device pixels per page pixel: as large as the frame allows, in whole
  // device pixels when enlarged (crisp, no smoothing), else the fit; a zoom
  // step is the next whole number of device pixels above that.
  function fit() {
    const p = page();
    if (!p || frame.hidden) return;
    const ratio = window.devicePixelRatio || 1;
    // Measured with no page in the frame, so that no scroll bar of a zoomed one takes room.
    stage.style.width = stage.style.height = "0";
    const fitting = Math.min(frame.clientWidth / p.width, frame.clientHeight / p.height) * ratio;
    const base = fitting >= 1 ? Math.floor(fitting) : fitting;
    const most = Math.max(base, Math.ceil(8 * ratio));
    zoom = Math.min(zoom, Math.floor(most) - Math.floor(base));
    const pixels = zoom > 0 ? Math.floor(base) + zoom : base;
    scale = pixels / ratio;
    image.classList.toggle("crisp", Number.isInteger(pixels));
    stage.style.width = p.width * scale + "px";
    stage.style.height = p.height * scale + "px";
    $("zoom-out").disabled = zoom === 0;
    $("zoom-in").disabled = pixels >= most;
    placeMarks();
  }
  function zoomBy(step) {
    zoom = Math.max(0, zoom + step);
    fit();
  }

  function tick() {
    clock.textContent = saved.clockHidden ? "" : seconds(elapsed());
  }
  function showClock() {
    $("clock-button").setAttribute("aria-pressed", String(!saved.clockHidden));
    tick();
  }

  function describe() {
    const p = page();
    return { n: index + 1, total: key.pages.length, odd: { text: p.oddText }, base: { text: p.baseText } };
  }

  function showSettled() {
    const e = entry(), odd = page().oddCell;
    if (e.result === "found") {
      hitBox.hidden = false;
      say(words.found, { time: seconds(e.time), misses: words.misses(e.misses) }, "found");
    } else if (e.result === "revealed") {
      circle.hidden = false;
      say(words.revealed, { row: odd.row + 1, column: odd.column + 1 });
    }
  }

  function refreshButtons() {
    const e = entry(), open = ready && page().oddCell && !e.result;
    $("reveal").disabled = !open;
    $("hint-button").disabled = !open || e.hints >= mostHints;
  }

  function show(at) {
    index = at;
    const p = page(), e = entry();
    if (e.result === "skipped" || e.result === "missing") e.result = null;
    cursor = { row: 0, column: 0 };
    ready = false;
    shownAt = performance.now();
    started = shownAt - e.time;
    setState("playing");
    write($("progress"), words.progress, describe());
    write($("instructions"), words.find, describe());
    stage.setAttribute("aria-label", flat(words.progress + ": " + words.find, describe()) + " " + words.keys);
    for (const mark of [hitBox, circle, missMark, hintBox]) mark.hidden = true;
    hintBox.hidden = e.hints === 0 || !!e.result;
    say(p.oddCell ? "" : words.noCells, {});
    $("next").textContent = index + 1 < key.pages.length ? words.next : words.finish;
    image.alt = flat(words.find, describe());
    image.src = pictures.length > 0 ? pictures[index] : encodeURIComponent(p.file);
    if (location.hash !== "#page=" + (index + 1)) history.replaceState(null, "", "#page=" + (index + 1));
    refreshButtons();
    fit();
    tick();
    store();
  }

  image.addEventListener("load", () => {
    ready = true;
    if (entry().result) {
      setState(entry().result);
      showSettled();
    }
    refreshButtons();
  });
  // A page not there is said to be missing: nothing to find on it, and it is
  // left out of the totals.
  image.addEventListener("error", () => {
    if (!image.getAttribute("src")) return;
    ready = false;
    entry().result = "missing";
    entry().time = 0;
    setState("missing");
    say(words.missing, { file: { text: page().file } }, "missed");
    refreshButtons();
    store();
  });

  function record(result) {
    const e = entry();
    e.time = performance.now() - started;
    e.result = result;
    store();
  }

  function choose(row, column, at) {
    const p = page(), e = entry(), now = performance.now();
    if (!ready || e.result || !p.oddCell) return;
    if (row < 0 || column < 0 || row >= p.rows || column >= p.columns) return;
    if (row === lastTap.row && column === lastTap.column && now - lastTap.at < bounceMs) return;
    lastTap = { row, column, at: now };
    if (row === p.oddCell.row && column === p.oddCell.column) {
      record("found");
      setState("found");
      hintBox.hidden = true;
      showSettled();
      refreshButtons();
      tick();
      return;
    }
    ++e.misses;
    setState("playing");
    say(words.missed, { misses: words.misses(e.misses) }, "missed");
    missMark.style.left = at.x * scale + "px";
    missMark.style.top = at.y * scale + "px";
    missMark.hidden = false;
    clearTimeout(missTimer);
    missTimer = setTimeout(() => { missMark.hidden = true; }, missShownMs);
    store();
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
    if (event.key === "+" || event.key === "-") {
      zoomBy(event.key === "+" ? 1 : -1);
    } else if (!p.oddCell) {
      return;
    } else if (moves[event.key]) {
      const [down, right] = moves[event.key];
      cursor.row = Math.min(Math.max(cursor.row + down, 0), p.rows - 1);
      cursor.column = Math.min(Math.max(cursor.column + right, 0), p.columns - 1);
      cursorBox.hidden = false;
      placeMarks();
      write(position, words.position, { row: cursor.row + 1, column: cursor.column + 1 });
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

  // Pinch and ctrl+wheel (a touchpad's pinch) zoom by whole steps.
  const touches = new Map();
  let pinchFrom = 0;
  const spread = () => {
    const [a, b] = [...touches.values()];
    return Math.hypot(a.x - b.x, a.y - b.y);
  };
  stage.addEventListener("pointerdown", (event) => {
    if (event.pointerType !== "touch") return;
    touches.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (touches.size === 2) pinchFrom = spread();
  });
  stage.addEventListener("pointermove", (event) => {
    if (!touches.has(event.pointerId)) return;
    touches.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (touches.size !== 2 || pinchFrom === 0) return;
    const ratio = spread() / pinchFrom;
    if (ratio > 1.3 || ratio < 0.77) {
      zoomBy(ratio > 1 ? 1 : -1);
      pinchFrom = spread();
    }
  });
  for (const end of ["pointerup", "pointercancel"]) {
    stage.addEventListener(end, (event) => {
      touches.delete(event.pointerId);
      pinchFrom = 0;
    });
  }
  stage.addEventListener("wheel", (event) => {
    if (!event.ctrlKey) return;
    event.preventDefault();
    zoomBy(event.deltaY < 0 ? 1 : -1);
  }, { passive: false });
  $("zoom-in").addEventListener("click", () => zoomBy(1));
  $("zoom-out").addEventListener("click", () => zoomBy(-1));

  $("reveal").addEventListener("click", () => {
    if (!ready || entry().result || !page().oddCell) return;
    record("revealed");
    setState("revealed");
    hintBox.hidden = true;
    showSettled();
    refreshButtons();
  });

  $("hint-button").addEventListener("click", () => {
    const e = entry();
    if (!ready || e.result || !page().oddCell || e.hints >= mostHints) return;
    ++e.hints;
    setState("playing");
    hintBox.hidden = false;
    placeMarks();
    say(words.hinted, {});
    refreshButtons();
    store();
  });

  $("clock-button").addEventListener("click", () => {
    saved.clockHidden = !saved.clockHidden;
    showClock();
    store();
  });

  const resultOf = (at) => saved.entries[at]?.result || "skipped";

  // The results as CSV, RFC 4180: a field with a comma, a quote or a line
  // break is quoted, its quotes doubled.
  function csv() {
    const field = (value) => (/[",\r\n]/.test(String(value)) ? '"' + String(value).replace(/"/g, '""') + '"' : value);
    const lines = [["name", "page", "file", "base", "odd", "result", "misses", "hints", "seconds"]];
    key.pages.forEach((p, at) => {
      const e = saved.entries[at] || { misses: 0, hints: 0, time: 0 };
      lines.push([saved.name, at + 1, p.file, p.baseText, p.oddText, resultOf(at), e.misses, e.hints,
                  (e.time / 1000).toFixed(1)]);
    });
    return lines.map((line) => line.map(field).join(",")).join("\r\n") + "\r\n";
  }
  function offerCsv() {
    const link = $("csv");
    // The mark in front tells spreadsheets the file is UTF-8.
    link.href = "data:text/csv;charset=utf-8," + encodeURIComponent("\ufeff" + csv());
    link.download = (saved.name.replace(/[\u0000-\u001f\u007f/\\:*?"<>|]/g, "_").trim() || "results") + ".csv";
  }

  function summarise() {
    saved.finished = true;
    store();
    const body = $("results");
    body.textContent = "";
    let found = 0, counted = 0, allMisses = 0, allHints = 0, allTime = 0;
    key.pages.forEach((p, at) => {
      const e = saved.entries[at] || { misses: 0, hints: 0, time: 0 };
      const result = resultOf(at);
      if (result !== "missing") {
        ++counted;
        if (result === "found") ++found;
        allMisses += e.misses;
        allHints += e.hints;
        allTime += e.time;
      }
      const row = body.insertRow();
      const cells = [String(at + 1), { text: p.file }, filled(words.pair, { odd: { text: p.oddText },
                     base: { text: p.baseText } }), words.results[result], String(e.misses), String(e.hints),
                     seconds(e.time)];
      for (const value of cells) {
        const cell = row.insertCell();
        if (Array.isArray(value)) cell.replaceChildren(...value);
        else if (typeof value === "object") cell.replaceChildren(...filled("{v}", { v: value }));
        else cell.textContent = value;
      }
    });
    write($("totals"), words.totals, { found, total: counted, misses: words.misses(allMisses),
                                       hints: words.hints(allHints), time: seconds(allTime) });
    for (const part of [frame, $("panel")]) part.hidden = true;
    $("summary").hidden = false;
    $("name").value = saved.name;
    offerCsv();
    $("again").focus();
  }

  $("name").addEventListener("input", () => {
    saved.name = $("name").value;
    offerCsv();
    store();
  });
  $("print").addEventListener("click", () => window.print());

  $("next").addEventListener("click", (event) => {
    if (performance.now() - shownAt < bounceMs) return;
    const e = entry();
    if (!e.result) {
      e.time = performance.now() - started;
      e.result = "skipped";
    }
    if (index + 1 < key.pages.length) {
      show(index + 1);
      // From the keyboard (no pointer, no click count), play goes on there.
      if (event.detail === 0) stage.focus();
    } else {
      summarise();
    }
  });

  function startOver() {
    saved = { entries: [], name: saved.name, clockHidden: saved.clockHidden, finished: false };
    $("summary").hidden = true;
    for (const part of [frame, $("panel")]) part.hidden = false;
    show(0);
  }
  // Start over asks once more: a stray tap does not lose a child's progress.
  const restartAskMs = 4000;
  let restartAsked = 0, restartTimer = 0;
  $("restart").addEventListener("click", () => {
    const now = performance.now();
    if (restartAsked === 0 || now - restartAsked > restartAskMs) {
      restartAsked = now;
      $("restart").textContent = words.restartSure;
      clearTimeout(restartTimer);
      restartTimer = setTimeout(() => {
        restartAsked = 0;
        $("restart").textContent = words.restart;
      }, restartAskMs);
      return;
    }
    if (now - restartAsked < bounceMs) return;
    clearTimeout(restartTimer);
    restartAsked = 0;
    $("restart").textContent = words.restart;
    startOver();
  });
  $("again").addEventListener("click", startOver);

  // #page=N opens page N; else where this browser left off.
  function pageFromHash() {
    const match = /^#page=(\d+)$/.exec(location.hash);
    const n = match ? Number(match[1]) : 0;
    return n >= 1 && n <= key.pages.length ? n - 1 : -1;
  }
  window.addEventListener("hashchange", () => {
    const at = pageFromHash();
    if (at < 0 || at === index) return;
    $("summary").hidden = true;
    for (const part of [frame, $("panel")]) part.hidden = false;
    show(at);
  });
  window.addEventListener("resize", fit);
  // The time of a page in play is kept when the player is left.
  window.addEventListener("pagehide", () => {
    if (key.pages.length > 0 && !entry().result) {
      entry().time = performance.now() - started;
      store();
    }
  });

  for (const [id, text] of [["hint-button", words.hint], ["reveal", words.reveal], ["clock-button", words.clock], ["restart", words.restart],
                            ["summary-title", words.summary], ["name-label", words.name], ["csv", words.csv],
                            ["print", words.print], ["again", words.again]]) {
    $(id).textContent = text;
  }
  $("zoom-in").setAttribute("aria-label", words.zoomIn);
  $("zoom-out").setAttribute("aria-label", words.zoomOut);
  const titleLanguage = languageOf($("title").textContent);
  if (titleLanguage) $("title").lang = titleLanguage;
  for (const text of words.columns) {
    const cell = document.createElement("th");
    cell.scope = "col";
    cell.textContent = text;
    $("columns").append(cell);
  }

  load();
  showClock();
  clockTimer = setInterval(tick, 100);
  if (key.pages.length > 0) {
    const asked = pageFromHash();
    const kept = Number.isInteger(saved.index) && saved.index < key.pages.length ? saved.index : 0;
    show(asked >= 0 ? asked : kept);
    if (asked < 0 && saved.finished) summarise();
  } else {
    clearInterval(clockTimer);
  }
})();
