// The page's GIF encoder, for the program's GIF writer
// (files/formats/gif/gif_writer_gifenc.cpp), which finds the rectangle each
// frame changes and hands over only that. gifenc, from the npm registry
// (pinned by package-lock.json beside this file), is put before the program
// as kurelGifenc by web.cmake; it codes the frames, and the bytes of each wait
// here until the program takes them to its file.
//
// gifenc writes every frame at the top left: the rectangle's place is set in
// the image descriptor of the bytes it gives for the frame (after the 8 bytes
// of the graphic control block).

mergeInto(LibraryManager.library, {
  $kurelGif: {
    encoder: null,
    animated: false,
    first: true,
    pending: new Uint8Array(0),

    table: function(at) {
      var colours = [];
      for (var i = 0; i < 256; i++) colours.push([HEAPU8[at + 3 * i], HEAPU8[at + 3 * i + 1], HEAPU8[at + 3 * i + 2]]);
      return colours;
    },

    // The bytes coded since the last frame become the pending ones.
    collect: function() {
      var stream = kurelGif.encoder.stream;
      var bytes = stream.bytes();
      stream.reset();
      var joined = new Uint8Array(kurelGif.pending.length + bytes.length);
      joined.set(kurelGif.pending);
      joined.set(bytes, kurelGif.pending.length);
      kurelGif.pending = joined;
      return bytes;
    },
  },

  kurel_gif_begin__deps: ['$kurelGif'],
  kurel_gif_begin: function(width, height, table, animated) {
    try {
      var encoder = kurelGifenc.GIFEncoder({auto: false});
      encoder.writeHeader();
      kurelGif.encoder = encoder;
      kurelGif.animated = animated != 0;
      kurelGif.first = true;
      kurelGif.pending = new Uint8Array(0);
      kurelGif.globalTable = kurelGif.table(table);
      return 1;
    } catch (error) {
      console.warn('kurel: the GIF could not be started', error);
      kurelGif.encoder = null;
      return 0;
    }
  },

  kurel_gif_frame__deps: ['$kurelGif'],
  kurel_gif_frame: function(pixels, x, y, width, height, localTable, delay) {
    if (!kurelGif.encoder) return 0;
    try {
      var first = kurelGif.first;
      var options = {dispose: 1, delay: delay * 10};
      if (first) {
        // The first frame carries the global table, and the loop of an animation.
        options.first = true;
        options.palette = localTable ? kurelGif.table(localTable) : kurelGif.globalTable;
        options.repeat = kurelGif.animated ? 0 : -1;
      } else if (localTable) {
        options.palette = kurelGif.table(localTable);
      }
      kurelGif.encoder.writeFrame(HEAPU8.subarray(pixels, pixels + width * height), width, height, options);
      kurelGif.first = false;
      var stream = kurelGif.encoder.stream;
      var view = stream.bytesView();
      if (!first) {
        if (view[8] != 0x2c) throw new Error('no image descriptor where one was written');
        view[9] = x & 255;
        view[10] = x >> 8;
        view[11] = y & 255;
        view[12] = y >> 8;
      }
      kurelGif.collect();
      return 1;
    } catch (error) {
      console.warn('kurel: a GIF frame could not be coded', error);
      kurelGif.encoder = null;
      return 0;
    }
  },

  kurel_gif_end__deps: ['$kurelGif'],
  kurel_gif_end: function() {
    if (!kurelGif.encoder) return 0;
    kurelGif.encoder.finish();
    kurelGif.collect();
    kurelGif.encoder = null;
    return 1;
  },

  kurel_gif_pending__deps: ['$kurelGif'],
  kurel_gif_pending: function() { return kurelGif.pending.length; },

  kurel_gif_take__deps: ['$kurelGif'],
  kurel_gif_take: function(out) {
    HEAPU8.set(kurelGif.pending, out);
    kurelGif.pending = new Uint8Array(0);
  },
});
