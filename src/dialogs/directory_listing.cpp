// The directory listing behind the file pickers.
#include "dialogs/directory_listing.h"

#include "dialogs/modal_boxes.h"
#include "platform/platform.h"

// Fills one program-wide table of names from a directory search and keeps a dialog's row and
// scroll position inside the new list. The name field serves as both input and pattern: a
// directory part is moved out of it, and what remains is searched for. Since the table is shared,
// each listing replaces names that an earlier dialog state pointed to.
short_text file_names[max_file_names];
short_text open_pattern = "*.kr3";
short_text open_directory;

namespace {

bool is_separator(std::uint8_t c) { return c == ':' || c == '\\' || c == '/'; }

short_text slice(const short_text& text, std::size_t from, std::size_t to) {
    return short_text(text.view().substr(from, to - from));
}

}  // namespace

bool contains_char(const short_text& text, char c) { return text.view().find(c) != std::string_view::npos; }

short_text with_default_extension(const short_text& name, const char* extension) {
    if (contains_char(name, '.')) return name;
    return name + extension;
}

const short_text& listed_name(const listing_state& dialog, int row) {
    // Rows count from 1 and entries from 0: top 10 and row 3 give entry 12.
    int index = dialog.top + row - 1;
    if (index < 0 || index >= max_file_names) index = 0;
    return file_names[index];
}

void list_files(listing_state& dialog, listing_variant variant) {
    // A directory part replaces the former one entirely.
    std::size_t cut = dialog.text.length();
    while (cut > 0 && !is_separator(dialog.text[cut - 1])) --cut;
    // For "c:\art\*.kr3" cut is 7, giving "c:\art\" and "*.kr3"; without a separator it is 0 and
    // the former directory stays.
    if (cut > 0) {
        dialog.directory = slice(dialog.text, 0, cut);
        dialog.text = slice(dialog.text, cut, dialog.text.length());
        if (contains_char(dialog.text, '*')) open_pattern = dialog.text;
        if (variant == listing_variant::open) open_directory = dialog.directory;
    }

    short_text path = dialog.directory + dialog.text;
    // Only the text is tested, so a "." in the directory does not count: "..\" and "pic" search
    // for "..\pic.*".
    if (!contains_char(dialog.text, '.')) path += ".*";

    // One name beyond what the list keeps tells that some are not shown.
    int found = 0;
    directory_entry entry{};
    for (bool more = first_match(path.c_str(), attribute_ordinary_files, entry); more && found <= max_file_names;
         more = next_match(entry)) {
        if (found < max_file_names) file_names[found] = short_text(entry.name);
        ++found;
    }
    if (variant == listing_variant::open && contains_char(dialog.text, '*')) open_pattern = dialog.text;
    // Row 1 of an empty list reads this entry, which would otherwise still hold an older name.
    if (found == 0) file_names[0].clear();

    dialog.file_count = static_cast<std::int16_t>(found < max_file_names ? found : max_file_names);
    if (dialog.row > dialog.file_count) dialog.row = 1;
    // Rows past the end of the new list would show names of older listings.
    int last_top = dialog.file_count > visible_rows ? dialog.file_count - visible_rows : 0;
    // With 20 names the last top is 7; a larger one returns to the start of the list.
    if (dialog.top > last_top) dialog.top = 0;
    if (found > max_file_names) message_box("can't open all files");
}

void apply_format(listing_state& dialog, std::string_view format_code) {
    std::size_t dot = dialog.text.view().find('.');
    if (dot != std::string_view::npos) {
        // The cut is at the first ".", so "a.b.kr3" becomes "a.K38" for the code K38.
        dialog.text = slice(dialog.text, 0, dot + 1);
    } else {
        dialog.text.push_back('.');
    }
    dialog.text.append(format_code);

    short_text kept = dialog.text;
    // list_files takes its pattern from the name field, so the field holds one during the call;
    // having no separator, it leaves dialog.directory alone.
    dialog.text = short_text("*.").append(format_code);
    list_files(dialog, listing_variant::save);
    dialog.text = kept;
}
