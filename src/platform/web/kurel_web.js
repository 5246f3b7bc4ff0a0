// The browser program's reach into the page, for what C cannot do itself:
// the canvas, the pointer, fullscreen, the waits that yield to the browser
// (through Asyncify) and the notice at the end. The folder and its buttons
// are kurel_files.js's, the store kurel_store.js's.
//
// For tests and curious visitors the page also offers Module.kurelScreen()
// (the 64000 display bytes and the 768 DAC bytes), Module.kurelStats (waits,
// draws and frames the program copied, so far), Module.kurelStoreBusy()
// (store operations not yet ended), Module.kurelFolder(hidden) (the names
// in the program's folder) and Module.kurelPicture() (the 64000 bytes of the
// picture and the 768 of the palette in force, kurel_recovery.js).

mergeInto(LibraryManager.library, {
  $kurelPage__deps: ['$kurelFiles', '$kurelStore'],
  $kurelPage: {
    canvas: null,      // the page's canvas
    context: null,
    display: null,     // 320x200, the display as the DAC shows it
    image: null,
    buttons: 0,        // pointer buttons held, as the driver's mask
    waking: null,      // ends the wait in progress when input may end it
    immediate: null,   // a zero wait: a message to ourselves, which no timer clamp delays
    immediateDone: null,
    ended: false,
    stats: {waits: 0, draws: 0},

    wake: function() {
      var finish = kurelPage.waking;
      kurelPage.waking = null;
      // After the event handler has returned, never inside it.
      if (finish) Promise.resolve().then(finish);
    },

    toggleFullscreen: function() {
      if (document.fullscreenElement) {
        document.exitFullscreen();
        return;
      }
      var stage = document.getElementById('stage');
      if (stage.requestFullscreen) stage.requestFullscreen().catch(function() {});
    },

    // The canvas as large as the stage allows, in the 4:3 shape, centred.
    // Sharp scaling: the display is drawn at the largest whole multiple of
    // 320x200 that fits in the canvas's device pixels, each pixel a clean
    // block, and the browser smooths only the last, smaller step.
    fit: function() {
      var stage = document.getElementById('stage');
      var canvas = kurelPage.canvas;
      var width = Math.floor(Math.min(stage.clientWidth, stage.clientHeight * 4 / 3));
      var height = Math.floor(width * 3 / 4);
      canvas.style.width = width + 'px';
      canvas.style.height = height + 'px';
      var ratio = window.devicePixelRatio || 1;
      var across = Math.max(1, Math.floor(width * ratio / 320));
      var down = Math.max(1, Math.floor(height * ratio / 200));
      if (canvas.width !== 320 * across || canvas.height !== 200 * down) {
        canvas.width = 320 * across;
        canvas.height = 200 * down;
        kurelPage.present();
      }
    },

    // The display, blown up by whole pixels into the canvas.
    present: function() {
      var context = kurelPage.context;
      context.imageSmoothingEnabled = false;
      context.drawImage(kurelPage.display, 0, 0, kurelPage.canvas.width, kurelPage.canvas.height);
    },

    pointer: function(event) {
      event.preventDefault();
      if (kurelPage.ended) return;
      var box = kurelPage.canvas.getBoundingClientRect();
      var x = (event.clientX - box.left) * 320 / box.width;
      var y = (event.clientY - box.top) * 240 / box.height;
      // DOM's buttons mask is the driver's: 1 left, 2 right, 4 middle.
      var buttons = event.buttons & 7;
      var pressed = buttons & ~kurelPage.buttons;
      kurelPage.buttons = buttons;
      if (event.type === 'pointerdown') kurelPage.canvas.setPointerCapture(event.pointerId);
      _kurel_pointer_event(x, y, buttons, pressed);
      kurelPage.wake();
    },

  },

  kurel_page_start__deps: ['$kurelPage'],
  kurel_page_start: function(display, dac, rgba, frames) {
    var canvas = document.getElementById('screen');
    kurelPage.canvas = canvas;
    kurelPage.context = canvas.getContext('2d');
    kurelPage.display = document.createElement('canvas');
    kurelPage.display.width = 320;
    kurelPage.display.height = 200;
    kurelPage.image = kurelPage.display.getContext('2d').createImageData(320, 200);
    ['pointerdown', 'pointermove', 'pointerup', 'pointercancel'].forEach(function(type) {
      canvas.addEventListener(type, kurelPage.pointer);
    });
    canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    kurelPage.fit();
    window.addEventListener('resize', kurelPage.fit);
    document.addEventListener('fullscreenchange', kurelPage.fit);

    var channel = new MessageChannel();
    channel.port1.onmessage = function() {
      var done = kurelPage.immediateDone;
      kurelPage.immediateDone = null;
      if (done) done();
    };
    kurelPage.immediate = channel.port2;

    document.getElementById('fullscreen').addEventListener('click', kurelPage.toggleFullscreen);
    kurelFiles.wireButtons();

    Module['kurelScreen'] = function() {
      var bytes = new Uint8Array(64000 + 768);
      bytes.set(HEAPU8.subarray(display, display + 64000));
      bytes.set(HEAPU8.subarray(dac, dac + 768), 64000);
      return bytes;
    };
    Object.defineProperty(kurelPage.stats, 'frames', {get: function() { return HEAPU32[frames >> 2]; }});
    Module['kurelStats'] = kurelPage.stats;
    Module['kurelStoreBusy'] = function() { return kurelStore.busy; };
    Module['kurelFolder'] = function(hidden) { return kurelFiles.names(hidden === true); };
  },

  kurel_draw__deps: ['$kurelPage'],
  kurel_draw: function(rgba) {
    kurelPage.image.data.set(HEAPU8.subarray(rgba, rgba + 320 * 200 * 4));
    kurelPage.display.getContext('2d').putImageData(kurelPage.image, 0, 0);
    kurelPage.present();
    kurelPage.stats.draws++;
  },

  kurel_wait__deps: ['$kurelPage', '$callUserCallback'],
  kurel_wait: function(ms, wakeOnInput) {
    // Asyncify calls this again when it resumes the program; only the
    // first call waits.
    return Asyncify.handleSleep(function(wakeUp) {
      kurelPage.stats.waits++;
      var timer = null;
      var done = false;
      function finish() {
        if (done) return;
        done = true;
        if (timer !== null) clearTimeout(timer);
        if (kurelPage.waking === finish) kurelPage.waking = null;
        // As any callback into the program: its end (exit) is no error.
        callUserCallback(wakeUp);
      }
      if (ms > 0) {
        // Whole milliseconds, rounded up: a timer never ends before the time asked.
        timer = setTimeout(finish, Math.ceil(ms));
      } else {
        kurelPage.immediateDone = finish;
        kurelPage.immediate.postMessage(0);
      }
      if (wakeOnInput) kurelPage.waking = finish;
    });
  },

  kurel_wake__deps: ['$kurelPage'],
  kurel_wake: function() { kurelPage.wake(); },

  kurel_toggle_fullscreen__deps: ['$kurelPage'],
  kurel_toggle_fullscreen: function() { kurelPage.toggleFullscreen(); },

  kurel_program_ended__deps: ['$kurelPage'],
  kurel_program_ended: function(code) {
    kurelPage.ended = true;
    var notice = document.getElementById('ended');
    document.getElementById('ended-code').textContent = code === 0 ? '' : ' (exit code ' + code + ')';
    notice.hidden = false;
    // The keys are the browser's again: Enter or Space presses the button,
    // Tab goes from one of the page's buttons to the next.
    var again = document.getElementById('start-again');
    again.addEventListener('click', function() {
      // Whatever is still on its way to the store gets there first.
      kurelStore.settled().then(function() { location.reload(); });
    });
    again.focus();
  },
});
