#pragma once
// Whether the designer has a display to open its window on. Qt ends the process when the display
// its platform plugin was given does not answer, so the program asks first and says so instead.

#include <QString>

#include <memory>

namespace app {

struct DisplayProbe {
    enum class State {
        Available,   // a platform was chosen, or the display answered
        None,        // nothing names a display
        Unreachable, // DISPLAY names an X server that does not answer
    };
    State state = State::None;
    QString name; // the display asked, for the message
    // The probe's own connection, held until the toolkit has connected: an X server that has no
    // other client (a bare Xvfb) starts over when its last client leaves and refuses connections
    // meanwhile, so letting go first would leave the window nowhere to go.
    std::shared_ptr<void> connection;
};

DisplayProbe probeDisplay();

} // namespace app
