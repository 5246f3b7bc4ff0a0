// How the file commands settle the names the pickers and prompts give them.
#include "files/file_names.h"

short_text with_default_extension(const short_text& name, const char* extension) {
    if (name.view().find('.') != std::string_view::npos) return name;
    return name + extension;
}

bool creatable_name(const short_text& name) { return name.view().find_first_of("*?") == std::string_view::npos; }
