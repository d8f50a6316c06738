// A system tray on the test's X server, as a desktop panel offers one (the freedesktop system
// tray protocol over XEmbed): it owns the screen's tray selection, says so to the clients
// (the MANAGER message on the root window) and takes the icons that ask to be docked into a
// window of its own. It prints "ready" once it owns the selection and "docked <window>" for
// each icon, and ends on SIGTERM (giving the selection up with its window).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <poll.h>

namespace {

volatile std::sig_atomic_t g_stop = 0;

constexpr long kRequestDock = 0;
constexpr long kEmbeddedNotify = 0;

void onTerm(int) { g_stop = 1; }

} // namespace

int main()
{
    std::signal(SIGTERM, onTerm);
    std::signal(SIGINT, onTerm);
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    char selectionName[32];
    std::snprintf(selectionName, sizeof selectionName, "_NET_SYSTEM_TRAY_S%d", screen);
    const Atom selection = XInternAtom(display, selectionName, False);
    const Atom opcode = XInternAtom(display, "_NET_SYSTEM_TRAY_OPCODE", False);
    const Atom manager = XInternAtom(display, "MANAGER", False);
    const Atom xembed = XInternAtom(display, "_XEMBED", False);
    const Atom orientation = XInternAtom(display, "_NET_SYSTEM_TRAY_ORIENTATION", False);

    // The tray's window: it owns the selection and holds the docked icons.
    const Window tray = XCreateSimpleWindow(display, root, 0, 0, 200, 32, 0, 0, 0);
    const long horizontal = 0;
    XChangeProperty(display, tray, orientation, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&horizontal), 1);
    XSelectInput(display, tray, SubstructureNotifyMask);
    XSetSelectionOwner(display, selection, tray, CurrentTime);
    if (XGetSelectionOwner(display, selection) != tray) {
        std::fprintf(stderr, "another tray owns %s\n", selectionName);
        return 1;
    }
    XMapWindow(display, tray);

    XEvent announce{};
    announce.xclient.type = ClientMessage;
    announce.xclient.window = root;
    announce.xclient.message_type = manager;
    announce.xclient.format = 32;
    announce.xclient.data.l[0] = CurrentTime;
    announce.xclient.data.l[1] = long(selection);
    announce.xclient.data.l[2] = long(tray);
    XSendEvent(display, root, False, StructureNotifyMask, &announce);
    XFlush(display);
    std::printf("ready\n");
    std::fflush(stdout);

    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (!g_stop) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != ClientMessage || event.xclient.message_type != opcode
                || event.xclient.data.l[1] != kRequestDock)
                continue;
            const Window icon = Window(event.xclient.data.l[2]);
            XReparentWindow(display, icon, tray, 0, 0);
            XMapWindow(display, icon);
            XEvent embedded{};
            embedded.xclient.type = ClientMessage;
            embedded.xclient.window = icon;
            embedded.xclient.message_type = xembed;
            embedded.xclient.format = 32;
            embedded.xclient.data.l[0] = CurrentTime;
            embedded.xclient.data.l[1] = kEmbeddedNotify;
            embedded.xclient.data.l[3] = long(tray);
            XSendEvent(display, icon, False, NoEventMask, &embedded);
            XFlush(display);
            std::printf("docked 0x%lx\n", icon);
            std::fflush(stdout);
        }
        poll(&connection, 1, 100);
    }
    XDestroyWindow(display, tray);
    XCloseDisplay(display);
    return 0;
}
