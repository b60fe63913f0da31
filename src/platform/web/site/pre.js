// Runs inside the module before main: the data folder is IndexedDB's (IDBFS), read back from it
// before the game starts, and written to it whenever the game asks (Module.rwFlush).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/persist");
  FS.mount(IDBFS, {}, "/persist");
  addRunDependency("runewake-storage");
  FS.syncfs(true, function (error) {
    if (error) console.warn("runewake: the saved progress could not be read from IndexedDB:", error);
    removeRunDependency("runewake-storage");
  });
});

(function () {
  let writing = false;
  let again = false;
  const listeners = [];
  // One write at a time; changes made meanwhile go in one more write after it.
  function flush() {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) console.warn("runewake: the progress could not be written to IndexedDB:", error);
      if (again) {
        again = false;
        flush();
      } else {
        listeners.splice(0).forEach((resolve) => resolve());
      }
    });
  }
  Module.rwFlush = flush;
  // Resolves once everything asked so far is in IndexedDB.
  Module.rwFlushed = function () {
    if (!writing) return Promise.resolve();
    return new Promise((resolve) => listeners.push(resolve));
  };
})();
