/*
 * Builds the question's widgets and turns the dialog's acceptance into one signal that carries the
 * checkbox's state. Cancelling ends in a plain reject, so that signal is not sent and a ticked box
 * has no effect.
 */
#include "app/BlackoutConfirmSheet.h"

#include "ui/StageStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

BlackoutConfirmSheet::BlackoutConfirmSheet(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Confirm Blackout"));
    // Blocks input to the parent's window only, not to the application's other windows.
    setWindowModality(Qt::WindowModal);
    setFixedWidth(380);

    auto* title = StageStyle::label(tr("Confirm Blackout"), StageStyle::headlineFont(),
                                    StageStyle::primaryText, this);
    auto* detail = StageStyle::label(tr("This fades the output to black over the stop fade time."),
                                     QApplication::font(), StageStyle::secondaryText, this);
    detail->setWordWrap(true);
    dontAskAgain_ = new QCheckBox(tr("Don't ask again"), this);

    cancel_ = new QPushButton(tr("Cancel"), this);
    // Buttons in a dialog are auto-default unless told otherwise: with the focus on Cancel, Return
    // would then press Cancel instead of Blackout.
    cancel_->setAutoDefault(false);
    blackout_ = new QPushButton(tr("Blackout"), this);
    blackout_->setDefault(true);
    // A destructive choice: drawn in the warning red.
    QPalette destructive = blackout_->palette();
    destructive.setColor(QPalette::ButtonText, StageStyle::red);
    blackout_->setPalette(destructive);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(blackout_, &QPushButton::clicked, this, &QDialog::accept);
    // Hung on the dialog's acceptance rather than on the button's click, so any way of accepting
    // reports the choice, with the box read at that moment.
    connect(this, &QDialog::accepted, this,
            [this] { Q_EMIT blackoutConfirmed(dontAskAgain_->isChecked()); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(blackout_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);
    layout->addWidget(title);
    layout->addWidget(detail);
    layout->addWidget(dontAskAgain_);
    layout->addLayout(buttons);
}

bool BlackoutConfirmSheet::isDontAskAgainChecked() const {
    return dontAskAgain_->isChecked();
}
