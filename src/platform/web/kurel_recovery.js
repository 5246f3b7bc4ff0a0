// What keeps a picture from being lost with its page: the browser's own
// "leave site?" question while the picture has changes no save took in, and
// the recovery copy. After every change of the picture or the palette the
// program hands over both (web_recovery.cpp); they are written to the
// store's "recovery" records, under this page's own key, at most once a
// second (the last change always gets there, a second late at most; at once
// when the page is hidden, as a tab is before it is closed or discarded).
// Each page holds a Web Lock as long as it lives, so a page that starts can
// tell copies of closed pages from those of pages still open: the copies
// that closed pages left unsaved are offered back ("restore the picture you
// were drawing" or "discard"), the others are cleared away.

mergeInto(LibraryManager.library, {
  $kurelRecovery__deps: ['$kurelStore', '$kurelFiles'],
  $kurelRecovery: {
    store: 'recovery',
    lockPrefix: 'kurel-page-',
    intervalMs: 1000,
    page: Date.now().toString(36) + '.' + Math.random().toString(36).slice(2),
    locked: false,       // begun: the lock asked for
    pending: null,       // the copy still to write: {bytes, unsaved, time}
    lastWrite: -Infinity,
    timer: null,
    writing: false,
    ended: false,        // the program has ended: nothing more is written
    offers: null,        // copies of closed pages left unsaved, oldest first
    offered: null,       // the key of the copy being restored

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
        navigator.locks.request(kurelRecovery.lockPrefix + kurelRecovery.page, function() {
          return new Promise(function() {});
        });
      }
      document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') kurelRecovery.schedule(true);
      });
    },

    keep: function(bytes, unsaved) {
      if (kurelRecovery.ended) return;
      kurelRecovery.begin();
      kurelRecovery.pending = {bytes: bytes, unsaved: unsaved, time: Date.now()};
      // A copy that no change is missing from (just saved or opened) goes at once.
      kurelRecovery.schedule(!unsaved);
    },

    schedule: function(now) {
      if (kurelRecovery.pending === null || kurelRecovery.writing) return;
      var wait = kurelRecovery.lastWrite + kurelRecovery.intervalMs - performance.now();
      if (now || wait <= 0) {
        if (kurelRecovery.timer !== null) clearTimeout(kurelRecovery.timer);
        kurelRecovery.timer = null;
        kurelRecovery.write();
      } else if (kurelRecovery.timer === null) {
        kurelRecovery.timer = setTimeout(function() {
          kurelRecovery.timer = null;
          kurelRecovery.schedule(false);
        }, wait);
      }
    },

    write: function() {
      var copy = kurelRecovery.pending;
      kurelRecovery.pending = null;
      kurelRecovery.writing = true;
      kurelRecovery.lastWrite = performance.now();
      kurelStore.putRecord(kurelRecovery.store, kurelRecovery.page, copy).then(function() {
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
          if (record.key === kurelRecovery.page || live.indexOf(kurelRecovery.lockPrefix + record.key) >= 0) return;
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

    // The next offer the user restores, or null when none is left.
    nextRestored: function() {
      if (kurelRecovery.offers.length === 0) return Promise.resolve(null);
      var record = kurelRecovery.offers.shift();
      return kurelRecovery.ask(record).then(function(restore) {
        if (restore) return record;
        kurelStore.removeRecord(kurelRecovery.store, record.key);
        return kurelRecovery.nextRestored();
      });
    },
  },

  kurel_picture_state__deps: ['$kurelRecovery'],
  kurel_picture_state: function(copy, unsaved) {
    kurelRecovery.armQuestion(unsaved !== 0);
    kurelRecovery.keep(HEAPU8.slice(copy, copy + 64000 + 768), unsaved !== 0);
  },

  kurel_offer_recovery__deps: ['$kurelRecovery', '$callUserCallback'],
  kurel_offer_recovery: function(copy) {
    return Asyncify.handleSleep(function(wakeUp) {
      var found = kurelRecovery.offers === null ? kurelRecovery.findOffers() : Promise.resolve();
      found.then(kurelRecovery.nextRestored).then(function(record) {
        kurelRecovery.offered = record === null ? null : record.key;
        if (record !== null) HEAPU8.set(record.value.bytes, copy);
        callUserCallback(function() { wakeUp(record === null ? 0 : 1); });
      });
    });
  },

  kurel_recovery_stored__deps: ['$kurelRecovery', '$kurelStore', '$kurelFiles'],
  kurel_recovery_stored: function(stored) {
    if (kurelRecovery.offered === null) return;
    if (stored) {
      kurelStore.removeRecord(kurelRecovery.store, kurelRecovery.offered);
    } else {
      kurelFiles.note('the picture you were drawing could not be put in the folder (the browser\'s storage may be ' +
                      'full): it is offered again next time');
    }
    kurelRecovery.offered = null;
  },

  kurel_forget_recovery__deps: ['$kurelRecovery', '$kurelStore', '$callUserCallback'],
  kurel_forget_recovery: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      kurelRecovery.ended = true;
      kurelRecovery.pending = null;
      if (kurelRecovery.timer !== null) clearTimeout(kurelRecovery.timer);
      kurelRecovery.armQuestion(false);
      // After any copy still being written: transactions on one store run in order.
      kurelStore.removeRecord(kurelRecovery.store, kurelRecovery.page).then(function() {
        callUserCallback(wakeUp);
      });
    });
  },
});
