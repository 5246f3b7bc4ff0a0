// The key bar: keys on the screen for use without a keyboard, shown on touch
// screens (a coarse pointer) and behind the "keys" button elsewhere, and a
// "type" key that brings up the device's own keyboard through a text field.
// Each key is named as a keydown event names it and goes through the key
// table the window shares (web_keys.cpp), so it gives the program exactly
// the codes of the same key of a keyboard. The field's text is read from its
// input events, which the soft keyboards of phones send without key events,
// and goes in as one code a character.

mergeInto(LibraryManager.library, {
  $kurelKeys: {
    // The keys: the label, what a screen reader says, KeyboardEvent.code
    // and .key, and Ctrl held.
    table: [
      ['Esc', 'Escape', 'Escape', 'Escape', false],
      ['Enter', 'Enter', 'Enter', 'Enter', false],
      ['Tab', 'Tab', 'Tab', 'Tab', false],
      ['\u232b', 'Backspace', 'Backspace', 'Backspace', false],
      ['\u2190', 'left', 'ArrowLeft', 'ArrowLeft', false],
      ['\u2191', 'up', 'ArrowUp', 'ArrowUp', false],
      ['\u2193', 'down', 'ArrowDown', 'ArrowDown', false],
      ['\u2192', 'right', 'ArrowRight', 'ArrowRight', false],
      ['F1', 'F1, help', 'F1', 'F1', false],
      ['F2', 'F2, save', 'F2', 'F2', false],
      ['F3', 'F3, open', 'F3', 'F3', false],
      ['F4', 'F4', 'F4', 'F4', false],
      ['F10', 'F10', 'F10', 'F10', false],
      ['Ctrl+Z', 'Ctrl+Z, undo', 'KeyZ', 'z', true],
      ['Ctrl+Y', 'Ctrl+Y, redo', 'KeyY', 'y', true],
      // The browser keeps Ctrl+T of a keyboard for a new tab.
      ['Ctrl+T', 'Ctrl+T, timelapse', 'KeyT', 't', true],
    ],
    // The field always holds this one character, the caret after it, so
    // that a Backspace of the soft keyboard, which removes it, is seen.
    sentinel: '\u00a0',
    field: null,
    composing: false,  // the device's keyboard is forming a word in the field

    press: function(code, key, ctrl) {
      if (kurelPage.ended) return;
      kurelPage.withStrings(function() {
        _kurel_page_key(allocateUTF8OnStack(code), allocateUTF8OnStack(key), ctrl ? 1 : 0);
      });
    },

    text: function(text) {
      if (text === '' || kurelPage.ended) return;
      kurelPage.withStrings(function() { _kurel_page_text(allocateUTF8OnStack(text)); });
    },

    // What the field holds beyond the sentinel goes to the program; a
    // sentinel gone is a Backspace. A composition (a word the keyboard is
    // still forming) is taken when it ends.
    typed: function(event) {
      if (event.isComposing || kurelKeys.composing) return;
      var field = kurelKeys.field;
      var value = field.value;
      if (value.indexOf(kurelKeys.sentinel) < 0) kurelKeys.press('Backspace', 'Backspace', false);
      kurelKeys.text(value.split(kurelKeys.sentinel).join(''));
      kurelKeys.clearField();
    },

    // A word the device's keyboard is still forming goes to the program
    // before a key of the bar does: the word is taken as it stands.
    takeWord: function() {
      if (!kurelKeys.composing) return;
      kurelKeys.composing = false;
      kurelKeys.text(kurelKeys.field.value.split(kurelKeys.sentinel).join(''));
      kurelKeys.clearField();
    },

    clearField: function() {
      var field = kurelKeys.field;
      field.value = kurelKeys.sentinel;
      field.setSelectionRange(1, 1);
    },

    show: function(shown) {
      var bar = document.getElementById('keys');
      bar.hidden = !shown;
      document.getElementById('keys-shown').setAttribute('aria-pressed', shown ? 'true' : 'false');
    },

    start: function() {
      var bar = document.getElementById('keys');
      kurelKeys.table.forEach(function(entry) {
        var button = document.createElement('button');
        button.type = 'button';
        button.textContent = entry[0];
        button.setAttribute('aria-label', entry[1]);
        button.dataset.code = entry[2];
        // The focus stays where it is (the text field keeps the device's
        // keyboard up); the click gives the key.
        button.addEventListener('pointerdown', function(event) { event.preventDefault(); });
        button.addEventListener('click', function() {
          kurelKeys.takeWord();
          kurelKeys.press(entry[2], entry[3], entry[4]);
        });
        bar.appendChild(button);
      });
      var field = document.getElementById('typing');
      kurelKeys.field = field;
      var type = document.createElement('button');
      type.type = 'button';
      type.id = 'key-type';
      type.textContent = 'type';
      type.setAttribute('aria-label', 'type: the device keyboard for the program');
      type.addEventListener('pointerdown', function(event) { event.preventDefault(); });
      type.addEventListener('click', function() {
        field.hidden = false;
        kurelKeys.clearField();
        field.focus();
      });
      bar.appendChild(type);
      bar.appendChild(field);
      field.addEventListener('input', kurelKeys.typed);
      field.addEventListener('compositionstart', function() { kurelKeys.composing = true; });
      field.addEventListener('compositionend', function(event) {
        // Ended by takeWord already, when a key of the bar came first.
        if (!kurelKeys.composing) return;
        kurelKeys.composing = false;
        kurelKeys.typed(event);
      });
      field.addEventListener('blur', function() { field.hidden = true; });

      var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
      kurelKeys.show(coarse);
      document.getElementById('keys-shown').addEventListener('click', function() { kurelKeys.show(bar.hidden); });
    },
  },
});
