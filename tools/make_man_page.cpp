// Writes the manual page "klatterby.6" at build time, from the same option table as --help.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "app/man_page.h"

// Writes the generated page to OUTPUT with ".tmp" appended, then renames it onto OUTPUT, so OUTPUT
// is replaced only after the whole page is written; exit status 2 means bad arguments and 1 a
// write or rename failure.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_man_page OUTPUT\n");
        return 2;
    }
    const std::filesystem::path target = argv[1];
    std::filesystem::path temporary = target;
    // Appending to the path extends the file name, so "klatterby.6" becomes "klatterby.6.tmp" in
    // the same directory.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const std::string page = app::manPage();
        out.write(page.data(), static_cast<std::streamsize>(page.size()));
        // Flushing before the check makes errors in buffered output show in the stream state.
        out.flush();
        if (!out) {
            std::fprintf(stderr, "make_man_page: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    std::error_code error;
    // The error_code overload reports failure here instead of throwing; on failure the temporary
    // file is left in place.
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::fprintf(stderr, "make_man_page: cannot write %s: %s\n", target.c_str(),
                     error.message().c_str());
        return 1;
    }
    return 0;
}
