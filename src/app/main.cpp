/*
 * Starts the program: attaches a console, parses the arguments and either ends with the parse's
 * exit code or runs the chosen mode with the folder that holds the executable.
 */
#include <SDL.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/console.h"
#include "app/options.h"
#include "app/run_modes.h"
#include "base/asset_store.h"

int main(int argc, char** argv) {
    app::attachConsole();
    std::vector<std::string> args(argv, argv + argc);
    app::ParseOutcome parsed = app::parseCommandLine(args);
    if (parsed.stop) return parsed.exitCode;

    std::error_code error;
    std::filesystem::path self =
        args.empty() ? std::filesystem::path() : base::pathFromUtf8(args[0]);
    // An empty args[0] or a failed absolute() leaves programDir empty rather than stopping the
    // run.
    std::filesystem::path absolute = std::filesystem::absolute(self, error);
    const std::filesystem::path programDir =
        error ? std::filesystem::path() : absolute.parent_path();
    return app::runModes(parsed.options, programDir);
}
