// morvenda: the ticket designer. The exit code is always 0.

#include "app/startup.h"
#include "common/messagedialog.h"
#include "common/messages.h"
#include "common/version.h"
#include "common/widgets/messageboxpresenter.h"
#include "common/widgets/rtlmessagebox.h"
#include "designer/designerlaunch.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

bool haveDisplay()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        return true;
    }
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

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
    const bool display = haveDisplay();
    if (display) {
        auto gui = std::make_unique<QApplication>(argc, argv);
        gui->setApplicationDisplayName(QStringLiteral("Morvenda"));
        application = std::move(gui);
        common::setMessagePresenter(&boxes);
        common::setRtlMessagePresenter(&rtlBoxes);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }

    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }

    const auto launch = [&](data::TFirebirdDataModule& module, const QStringList& args) {
        if (!display) {
            common::AppMessageDlg(common::message(common::Msg::NeedsDisplay), common::MessageKind::Error,
                                  {common::Button::OK});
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
    return 0;
}
