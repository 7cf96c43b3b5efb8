// The browser's store of the data folder: the folder is mounted on IndexedDB, read in once
// before the game starts, and written back after each change (a write asked for while one is
// on its way follows it, so the store always ends with the last change).
mergeInto(LibraryManager.library, {
  $candybeamStore: {loaded: false, writing: false, again: false},

  candybeam_store_mount__deps: ['$candybeamStore', '$FS', '$IDBFS'],
  candybeam_store_mount: function(folderPtr) {
    const folder = UTF8ToString(folderPtr);
    try {
      FS.mkdir(folder);
    } catch (e) {
      // already there
    }
    FS.mount(IDBFS, {}, folder);
    // For the page's test, which reloads only once the store holds every change.
    Module.candybeamStoreWrites = 0;
    Module.candybeamStoreIdle = function() {
      return !candybeamStore.writing && !candybeamStore.again;
    };
    FS.syncfs(true, function(err) {
      if (err) console.warn('candybeam: cannot read the stored files: ' + err);
      candybeamStore.loaded = true;
    });
  },

  candybeam_store_loaded__deps: ['$candybeamStore'],
  candybeam_store_loaded: function() {
    return candybeamStore.loaded ? 1 : 0;
  },

  candybeam_store_write__deps: ['$candybeamStore', '$FS'],
  candybeam_store_write: function() {
    if (candybeamStore.writing) {
      candybeamStore.again = true;
      return;
    }
    candybeamStore.writing = true;
    FS.syncfs(false, function(err) {
      if (err) console.warn('candybeam: cannot write the stored files: ' + err);
      candybeamStore.writing = false;
      Module.candybeamStoreWrites++;
      if (candybeamStore.again) {
        candybeamStore.again = false;
        _candybeam_store_write();
      }
    });
  },
});
