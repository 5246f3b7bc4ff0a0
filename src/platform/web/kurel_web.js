// The browser program's reach into the page, for what C cannot do itself:
// the canvas, the pointer, fullscreen, the waits that yield to the browser
// (through Asyncify), the program's folder kept in IndexedDB, the buttons
// that put files in and take them out, and the notice at the end.
//
// For tests and curious visitors the page also offers Module.kurelScreen()
// (the 64000 display bytes and the 768 DAC bytes), Module.kurelStats (waits
// and draws so far) and Module.kurelFilesSaved() (nothing left to copy out).

mergeInto(LibraryManager.library, {
  $kurelPage__deps: ['$FS'],
  $kurelPage: {
    folder: '/kurel',
    canvas: null,      // the page's canvas
    context: null,
    display: null,     // 320x200, the display as the DAC shows it
    image: null,
    buttons: 0,        // pointer buttons held, as the driver's mask
    waking: null,      // ends the wait in progress when input may end it
    immediate: null,   // a zero wait: a message to ourselves, which no timer clamp delays
    immediateDone: null,
    saving: false,
    saveAgain: false,
    downloads: [],
    ended: false,
    stats: {waits: 0, draws: 0, saves: 0},

    wake: function() {
      var finish = kurelPage.waking;
      kurelPage.waking = null;
      // After the event handler has returned, never inside it.
      if (finish) Promise.resolve().then(finish);
    },

    save: function() {
      if (kurelPage.saving) {
        kurelPage.saveAgain = true;
        return;
      }
      kurelPage.saving = true;
      FS.syncfs(false, function(error) {
        if (error) console.warn('kurel: the files could not be kept in IndexedDB', error);
        kurelPage.saving = false;
        kurelPage.stats.saves++;
        if (kurelPage.saveAgain) {
          kurelPage.saveAgain = false;
          kurelPage.save();
        }
      });
    },

    filesSaved: function() { return !kurelPage.saving && !kurelPage.saveAgain; },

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

    // A name the chooser gives, as a name in the folder: its last part, not
    // hidden, or null when nothing of it is usable.
    folderName: function(name) {
      name = String(name).split('/').pop().split('\\').pop();
      if (name === '' || name.charAt(0) === '.' || name.length > 255) return null;
      return name;
    },

    putFilesIn: function(files) {
      var left = files.length;
      Array.prototype.forEach.call(files, function(file) {
        file.arrayBuffer().then(function(buffer) {
          var name = kurelPage.folderName(file.name);
          if (name !== null) FS.writeFile(kurelPage.folder + '/' + name, new Uint8Array(buffer));
        }).catch(function(error) {
          console.warn('kurel: cannot read ' + file.name, error);
        }).then(function() {
          if (--left === 0) kurelPage.save();
        });
      });
    },

    // The folder's files, each a download link.
    listFiles: function() {
      var list = document.getElementById('files-out-list');
      kurelPage.downloads.forEach(function(url) { URL.revokeObjectURL(url); });
      kurelPage.downloads = [];
      list.textContent = '';
      var names = FS.readdir(kurelPage.folder).filter(function(name) {
        return name.charAt(0) !== '.' && FS.isFile(FS.stat(kurelPage.folder + '/' + name).mode);
      }).sort();
      names.forEach(function(name) {
        var data = FS.readFile(kurelPage.folder + '/' + name);
        var url = URL.createObjectURL(new Blob([data], {type: 'application/octet-stream'}));
        kurelPage.downloads.push(url);
        var link = document.createElement('a');
        link.href = url;
        link.download = name;
        link.textContent = name;
        var item = document.createElement('li');
        item.appendChild(link);
        list.appendChild(item);
      });
      if (names.length === 0) list.textContent = 'no files yet';
    },
  },

  kurel_load_files__deps: ['$kurelPage', '$FS', '$IDBFS', '$callUserCallback'],
  kurel_load_files: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      FS.mkdir(kurelPage.folder);
      FS.mount(IDBFS, {}, kurelPage.folder);
      FS.syncfs(true, function(error) {
        if (error) console.warn('kurel: the files kept in IndexedDB could not be read', error);
        FS.chdir(kurelPage.folder);
        callUserCallback(wakeUp);
      });
    });
  },

  kurel_save_files__deps: ['$kurelPage'],
  kurel_save_files: function() { kurelPage.save(); },

  kurel_page_start__deps: ['$kurelPage'],
  kurel_page_start: function(display, dac, rgba) {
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
    var chooser = document.getElementById('files-in');
    document.getElementById('put-files-in').addEventListener('click', function() { chooser.click(); });
    chooser.addEventListener('change', function() {
      kurelPage.putFilesIn(chooser.files);
      chooser.value = '';
    });
    var out = document.getElementById('files-out');
    document.getElementById('take-files-out').addEventListener('click', function() {
      out.hidden = !out.hidden;
      if (!out.hidden) kurelPage.listFiles();
    });
    document.getElementById('files-out-close').addEventListener('click', function() { out.hidden = true; });

    Module['kurelScreen'] = function() {
      var bytes = new Uint8Array(64000 + 768);
      bytes.set(HEAPU8.subarray(display, display + 64000));
      bytes.set(HEAPU8.subarray(dac, dac + 768), 64000);
      return bytes;
    };
    Module['kurelStats'] = kurelPage.stats;
    Module['kurelFilesSaved'] = kurelPage.filesSaved;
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
    document.getElementById('start-again').addEventListener('click', function restart() {
      // Whatever is still being copied out reaches IndexedDB first.
      if (!kurelPage.filesSaved()) {
        setTimeout(restart, 50);
        return;
      }
      location.reload();
    });
  },
});
