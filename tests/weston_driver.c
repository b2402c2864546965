/* A weston module for the Wayland end-to-end test: a seat of its own with a
 * keyboard and a pointer that the test drives, and what the compositor knows
 * of each window. Weston's headless back end has no input devices, and a
 * Wayland client cannot send input to another one, so the test's input enters
 * the compositor here and reaches the program as any input does: through the
 * seat, the focus and the shell's key bindings.
 *
 *   weston --backend=headless-backend.so --modules=/path/to/weston_driver.so
 *
 * The environment variable YANCHUAN_WESTON_DRIVER names two FIFOs that the
 * test makes: PATH.in for commands, one a line, and PATH.out for the replies.
 * Every command is answered with "ok" (after its lines, if any) or with
 * "error: ...":
 *
 *   windows          one line a mapped window, top of the stack first:
 *                    "window SERIAL X Y WIDTH HEIGHT STATE APP_ID TITLE"
 *                    with a number that no other surface had or will have
 *                    in this run (a window taken down and shown again gets a
 *                    new one), the window's geometry on the screen, STATE
 *                    "maximized", "fullscreen" or "normal", and "-" for an
 *                    app id or a title that it has not set
 *   click X Y        moves the pointer to X, Y and clicks the left button
 *   keys CODE...     presses the keys (Linux input codes) in order and
 *                    releases them in reverse order
 */
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>
#include <linux/input-event-codes.h>

/* Exported by libweston 10, declared in its internal headers only. */
void weston_seat_init(struct weston_seat *seat, struct weston_compositor *ec, const char *seat_name);
void weston_seat_release(struct weston_seat *seat);
int weston_seat_init_pointer(struct weston_seat *seat);
int weston_seat_init_keyboard(struct weston_seat *seat, struct xkb_keymap *keymap);
void notify_key(struct weston_seat *seat, const struct timespec *time, uint32_t key, enum wl_keyboard_key_state state,
                enum weston_key_state_update update_state);
void notify_button(struct weston_seat *seat, const struct timespec *time, int32_t button,
                   enum wl_pointer_button_state state);
void notify_motion_absolute(struct weston_seat *seat, const struct timespec *time, double x, double y);
void notify_pointer_frame(struct weston_seat *seat);

struct driver {
    struct weston_compositor *compositor;
    struct weston_seat seat;
    int in;
    int out;
    struct wl_event_source *source;
    struct wl_listener destroy_listener;
    char line[4096];
    size_t length;
    struct wl_list numbered; /* struct numbered_surface::link */
    unsigned last_serial;
};

/* The serial number of a surface the driver has listed, until it is destroyed. */
struct numbered_surface {
    struct weston_surface *surface;
    unsigned serial;
    struct wl_listener destroy_listener;
    struct wl_list link;
};

static void forget_surface(struct wl_listener *listener, void *data)
{
    (void)data;
    struct numbered_surface *n = wl_container_of(listener, n, destroy_listener);
    wl_list_remove(&n->destroy_listener.link);
    wl_list_remove(&n->link);
    free(n);
}

static unsigned serial_of(struct driver *d, struct weston_surface *surface)
{
    struct numbered_surface *n;
    wl_list_for_each(n, &d->numbered, link) if (n->surface == surface) return n->serial;
    n = calloc(1, sizeof *n);
    if (!n)
        return 0;
    n->surface = surface;
    n->serial = ++d->last_serial;
    n->destroy_listener.notify = forget_surface;
    wl_signal_add(&surface->destroy_signal, &n->destroy_listener);
    wl_list_insert(&d->numbered, &n->link);
    return n->serial;
}

static void reply(struct driver *d, const char *format, ...) __attribute__((format(printf, 2, 3)));

static void reply(struct driver *d, const char *format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(text, sizeof text - 1, format, args);
    va_end(args);
    if (n < 0)
        return;
    if ((size_t)n > sizeof text - 2)
        n = sizeof text - 2;
    text[n++] = '\n';
    for (int done = 0; done < n;) {
        ssize_t w = write(d->out, text + done, (size_t)(n - done));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        done += (int)w;
    }
}

/* Titles and app ids on one line: tabs and line breaks become spaces. */
static const char *one_line(const char *text, char *buffer, size_t size)
{
    if (!text || !*text)
        return "-";
    snprintf(buffer, size, "%s", text);
    for (char *c = buffer; *c; ++c)
        if (*c == '\n' || *c == '\r' || *c == '\t')
            *c = ' ';
    return buffer;
}

/* The windows as input finds them: the compositor's view list, which it
 * builds anew before each repaint and picks the view under the pointer from.
 * A window shown a moment ago takes clicks only once it is in this list. */
static void list_windows(struct driver *d)
{
    struct weston_view *view;
    wl_list_for_each(view, &d->compositor->view_list, link)
    {
        if (!weston_view_is_mapped(view) || !weston_surface_is_desktop_surface(view->surface))
            continue;
        struct weston_desktop_surface *ds = weston_surface_get_desktop_surface(view->surface);
        struct weston_geometry g = weston_desktop_surface_get_geometry(ds);
        const char *state = weston_desktop_surface_get_fullscreen(ds) ? "fullscreen"
            : weston_desktop_surface_get_maximized(ds)                ? "maximized"
                                                                      : "normal";
        char app_id[256], title[512];
        reply(d, "window %u %d %d %d %d %s %s %s", serial_of(d, view->surface), (int)view->geometry.x + g.x,
              (int)view->geometry.y + g.y, g.width, g.height, state,
              one_line(weston_desktop_surface_get_app_id(ds), app_id, sizeof app_id),
              one_line(weston_desktop_surface_get_title(ds), title, sizeof title));
    }
}

static void click(struct driver *d, double x, double y)
{
    struct timespec now;
    weston_compositor_get_time(&now);
    notify_motion_absolute(&d->seat, &now, x, y);
    notify_pointer_frame(&d->seat);
    notify_button(&d->seat, &now, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
    notify_pointer_frame(&d->seat);
    weston_compositor_get_time(&now);
    notify_button(&d->seat, &now, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    notify_pointer_frame(&d->seat);
}

static int press_keys(struct driver *d, char *codes)
{
    uint32_t keys[8];
    int count = 0;
    for (char *word = strtok(codes, " "); word; word = strtok(NULL, " ")) {
        char *end;
        long code = strtol(word, &end, 10);
        if (*end || code <= 0 || code > KEY_MAX || count == 8)
            return -1;
        keys[count++] = (uint32_t)code;
    }
    if (count == 0)
        return -1;
    struct timespec now;
    for (int i = 0; i < count; ++i) {
        weston_compositor_get_time(&now);
        notify_key(&d->seat, &now, keys[i], WL_KEYBOARD_KEY_STATE_PRESSED, STATE_UPDATE_AUTOMATIC);
    }
    for (int i = count - 1; i >= 0; --i) {
        weston_compositor_get_time(&now);
        notify_key(&d->seat, &now, keys[i], WL_KEYBOARD_KEY_STATE_RELEASED, STATE_UPDATE_AUTOMATIC);
    }
    return 0;
}

static void run_command(struct driver *d, char *command)
{
    double x, y;
    if (strcmp(command, "windows") == 0) {
        list_windows(d);
        reply(d, "ok");
    } else if (sscanf(command, "click %lf %lf", &x, &y) == 2) {
        click(d, x, y);
        reply(d, "ok");
    } else if (strncmp(command, "keys ", 5) == 0) {
        if (press_keys(d, command + 5) == 0)
            reply(d, "ok");
        else
            reply(d, "error: keys takes one to eight key codes");
    } else {
        reply(d, "error: unknown command: %s", command);
    }
}

static int on_readable(int fd, uint32_t mask, void *data)
{
    (void)mask;
    struct driver *d = data;
    for (;;) {
        ssize_t n = read(fd, d->line + d->length, sizeof d->line - 1 - d->length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 0;
        d->length += (size_t)n;
        char *start = d->line, *end;
        while ((end = memchr(start, '\n', d->length - (size_t)(start - d->line)))) {
            *end = '\0';
            run_command(d, start);
            start = end + 1;
        }
        d->length -= (size_t)(start - d->line);
        memmove(d->line, start, d->length);
        if (d->length == sizeof d->line - 1)
            d->length = 0; /* a line too long for any command */
    }
}

static void driver_destroy(struct wl_listener *listener, void *data)
{
    (void)data;
    struct driver *d = wl_container_of(listener, d, destroy_listener);
    wl_list_remove(&d->destroy_listener.link);
    wl_event_source_remove(d->source);
    struct numbered_surface *n, *next;
    wl_list_for_each_safe(n, next, &d->numbered, link) forget_surface(&n->destroy_listener, NULL);
    weston_seat_release(&d->seat);
    close(d->in);
    close(d->out);
    free(d);
}

WL_EXPORT int wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[])
{
    (void)argc;
    (void)argv;
    const char *base = getenv("YANCHUAN_WESTON_DRIVER");
    if (!base || !*base) {
        weston_log("weston_driver: YANCHUAN_WESTON_DRIVER names no FIFOs\n");
        return -1;
    }
    char in_path[4096], out_path[4096];
    snprintf(in_path, sizeof in_path, "%s.in", base);
    snprintf(out_path, sizeof out_path, "%s.out", base);

    struct driver *d = calloc(1, sizeof *d);
    if (!d)
        return -1;
    d->compositor = compositor;
    wl_list_init(&d->numbered);
    /* Read and write ends both open here, so neither open blocks and the
     * FIFOs never report an end while the test opens and closes them. */
    d->in = open(in_path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    d->out = open(out_path, O_RDWR | O_CLOEXEC);
    if (d->in < 0 || d->out < 0) {
        weston_log("weston_driver: cannot open %s or %s: %s\n", in_path, out_path, strerror(errno));
        goto fail;
    }

    weston_seat_init(&d->seat, compositor, "driver");
    if (weston_seat_init_pointer(&d->seat) < 0 || weston_seat_init_keyboard(&d->seat, NULL) < 0) {
        weston_log("weston_driver: cannot give the seat a pointer and a keyboard\n");
        weston_seat_release(&d->seat);
        goto fail;
    }

    d->source = wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), d->in, WL_EVENT_READABLE,
                                     on_readable, d);
    if (!d->source) {
        weston_seat_release(&d->seat);
        goto fail;
    }
    weston_compositor_add_destroy_listener_once(compositor, &d->destroy_listener, driver_destroy);
    return 0;

fail:
    if (d->in >= 0)
        close(d->in);
    if (d->out >= 0)
        close(d->out);
    free(d);
    return -1;
}
