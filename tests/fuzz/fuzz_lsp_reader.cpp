// Fuzzes the language server's message reader and, behind it, the server:
// the input, cut into pieces whose size the first byte gives, goes through
// the reader; every message it reads goes to a server. The reader never
// holds much more than its largest accepted message, and nothing crashes.
#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

#include "lsp/jsonrpc.h"
#include "lsp/server.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_lsp_reader";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    if (size == 0)
        return 0;
    constexpr qsizetype maxContent = 64 * 1024;
    const qsizetype piece = data[0] + 1;
    const QByteArrayView input(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);

    lsp::MessageReader reader(maxContent);
    lsp::Server server([](const QByteArray &bytes) {
        if (!bytes.startsWith("Content-Length: "))
            std::abort();
    });
    for (qsizetype at = 0; at < input.size(); at += piece) {
        reader.append(input.sliced(at, std::min(piece, input.size() - at)));
        while (std::optional<lsp::Incoming> in = reader.next()) {
            if (in->ok) {
                server.receive(lsp::frame(in->message));
            } else if (in->reason.isEmpty()) {
                std::abort();  // an error is always explained
            }
        }
        if (reader.buffered() > maxContent + lsp::MessageReader::maxHeader + piece)
            std::abort();
    }
    return 0;
}
