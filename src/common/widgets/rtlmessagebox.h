#pragma once
// The right-to-left message box: an Arabic dialog whose icon, text and buttons are laid out from
// the right, shown instead of the stock message box while UseRtlMessageBox is on.

#include "common/messagedialog.h"

#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;
class QPushButton;

namespace common {

class TMessageForm final : public QDialog {
public:
    explicit TMessageForm(QWidget* parent = nullptr);

    // The button that answers Enter and the one that answers Escape; null when there is none.
    QPushButton* defaultButton() const { return m_default; }
    QPushButton* cancelButton() const { return m_cancel; }
    int helpContext() const { return m_helpContext; }
    void setHelpContext(int context) { m_helpContext = context; }
    // Empty: the installation's manual (common/help.h).
    const QString& helpFile() const { return m_helpFile; }
    void setHelpFile(const QString& file) { m_helpFile = file; }

    // Hands a page to the desktop's opener (QDesktopServices::openUrl unless replaced); false when
    // it could not.
    using UrlOpener = std::function<bool(const QUrl&)>;
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }
    // The page the Help button opens: the help file at the help context.
    QUrl helpUrl() const;
    // What the Help button does; the box stays open.
    void showHelp();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend TMessageForm* CreateRtlMessageDialog(const QString& message, MessageKind kind, ButtonSet buttons);
    QPushButton* m_default = nullptr;
    QPushButton* m_cancel = nullptr;
    int m_helpContext = 0;
    QString m_helpFile;
    UrlOpener m_openUrl;
};

// Builds the box for one message (not shown yet); the caller owns it.
TMessageForm* CreateRtlMessageDialog(const QString& message, MessageKind kind, ButtonSet buttons);
int RtlMessageDlgPos(const QString& message, MessageKind kind, ButtonSet buttons, int helpContext, int x, int y,
                     const QString& helpFile = {});
int RtlMessageDlg(const QString& message, MessageKind kind, ButtonSet buttons, int helpContext = 0);

// The dispatcher's presenter for the right-to-left box.
class RtlBoxPresenter final : public MessagePresenter {
public:
    int present(const QString& message, MessageKind kind, ButtonSet buttons, int helpContext) override
    {
        return RtlMessageDlg(message, kind, buttons, helpContext);
    }
};

} // namespace common
