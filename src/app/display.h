#pragma once
// Whether the designer has a display to open its window on. Qt ends the process when the display
// its platform plugin was given does not answer, so the program asks first and says so instead.

#include <QString>

namespace app {

struct DisplayProbe {
    enum class State {
        Available,   // a platform was chosen, or the display answered
        None,        // nothing names a display
        Unreachable, // DISPLAY names an X server that does not answer
    };
    State state = State::None;
    QString name; // the display asked, for the message
};

DisplayProbe probeDisplay();

} // namespace app
