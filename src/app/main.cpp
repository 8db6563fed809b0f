// morvenda: the ticket designer. The exit code is 0, except when the designer had no display to open
// on: then it is 1 (kNoDisplayExitCode), after the one line that says so.

#include "app/display.h"
#include "app/startup.h"
#include "common/messagedialog.h"
#include "common/messages.h"
#include "common/version.h"
#include "common/terminationsignals.h"
#include "common/widgets/messageboxpresenter.h"
#include "common/widgets/rtlmessagebox.h"
#include "designer/designerhost.h"
#include "designer/designerlaunch.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>

namespace {
constexpr int kNoDisplayExitCode = 1;
} // namespace

int main(int argc, char** argv)
{
    // Answered before anything starts, so that a package check or a curious user needs no display,
    // no database and no free single-instance lock.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("morvenda %s\n", common::kVersion);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs("usage: morvenda [-m]\n"
                   "  (no argument)  design the single-weighing ticket\n"
                   "  -m             design the multi-weighing ticket\n"
                   "  --version      print the version\n",
                   stdout);
        return 0;
    }
    // The application object comes first so that even the single-instance refusal is a real box.
    std::unique_ptr<QCoreApplication> application;
    common::MessageBoxPresenter boxes;
    common::RtlBoxPresenter rtlBoxes;
    app::DisplayProbe probe = app::probeDisplay();
    const bool display = probe.state == app::DisplayProbe::State::Available;
    if (display) {
        auto gui = std::make_unique<QApplication>(argc, argv);
        probe.connection.reset();
        // Message boxes take their title from here. Not the display name: under X11 the toolkit
        // appends that to every window title, and the designer's caption must read exactly as set.
        QCoreApplication::setApplicationName(QStringLiteral("Morvenda"));
        // Before the first box: the stock boxes' buttons and the layout direction follow the language.
        designer::applyInterfaceLanguage();
        designer::installHelpKey();
        application = std::move(gui);
        common::setMessagePresenter(&boxes);
        common::setRtlMessagePresenter(&rtlBoxes);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }

    // A session that ends (SIGTERM, SIGINT, SIGHUP) ends this program the ordinary way: the designer
    // keeps the unsaved work and closes, a start-up message is closed, the database is closed after.
    common::TerminationSignals* termination = common::TerminationSignals::install();
    QObject::connect(termination, &common::TerminationSignals::requested, application.get(), [] {
        // Armed first: nothing below may wait for a person, and should something still do so, the
        // recovery copy is on disk by then.
        QTimer::singleShot(4000, [] { std::_Exit(0); });
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            designer::closeModalDialogs();
            // A box may open after the signal (a start-up still under way); it is closed as it comes.
            auto* sweep = new QTimer(QCoreApplication::instance());
            QObject::connect(sweep, &QTimer::timeout, [] { designer::closeModalDialogs(); });
            sweep->start(50);
        }
    });

    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }

    // A designer that could not open at all is a failure for whoever started it (a script, a menu
    // entry on a session without a display); every other way the program ends is normal.
    int exitCode = 0;
    const auto launch = [&](data::TFirebirdDataModule& module, const QStringList& args) {
        if (!display) {
            exitCode = kNoDisplayExitCode;
            const QString text = probe.state == app::DisplayProbe::State::Unreachable
                                     ? common::message(common::Msg::DisplayUnreachable).arg(probe.name)
                                     : common::message(common::Msg::NeedsDisplay);
            common::AppMessageDlg(text, common::MessageKind::Error, {common::Button::OK});
            return;
        }
        designer::LaunchDesigner(module, args);
    };

    try {
        app::RunStartup(arguments, launch);
    } catch (const std::exception& e) {
        // The unhandled-error path: report and end.
        common::AppMessageDlg(common::errorText(e), common::MessageKind::Error, {common::Button::OK});
    }
    designer::ReleaseTicketForm();
    common::setMessagePresenter(nullptr);
    return exitCode;
}
