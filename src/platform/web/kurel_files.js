// The program's folder: /kurel in Emscripten's file system, the current
// directory of the program, kept file by file in the browser's store
// (kurel_store.js). The program's file services bring it up to date before
// they list or open files and store every file they write before it
// replaces the old one (web_files.cpp); the page's buttons put files in and
// take them out. The first save asks the browser to keep the storage for
// good, and the line of help says what it answered.

mergeInto(LibraryManager.library, {
  $kurelFiles__deps: ['$kurelStore', '$FS'],
  $kurelFiles: {
    folder: '/kurel',
    downloads: [],     // object URLs of the files listed for taking out
    persistAsked: false,

    // A line on the page's bar, for what the program cannot say itself.
    note: function(text) {
      var note = document.getElementById('note');
      note.textContent = text;
      note.hidden = text === '';
    },

    // The help line's word on the storage: kept for good, or only until the
    // browser needs the room.
    showPersistence: function(granted) {
      document.getElementById('storage-state').textContent =
          granted ? ' \u00b7 files kept for good' : ' \u00b7 the browser may clear the files when short of room';
    },

    askToPersist: function() {
      if (kurelFiles.persistAsked) return;
      kurelFiles.persistAsked = true;
      if (!navigator.storage || !navigator.storage.persist) {
        kurelFiles.showPersistence(false);
        return;
      }
      navigator.storage.persist().then(kurelFiles.showPersistence, function() { kurelFiles.showPersistence(false); });
    },

    // Writes bytes into the folder as name, through a hidden name renamed
    // over the old file.
    writeIntoFolder: function(name, bytes) {
      var arriving = kurelFiles.folder + '/.kurel-arriving';
      FS.writeFile(arriving, bytes);
      FS.rename(arriving, kurelFiles.folder + '/' + name);
    },

    // The page as it was first built kept the whole folder in a database of
    // its own (named "/kurel", by Emscripten's IDBFS): its files come over
    // once, each one not in the store yet, and the old database is removed
    // when all of them are in. Resolves when done, whatever happened.
    bringOverOldFolder: function() {
      var old = kurelFiles.folder;
      if (typeof indexedDB === 'undefined' || !indexedDB.databases) return Promise.resolve();
      return indexedDB.databases().then(function(databases) {
        if (!databases.some(function(database) { return database.name === old; })) return null;
        return new Promise(function(resolve) {
          var request = indexedDB.open(old);
          request.onerror = function() { resolve(null); };
          request.onsuccess = function() {
            var db = request.result;
            var files = [];
            if (!db.objectStoreNames.contains('FILE_DATA')) {
              db.close();
              resolve(files);
              return;
            }
            var transaction = db.transaction(['FILE_DATA'], 'readonly');
            transaction.objectStore('FILE_DATA').openCursor().onsuccess = function(event) {
              var cursor = event.target.result;
              if (!cursor) return;
              var path = String(cursor.key);
              var name = path.slice(old.length + 1);
              var entry = cursor.value;
              if (path.indexOf(old + '/') === 0 && kurelStore.usableName(name) && entry &&
                  entry.contents instanceof Uint8Array) {
                files.push({name: name, bytes: entry.contents});
              }
              cursor.continue();
            };
            transaction.oncomplete = function() { db.close(); resolve(files); };
            transaction.onabort = function() { db.close(); resolve(null); };
          };
        });
      }).then(function(files) {
        if (files === null) return;
        var all = files.filter(function(file) { return !(file.name in kurelStore.known); });
        return Promise.all(all.map(function(file) {
          return kurelStore.put(file.name, file.bytes).then(function(stored) {
            if (stored) kurelFiles.writeIntoFolder(file.name, file.bytes);
            return stored;
          });
        })).then(function(stored) {
          if (stored.every(function(ok) { return ok; })) indexedDB.deleteDatabase(old);
        });
      }).catch(function(error) { console.warn('kurel: the files of the earlier page were not brought over', error); });
    },

    // A name the chooser gives, as a name in the folder: its last part, not
    // hidden, or null when nothing of it is usable.
    folderName: function(name) {
      name = String(name).split('/').pop().split('\\').pop();
      return kurelStore.usableName(name) ? name : null;
    },

    // The chosen files, one after the other: each is stored, and only then
    // put in the folder. Resolves when all are done; what could not be kept
    // is named in a note.
    putFilesIn: function(files) {
      kurelFiles.note('');
      var refused = [];
      var unread = [];
      var all = Array.prototype.reduce.call(files, function(previous, file) {
        return previous.then(function() {
          var name = kurelFiles.folderName(file.name);
          if (name === null) return;
          return file.arrayBuffer().then(function(buffer) {
            var bytes = new Uint8Array(buffer);
            kurelFiles.askToPersist();
            return kurelStore.put(name, bytes).then(function(stored) {
              if (stored) kurelFiles.writeIntoFolder(name, bytes);
              else refused.push(name);
            });
          }, function(error) {
            console.warn('kurel: cannot read ' + file.name, error);
            unread.push(name);
          });
        });
      }, Promise.resolve());
      return all.then(function() {
        var notes = [];
        if (refused.length > 0) {
          notes.push('not put in, the browser would not store ' + (refused.length > 1 ? 'them' : 'it') +
                     ' (its storage may be full): ' + refused.join(', '));
        }
        if (unread.length > 0) notes.push('not put in, could not be read: ' + unread.join(', '));
        kurelFiles.note(notes.join('; '));
      });
    },

    // The folder's files, for the list of files to take out; with hidden,
    // the hidden ones too (a file on its way in, a save not yet complete).
    names: function(hidden) {
      return FS.readdir(kurelFiles.folder).filter(function(name) {
        if (name === '.' || name === '..') return false;
        return (hidden || name.charAt(0) !== '.') && FS.isFile(FS.stat(kurelFiles.folder + '/' + name).mode);
      }).sort();
    },

    // The list of files to take out: one item a file, with its download link.
    listFiles: function() {
      var list = document.getElementById('files-out-list');
      kurelFiles.downloads.forEach(function(url) { URL.revokeObjectURL(url); });
      kurelFiles.downloads = [];
      list.textContent = '';
      var names = kurelFiles.names();
      names.forEach(function(name) { list.appendChild(kurelFiles.listItem(name)); });
      if (names.length === 0) list.textContent = 'no files yet';
    },

    listItem: function(name) {
      var data = FS.readFile(kurelFiles.folder + '/' + name);
      var url = URL.createObjectURL(new Blob([data], {type: 'application/octet-stream'}));
      kurelFiles.downloads.push(url);
      var link = document.createElement('a');
      link.href = url;
      link.download = name;
      link.textContent = name;
      var item = document.createElement('li');
      item.appendChild(link);
      return item;
    },

    // The files panel, brought up to date with the store first, so it lists
    // what other pages saved too.
    showFilesOut: function() {
      var out = document.getElementById('files-out');
      kurelStore.refresh(kurelFiles.folder).then(function() {
        kurelFiles.listFiles();
        out.hidden = false;
      });
    },

    wireButtons: function() {
      var chooser = document.getElementById('files-in');
      document.getElementById('put-files-in').addEventListener('click', function() { chooser.click(); });
      chooser.addEventListener('change', function() {
        var files = Array.prototype.slice.call(chooser.files);
        chooser.value = '';
        kurelFiles.putFilesIn(files);
      });
      var out = document.getElementById('files-out');
      document.getElementById('take-files-out').addEventListener('click', function() {
        if (out.hidden) kurelFiles.showFilesOut();
        else out.hidden = true;
      });
      document.getElementById('files-out-close').addEventListener('click', function() { out.hidden = true; });
      if (navigator.storage && navigator.storage.persisted) {
        navigator.storage.persisted().then(function(granted) { if (granted) kurelFiles.showPersistence(true); });
      }
    },
  },

  kurel_load_files__deps: ['$kurelFiles', '$kurelStore', '$FS', '$callUserCallback'],
  kurel_load_files: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      FS.mkdir(kurelFiles.folder);
      kurelStore.refresh(kurelFiles.folder).then(function(ok) {
        if (!ok) {
          kurelFiles.note('the browser gives this page no storage: files cannot be kept');
          return;
        }
        return kurelFiles.bringOverOldFolder();
      }).then(function() {
        FS.chdir(kurelFiles.folder);
        callUserCallback(wakeUp);
      });
    });
  },

  kurel_refresh_files__deps: ['$kurelFiles', '$kurelStore', '$callUserCallback'],
  kurel_refresh_files: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      kurelStore.refresh(kurelFiles.folder).then(function() { callUserCallback(wakeUp); });
    });
  },

  kurel_store_file__deps: ['$kurelFiles', '$kurelStore', '$FS', '$callUserCallback'],
  kurel_store_file: function(temporary, name) {
    return Asyncify.handleSleep(function(wakeUp) {
      var bytes = FS.readFile(UTF8ToString(temporary));
      name = UTF8ToString(name);
      kurelFiles.askToPersist();
      kurelStore.put(name, bytes).then(function(stored) {
        callUserCallback(function() { wakeUp(stored ? 1 : 0); });
      });
    });
  },
});
