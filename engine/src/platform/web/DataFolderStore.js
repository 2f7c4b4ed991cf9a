// The data folder of the web build, /data in emscripten's in-memory file system, kept in the page's
// IndexedDB. It is read back before the game starts. After an animation frame in which a file in it
// changed, every change goes out in one IndexedDB transaction: the game writes each file whole (a
// temporary renamed over the old one) and never between frames, so a reload finds the old or the new
// state of every file, never half a write. Where IndexedDB is refused (a private window, a full
// quota, blocked by another tab) the console says so once and the game goes on in memory.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const folder = "/data";
  const openTimeoutMs = 3000;
  let persistent = true;
  let syncing = false;
  let snapshot = "";

  const giveUp = function (why) {
    if (!persistent) return;
    persistent = false;
    console.warn("storage: progress and settings are kept only until the page closes (" + why + ")");
  };

  // Names, sizes and modification times of everything under the folder: cheap for its few files.
  const fingerprint = function () {
    const parts = [];
    const walk = function (path) {
      for (const name of FS.readdir(path)) {
        if (name === "." || name === "..") continue;
        const child = path + "/" + name;
        const stat = FS.stat(child);
        parts.push(child + ":" + stat.size + ":" + stat.mtime.getTime());
        if (FS.isDir(stat.mode)) walk(child);
      }
    };
    walk(folder);
    return parts.join("|");
  };

  const persist = function () {
    if (!persistent || syncing) return;
    const now = fingerprint();
    if (now === snapshot) return;
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) return giveUp("IndexedDB refused the write: " + (error.message || error.name || error));
      snapshot = now;
    });
  };

  FS.mkdir(folder);
  let database = null;
  try {
    database = window.indexedDB;
  } catch (error) {
    giveUp("IndexedDB is refused: " + error.message);
    return;
  }
  if (!database) {
    giveUp("this browser has no IndexedDB");
    return;
  }
  FS.mount(IDBFS, {}, folder);
  addRunDependency("thrustercup-data");
  let answered = false;
  const start = function (error) {
    if (answered) return;
    answered = true;
    if (error) giveUp(error.message || error.name || String(error));
    else snapshot = fingerprint();
    removeRunDependency("thrustercup-data");
    const watch = function () {
      persist();
      requestAnimationFrame(watch);
    };
    requestAnimationFrame(watch);
  };
  // A database held open by an older version of the page in another tab never answers.
  setTimeout(function () { start(new Error("IndexedDB did not answer")); }, openTimeoutMs);
  FS.syncfs(true, start);
  Module.thrustercupPersist = persist;
});
