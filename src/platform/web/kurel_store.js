// The program's files kept in the browser's IndexedDB, the way a disk keeps
// them: each file is one record, written or removed in a transaction of its
// own, and a file counts as kept only once its transaction has completed.
// Nothing ever writes a whole folder over the store, so several pages of the
// program share it as several programs share one disk: files of different
// names never touch each other, and for one name the last write wins.
//
// Object stores: "files" (name -> the file's bytes), "stamps" (name -> a
// mark of the version, new at every write, so a page sees what changed
// without reading every file) and "recovery" (the recovery copy of the
// picture being drawn, outside the folder).
//
// Every operation ends, one way or the other, within timeoutMs: a store
// that never answers is a failed write, never a page that hangs.

mergeInto(LibraryManager.library, {
  $kurelStore__deps: ['$FS'],
  $kurelStore: {
    database: 'kurel-files',
    timeoutMs: 10000,
    connection: null,  // a promise of the open database, or of null where there is none
    known: {},         // name -> stamp of the version the folder holds
    busy: 0,           // operations not yet ended
    error: null,       // the last failure, for the console and the page's notes

    // The database, opened once; null where the browser gives none
    // (storage switched off, a private window that refuses it).
    open: function() {
      if (kurelStore.connection) return kurelStore.connection;
      kurelStore.connection = new Promise(function(resolve) {
        var request;
        try {
          request = indexedDB.open(kurelStore.database, 1);
        } catch (error) {
          kurelStore.error = error;
          resolve(null);
          return;
        }
        var timer = setTimeout(function() { resolve(null); }, kurelStore.timeoutMs);
        request.onupgradeneeded = function() {
          var db = request.result;
          ['files', 'stamps', 'recovery'].forEach(function(name) {
            if (!db.objectStoreNames.contains(name)) db.createObjectStore(name);
          });
        };
        request.onsuccess = function() {
          clearTimeout(timer);
          var db = request.result;
          // Another page upgrading the database, or the browser closing it:
          // the next operation opens it afresh.
          db.onversionchange = function() { db.close(); kurelStore.connection = null; };
          db.onclose = function() { kurelStore.connection = null; };
          resolve(db);
        };
        request.onerror = function() {
          clearTimeout(timer);
          kurelStore.error = request.error;
          resolve(null);
        };
      }).then(function(db) {
        if (db === null) kurelStore.connection = null;   // tried again next time
        return db;
      });
      return kurelStore.connection;
    },

    // One transaction over stores: work(transaction) makes its requests.
    // Resolves to true when it completed, false when it failed, was
    // aborted (a full store), or did not end in time.
    transact: function(stores, mode, work) {
      kurelStore.busy++;
      return kurelStore.open().then(function(db) {
        if (db === null) return false;
        return new Promise(function(resolve) {
          var transaction;
          var timer = setTimeout(function() {
            kurelStore.error = new Error('the store did not answer');
            try { transaction.abort(); } catch (error) {}
            resolve(false);
          }, kurelStore.timeoutMs);
          function end(ok) {
            clearTimeout(timer);
            if (!ok) kurelStore.error = transaction.error || kurelStore.error;
            resolve(ok);
          }
          try {
            transaction = db.transaction(stores, mode);
            transaction.oncomplete = function() { end(true); };
            transaction.onabort = function() { end(false); };
            work(transaction);
          } catch (error) {
            clearTimeout(timer);
            kurelStore.error = error;
            resolve(false);
          }
        });
      }).then(function(ok) {
        kurelStore.busy--;
        if (!ok) console.warn('kurel: the browser\'s storage refused', kurelStore.error);
        return ok;
      });
    },

    stamp: function() { return Date.now().toString(36) + '.' + Math.random().toString(36).slice(2); },

    // Keeps one file; true once it is stored.
    put: function(name, bytes) {
      var stamp = kurelStore.stamp();
      return kurelStore.transact(['files', 'stamps'], 'readwrite', function(transaction) {
        transaction.objectStore('files').put(bytes, name);
        transaction.objectStore('stamps').put(stamp, name);
      }).then(function(ok) {
        if (ok) kurelStore.known[name] = stamp;
        return ok;
      });
    },

    // Removes one file; true once it is gone from the store.
    remove: function(name) {
      return kurelStore.transact(['files', 'stamps'], 'readwrite', function(transaction) {
        transaction.objectStore('files').delete(name);
        transaction.objectStore('stamps').delete(name);
      }).then(function(ok) {
        if (ok) delete kurelStore.known[name];
        return ok;
      });
    },

    // A name the folder can hold: one part, not hidden.
    usableName: function(name) {
      return typeof name === 'string' && name !== '' && name.length <= 255 && name.charAt(0) !== '.' &&
             name.indexOf('/') < 0;
    },

    // Brings folder up to date with the store: the files written since this
    // page last looked are written in (each through a hidden name, renamed
    // over the old, so a file open for reading keeps its bytes), the files
    // removed are removed. In one transaction, so what it sees is the store
    // at one moment. Resolves to false when the store could not be read:
    // the folder then stays as it is.
    refresh: function(folder) {
      var stamps = {};
      var changed = {};
      return kurelStore.transact(['stamps', 'files'], 'readonly', function(transaction) {
        var files = transaction.objectStore('files');
        transaction.objectStore('stamps').openCursor().onsuccess = function(event) {
          var cursor = event.target.result;
          if (!cursor) return;
          var name = cursor.key;
          stamps[name] = cursor.value;
          if (kurelStore.known[name] !== cursor.value) {
            files.get(name).onsuccess = function(got) { changed[name] = got.target.result; };
          }
          cursor.continue();
        };
      }).then(function(ok) {
        if (!ok) return false;
        Object.keys(changed).forEach(function(name) {
          var bytes = changed[name];
          if (!kurelStore.usableName(name) || !(bytes instanceof Uint8Array)) return;
          var path = folder + '/' + name;
          if (FS.analyzePath(path).exists && !FS.isFile(FS.stat(path).mode)) return;
          var arriving = folder + '/.kurel-arriving';
          FS.writeFile(arriving, bytes);
          FS.rename(arriving, path);
          kurelStore.known[name] = stamps[name];
        });
        Object.keys(kurelStore.known).forEach(function(name) {
          if (name in stamps) return;
          var path = folder + '/' + name;
          if (FS.analyzePath(path).exists) FS.unlink(path);
          delete kurelStore.known[name];
        });
        return true;
      });
    },

    // One record of another object store ("recovery"): written, removed,
    // read (undefined when there is none), or all of them read as
    // [{key, value}]; null when the store could not be read.
    putRecord: function(store, key, value) {
      return kurelStore.transact([store], 'readwrite', function(transaction) {
        transaction.objectStore(store).put(value, key);
      });
    },

    removeRecord: function(store, key) {
      return kurelStore.transact([store], 'readwrite', function(transaction) {
        transaction.objectStore(store).delete(key);
      });
    },

    getRecord: function(store, key) {
      var value;
      return kurelStore.transact([store], 'readonly', function(transaction) {
        transaction.objectStore(store).get(key).onsuccess = function(event) { value = event.target.result; };
      }).then(function(ok) { return ok ? value : null; });
    },

    allRecords: function(store) {
      var records = [];
      return kurelStore.transact([store], 'readonly', function(transaction) {
        transaction.objectStore(store).openCursor().onsuccess = function(event) {
          var cursor = event.target.result;
          if (!cursor) return;
          records.push({key: cursor.key, value: cursor.value});
          cursor.continue();
        };
      }).then(function(ok) { return ok ? records : null; });
    },

    // Resolves once every operation begun has ended.
    settled: function() {
      return new Promise(function(resolve) {
        (function look() {
          if (kurelStore.busy === 0) resolve();
          else setTimeout(look, 20);
        })();
      });
    },
  },
});
