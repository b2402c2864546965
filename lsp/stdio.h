// `yanchuan-toolbox --lsp`: the language server on standard input and
// output, with a QCoreApplication and no display.
#pragma once

namespace lsp {

int runStdio(int argc, char **argv);

}  // namespace lsp
