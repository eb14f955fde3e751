// Part of the module (linked with --pre-js): the data folder /data is an IndexedDB-backed file
// system. It is read back before main starts, so the game sees its saves at once, and mirrored
// to the database whenever the engine has replaced a file (engine/platform/persistent_storage).
Module.preRun = [].concat(Module.preRun || []);
Module.preRun.push(function () {
  ENV.PAWTRAIL_DATA_DIR = '/data';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('pawtrail-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('Pawtrail: saved data could not be read back (' + error + '); starting fresh');
    removeRunDependency('pawtrail-data');
  });
});

// One sync at a time; a write that lands while one runs asks for another after it.
(function () {
  var running = false, again = false;
  function sync() {
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) console.warn('Pawtrail: saving to the browser\'s storage failed (' + error + ')');
      if (Module.onPawtrailSaved && !error) Module.onPawtrailSaved();
      if (again) { again = false; sync(); }
    });
  }
  Module.pawtrailSyncStorage = sync;
  Module.pawtrailStorageIdle = function () { return !running && !again; };
})();
