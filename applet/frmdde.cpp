/*
 * Wraps the platform's DDE link in a text box held by one hidden window; a link must be open
 * before LinkRequest can fetch data into the text.
 */
#include "applet/frmdde.h"

#include "platform/dde.h"

DdeTextBox::DdeTextBox(QWidget *parent) : QLineEdit(parent) {}

bool DdeTextBox::SetLinkMode(int mode)
{
    // An open link is closed even when the same mode is asked for, so a changed topic or item
    // takes effect. mode_ stays 0 if opening then fails.
    if (mode_ != 0) {
        Dde().CloseLink();
        mode_ = 0;
    }
    if (mode == 0)
        return true;
    if (!Dde().OpenLink(LinkTopic, LinkItem))
        return false;
    mode_ = mode;
    return true;
}

bool DdeTextBox::LinkRequest()
{
    if (mode_ == 0)
        return false;
    // On failure the old text stays.
    const std::optional<QString> data = Dde().RequestLink();
    if (!data)
        return false;
    setText(*data);
    return true;
}

frmDDE::frmDDE() : QWidget(nullptr), txtDDE(new DdeTextBox(this))
{
    setObjectName(QStringLiteral("frmDDE"));
    txtDDE->setObjectName(QStringLiteral("txtDDE"));
    txtDDE->setAccessibleName(QStringLiteral("DDE link"));
}

frmDDE *frmDDE::instance()
{
    static frmDDE *self = new frmDDE();
    return self;
}
