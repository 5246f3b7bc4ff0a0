// What keeps a picture from being lost with its page: the browser's own
// "leave site?" question while the picture has changes no save took in, and
// the recovery copy. After every change of the picture or the palette the
// program says so (web_recovery.cpp); the picture and the palette in force
// are then written to the store's "recovery" records, under this page's own
// key, at most once a second (the last change always gets there, a second
// late at most; at once when the page is hidden, as a tab is before it is
// closed or discarded).
// Each page holds a Web Lock as long as it lives, so a page that starts can
// tell copies of closed pages from those of pages still open: the copies
// that closed pages left unsaved are offered back ("restore the picture you
// were drawing" or "discard"), the others are cleared away. A page offers a
// copy only while it holds that copy's lock too, so pages that start at once
// never offer the same one.

mergeInto(LibraryManager.library, {
  $kurelRecovery__deps: ['$kurelStore', '$kurelFiles'],
  $kurelRecovery: {
    store: 'recovery',
    lockPrefix: 'kurel-page-',     // held by each page as long as it lives
    offerPrefix: 'kurel-offer-',   // held while a page offers a copy
    intervalMs: 1000,
    page: null,          // this page's key, made when the page starts (see pageKey)
    locked: false,       // begun: the lock asked for
    canvas: null,        // where the picture and the palette in force are
    palette: null,
    pending: null,       // a change not yet in the copy: {unsaved}
    lastWrite: 0,        // performance.now() at the last write (the page's start before any)
    timer: null,
    writing: false,
    ended: false,        // the program has ended: nothing more is written
    offers: null,        // copies of closed pages left unsaved, oldest first
    offered: null,       // the key of the copy being restored
    offeredDone: null,   // lets go of its lock

    // The library is compiled into the page's script once: the key is made
    // by each page as it starts, not there.
    pageKey: function() {
      if (kurelRecovery.page === null) {
        kurelRecovery.page = Date.now().toString(36) + '.' + Math.random().toString(36).slice(2);
      }
      return kurelRecovery.page;
    },

    warn: function(event) {
      event.preventDefault();
      event.returnValue = '';
    },

    armQuestion: function(unsaved) {
      if (unsaved) window.addEventListener('beforeunload', kurelRecovery.warn);
      else window.removeEventListener('beforeunload', kurelRecovery.warn);
    },

    // From the first copy on: this page's lock, held until the page is
    // gone, and the copy written at once when the page is hidden.
    begin: function() {
      if (kurelRecovery.locked) return;
      kurelRecovery.locked = true;
      if (navigator.locks) {
        navigator.locks.request(kurelRecovery.lockPrefix + kurelRecovery.pageKey(), function() {
          return new Promise(function() {});
        });
      }
      // A hidden page may get no timer any more: the copy is written at once.
      document.addEventListener('visibilitychange', function() {
        if (document.visibilityState !== 'hidden' || kurelRecovery.pending === null) return;
        if (kurelRecovery.writing || kurelRecovery.ended) return;
        if (kurelRecovery.timer !== null) clearTimeout(kurelRecovery.timer);
        kurelRecovery.timer = null;
        kurelRecovery.write();
      });
    },

    keep: function(unsaved) {
      if (kurelRecovery.ended || kurelRecovery.canvas === null) return;
      kurelRecovery.begin();
      kurelRecovery.pending = {unsaved: unsaved};
      kurelRecovery.schedule(false);
    },

    picture: function() {
      var bytes = new Uint8Array(64000 + 768);
      bytes.set(HEAPU8.subarray(kurelRecovery.canvas, kurelRecovery.canvas + 64000));
      bytes.set(HEAPU8.subarray(kurelRecovery.palette, kurelRecovery.palette + 768), 64000);
      return bytes;
    },

    // Writes the pending copy soon when asked or when it is one that no
    // change is missing from, else once a second has passed since the last.
    // Never while the program is still in the call that told of the change:
    // a commit tells before it copies its rows into the picture.
    schedule: function(soon) {
      if (kurelRecovery.pending === null || kurelRecovery.writing) return;
      soon = soon || !kurelRecovery.pending.unsaved;
      var wait = soon ? 0 : Math.max(0, kurelRecovery.lastWrite + kurelRecovery.intervalMs - performance.now());
      if (kurelRecovery.timer !== null) {
        if (!soon) return;
        clearTimeout(kurelRecovery.timer);
      }
      kurelRecovery.timer = setTimeout(function() {
        kurelRecovery.timer = null;
        if (kurelRecovery.pending !== null && !kurelRecovery.writing && !kurelRecovery.ended) kurelRecovery.write();
      }, wait);
    },

    // The picture and the palette in force as they are now, with the
    // state of the latest change.
    write: function() {
      var copy = {bytes: kurelRecovery.picture(), unsaved: kurelRecovery.pending.unsaved, time: Date.now()};
      kurelRecovery.pending = null;
      kurelRecovery.writing = true;
      kurelRecovery.lastWrite = performance.now();
      kurelStore.putRecord(kurelRecovery.store, kurelRecovery.pageKey(), copy).then(function() {
        kurelRecovery.writing = false;
        if (!kurelRecovery.ended) kurelRecovery.schedule(false);
      });
    },

    // The copies of closed pages: those left unsaved become the offers, the
    // others are removed.
    findOffers: function() {
      var held = navigator.locks ? navigator.locks.query().then(function(state) {
        return (state.held || []).map(function(lock) { return lock.name; });
      }, function() { return []; }) : Promise.resolve([]);
      return Promise.all([kurelStore.allRecords(kurelRecovery.store), held]).then(function(found) {
        var records = found[0] || [];
        var live = found[1];
        kurelRecovery.offers = [];
        records.forEach(function(record) {
          if (record.key === kurelRecovery.pageKey() || live.indexOf(kurelRecovery.lockPrefix + record.key) >= 0) return;
          var copy = record.value;
          if (copy && copy.unsaved && copy.bytes instanceof Uint8Array && copy.bytes.length === 64000 + 768) {
            kurelRecovery.offers.push(record);
          } else {
            kurelStore.removeRecord(kurelRecovery.store, record.key);
          }
        });
        kurelRecovery.offers.sort(function(a, b) { return a.value.time - b.value.time; });
      });
    },

    // Shows the question for one copy; resolves to true for restore.
    ask: function(record) {
      var panel = document.getElementById('recovery');
      var when = new Date(record.value.time);
      document.getElementById('recovery-when').textContent = isNaN(when) ? '' : ' (' + when.toLocaleString() + ')';
      panel.hidden = false;
      var restore = document.getElementById('recovery-restore');
      var discard = document.getElementById('recovery-discard');
      restore.focus();
      return new Promise(function(resolve) {
        function answer(chosen) {
          restore.onclick = discard.onclick = null;
          panel.hidden = true;
          resolve(chosen);
        }
        restore.onclick = function() { answer(true); };
        discard.onclick = function() { answer(false); };
      });
    },

    // Asks about one copy while this page alone holds the copy's own lock,
    // and only if it is still in the store, so that pages starting at once
    // (a browser bringing back its tabs) never both offer one copy. Resolves
    // to {answer: true (restore), false (discard) or null (not asked), done}:
    // done lets go of the lock once the copy is dealt with.
    askAlone: function(record) {
      var none = function() {};
      if (!navigator.locks) {
        return kurelRecovery.ask(record).then(function(answer) { return {answer: answer, done: none}; });
      }
      return new Promise(function(resolve) {
        navigator.locks.request(kurelRecovery.offerPrefix + record.key, {ifAvailable: true}, function(lock) {
          if (lock === null) {
            resolve({answer: null, done: none});
            return;
          }
          return kurelStore.getRecord(kurelRecovery.store, record.key).then(function(value) {
            if (!value) {
              resolve({answer: null, done: none});
              return;
            }
            return new Promise(function(done) {
              kurelRecovery.ask(record).then(function(answer) { resolve({answer: answer, done: done}); });
            });
          });
        });
      });
    },

    // The next offer the user restores, or null when none is left.
    nextRestored: function() {
      if (kurelRecovery.offers.length === 0) return Promise.resolve(null);
      var record = kurelRecovery.offers.shift();
      return kurelRecovery.askAlone(record).then(function(asked) {
        if (asked.answer) {
          kurelRecovery.offeredDone = asked.done;
          return record;
        }
        if (asked.answer === false) kurelStore.removeRecord(kurelRecovery.store, record.key).then(asked.done);
        return kurelRecovery.nextRestored();
      });
    },
  },

  kurel_publish_picture__deps: ['$kurelRecovery'],
  kurel_publish_picture: function(canvas, palette) {
    kurelRecovery.canvas = canvas;
    kurelRecovery.palette = palette;
    // For tests and curious visitors: the picture and the palette in force.
    Module['kurelPicture'] = kurelRecovery.picture;
  },

  kurel_picture_state__deps: ['$kurelRecovery'],
  kurel_picture_state: function(unsaved) {
    kurelRecovery.armQuestion(unsaved !== 0);
    kurelRecovery.keep(unsaved !== 0);
  },

  kurel_offer_recovery__deps: ['$kurelRecovery', '$callUserCallback'],
  kurel_offer_recovery: function(picture, palette) {
    return Asyncify.handleSleep(function(wakeUp) {
      var found = kurelRecovery.offers === null ? kurelRecovery.findOffers() : Promise.resolve();
      found.then(kurelRecovery.nextRestored).then(function(record) {
        kurelRecovery.offered = record === null ? null : record.key;
        if (record !== null) {
          HEAPU8.set(record.value.bytes.subarray(0, 64000), picture);
          HEAPU8.set(record.value.bytes.subarray(64000), palette);
        }
        callUserCallback(function() { wakeUp(record === null ? 0 : 1); });
      });
    });
  },

  kurel_recovery_stored__deps: ['$kurelRecovery', '$kurelStore', '$kurelFiles'],
  kurel_recovery_stored: function(stored) {
    if (kurelRecovery.offered === null) return;
    var done = kurelRecovery.offeredDone;
    if (stored) {
      kurelStore.removeRecord(kurelRecovery.store, kurelRecovery.offered).then(done);
    } else {
      kurelFiles.note('the picture you were drawing could not be put in the folder (the browser\'s storage may be ' +
                      'full): it is offered again next time');
      done();
    }
    kurelRecovery.offered = null;
    kurelRecovery.offeredDone = null;
  },

  kurel_forget_recovery__deps: ['$kurelRecovery', '$kurelStore', '$callUserCallback'],
  kurel_forget_recovery: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      kurelRecovery.ended = true;
      kurelRecovery.pending = null;
      if (kurelRecovery.timer !== null) clearTimeout(kurelRecovery.timer);
      kurelRecovery.armQuestion(false);
      // After any copy still being written: transactions on one store run in order.
      kurelStore.removeRecord(kurelRecovery.store, kurelRecovery.pageKey()).then(function() {
        callUserCallback(wakeUp);
      });
    });
  },
});
