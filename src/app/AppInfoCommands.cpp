/*
 * Makes both actions once, owned by this object, and connects only the About action to a handler
 * here; the settings action is left for its user to connect.
 */
#include "app/AppInfoCommands.h"

#include "platform/AppIdentity.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>

AppInfoCommands::AppInfoCommands(DialogHost host, QObject* parent)
    : QObject(parent), host_(std::move(host)) {
    about_ = new QAction(tr("About ") + appDisplayName(), this);
    about_->setMenuRole(QAction::AboutRole);
    connect(about_, &QAction::triggered, this, &AppInfoCommands::showAboutPanel);
    settings_ = new QAction(tr("Settings…"), this);
    settings_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    settings_->setMenuRole(QAction::PreferencesRole);
}

void AppInfoCommands::showAboutPanel() {
    auto* panel = new QMessageBox(host_.window());
    // open() below returns at once, so the panel lives on the heap and deletes itself when closed.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowTitle(tr("About ") + appDisplayName());
    panel->setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    // The bold tags make this rich text, so the name is escaped.
    panel->setText(QStringLiteral("<b>%1</b>").arg(appDisplayName().toHtmlEscaped()));
    panel->setInformativeText(appVersionString());
    panel->setStandardButtons(QMessageBox::Ok);
    panel->open();
}
