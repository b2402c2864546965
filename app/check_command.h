// `yanchuan-toolbox --check`: the template checker on the command line. No
// application object and no display: files and folders in, compiler-style
// lines or JSON out.
#pragma once

namespace cli {

// Whether the program's first argument asks for its usage ("--help", "-h")
// or its version ("--version"); these print and exit without a display.
bool wantsHelp(int argc, char *argv[]);
bool wantsVersion(int argc, char *argv[]);
// Prints the program's usage: the window, --check and --lsp. Returns 0.
int printHelp();

// Whether the program's arguments ask for the check: one of them is "--check".
bool wantsCheck(int argc, char *argv[]);

// Runs the check with the program's arguments (argv[0] first) and returns the
// exit code: 0 when nothing at or above the fail level was found, 1 when
// something was, 2 for a usage error or a path that could not be read.
int runCheck(int argc, char *argv[]);

}  // namespace cli
