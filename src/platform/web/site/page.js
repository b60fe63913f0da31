// The page around the canvas: starts the game with the page's arguments, keeps the page still
// under a finger, wakes the sound at the first touch and offers the script language to tools as
// window.runewake.command(line). ?script=URL runs a script file from the first frame on (its
// first line "#args: OPTIONS" gives its options, as for the desktop); ?args=OPTIONS adds options.
(function () {
  "use strict";
  const status = document.getElementById("status");
  const canvas = document.getElementById("canvas");
  const query = new URLSearchParams(location.search);
  const pending = new Map();
  const waiting = [];
  let nextId = 1;
  let running = false;

  const runewake = {
    output: [],
    errors: [],
    exitStatus: null,
    firstFrameAt: null,
    // Answers as a line of `--script -` would: the printed text (the state line for `state`),
    // or a rejection with the message for a failing line.
    command(line) {
      return new Promise((resolve, reject) => {
        const id = nextId++;
        pending.set(id, { resolve, reject });
        if (running) send(id, String(line));
        else waiting.push([id, String(line)]);
      });
    },
    // Where the named interface element is on the page, in CSS pixels ({x, y, w, h}), or null.
    place(name) {
      if (!running) return null;
      const size = Module.lengthBytesUTF8(name) + 1;
      const text = Module._malloc(size);
      Module.stringToUTF8(name, text, size);
      const answer = Module._runewake_place(text);
      Module._free(text);
      const rect = JSON.parse(Module.UTF8ToString(answer));
      Module._free(answer);
      if (!rect) return null;
      // The game draws into a 9:16 area letterboxed in the canvas's pixels.
      const box = canvas.getBoundingClientRect();
      const scale = Math.min(canvas.width / 540, canvas.height / 960);
      const left = (canvas.width - 540 * scale) / 2;
      const top = (canvas.height - 960 * scale) / 2;
      const k = box.width / canvas.width;
      return { x: box.left + (left + rect.x) * k, y: box.top + (top + rect.y) * k, w: rect.w * k, h: rect.h * k };
    },
    // Resolves once every change so far is in IndexedDB.
    flushed() {
      return Module.rwFlushed ? Module.rwFlushed() : Promise.resolve();
    },
  };
  window.runewake = runewake;

  function send(id, line) {
    const size = Module.lengthBytesUTF8(line) + 1;
    const pointer = Module._malloc(size);
    Module.stringToUTF8(line, pointer, size);
    Module._runewake_command(id, pointer);
    Module._free(pointer);
  }

  function show(text, error) {
    status.textContent = text;
    status.className = error ? "error" : "";
    status.style.display = text ? "block" : "none";
  }

  function words(text) {
    return text.trim().split(/\s+/).filter((word) => word.length > 0);
  }

  // The page never scrolls, zooms or selects under a finger; the game sees every touch.
  const still = (event) => event.preventDefault();
  for (const type of ["touchstart", "touchmove", "touchend", "gesturestart", "dblclick", "selectstart"]) {
    document.addEventListener(type, still, { passive: false });
  }
  document.addEventListener("wheel", (event) => { if (event.ctrlKey) event.preventDefault(); }, { passive: false });

  // Browsers start sound only after a touch, click or key: the game's sound wakes at the first.
  function wakeSound() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === "suspended") context.resume();
  }
  for (const type of ["pointerdown", "touchstart", "keydown"]) {
    document.addEventListener(type, wakeSound, { capture: true, passive: true });
  }
  // A tab closed or put away writes what is left to IndexedDB.
  document.addEventListener("visibilitychange", () => { if (document.hidden && Module.rwFlush) Module.rwFlush(); });
  window.addEventListener("pagehide", () => { if (Module.rwFlush) Module.rwFlush(); });

  const args = ["--assets", "/assets", "--data-dir", "/persist/runewake",
    "--window", `${Math.max(90, window.innerWidth)}x${Math.max(160, window.innerHeight)}`];

  var Module = {
    canvas,
    arguments: args,
    print(text) {
      runewake.output.push(text);
      console.log(text);
    },
    printErr(text) {
      runewake.errors.push(text);
      console.warn(text);
    },
    setStatus(text) {
      if (!running) show(text ? "Loading…" : "", false);
    },
    rwAnswer(id, text, ok) {
      const promise = pending.get(id);
      if (!promise) return;
      pending.delete(id);
      const answer = text.replace(/\n$/, "");
      if (ok) promise.resolve(answer);
      else promise.reject(new Error(answer));
    },
    rwExit(code) {
      runewake.exitStatus = code;
      running = false;
      if (code !== 0) show(`The game stopped (status ${code}).\n${runewake.errors.slice(-3).join("\n")}`, true);
      for (const [id, promise] of pending) {
        pending.delete(id);
        promise.reject(new Error(`the game ended with status ${code}`));
      }
    },
    onAbort(what) {
      show(`The game could not start: ${what}`, true);
    },
    postRun: [function () {
      if (runewake.exitStatus !== null) return;
      running = true;
      show("", false);
      requestAnimationFrame(() => { runewake.firstFrameAt = performance.now(); });
      for (const [id, line] of waiting.splice(0)) send(id, line);
    }],
  };
  window.Module = Module;

  function start() {
    const script = document.createElement("script");
    script.src = "runewake.js";
    script.onerror = () => show("The game could not be loaded.", true);
    document.body.appendChild(script);
  }

  if (query.has("args")) {
    const extra = words(query.get("args"));
    // A data dir of the caller's own (a scenario's fresh one, in memory) replaces IndexedDB's.
    if (extra.includes("--data-dir")) args.splice(args.indexOf("--data-dir"), 2);
    args.push(...extra);
  }
  const scriptUrl = query.get("script");
  if (scriptUrl) {
    fetch(scriptUrl)
      .then((response) => {
        if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
        return response.text();
      })
      .then((text) => {
        const first = text.split("\n", 1)[0].match(/^\s*#args:(.*)$/);
        if (first) args.unshift(...words(first[1]));
        args.push("--script", "/script.txt");
        Module.preRun = [() => Module.FS.writeFile("/script.txt", text)];
        start();
      })
      .catch((error) => show(`The script ${scriptUrl} could not be loaded: ${error.message}`, true));
  } else {
    start();
  }

  if ("serviceWorker" in navigator && location.protocol !== "file:" && !query.has("script")) {
    navigator.serviceWorker.register("sw.js").catch((error) => console.warn("runewake: no offline copy:", error));
  }
})();
