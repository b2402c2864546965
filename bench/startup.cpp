// Start-up benchmark: runs the tool (A) and the floor program (B) one after
// the other, run by run, on a private Xvfb, and measures for each run
//   map   - from just before exec to the MapNotify of the program's top-level
//           window (no window manager runs, so that is the window's map),
//   paint - from just before exec to the first DamageNotify of that window
//           after its map (the first time the program draws into it),
//   rss   - VmRSS of the process 300 ms after the map,
//   dirty - its private dirty memory at the same time (Private_Dirty of
//           /proc/PID/smaps_rollup): what the process alone costs, without
//           the pages of libraries and fonts it shares with other programs.
// Prints the medians of A and B and the medians of the per-pair ratios A/B,
// each against its target. Only ratios measured in one session mean anything
// on a busy machine; the absolute times are for orientation.
//
// usage: startup [-n RUNS] [-v] TOOL FLOOR
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The benchmark's own environment, which Bench filters into the children's environment.
extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC
using Ms = std::chrono::duration<double, std::milli>;

// Counted from the child's start time; it bounds both the map and the first paint.
constexpr auto mapTimeout = std::chrono::seconds(10);
// How long after the map VmRSS and Private_Dirty are read.
constexpr auto rssDelay = std::chrono::milliseconds(300);
// How long stopChild waits after SIGTERM before it sends SIGKILL.
constexpr auto exitGrace = std::chrono::seconds(2);
// A pause after every run, once its windows are gone, before the next one starts.
constexpr auto settle = std::chrono::milliseconds(100);
constexpr int firstDisplay = 60, lastDisplay = 69;

// Upper bounds on the median of the per-pair A/B ratios. For example, 1.10 lets the tool map at
// most 10% later than the floor.
constexpr double mapTarget = 1.10, paintTarget = 1.15, dirtyTarget = 1.25;
// main compares each target with this value exactly to decide whether a figure is only reported.
constexpr double noTarget = 0;  // reported, not held to a target

// Setup failures exit with 2, apart from the 1 that main returns when a target is missed.
[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "startup: %s\n", message.c_str());
    std::exit(2);
}

// Kills a child's process group, politely first, and reaps the child.
void stopChild(pid_t pid)
{
    // With 0 or -1, kill(-pid) would signal this program's own group or init, so such pids return
    // at once. Xvfb's pid_ stays -1 until a server starts.
    if (pid <= 0)
        return;
    ::kill(-pid, SIGTERM);
    ::kill(pid, SIGTERM);
    // Polls every 2 ms for exitGrace, then sends SIGKILL and waits without a limit, so the child
    // is reaped on either path.
    const auto until = Clock::now() + exitGrace;
    while (Clock::now() < until) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// A private X server on the first free display of :60..:69.
class Xvfb {
public:
    Xvfb()
    {
        // Skips displays that have a lock file or a socket. start can still fail if another server
        // takes the display meanwhile, and then the next number is tried.
        for (int d = firstDisplay; d <= lastDisplay; ++d) {
            const std::string n = std::to_string(d);
            if (::access(("/tmp/.X" + n + "-lock").c_str(), F_OK) == 0
                || ::access(("/tmp/.X11-unix/X" + n).c_str(), F_OK) == 0)
                continue;
            if (start(d))
                return;
        }
        fail("no free display among :" + std::to_string(firstDisplay) + "..:" + std::to_string(lastDisplay)
             + " or Xvfb would not start there (is the xvfb package installed?)");
    }
    // Stops and reaps the server. Copying is deleted, so only one object ever owns the pid.
    ~Xvfb() { stopChild(pid_); }
    Xvfb(const Xvfb &) = delete;
    Xvfb &operator=(const Xvfb &) = delete;

    std::string name() const { return std::string(1, ':') + std::to_string(display_); }

private:
    // Xvfb writes the display number to -displayfd once it accepts clients;
    // end of file instead means it gave up (display taken meanwhile, ...).
    bool start(int display)
    {
        // O_CLOEXEC keeps both pipe ends out of every later exec. Only the copy on fd 3 in the
        // child reaches Xvfb.
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            fail("pipe2 failed");
        std::string displayArg = ":";
        displayArg += std::to_string(display);
        const pid_t pid = ::fork();
        if (pid < 0)
            fail("fork failed");
        // The child gets SIGTERM if the benchmark dies, leads its own group for stopChild, and has
        // its stdin, stdout and stderr sent to /dev/null.
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::setpgid(0, 0);
            ::dup2(fds[1], 3);  // dup2 clears close-on-exec
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execlp("Xvfb", "Xvfb", displayArg.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x1024x24",
                     "-displayfd", "3", static_cast<char *>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // Reads in 100 ms polls until a newline arrives or 10 s pass. A read of 0 means every
        // write end has closed, that is, Xvfb has exited, and it ends the wait early.
        std::string got;
        const auto until = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < until && got.find('\n') == std::string::npos) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char buf[32];
            const ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n <= 0)
                break;
            got.append(buf, static_cast<std::size_t>(n));
        }
        ::close(fds[0]);
        // No newline means a timeout or an exit. The child is reaped, and false makes the
        // constructor try the next display.
        if (got.find('\n') == std::string::npos) {
            stopChild(pid);
            return false;
        }
        pid_ = pid;
        display_ = display;
        return true;
    }

    pid_t pid_ = -1;
    int display_ = -1;
};

// One run's result. The numbers are filled only when ok is true; otherwise error holds the reason.
// Sizes are in kB, as /proc reports them.
struct Sample {
    bool ok = false;
    std::string error;
    double mapMs = 0, paintMs = 0, rssKb = 0, dirtyKb = 0;
    int width = 0, height = 0;
};

// strtod skips the spaces after the key and stops at " kB". nullopt means the file or the line was
// not there, for example because the process has already gone.
std::optional<double> residentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr);
    return std::nullopt;
}

std::optional<double> privateDirtyKb(pid_t pid)
{
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line))
        if (line.rfind("Private_Dirty:", 0) == 0)
            return std::strtod(line.c_str() + 14, nullptr);
    return std::nullopt;
}

class Bench {
public:
    // Subscribes to SubstructureNotify on the root window, so CreateNotify, MapNotify and
    // DestroyNotify of every top-level window reach this connection. run depends on these events.
    Bench(const std::string &display, const std::filesystem::path &scratch) : scratch_(scratch)
    {
        conn_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(conn_))
            fail("cannot connect to the X server on " + display);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;

        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(conn_, &xcb_damage_id);
        if (!damage || !damage->present)
            fail("the X server has no DAMAGE extension");
        // DAMAGE event codes are offsets from the extension's first_event. handle compares each
        // event's type against this value.
        damageNotify_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        // The version query goes before any other DAMAGE request; its reply is freed unread.
        free(xcb_damage_query_version_reply(conn_, xcb_damage_query_version(conn_, 1, 1), nullptr));

        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(conn_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(conn_);

        // Each program gets a fresh HOME and a runtime directory of mode 0700, so no settings or
        // sockets of the user's session are used.
        const std::filesystem::path runtime = scratch_ / "runtime", home = scratch_ / "home";
        std::filesystem::create_directories(runtime);
        std::filesystem::create_directories(home);
        ::chmod(runtime.c_str(), 0700);

        // The programs see the private server only: no session bus, Wayland
        // or desktop of whoever runs the benchmark.
        for (char **e = environ; *e; ++e) {
            const std::string var = *e;
            // The key is the text before '='. Removed variables are either replaced by the four
            // pushed below or left unset.
            const std::string key = var.substr(0, var.find('='));
            if (key == "DISPLAY" || key == "WAYLAND_DISPLAY" || key == "XDG_RUNTIME_DIR" || key == "HOME"
                || key == "QT_QPA_PLATFORM" || key == "XDG_SESSION_TYPE" || key == "DBUS_SESSION_BUS_ADDRESS"
                || key == "XAUTHORITY")
                continue;
            env_.push_back(var);
        }
        env_.push_back("DISPLAY=" + display);
        env_.push_back("XDG_RUNTIME_DIR=" + runtime.string());
        env_.push_back("HOME=" + home.string());
        env_.push_back("QT_QPA_PLATFORM=xcb");
    }
    ~Bench() { xcb_disconnect(conn_); }
    Bench(const Bench &) = delete;
    Bench &operator=(const Bench &) = delete;

    // Starts `program` with the filtered environment and its output appended to `log` in the
    // scratch directory. It then follows X events until the window has mapped, has been painted
    // and has had its memory read, or until the program exits or the deadline passes. Every path
    // stops the program and waits for its windows to go.
    Sample run(const std::string &program, const std::string &log)
    {
        Sample s;
        drain();
        windows_.clear();

        // Built before fork, so the child allocates nothing between fork and exec.
        std::vector<char *> envp;
        for (std::string &v : env_)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        std::string path = program;
        char *argv[] = {path.data(), nullptr};
        const std::string logPath = (scratch_ / log).string();

        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            fail("pipe2 failed");
        const pid_t pid = ::fork();
        if (pid < 0)
            fail("fork failed");
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::setpgid(0, 0);
            // O_APPEND lets every run of the same program add to one log.
            const int out = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            const int null = ::open("/dev/null", O_RDONLY);
            ::dup2(null, 0);
            ::dup2(out, 1);
            ::dup2(out, 2);
            // Taken in the child just before execve, so the times exclude fork and the parent's
            // scheduling. The monotonic clock is shared by both processes, so the value is valid
            // in the parent.
            const Clock::time_point t0 = Clock::now();
            (void)!::write(fds[1], &t0, sizeof t0);
            ::execve(argv[0], argv, envp.data());
            // Only reached when execve failed. On success the close-on-exec write end closes, and
            // the parent's second read sees end of file.
            const int error = errno;
            (void)!::write(fds[1], &error, sizeof error);
            ::_exit(127);
        }
        ::close(fds[1]);
        // The start time, then end of file once exec has succeeded or the
        // errno of a failed exec.
        Clock::time_point t0{};
        int execError = 0;
        // If the child died before writing t0, gotStart is false and execError stays 0.
        const bool gotStart = readAll(fds[0], &t0, sizeof t0);
        const bool execFailed = gotStart && readAll(fds[0], &execError, sizeof execError);
        ::close(fds[0]);
        if (!gotStart || execFailed) {
            ::waitpid(pid, nullptr, 0);
            s.error = "cannot start " + program + ": " + std::strerror(execError);
            return s;
        }

        struct Fd {
            int fd;
            ~Fd()
            {
                if (fd >= 0)
                    ::close(fd);
            }
        } exitWatch{static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))};
        const Clock::time_point deadline = t0 + mapTimeout;
        std::optional<Clock::time_point> mapped, painted;
        std::optional<double> rss, dirty;
        xcb_window_t top = XCB_NONE;
        std::optional<xcb_get_geometry_cookie_t> geometry;
        // Each pass handles the queued events, asks once for the top window's geometry, and reads
        // memory rssDelay after the map. It then checks for completion, the deadline and the
        // child's exit before sleeping.
        for (;;) {
            while (xcb_generic_event_t *ev = xcb_poll_for_event(conn_)) {
                // Events are stamped when this loop reads them, not by the server, so each figure
                // includes the delay until the loop wakes.
                const Clock::time_point now = Clock::now();
                handle(ev, now, top, mapped, painted);
                free(ev);
            }
            if (xcb_connection_has_error(conn_))
                fail("lost the connection to the X server");
            if (top != XCB_NONE && !geometry) {
                geometry = xcb_get_geometry(conn_, top);
                xcb_flush(conn_);
            }

            const Clock::time_point now = Clock::now();
            // One reading per run. If either value cannot be read, the run ends with an error.
            if (mapped && !rss && now >= *mapped + rssDelay) {
                rss = residentKb(pid);
                dirty = privateDirtyKb(pid);
                if (!rss || !dirty) {
                    s.error = "could not read VmRSS or Private_Dirty";
                    break;
                }
            }
            if (rss && painted)
                break;
            if (now >= deadline) {
                s.error = !mapped ? "the window did not map within 10 s" : "the window was not painted within 10 s";
                break;
            }
            int status = 0;
            // The program ended by itself before the measurement was complete. The pending
            // geometry reply is discarded so it does not stay queued for the next run.
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                s.error = WIFEXITED(status) ? "exited with status " + std::to_string(WEXITSTATUS(status))
                                            : "killed by signal " + std::to_string(WTERMSIG(status));
                s.error += " (log: " + logPath + ")";
                if (geometry)
                    xcb_discard_reply(conn_, geometry->sequence);
                waitForWindowsGone();
                return s;
            }

            // Wake for the next X event, the program's end (its pidfd becomes
            // readable; without one, look every 10 ms), the RSS reading or the deadline.
            Clock::time_point wake = deadline;
            if (mapped && !rss)
                wake = std::min(wake, *mapped + rssDelay);
            if (exitWatch.fd < 0)
                wake = std::min(wake, now + std::chrono::milliseconds(10));
            const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(wake - now);
            // For example, a wake 250 ms away gives {0, 250000000}.
            timespec ts{static_cast<time_t>(left.count() / 1000000000), static_cast<long>(left.count() % 1000000000)};
            pollfd p[2] = {{xcb_get_file_descriptor(conn_), POLLIN, 0}, {exitWatch.fd, POLLIN, 0}};
            ::ppoll(p, exitWatch.fd < 0 ? 1 : 2, &ts, nullptr);
        }

        // Blocks for the geometry reply requested when the top window was found.
        if (geometry)
            if (xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(conn_, *geometry, nullptr)) {
                s.width = g->width;
                s.height = g->height;
                free(g);
            }
        stopChild(pid);
        waitForWindowsGone();
        // With no error set, the loop has left only through the rss-and-painted exit, so all four
        // optionals hold values.
        if (s.error.empty()) {
            s.ok = true;
            s.mapMs = Ms(*mapped - t0).count();
            s.paintMs = Ms(*painted - t0).count();
            s.rssKb = *rss;
            s.dirtyKb = *dirty;
        }
        return s;
    }

private:
    // Retries after EINTR and after short reads. It returns false on end of file or error before
    // `size` bytes have arrived.
    static bool readAll(int fd, void *out, std::size_t size)
    {
        auto *p = static_cast<char *>(out);
        while (size > 0) {
            const ssize_t n = ::read(fd, p, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            p += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    void handle(xcb_generic_event_t *ev, Clock::time_point now, xcb_window_t &top,
                std::optional<Clock::time_point> &mapped, std::optional<Clock::time_point> &painted)
    {
        // Masking 0x7f drops the bit that marks events delivered through SendEvent. Type 0 is an
        // error reply.
        const uint8_t type = ev->response_type & 0x7f;
        if (type == 0)  // an error, e.g. DAMAGE on an input-only or vanished window: not ours to care about
            return;
        if (type == XCB_CREATE_NOTIFY) {
            const auto *e = reinterpret_cast<xcb_create_notify_event_t *>(ev);
            // Only direct children of the root that are not override-redirect, so popups are not
            // tracked.
            if (e->parent != root_ || e->override_redirect)
                return;
            // Watch every new top level; which one is the main window shows at its map.
            const xcb_damage_damage_t damage = xcb_generate_id(conn_);
            // NON_EMPTY reports once when the region becomes non-empty, and again only after it
            // has been subtracted. Damage that should not count is therefore re-armed below.
            xcb_damage_create(conn_, damage, e->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(conn_);
            windows_[e->window] = damage;
        } else if (type == XCB_MAP_NOTIFY) {
            const auto *e = reinterpret_cast<xcb_map_notify_event_t *>(ev);
            // The first tracked top-level window to map becomes the measured window; later maps
            // are ignored.
            if (e->event == root_ && !e->override_redirect && top == XCB_NONE && windows_.count(e->window)) {
                top = e->window;
                mapped = now;
            }
        } else if (type == XCB_DESTROY_NOTIFY) {
            windows_.erase(reinterpret_cast<xcb_destroy_notify_event_t *>(ev)->window);
        } else if (type == damageNotify_) {
            const auto *e = reinterpret_cast<xcb_damage_notify_event_t *>(ev);
            // The top window's damage is not subtracted, so after the first paint no further
            // events arrive from it.
            if (top != XCB_NONE && e->drawable == top) {
                if (!painted)
                    painted = now;
            } else {
                // Damage before the map or on another window: re-arm it.
                xcb_damage_subtract(conn_, e->damage, XCB_NONE, XCB_NONE);
                xcb_flush(conn_);
            }
        }
    }

    // Reads whatever events are pending, without waiting.
    void drain()
    {
        // Between runs only destroys matter. Creates, maps and damage left over are dropped.
        while (xcb_generic_event_t *ev = xcb_poll_for_event(conn_)) {
            if ((ev->response_type & 0x7f) == XCB_DESTROY_NOTIFY)
                windows_.erase(reinterpret_cast<xcb_destroy_notify_event_t *>(ev)->window);
            free(ev);
        }
    }

    // After the program has ended the server destroys its windows; the next
    // run starts on an empty screen.
    void waitForWindowsGone()
    {
        // Waits up to 2 s in 20 ms polls. windows_ is cleared afterwards either way, so a window
        // that never went away is not tracked in the next run.
        const auto until = Clock::now() + std::chrono::seconds(2);
        while (!windows_.empty() && Clock::now() < until) {
            drain();
            pollfd p{xcb_get_file_descriptor(conn_), POLLIN, 0};
            ::poll(&p, 1, 20);
        }
        drain();
        windows_.clear();
        std::this_thread::sleep_for(settle);
    }

    xcb_connection_t *conn_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    uint8_t damageNotify_ = 0;
    std::filesystem::path scratch_;
    std::vector<std::string> env_;
    // Each tracked top-level window mapped to its damage object. An entry is removed on
    // DestroyNotify.
    std::map<xcb_window_t, xcb_damage_damage_t> windows_;
};

// Returns 0 when empty. For example, {3,1,2,4} sorts to 1,2,3,4 and gives (2+3)/2 = 2.5.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Interpolates linearly at q·(n−1). For 4 values and q=0.25, pos is 0.75, giving 0.25·v[0] +
// 0.75·v[1]. An empty vector gives 0.
double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const double pos = q * static_cast<double>(v.size() - 1);
    const auto i = static_cast<std::size_t>(pos);
    const double frac = pos - static_cast<double>(i);
    return i + 1 < v.size() ? v[i] * (1 - frac) + v[i + 1] * frac : v[i];
}

void printRun(const char *label, int index, const Sample &s)
{
    if (s.ok)
        std::printf("  %3d %s  map %8.1f ms  paint %8.1f ms  rss %8.0f kB  private dirty %8.0f kB  window %dx%d\n",
                    index, label, s.mapMs, s.paintMs, s.rssKb, s.dirtyKb, s.width, s.height);
    else
        std::printf("  %3d %s  FAILED: %s\n", index, label, s.error.c_str());
    std::fflush(stdout);
}

void usage()
{
    std::fprintf(stderr,
                 "usage: startup [-n RUNS] [-v] TOOL FLOOR\n"
                 "  -n RUNS  runs of each program, alternating (default 41)\n"
                 "  -v       print every run\n");
    std::exit(2);
}

}  // namespace

int main(int argc, char *argv[])
{
    int runs = 41;
    bool verbose = false;
    int opt;
    // -h or any unknown option prints the usage and exits with 2.
    while ((opt = ::getopt(argc, argv, "n:vh")) != -1) {
        switch (opt) {
        case 'n':
            runs = std::atoi(optarg);
            if (runs < 1)
                usage();
            break;
        case 'v':
            verbose = true;
            break;
        default:
            usage();
        }
    }
    if (argc - optind != 2)
        usage();
    // execve does not search PATH, so both programs are made absolute. The same strings are
    // printed in the header.
    const std::string tool = std::filesystem::absolute(argv[optind]).string();
    const std::string floor = std::filesystem::absolute(argv[optind + 1]).string();
    for (const std::string &p : {tool, floor})
        if (::access(p.c_str(), X_OK) != 0)
            fail(p + " is not an executable file");

    // With SIGPIPE ignored, a write to a closed pipe or socket returns an error instead of ending
    // the benchmark.
    std::signal(SIGPIPE, SIG_IGN);
    // mkdtemp replaces the XXXXXX in place, in this array.
    char scratchTemplate[] = "/tmp/yanchuan-startup.XXXXXX";
    if (!::mkdtemp(scratchTemplate))
        fail("mkdtemp failed");
    const std::filesystem::path scratch = scratchTemplate;

    // Bench connects to the server, so it is declared second. Destructors run in reverse order, so
    // the connection closes before the server stops.
    Xvfb server;
    Bench bench(server.name(), scratch);
    std::printf("Start-up: %d runs each, alternating, on Xvfb %s (1280x1024x24)\n  A = %s\n  B = %s\n", runs,
                server.name().c_str(), tool.c_str(), floor.c_str());
    std::fflush(stdout);

    // One pair first, not counted: it fills the page and font caches.
    {
        const Sample a = bench.run(tool, "A.log"), b = bench.run(floor, "B.log");
        if (verbose) {
            printRun("A", 0, a);
            printRun("B", 0, b);
        }
    }

    std::vector<Sample> as, bs;
    // Each pair runs A then B back to back, so a slow change in the machine's load affects both
    // sides of a ratio alike.
    for (int i = 1; i <= runs; ++i) {
        as.push_back(bench.run(tool, "A.log"));
        bs.push_back(bench.run(floor, "B.log"));
        if (verbose) {
            printRun("A", i, as.back());
            printRun("B", i, bs.back());
        }
    }

    // value points to a Sample member and is read as s.*value. scale turns kB into MiB for the
    // medians only; the ratios use raw values.
    struct Figure {
        const char *name;
        double Sample::*value;
        double target;
        double scale;
        const char *unit;
    };
    const Figure figures[] = {
        {"map", &Sample::mapMs, mapTarget, 1, "ms"},
        {"first paint", &Sample::paintMs, paintTarget, 1, "ms"},
        {"resident memory", &Sample::rssKb, noTarget, 1.0 / 1024, "MiB"},
        {"private dirty", &Sample::dirtyKb, dirtyTarget, 1.0 / 1024, "MiB"},
    };

    int failedA = 0, failedB = 0, pairs = 0;
    for (int i = 0; i < runs; ++i) {
        failedA += !as[static_cast<std::size_t>(i)].ok;
        failedB += !bs[static_cast<std::size_t>(i)].ok;
        // Only indices where both runs succeeded feed the ratios.
        pairs += as[static_cast<std::size_t>(i)].ok && bs[static_cast<std::size_t>(i)].ok;
    }
    std::printf("\nFailed runs: A %d, B %d; %d complete pairs\n", failedA, failedB, pairs);
    for (int i = 0; i < runs; ++i) {
        if (!as[static_cast<std::size_t>(i)].ok)
            std::printf("  A run %d: %s\n", i + 1, as[static_cast<std::size_t>(i)].error.c_str());
        if (!bs[static_cast<std::size_t>(i)].ok)
            std::printf("  B run %d: %s\n", i + 1, bs[static_cast<std::size_t>(i)].error.c_str());
    }

    std::printf("\n%-16s %12s %12s %10s %17s %8s\n", "", "A median", "B median", "A/B", "A/B p25..p75", "target");
    bool allMet = true;
    for (const Figure &f : figures) {
        std::vector<double> a, b, ratio;
        for (std::size_t i = 0; i < as.size(); ++i) {
            if (as[i].ok)
                a.push_back(as[i].*f.value * f.scale);
            if (bs[i].ok)
                b.push_back(bs[i].*f.value * f.scale);
            // The positive-denominator check keeps a zero B value out of the ratios.
            if (as[i].ok && bs[i].ok && bs[i].*f.value > 0)
                ratio.push_back(as[i].*f.value / bs[i].*f.value);
        }
        const double r = median(ratio);
        // A figure with no ratios counts as missed, even when it has no target.
        const bool met = !ratio.empty() && (f.target == noTarget || r <= f.target);
        allMet = allMet && met;
        auto value = [](const std::vector<double> &v, double x, int digits = 3) {
            char buf[32];
            // For an empty vector the format is plain "n/a", and the extra arguments are ignored.
            std::snprintf(buf, sizeof buf, v.empty() ? "n/a" : "%.*f", digits, x);
            return std::string(buf);
        };
        char target[32] = "(no target)";
        if (f.target != noTarget)
            std::snprintf(target, sizeof target, "<=%.2f %s", f.target, met ? "met" : "MISSED");
        std::printf("%-16s %9s %-3s %8s %-3s %9s %8s..%-8s %s\n", f.name, value(a, median(a), 1).c_str(), f.unit,
                    value(b, median(b), 1).c_str(), f.unit, value(ratio, r).c_str(),
                    value(ratio, quantile(ratio, 0.25)).c_str(), value(ratio, quantile(ratio, 0.75)).c_str(), target);
    }
    // Fewer than 40 pairs fail the benchmark whatever the ratios are. The default of 41 runs
    // leaves one failure to spare.
    if (pairs < 40)
        std::printf("Fewer than 40 complete pairs: the ratios do not count.\n");
    std::fflush(stdout);

    // The logs are kept only when some run failed.
    if (failedA + failedB == 0)
        std::filesystem::remove_all(scratch);
    else
        std::printf("Program output kept in %s\n", scratch.c_str());
    return allMet && pairs >= 40 ? 0 : 1;
}
