// How the file commands settle the names the pickers and prompts give them.
#include "files/file_names.h"

bool creatable_name(const short_text& name) {
    std::string_view path = name.view();
    std::size_t cut = path.find_last_of(":\\/");
    std::string_view last = cut == std::string_view::npos ? path : path.substr(cut + 1);
    return !last.empty() && last[0] != '.' && last.find_first_of("*?") == std::string_view::npos;
}
