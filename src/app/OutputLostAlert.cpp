/*
 * Builds a warning box, shows it with open() so that the caller carries on at once, and returns a
 * pointer that is valid only until the box is closed.
 */
#include "app/OutputLostAlert.h"

#include <QCoreApplication>
#include <QMessageBox>

QMessageBox* OutputLostAlert::present(QWidget* window) {
    auto* alert = new QMessageBox(window);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setIcon(QMessageBox::Warning);
    // This class is no QObject and has no tr(), so the translation context is named by hand.
    alert->setWindowTitle(QCoreApplication::translate("OutputLostAlert", "Output not available"));
    alert->setText(QCoreApplication::translate("OutputLostAlert", "Output not available"));
    alert->setInformativeText(QCoreApplication::translate(
        "OutputLostAlert", "External display disconnected. Live mode has been stopped."));
    alert->setStandardButtons(QMessageBox::Ok);
    alert->setEscapeButton(QMessageBox::Ok);
    alert->open();
    return alert;
}
