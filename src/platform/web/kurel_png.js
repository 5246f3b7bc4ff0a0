// Pictures out of the page as PNG, which any viewer shows: a file of the
// folder read by the program's own readers (as kurel-convert reads it), or
// the picture and the palette in force right now, without saving first;
// written as an indexed PNG with the picture's palette (main.cpp).

mergeInto(LibraryManager.library, {
  $kurelPng__deps: ['$FS'],
  $kurelPng: {
    // The PNG the program made last, or null when it made none.
    taken: function(size) {
      return size > 0 ? HEAPU8.slice(_kurel_png_bytes(), _kurel_png_bytes() + size) : null;
    },

    // Files larger than this are not read for a PNG: the program's memory
    // is fixed, and a file read whole must leave room for its picture.
    largestFile: 16 * 1024 * 1024,

    // A file of the folder as PNG; null for a file that is no picture the
    // program reads (or too large to read), and once the program has ended.
    ofFile: function(path) {
      if (kurelPage.ended || FS.stat(path).size > kurelPng.largestFile) return null;
      return kurelPng.taken(kurelPage.withStrings(function() { return _kurel_file_png(allocateUTF8OnStack(path)); }));
    },

    ofPicture: function() {
      return kurelPage.ended ? null : kurelPng.taken(_kurel_picture_png());
    },

    // The name a PNG of the file is given: its name with .png for its extension.
    nameFor: function(name) {
      var dot = name.lastIndexOf('.');
      return (dot > 0 ? name.slice(0, dot) : name) + '.png';
    },

    download: function(name, bytes) {
      var url = URL.createObjectURL(new Blob([bytes], {type: 'image/png'}));
      var link = document.createElement('a');
      link.href = url;
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
    },

    start: function() {
      var button = document.getElementById('picture-png');
      button.addEventListener('click', function() {
        var bytes = kurelPng.ofPicture();
        if (bytes !== null) kurelPng.download('picture.png', bytes);
      });
      Module['kurelPicturePng'] = kurelPng.ofPicture;
    },
  },
});
