#include "app/display.h"

#include <dlfcn.h>

namespace app {

namespace {

// libxcb is what Qt's X11 platform plugin connects through; it is asked the same question here,
// loaded by hand so that the program does not link the X libraries itself. Without it the answer is
// left to the platform plugin. Returns whether the server answers; the connection that asked is
// handed to `held` (closed, and the library let go, when the last holder lets go).
bool xServerAnswers(const QByteArray& display, std::shared_ptr<void>* held)
{
    void* xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb) {
        return true;
    }
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(::dlsym(xcb, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(::dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(xcb, "xcb_disconnect"));
    if (!connect || !hasError || !disconnect) {
        ::dlclose(xcb);
        return true;
    }
    int screen = 0;
    void* connection = connect(display.constData(), &screen);
    const bool answers = connection && hasError(connection) == 0;
    *held = std::shared_ptr<void>(connection, [xcb, disconnect](void* c) {
        if (c) {
            disconnect(c);
        }
        ::dlclose(xcb);
    });
    return answers;
}

} // namespace

DisplayProbe probeDisplay()
{
    DisplayProbe probe;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray x11 = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    if (!platform.isEmpty() && !platform.startsWith("xcb")) {
        // offscreen, wayland, vnc...: the caller chose, and Qt reports its own failures.
        probe.state = DisplayProbe::State::Available;
        return probe;
    }
    if (platform.isEmpty() && !wayland.isEmpty()) {
        probe.state = DisplayProbe::State::Available;
        return probe;
    }
    if (x11.isEmpty()) {
        probe.state = DisplayProbe::State::None;
        return probe;
    }
    probe.name = QString::fromLocal8Bit(x11);
    probe.state =
        xServerAnswers(x11, &probe.connection) ? DisplayProbe::State::Available : DisplayProbe::State::Unreachable;
    if (probe.state != DisplayProbe::State::Available) {
        probe.connection.reset();
    }
    return probe;
}

} // namespace app
