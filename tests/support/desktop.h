#pragma once
// A private desktop for one test: a virtual X server (Xvfb) with a window manager (openbox), and
// real mouse and keys sent through the X server with xdotool, the way a person's hands reach a
// program. Nothing is called on the program's widgets.

#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace testsupport {

class Desktop {
public:
    Desktop() = default;
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // The tools a desktop test needs; the names of those missing (empty when all are there).
    static QStringList missingTools();

    // Starts the X server and the window manager; false (with the reason in error()) when it could
    // not.
    bool start(int width = 1600, int height = 1000);
    const QString& display() const { return m_display; }
    const QString& error() const { return m_error; }

    // Runs xdotool on this display; its standard output, trimmed. Empty on failure.
    QString xdotool(const QStringList& arguments, int timeoutMs = 15000) const;
    // The first visible window whose name matches the regular expression; empty while there is
    // none.
    QString findWindow(const QString& namePattern) const;
    // Waits until such a window exists or until alive returns false; empty on timeout.
    QString waitForWindow(const QString& namePattern, int timeoutMs, const std::function<bool()>& alive = {}) const;
    // The window's name as the window system holds it.
    QString windowName(const QString& window) const;
    // Raises the window and gives it the keyboard through the window manager.
    bool activate(const QString& window) const;
    // Left-clicks at a point of the window, in the window's own coordinates.
    void click(const QString& window, int x, int y) const;
    // Presses keys in xdotool's names ("ctrl+a", "Right", "Return"), one after another.
    void keys(const QStringList& keys) const;
    // Types text into the focused widget.
    void type(const QString& text) const;
    // The window's size; (0, 0) when it is not known.
    QSize windowSize(const QString& window) const;
    // A picture of the whole screen (ImageMagick's import); false when it could not be taken.
    bool screenshot(const QString& path) const;

private:
    QProcess m_server;
    QProcess m_manager;
    QString m_display;
    QString m_error;
};

} // namespace testsupport
