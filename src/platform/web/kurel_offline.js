// The page without a network: the service worker (sw.js) keeps the page's
// files in a cache of this build, so the page starts offline after one
// visit and can be installed. When a newer build's worker takes over while
// the page runs, the bar says "a new version is ready: reload".
//
// For tests the page also offers Module.kurelOffline(): true once a worker
// keeps the page's files and answers for this page.

mergeInto(LibraryManager.library, {
  $kurelOffline: {
    // Whether a worker answered for this page when it was loaded: only a
    // worker that takes over later is a new version.
    hadWorker: false,

    newVersion: function() {
      document.getElementById('new-version').hidden = false;
    },

    start: function() {
      Module['kurelOffline'] = function() { return false; };
      // Service workers are there only in a secure context (https, or the
      // loopback); elsewhere the page works online only.
      if (!('serviceWorker' in navigator)) return;
      var workers = navigator.serviceWorker;
      kurelOffline.hadWorker = workers.controller !== null;
      document.getElementById('reload').addEventListener('click', function() { location.reload(); });
      workers.addEventListener('controllerchange', function() {
        if (kurelOffline.hadWorker) kurelOffline.newVersion();
        kurelOffline.hadWorker = true;
      });
      Module['kurelOffline'] = function() { return workers.controller !== null; };
      workers.register('sw.js').catch(function(error) {
        console.warn('kurel: the page cannot be kept for use offline', error);
      });
    },
  },
});
