// The browser test: the browser build in headless Chromium (Debian's), driven by puppeteer-core.
// It loads the page cold, waits for the menu, taps Play with real touch events where the button
// is drawn, steers with a touch drag and sees the mage move, reopens the page and finds the
// stored progress kept, saves a screenshot, and runs the scenario scripts that need no files.
// Usage: node BrowserTest.mjs SITE-DIR SCENARIO-DIR OUTPUT-DIR
// Prints one line per case and "N passed, N failed" at the end; the exit status is 1 on a failure.
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { homedir, tmpdir } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { createRequire } from "node:module";
import { serve } from "../../scripts/serve-web.mjs";

const [site, scenarios, output] = process.argv.slice(2);
if (!output) {
  console.error("usage: node BrowserTest.mjs SITE-DIR SCENARIO-DIR OUTPUT-DIR");
  process.exit(2);
}
// puppeteer-core lives where scripts/bootstrap --web put it, outside the tree.
const cache = process.env.RUNEWAKE_WEB_CACHE || join(process.env.XDG_CACHE_HOME || join(homedir(), ".cache"), "runewake", "web");
const require = createRequire(join(cache, "npm", "package.json"));
const puppeteer = require("puppeteer-core");
const browserPath = process.env.RUNEWAKE_CHROMIUM || "/usr/bin/chromium";
mkdirSync(output, { recursive: true });

// Scenarios whose scripts write no files (no screenshot) run in the browser as well.
const browserScenarios = readdirSync(scenarios)
  .filter((name) => name.endsWith(".script"))
  .filter((name) => !/^\s*screenshot\s/m.test(readFileSync(join(scenarios, name), "utf8")));

let passed = 0;
const failed = [];
const figures = {};
async function test(name, body) {
  const started = Date.now();
  try {
    await body();
    passed++;
    console.log(`PASS ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    failed.push(name);
    console.log(`FAIL ${name}: ${error.stack || error}`);
  }
}
function check(condition, message) {
  if (!condition) throw new Error(message);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
async function until(what, probe, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await sleep(100);
  }
}

const server = await serve([["/", site], ["/scenarios/", scenarios]], { port: 0 });
const origin = `http://127.0.0.1:${server.address().port}`;
const profile = mkdtempSync(join(tmpdir(), "runewake-chromium-"));
const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-quic",
  "--autoplay-policy=user-gesture-required", "--window-size=540,960"];
// Chromium will not start as root without it; users are never root, so it is passed only then.
if (process.getuid?.() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: browserPath, userDataDir: profile, args,
  headless: true, defaultViewport: null });

async function open(query = "", screen = { width: 540, height: 960, deviceScaleFactor: 1 }, at = origin) {
  const page = await browser.newPage();
  await page.setViewport({ ...screen, hasTouch: true, isMobile: true });
  const problems = [];
  page.on("pageerror", (error) => problems.push(String(error)));
  await page.goto(`${at}/${query}`, { waitUntil: "load" });
  return { page, problems };
}
const command = (page, line) => page.evaluate((text) => window.runewake.command(text), line);
const state = async (page) => JSON.parse(await command(page, "state"));
// Real touches, as a phone's screen sends them (one DevTools session per page keeps the fingers).
const sessions = new WeakMap();
async function touch(page, type, points) {
  if (!sessions.has(page)) sessions.set(page, await page.target().createCDPSession());
  await sessions.get(page).send("Input.dispatchTouchEvent", { type, touchPoints: points });
}
async function tapAt(page, name) {
  const place = await until(`${name} on screen`, () => page.evaluate((n) => window.runewake.place(n), name), 10);
  const point = { x: place.x + place.w / 2, y: place.y + place.h / 2 };
  await touch(page, "touchStart", [point]);
  await sleep(80);
  await touch(page, "touchEnd", []);
}

try {
  await test("cold load shows the menu", async () => {
    // A blank tab first, so that the figure is the page's load with an empty cache, not the
    // browser's own start (a player's browser is running when the page is opened).
    const blank = await browser.newPage();
    await blank.goto("about:blank");
    const { page, problems } = await open();
    await blank.close();
    const firstFrame = await until("the first frame", () => page.evaluate(() => window.runewake.firstFrameAt), 30);
    figures.coldLoadToFirstFrameMs = Math.round(firstFrame);
    await until("the menu", async () => (await state(page)).scene === "Menu", 20);
    const sizes = ["index.html", "page.js", "runewake.js", "runewake.wasm", "runewake.data"].map(
      (file) => gzipSync(readFileSync(join(site, file)), { level: 9 }).length);
    figures.compressedDownloadBytes = sizes.reduce((a, b) => a + b, 0);
    check(problems.length === 0, `page errors: ${problems.join("; ")}`);
    await page.close();
  });

  await test("touch plays, steers and progress survives a reopen", async () => {
    const { page, problems } = await open();
    await until("the menu", async () => (await state(page)).scene === "Menu", 30);
    await command(page, "set-pref Coins 345");
    await tapAt(page, "PlayButton");
    const run = await until("a run", async () => {
      const s = await state(page);
      return s.scene.startsWith("Map_") && s.player ? s : null;
    }, 20);
    const before = [run.player.x, run.player.y];
    // A drag from the joystick's resting place to the right and held there.
    const box = await page.evaluate(() => {
      const r = document.getElementById("canvas").getBoundingClientRect();
      return { x: r.left, y: r.top, w: r.width, h: r.height };
    });
    const start = { x: box.x + box.w * 0.5, y: box.y + box.h * 0.75 };
    await touch(page, "touchStart", [start]);
    for (let i = 1; i <= 10; i++) {
      await touch(page, "touchMove", [{ x: start.x + i * 8, y: start.y }]);
      await sleep(30);
    }
    // Polled, not slept on: a busy machine draws fewer frames, but the mage still gets there.
    await until(`the mage to walk right from ${JSON.stringify(before)}`, async () => {
      const s = await state(page);
      return s.player && s.player.x - before[0] > 0.5;
    }, 15);
    await touch(page, "touchEnd", []);
    await page.screenshot({ path: join(output, "browser-run.png") });
    const unlock = (await command(page, "pref Coins")).trim();
    check(unlock === "Coins=345", `coins before reopening: ${unlock}`);
    await page.evaluate(() => window.runewake.flushed());
    check(problems.length === 0, `page errors: ${problems.join("; ")}`);
    await page.close();

    const again = await open();
    await until("the menu again", async () => (await state(again.page)).scene === "Menu", 30);
    const coins = (await command(again.page, "pref Coins")).trim();
    check(coins === "Coins=345", `coins after reopening: ${coins}`);
    await again.page.close();
  });

  await test("a phone's screen: sharp, letterboxed, touched where drawn, paused when hidden", async () => {
    // Taller than 9:16 and at a fractional pixel ratio, as many phones are.
    const screen = { width: 412, height: 915, deviceScaleFactor: 2.625 };
    const { page, problems } = await open("", screen);
    await until("the menu", async () => (await state(page)).scene === "Menu", 30);
    const canvas = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      return { width: c.width, height: c.height };
    });
    const wanted = [screen.width * screen.deviceScaleFactor, screen.height * screen.deviceScaleFactor];
    check(Math.abs(canvas.width - wanted[0]) <= 1 && Math.abs(canvas.height - wanted[1]) <= 1,
      `canvas pixels ${canvas.width}x${canvas.height}, wanted ${wanted.map(Math.round).join("x")} (the device pixel ratio)`);
    // The 9:16 picture sits in the middle of the taller screen; the touch lands on the button only
    // if the page and the game agree on where it is drawn.
    await tapAt(page, "PlayButton");
    await until("a run after a touch on Play", async () => (await state(page)).scene.startsWith("Map_"), 20);
    const playing = await state(page);
    check(!playing.panels.pause, "the run started paused");
    // Another tab in front hides this one: the run pauses, as when a phone's app is put away.
    const other = await browser.newPage();
    await other.bringToFront();
    await until("the tab hidden", () => page.evaluate(() => document.visibilityState === "hidden"), 10);
    await other.close();
    await page.bringToFront();
    const back = await until("the pause panel after the tab came back", async () => {
      const s = await state(page);
      return s.panels.pause ? s : null;
    }, 10);
    check(back.scene.startsWith("Map_"), `left the run while hidden: ${back.scene}`);
    check(problems.length === 0, `page errors: ${problems.join("; ")}`);
    await page.close();
  });

  await test("once loaded, the game opens and plays with the server gone", async () => {
    // A server (an origin) of its own, so that only this case's copy is offline.
    const own = await serve([["/", site]], { port: 0 });
    const at = `http://127.0.0.1:${own.address().port}`;
    const { page, problems } = await open("", undefined, at);
    await until("the menu", async () => (await state(page)).scene === "Menu", 30);
    await until("the offline copy", () => page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      return registration.active?.state === "activated" && navigator.serviceWorker.controller !== null;
    }), 30);
    own.close();
    own.closeAllConnections();
    await page.reload({ waitUntil: "load" });
    await until("the menu offline", async () => (await state(page)).scene === "Menu", 30);
    await tapAt(page, "PlayButton");
    await until("a run offline", async () => (await state(page)).scene.startsWith("Map_"), 20);
    check(problems.length === 0, `page errors: ${problems.join("; ")}`);
    await page.close();
  });

  for (const name of browserScenarios) {
    await test(`scenario ${name}`, async () => {
      // As natively: headless, in a data dir of its own (in memory, gone with the page).
      const args = encodeURIComponent("--headless --data-dir /tmp/scenario");
      const { page, problems } = await open(`?script=scenarios/${name}&args=${args}`);
      const { status } = await until("the script's end", () =>
        page.evaluate(() => (window.runewake.exitStatus === null ? null : { status: window.runewake.exitStatus })), 300);
      const errors = await page.evaluate(() => window.runewake.errors.slice(-5).join("\n"));
      check(status === 0, `exit status ${status}: ${errors}`);
      check(problems.length === 0, `page errors: ${problems.join("; ")}`);
      await page.close();
    });
  }
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}

writeFileSync(join(output, "browser-figures.json"), JSON.stringify(figures, null, 2) + "\n");
console.log(`figures: ${JSON.stringify(figures)}`);
console.log(`${passed} passed, ${failed.length} failed`);
if (failed.length > 0) console.log(`browser test failed: ${failed.join("; ")}`);
process.exit(failed.length === 0 ? 0 : 1);
