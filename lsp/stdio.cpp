/*
 * Runs the server on file descriptors 0 and 1 under a Qt event loop with no display. A socket
 * notifier feeds each read of up to 64 KiB to the server, and the writer writes each frame
 * synchronously. Before each check, the drain hook polls for input without waiting, so queued
 * edits apply first. The application ends with the server's exit code, or with 1 as soon as a
 * write fails.
 */
#include "lsp/stdio.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <unistd.h>

#include "lsp/server.h"

namespace lsp {
namespace {

constexpr int input = 0;
constexpr int output = 1;
constexpr qsizetype chunk = 64 * 1024;
// What one look at the input before a check takes in at most.
constexpr qsizetype drainLimit = 16 * 1024 * 1024;

// Partial writes are continued and EINTR is retried. Any other error returns false, including
// EPIPE, since SIGPIPE is ignored.
bool writeAll(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(output, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// One read; false at the end of the input or on an error.
bool readOnce(Server &server)
{
    char buffer[chunk];
    for (;;) {
        const ssize_t n = ::read(input, buffer, sizeof buffer);
        if (n > 0) {
            server.receive(QByteArrayView(buffer, n));
            return true;
        }
        if (n < 0 && (errno == EINTR))
            continue;
        // EAGAIN means no data yet, not the end of the input.
        if (n < 0 && errno == EAGAIN)
            return true;
        // A read of 0 bytes is the end of the input.
        return false;
    }
}

}  // namespace

int runStdio(int argc, char **argv)
{
    // A reader that goes away ends the writes with EPIPE, not the process.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("yanchuan-toolbox"));

    bool outputGone = false;
    // After the first failed write, all later output is discarded and one exit(1) is queued.
    Server server([&](const QByteArray &bytes) {
        if (!outputGone && !writeAll(bytes)) {
            outputGone = true;
            QMetaObject::invokeMethod(
                &app, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
        }
    });
    // The queued connection lets the current handler return before the loop ends.
    QObject::connect(
        &server, &Server::exited, &app, [](int code) { QCoreApplication::exit(code); }, Qt::QueuedConnection);

    QSocketNotifier notifier(input, QSocketNotifier::Read);
    bool ended = false;
    auto end = [&] {
        if (ended)
            return;
        ended = true;
        notifier.setEnabled(false);
        server.endOfInput();
    };
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        if (!readOnce(server))
            end();
    });
    server.setInputDrain([&] {
        qsizetype taken = 0;
        pollfd fd{input, POLLIN, 0};
        // taken counts whole chunks rather than bytes read, so one drain makes at most 256 reads
        // (16 MiB / 64 KiB).
        while (!ended && !server.hasExited() && taken<drainLimit && ::poll(&fd, 1, 0)> 0) {
            // POLLHUP is passed to readOnce(), which then reads 0 and ends. Error-only events end
            // the input at once.
            if (!(fd.revents & (POLLIN | POLLHUP)) || !readOnce(server)) {
                end();
                break;
            }
            taken += chunk;
        }
    });
    if (server.hasExited())
        return server.exitCode();
    return QCoreApplication::exec();
}

}  // namespace lsp
