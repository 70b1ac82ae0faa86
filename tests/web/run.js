// Browser tests of the web build: the page served from a local server, Chromium from PATH driven
// headless by Playwright. Taps and chains are real pointer events (mouse, and touch on the phone-sized
// page) aimed at the canvas points that the game's dump and the page's letterbox give; the game's
// state is read through Module.lumivexCommand("dump").
//   node run.js [BUNDLE_DIR] [--shots DIR]
// BUNDLE_DIR defaults to build/web/bundle (the web-bundle target), served by web/serve.js as a host
// serves it: precompressed files as they are. --shots writes the screenshots (docs/ keeps the
// committed ones).
"use strict";

const assert = require("assert");
const { execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const { chromium } = require("playwright-core");
const { serve } = require("../../web/serve.js");

const repo = path.resolve(__dirname, "../..");
const args = process.argv.slice(2);
const shotsAt = args.indexOf("--shots");
const shotsDir = shotsAt >= 0 ? path.resolve(args.splice(shotsAt, 2)[1]) : null;
const bundleDir = path.resolve(args[0] || path.join(repo, "build/web/bundle"));
// Every console line of every page, for the check that nothing failed to load.
const consoleLines = [];

function chromiumPath() {
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch (e) {
      // not this one
    }
  }
  throw new Error("no Chromium on PATH (tools/dev/setup installs Debian's chromium)");
}

// ---- the game through the page -------------------------------------------------------------------

async function command(page, line) {
  const out = await page.evaluate((l) => Module.lumivexCommand(l), line);
  if (out.startsWith("error")) throw new Error(`command '${line}' failed: ${out}`);
  return out;
}

async function dump(page) {
  return JSON.parse(await command(page, "dump"));
}

async function waitForState(page, what, test, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const ready = await page.evaluate(() => typeof Module !== "undefined" && !!Module.lumivexView && !!window.lumivexFirstFrameMs);
    if (ready) {
      const state = await dump(page);
      if (test(state)) return state;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}; last dump: ${JSON.stringify(state).slice(0, 600)}`);
    } else if (Date.now() > end) {
      throw new Error(`timed out waiting for ${what}: the game never drew a frame`);
    }
    await page.waitForTimeout(50);
  }
}

function element(state, name) {
  return state.elements.find((e) => e.name === name);
}

// A design point (from the visible area's bottom-left) to a CSS point on the page, through the
// letterboxed viewport the backend reports.
async function toPage(page, x, y) {
  const view = await page.evaluate(() => Module.lumivexView());
  const [vx, vy, vw, vh] = view.viewport;
  const px = vx + (x * vw) / view.visible[0];
  const py = vy + (y * vh) / view.visible[1];
  return { x: (px * view.css[0]) / view.pixels[0], y: view.css[1] - (py * view.css[1]) / view.pixels[1] };
}

// Moves between two cell centres: a third of the way is still in the first cell and two thirds in the
// second, so a diagonal step never lands on the corner four cells share. Each move waits for a frame.
const kDragSteps = 3;

// Real input: the mouse, or touch events sent through the browser's input pipeline.
class Pointer {
  constructor(page, touch) {
    this.page = page;
    this.touch = touch;
  }
  async init() {
    if (this.touch) this.cdp = await this.page.context().newCDPSession(this.page);
  }
  // `points` are the fingers on the glass after the event; a point without an id is finger 7.
  async touchEvent(type, points) {
    await this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id === undefined ? 7 : p.id })) });
  }
  async tap(name) {
    const e = element(await dump(this.page), name);
    assert(e, `no element ${name} on screen`);
    const p = await toPage(this.page, e.x, e.y);
    if (this.touch) {
      await this.touchEvent("touchStart", [p]);
      await this.touchEvent("touchEnd", []);
    } else {
      await this.page.mouse.click(p.x, p.y);
    }
  }
  // Down on the first design point, through the others in small steps, up on the last.
  async drag(points) {
    const at = [];
    for (const q of points) at.push(await toPage(this.page, q.x, q.y));
    if (this.touch) {
      await this.touchEvent("touchStart", [at[0]]);
      for (let i = 1; i < at.length; ++i)
        for (let s = 1; s <= kDragSteps; ++s)
          await this.touchEvent("touchMove", [{ x: at[i - 1].x + ((at[i].x - at[i - 1].x) * s) / kDragSteps, y: at[i - 1].y + ((at[i].y - at[i - 1].y) * s) / kDragSteps }]);
      await this.touchEvent("touchEnd", []);
      return;
    }
    const mouse = this.page.mouse;
    await mouse.move(at[0].x, at[0].y);
    await mouse.down();
    for (let i = 1; i < at.length; ++i) await mouse.move(at[i].x, at[i].y, { steps: kDragSteps });
    await mouse.up();
  }
}

// The longest run of neighbouring cells (diagonals included) of one non-gold colour.
function pickChain(board) {
  const kGold = 5;
  let best = [];
  for (let col = 0; col < 5; ++col)
    for (let row = 0; row < 5; ++row) {
      const colour = board[col][row];
      if (colour <= 0 || colour === kGold) continue;
      const used = board.map((c) => c.map(() => false));
      const path = [];
      let budget = 200000;
      const extend = (c, r) => {
        if (--budget < 0) return;
        used[c][r] = true;
        path.push([c, r]);
        if (path.length > best.length) best = path.slice();
        for (let dc = -1; dc <= 1; ++dc)
          for (let dr = -1; dr <= 1; ++dr) {
            const nc = c + dc, nr = r + dr;
            if ((dc || dr) && nc >= 0 && nc < 5 && nr >= 0 && nr < 5 && !used[nc][nr] && board[nc][nr] === colour) extend(nc, nr);
          }
        path.pop();
        used[c][r] = false;
      };
      extend(col, row);
    }
  return best.length >= 2 ? best : [];
}

function won(state) {
  return !!element(state, "button:ui.SPELLBOOK") ||
    (state.screen === "game" && !!element(state, "button:ui.RETURN_TO_MAP") && !element(state, "button:ui.RETRY_LEVEL"));
}

async function openPage(context, url) {
  const page = await context.newPage();
  page.consoleLines = [];
  const keep = (line) => {
    page.consoleLines.push(line);
    consoleLines.push(line);
  };
  page.on("console", (m) => keep(`${m.type()}: ${m.text()}`));
  page.on("pageerror", (e) => keep(`pageerror: ${e.message}`));
  page.requested = [];
  page.on("request", (r) => page.requested.push(new URL(r.url()).pathname.slice(1)));
  await page.goto(url);
  return page;
}

// The goal for what a player downloads before the first frame, as the server sends it (gzip -9).
const kFirstDownloadLimit = 3000000;

// What the page has fetched so far, as gzip -9 sends it: each file's .gz where the bundle has one.
function downloadedBytes(page) {
  const files = [...new Set(page.requested)];
  return files.reduce((sum, f) => sum + (fileSize(f + ".gz") ?? fileSize(f) ?? 0), 0);
}

// The atlas the game opened, from its start-up line, and the atlas files the page fetched.
function artOf(page) {
  const line = page.consoleLines.find((l) => /Content scale factor: /.test(l)) || "";
  const fetched = [...new Set(page.requested)].filter((f) => /^spritesheet-/.test(f)).map((f) => f.replace(/\.[0-9a-f]{12}\./, ".")).sort();
  return { scale: line.replace(/.*Content scale factor: /, ""), fetched };
}
const kHdArt = ["spritesheet-hd-full.png", "spritesheet-hd.atlas", "spritesheet-hd.png"];
const kBaseArt = ["spritesheet-base-full.png", "spritesheet-base.atlas", "spritesheet-base.png"];

async function waitForMap(page) {
  return waitForState(page, "the map", (s) => s.screen === "map" && !!element(s, "level:1"));
}

// The tutorial's tap-to-continue boxes lie over the board until they are tapped.
async function dismissTutorialBoxes(page, pointer, state) {
  for (let i = 0; i < 20; ++i) {
    const box = state.elements.find((e) => /^tutorial:\d+$/.test(e.name));
    if (!box) return state;
    await pointer.tap(box.name);
    await command(page, "settle");
    state = await dump(page);
  }
  throw new Error("the tutorial's boxes keep coming back");
}

// Into level 1 from the map: its node, then the pre-level dialog's play button.
async function enterLevelOne(page, pointer) {
  await pointer.tap("level:1");
  await waitForState(page, "the pre-level dialog", (s) => s.dialogs.some((d) => d.class === "PreLevelDialog"));
  await command(page, "settle");
  await pointer.tap("button:ui.PLAY");
  await command(page, "settle");
  const state = await dump(page);
  assert.strictEqual(state.screen, "game", "the play button did not open the battle");
  return dismissTutorialBoxes(page, pointer, state);
}

async function chainOnce(page, pointer, state) {
  const chain = pickChain(state.battle.board);
  assert(chain.length >= 2, "no chain of one colour on the board");
  const points = chain.map(([c, r]) => {
    const cell = element(state, `cell:${c},${r}`);
    assert(cell, `the dump shows no cell:${c},${r}`);
    return cell;
  });
  await pointer.drag(points);
  return chain;
}

async function screenshot(page, name) {
  if (!shotsDir) return;
  fs.mkdirSync(shotsDir, { recursive: true });
  // Commands from the page run undrawn: two animation frames put their outcome on the canvas.
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  await page.screenshot({ path: path.join(shotsDir, name), scale: "css" });
}

// ---- the tests -----------------------------------------------------------------------------------

const tests = [];
function test(name, body) {
  tests.push({ name, body });
}

test("level 1 won with mouse drags at 360x640 stays complete after a reload", async (browser, url, figures) => {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2 });
  const page = await openPage(context, url);
  const map = await waitForMap(page);
  figures.firstFrameMs = await page.evaluate(() => window.lumivexFirstFrameMs);
  // Where the start-up goes: the downloads, then main() until the game has launched, then the first frame.
  figures.startup = await page.evaluate(() => ({
    downloaded: Math.max(...performance.getEntriesByType("resource").map((r) => r.responseEnd)),
    launched: window.lumivexLaunchedMs,
  }));
  const loading = await page.evaluate(() => [getComputedStyle(document.getElementById("loading")).display, parseFloat(document.getElementById("fill").style.width)]);
  assert.deepStrictEqual(loading, ["none", 100], "the loading bar did not fill and leave");
  assert(!element(map, "level:2"), "level 2 is open before level 1 was played");
  const view = await page.evaluate(() => Module.lumivexView());
  assert.deepStrictEqual(view.pixels, [720, 1280], "the canvas is not drawn at the device pixel ratio");
  assert.deepStrictEqual(artOf(page), { scale: "2", fetched: kHdArt }, "a 1280 pixel tall frame should fetch and draw only the hd art");
  figures.firstDownload.hd = downloadedBytes(page);
  await screenshot(page, "web-360x640-map.png");

  let state = await enterLevelOne(page, new Pointer(page, false));
  await screenshot(page, "web-360x640-battle.png");
  const pointer = new Pointer(page, false);
  let chains = 0;
  for (let turn = 0; turn < 200 && !won(state); ++turn) {
    assert(!element(state, "button:ui.RETRY_LEVEL"), "level 1 was lost");
    if (state.screen === "game" && state.battle && state.battle.state === 0) {
      const movesBefore = state.battle.moves;
      await chainOnce(page, pointer, state);
      ++chains;
      await command(page, "settle");
      state = await dump(page);
      if (state.battle && !won(state)) assert.notStrictEqual(state.battle.moves, movesBefore, "a drawn chain was not taken as a move");
      state = await dismissTutorialBoxes(page, pointer, state);
    } else {
      await command(page, "settle");
      state = await dump(page);
    }
  }
  assert(won(state), `level 1 was not won after ${chains} chains`);
  figures.chains = chains;
  assert(state.settings["level-moves-1"] > 0, "the win was not recorded in the settings");
  await screenshot(page, "web-360x640-won.png");
  await pointer.tap("button:ui.SPELLBOOK");
  await command(page, "settle");
  const book = await dismissTutorialBoxes(page, pointer, await dump(page));
  assert.strictEqual(book.screen, "spellbook", "the post-level panel's button did not open the spellbook");
  assert(element(book, "tile:fireball"), "the spell learnt in level 1 is not in the spellbook");
  await screenshot(page, "web-360x640-spellbook.png");

  await page.reload();
  const after = await waitForMap(page);
  assert(after.settings["level-moves-1"] > 0, "level 1's result did not survive the reload");
  assert(element(after, "level:2"), "level 2 did not open on the map after the reload");
  const stored = JSON.parse(await page.evaluate(() => localStorage.getItem("lumivex.settings")));
  assert.strictEqual(stored["level-moves-1"], after.settings["level-moves-1"], "localStorage holds another document");
  await context.close();
});

test("touch at 412x915: taps, and a chain drawn while a second finger comes and goes; no page scroll", async (browser, url) => {
  const context = await browser.newContext({ viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true });
  // Headless Chromium lets sound start unasked; a phone's browser holds it until the first touch.
  await context.addInitScript(() => {
    const Real = window.AudioContext;
    window.AudioContext = window.webkitAudioContext = function (options) {
      const context = new Real(options);
      context.suspend();
      return context;
    };
    window.AudioContext.prototype = Real.prototype;
  });
  const page = await openPage(context, url);
  await waitForMap(page);
  await screenshot(page, "web-412x915-map.png");
  const sound = () => page.evaluate(() => (typeof AL !== "undefined" && AL.currentCtx ? AL.currentCtx.audioCtx.state : "no OpenAL context"));
  // The game opens its sound device at the first sound, so on the map there is none yet, or one held.
  assert.notStrictEqual(await sound(), "running", "sound ran before the first touch");
  const pointer = new Pointer(page, true);
  await pointer.init();
  let state = await enterLevelOne(page, pointer);
  assert.strictEqual(await sound(), "running", "the first touches did not start the sound");
  const movesBefore = state.battle.moves;

  // Two fingers: one rests on the scenery (off the board) first, the chain's finger comes down second,
  // the resting one lifts mid-chain. The chain's finger must keep its id throughout, or the board
  // (which follows only the finger that began the chain) would stop following it.
  const chain = pickChain(state.battle.board);
  assert(chain.length >= 2, "no chain of one colour on the board");
  const view = await page.evaluate(() => Module.lumivexView());
  const rest = { ...(await toPage(page, view.visible[0] * 0.5, view.visible[1] * 0.9)), id: 1 };
  const cells = [];
  for (const [c, r] of chain) {
    const cell = element(state, `cell:${c},${r}`);
    cells.push({ ...(await toPage(page, cell.x, cell.y)), id: 2 });
  }
  await pointer.touchEvent("touchStart", [rest]);
  await pointer.touchEvent("touchStart", [rest, cells[0]]);
  for (let i = 1; i < cells.length; ++i) {
    if (i === 1) await pointer.touchEvent("touchEnd", [cells[0]]); // the resting finger lifts
    for (let s = 1; s <= kDragSteps; ++s) {
      const t = s / kDragSteps;
      await pointer.touchEvent("touchMove", [{ x: cells[i - 1].x + (cells[i].x - cells[i - 1].x) * t, y: cells[i - 1].y + (cells[i].y - cells[i - 1].y) * t, id: 2 }]);
    }
  }
  const held = await dump(page);
  assert.deepStrictEqual(held.battle.chain, chain, "the chain under the finger is not the one drawn");
  await pointer.touchEvent("touchEnd", []);
  await command(page, "settle");
  await screenshot(page, "web-412x915-battle.png");
  state = await dump(page);
  assert.notStrictEqual(state.battle.moves, movesBefore, `the touch chain ${JSON.stringify(chain)} was not taken as a move`);
  const scroll = await page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]);
  assert.deepStrictEqual(scroll, [0, 0, 1], "the page scrolled or zoomed under the touches");
  await context.close();
});

test("landscape screen: a centred 9:16 column that answers clicks; a hidden tab stops ticking and resumes", async (browser, url) => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
  const page = await openPage(context, url);
  await waitForMap(page);
  const view = await page.evaluate(() => Module.lumivexView());
  const [vx, vy, vw, vh] = view.viewport;
  assert.strictEqual(vh, 720, "the column does not fill the screen's height");
  assert(Math.abs(vw / vh - 9 / 16) < 0.01, `the column is ${vw}x${vh}, not 9:16`);
  assert(Math.abs(vx + vw / 2 - 640) <= 1 && vy === 0, "the column is not centred");
  await screenshot(page, "web-1280x720-map.png");
  // A click maps through the bars beside the column: level 1's node answers where the dump puts it.
  await new Pointer(page, false).tap("level:1");
  await waitForState(page, "the pre-level dialog", (st) => st.dialogs.some((d) => d.class === "PreLevelDialog"));
  await command(page, "settle");

  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  const hiddenAt = await page.evaluate(() => Module.lumivexView());
  assert.strictEqual(hiddenAt.background, true);
  await page.waitForTimeout(1000);
  const stillHidden = await page.evaluate(() => Module.lumivexView());
  assert.strictEqual(stillHidden.ticks, hiddenAt.ticks, "the game kept ticking in a hidden tab");
  await setHidden(false);
  assert.strictEqual((await page.evaluate(() => Module.lumivexView())).background, false);
  // Half a second of game time, however slowly this machine draws.
  await page.waitForFunction((t) => Module.lumivexView().ticks >= t + 30, hiddenAt.ticks, { timeout: 20000 });
  await context.close();
});

test("storage: a refused write is reported once and the game goes on; a broken document is kept aside", async (browser, url) => {
  const full = await browser.newContext({ viewport: { width: 360, height: 640 } });
  await full.addInitScript(() => {
    Storage.prototype.setItem = function () {
      throw new DOMException("the quota has been exceeded", "QuotaExceededError");
    };
  });
  let page = await openPage(full, url);
  await waitForMap(page);
  await enterLevelOne(page, new Pointer(page, false));
  const refusals = page.consoleLines.filter((l) => l.includes("localStorage refused lumivex.settings"));
  assert.strictEqual(refusals.length, 1, `expected one report of the refused write, saw:\n${page.consoleLines.join("\n")}`);
  await full.close();

  const broken = await browser.newContext({ viewport: { width: 360, height: 640 } });
  await broken.addInitScript(() => {
    if (!sessionStorage.getItem("seeded")) {
      sessionStorage.setItem("seeded", "1");
      localStorage.setItem("lumivex.settings", "{\"version\": \"1\", torn");
    }
  });
  page = await openPage(broken, url);
  const map = await waitForMap(page);
  assert(page.consoleLines.some((l) => /lumivex\.settings cannot be parsed; kept as lumivex\.settings\.broken-/.test(l)),
    `no diagnostic for the broken document:\n${page.consoleLines.join("\n")}`);
  const keys = await page.evaluate(() => Object.keys(localStorage));
  const kept = keys.find((k) => k.startsWith("lumivex.settings.broken-"));
  assert(kept, `the broken document was not kept: ${keys}`);
  assert.strictEqual(await page.evaluate((k) => localStorage.getItem(k), kept), "{\"version\": \"1\", torn");
  assert.strictEqual(map.settings.version, "1", "the game did not start over with fresh settings");
  await broken.close();
});

// A browser fetches only the one favicon it prefers, and the manifest when it is asked to install the
// page, so each link and each icon the manifest names is fetched here.
test("the page's icons and web manifest, and every icon the manifest names, load with their types", async (browser, url) => {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 } });
  const page = await openPage(context, url);
  const fetched = await page.evaluate(async () => {
    const get = async (href) => {
      const r = await fetch(href);
      return { href, status: r.status, type: r.headers.get("content-type"), body: r.ok ? await r.text() : "" };
    };
    const links = [...document.querySelectorAll('link[rel~="icon"], link[rel="apple-touch-icon"], link[rel="manifest"]')];
    const results = await Promise.all(links.map((l) => get(l.href)));
    const manifest = results.find((r, i) => links[i].rel === "manifest");
    const icons = manifest && manifest.status === 200 ? JSON.parse(manifest.body).icons || [] : [];
    const iconResults = await Promise.all(icons.map((i) => get(new URL(i.src, manifest.href).href)));
    return { links: results.map(({ body, ...r }) => r), manifest: manifest ? JSON.parse(manifest.body || "{}") : null,
      icons: iconResults.map(({ body, ...r }) => r) };
  });
  assert(fetched.manifest, "the page links no web manifest");
  assert.strictEqual(fetched.manifest.name, "Lumivex");
  assert(fetched.manifest.icons.some((i) => i.sizes === "512x512"), "the manifest has no 512 px icon");
  for (const r of [...fetched.links, ...fetched.icons]) {
    assert.strictEqual(r.status, 200, `${r.href} answered ${r.status}`);
    assert(/^(image\/|application\/manifest\+json)/.test(r.type), `${r.href} came as ${r.type}`);
  }
  assert(fetched.links.length >= 4 && fetched.icons.length >= 3, `too few icons: ${JSON.stringify(fetched)}`);
  await context.close();
});

test("two tabs: a tab opened earlier takes in the other's progress and writes only its own on top", async (browser, url) => {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 } });
  const earlier = await openPage(context, url);
  await waitForMap(earlier);
  const later = await openPage(context, url);
  await waitForMap(later);
  // The later tab records progress (a won level, a learnt spell) as the game writes its document.
  await later.evaluate(() => {
    const doc = JSON.parse(localStorage.getItem("lumivex.settings"));
    doc["level-moves-1"] = 9;
    doc["spell-inventory"] = "fireball";
    localStorage.setItem("lumivex.settings", JSON.stringify(doc));
  });
  await waitForState(earlier, "the other tab's progress", (s) => s.settings["level-moves-1"] === 9);
  // Entering the arena makes the earlier tab write its own document.
  await command(earlier, "arena");
  await command(earlier, "settle");
  const stored = JSON.parse(await earlier.evaluate(() => localStorage.getItem("lumivex.settings")));
  assert.strictEqual(stored["level-moves-1"], 9, "the earlier tab wrote its older copy over the won level");
  assert.strictEqual(stored["spell-inventory"], "fireball", "the earlier tab wrote its older copy over the spell");
  assert(stored["arena-state6"], "the earlier tab's own write is missing");
  await context.close();
});

test("a frame 568 pixels tall or less fetches and draws only the base art", async (browser, url, figures) => {
  const context = await browser.newContext({ viewport: { width: 320, height: 568 }, deviceScaleFactor: 1 });
  const page = await openPage(context, url);
  await waitForMap(page);
  assert.deepStrictEqual(artOf(page), { scale: "1", fetched: kBaseArt });
  figures.firstDownload.base = downloadedBytes(page);
  await context.close();
});

test("a window shrunk below 569 pixels while the game loads gets the base art it then draws", async (browser, url) => {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 1 });
  // The engine waits for its wasm: the window is resized before it arrives.
  let release;
  const held = new Promise((resolve) => (release = resolve));
  await context.route(/\.wasm$/, async (route) => {
    await held;
    await route.continue();
  });
  const page = await openPage(context, url);
  await page.waitForFunction(() => performance.getEntriesByType("resource").some((r) => /spritesheet-hd\./.test(r.name) && r.responseEnd > 0));
  await page.setViewportSize({ width: 320, height: 480 });
  release();
  await waitForMap(page);
  const art = artOf(page);
  assert.strictEqual(art.scale, "1", "the game did not open the base atlas for its 480 pixel frame");
  assert.deepStrictEqual(art.fetched, [...kBaseArt, ...kHdArt].sort(), "the base art was not fetched after the resize");
  await context.close();
});

test("an atlas page that cannot be downloaded gets a message asking for a reload", async (browser, url) => {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 } });
  await context.route(/spritesheet-hd\.[0-9a-f]{12}\.png$/, (route) => route.abort("connectionreset"));
  // Not through openPage: the refused download's console lines are this test's, not a failure of the run.
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForSelector("#message", { state: "visible", timeout: 20000 });
  assert(/could not be downloaded/.test(await page.textContent("#message")), "the message does not say what failed");
  await context.close();
});

test("every atlas page fits the largest texture this browser's WebGL takes, and the 4096 phones take", async (browser, url, figures) => {
  const page = await browser.newPage();
  figures.maxTextureSize = await page.evaluate(() => {
    const gl = document.createElement("canvas").getContext("webgl");
    return gl.getParameter(gl.MAX_TEXTURE_SIZE);
  });
  await page.close();
  const files = bundleFiles();
  const pages = Object.values(bundleArt()).flat().filter((f) => f.endsWith(".png"));
  assert(pages.length >= 2, `the bundle names ${pages.length} atlas pictures`);
  const limit = Math.min(figures.maxTextureSize, 4096);
  for (const f of pages) {
    const head = fs.readFileSync(path.join(bundleDir, files[f])).subarray(16, 24);
    const [w, h] = [head.readUInt32BE(0), head.readUInt32BE(4)];
    assert(w > 0 && Math.max(w, h) <= limit, `${f} is ${w} x ${h}, over ${limit}`);
  }
});

test("without WebGL the page says so and downloads nothing more", async (browser, url, figures, launch) => {
  const plain = await launch(["--disable-webgl", "--disable-3d-apis"]);
  const page = await plain.newPage({ viewport: { width: 360, height: 640 } });
  const requested = [];
  page.on("request", (r) => requested.push(new URL(r.url()).pathname));
  await page.goto(url);
  await page.waitForSelector("#message", { state: "visible", timeout: 10000 });
  const text = await page.textContent("#message");
  assert(/needs WebGL/.test(text), `the message reads: ${text}`);
  assert.strictEqual(requested[0], "/index.html");
  const game = requested.filter((p) => /^\/(lumivex|spritesheet-)/.test(p));
  assert.deepStrictEqual(game, [], "the page fetched the game without WebGL");
  await plain.close();
});

// ---- figures and the run -------------------------------------------------------------------------

// The page and the files it names, by their names in the bundle.
function bundleFiles() {
  const page = fs.readFileSync(path.join(bundleDir, "index.html"), "utf8");
  const m = /var lumivexFiles = (\{[^;]*\});/.exec(page);
  assert(m && m[1] !== "{}", `${bundleDir}/index.html names no bundle files: build the web-bundle target`);
  return Object.assign({ "index.html": "index.html" }, JSON.parse(m[1]));
}

// Each atlas the page may fetch, with the files it needs.
function bundleArt() {
  const m = /var lumivexArt = (\{[^;]*\});/.exec(fs.readFileSync(path.join(bundleDir, "index.html"), "utf8"));
  assert(m, `${bundleDir}/index.html names no atlases`);
  return JSON.parse(m[1]);
}

function fileSize(name) {
  return fs.existsSync(path.join(bundleDir, name)) ? fs.statSync(path.join(bundleDir, name)).size : null;
}

async function main() {
  const files = bundleFiles();
  const art = bundleArt();
  for (const name of Object.values(files))
    assert(fs.existsSync(path.join(bundleDir, name)), `${name} is missing from ${bundleDir}: build the web-bundle target`);
  const served = [];
  const server = await serve(bundleDir, { served });
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  // WebGL on the CPU: SwiftShader, as on a machine without a GPU.
  const launch = (extra = []) => chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", ...extra],
  });
  const browser = await launch();
  const figures = { firstDownload: {} };
  let failed = 0;
  for (const t of tests) {
    const started = Date.now();
    try {
      await t.body(browser, url, figures, launch);
      console.log(`ok   ${t.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (e) {
      ++failed;
      console.log(`FAIL ${t.name}\n     ${e.stack || e}`);
    }
  }
  await browser.close();
  server.close();

  // Nothing the pages asked for was missing, and everything with a precompressed form went out in it.
  const missing = served.filter((r) => r.status !== 200).map((r) => `${r.status} ${r.path}`);
  const failedLoads = consoleLines.filter((l) => /Failed to load resource|\b404\b/.test(l));
  const raw = served.filter((r) => r.status === 200 && !r.encoding && fileSize(r.path.slice(1) + ".gz") !== null);
  for (const [what, list] of [["requests that failed", missing], ["console lines about failed loads", failedLoads],
    ["files sent without their precompressed form", raw.map((r) => r.path)]]) {
    if (list.length) {
      ++failed;
      console.log(`FAIL ${what}:\n     ${[...new Set(list)].join("\n     ")}`);
    }
  }
  const encodings = [...new Set(served.filter((r) => r.encoding).map((r) => r.encoding))].join(", ");
  console.log(`served ${served.length} requests, none missing: ${missing.length === 0}; encodings sent: ${encodings}`);

  // The first download as the browser gets it: the page, the script, the wasm, the content package
  // and one density's atlas, precompressed; and what each density's page fetched before its first frame.
  const mb = (n) => (n / 1e6).toFixed(2) + " MB";
  const common = ["index.html", "lumivex.js", "lumivex.wasm", "lumivex.data"];
  for (const ext of [".gz", ".br"]) {
    for (const density of ["hd", "base"]) {
      const sizes = [...common, ...art[`atli/spritesheet-${density}.atlas`]].map((f) => [f, fileSize(files[f] + ext) ?? fileSize(files[f])]);
      if (sizes.some(([, n]) => n === null)) continue;
      const total = sizes.reduce((a, [, n]) => a + n, 0);
      console.log(`first download with the ${density} art, ${ext === ".gz" ? "gzip -9" : "brotli"}: ${mb(total)} = ` +
        sizes.map(([f, n]) => `${f.replace(/^atli\//, "")} ${mb(n)}`).join(", "));
    }
  }
  for (const [density, bytes] of Object.entries(figures.firstDownload)) {
    console.log(`the ${density} page fetched ${mb(bytes)} (gzip -9) before its map was drawn`);
    if (bytes > kFirstDownloadLimit) {
      ++failed;
      console.log(`FAIL the first download with the ${density} art is over ${mb(kFirstDownloadLimit)}`);
    }
  }
  if (figures.maxTextureSize) console.log(`WebGL MAX_TEXTURE_SIZE here: ${figures.maxTextureSize}`);
  if (figures.chains) console.log(`level 1 won with ${figures.chains} drawn chains`);
  if (figures.firstFrameMs !== undefined) {
    const { downloaded, launched } = figures.startup;
    console.log(`navigation to the first drawn map frame: ${figures.firstFrameMs.toFixed(0)} ms ` +
      `(downloads done at ${downloaded.toFixed(0)} ms, game launched at ${launched.toFixed(0)} ms)`);
  }
  console.log(failed ? `${failed} of ${tests.length} browser tests failed` : `all ${tests.length} browser tests passed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
