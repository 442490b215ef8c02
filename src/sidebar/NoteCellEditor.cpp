/*
 * Wraps a line edit and an error line below it into one cell editor. The widget judges nothing
 * itself: it passes on Return and the loss of focus as signals, and whoever owns it hands back an
 * error text to show. Typing clears that error again.
 */
#include "sidebar/NoteCellEditor.h"

#include "ui/StageStyle.h"
#include "ui/StageTextFieldStyle.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int noteFieldWidth = 44;
const QString errorOutline = QStringLiteral("QLineEdit { border: 1px solid %1; }");
} // namespace

NoteCellEditor::NoteCellEditor(Kind kind, QWidget* parent)
    : QWidget(parent), kind_(kind), field_(new QLineEdit(this)) {
    StageTextFieldStyle::apply(field_, noteFieldWidth, Qt::AlignRight);
    // Kept after the shared style is applied, so that setError can return to exactly this look.
    baseStyle_ = field_->styleSheet();
    field_->setPlaceholderText(kind == Kind::note ? QStringLiteral("0") : QStringLiteral("—"));
    errorLine_ = StageStyle::label({}, StageStyle::systemFont(10), StageStyle::red, this);
    errorLine_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(field_, 0, Qt::AlignRight);
    layout->addWidget(errorLine_, 0, Qt::AlignRight);
    setFocusProxy(field_);
    field_->installEventFilter(this);
    connect(field_, &QLineEdit::returnPressed, this, &NoteCellEditor::submitted);
    // textEdited comes from the user's typing only, so a setText from code leaves a shown error in
    // place.
    connect(field_, &QLineEdit::textEdited, this, [this] { setError({}); });
}

QString NoteCellEditor::text() const {
    return field_->text();
}

void NoteCellEditor::setText(const QString& text) {
    field_->setText(text);
}

QString NoteCellEditor::error() const {
    return errorLine_->text();
}

void NoteCellEditor::setError(const QString& error) {
    errorLine_->setText(error);
    errorLine_->setVisible(!error.isEmpty());
    // The outline is appended to the base style instead of the current one, so repeated errors
    // don't pile up rules.
    field_->setStyleSheet(error.isEmpty() ? baseStyle_
                                          : baseStyle_ + errorOutline.arg(StageStyle::red.name()));
    adjustSize();
}

bool NoteCellEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::FocusOut)
        Q_EMIT focusLeft();
    // The focus event is only observed; the field still receives it and finishes its own handling.
    return QWidget::eventFilter(watched, event);
}
