/*
 * Builds a note field with a refusal line below it and a warning triangle inside it. The labels
 * themselves hold the current texts: error and warning read back what setError and setWarning put
 * there. Return and loss of focus go out as signals, while a user's edit clears the refusal
 * directly.
 */
#include "setlist-ui/NoteCellEditor.h"

#include "ui/StageStyle.h"
#include "ui/StageTextFieldStyle.h"
#include "ui/SymbolView.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int noteFieldWidth = 44;
constexpr int warningSide = 11;
constexpr int warningInset = 3; // from the field's leading edge
constexpr int warningGap = 2;   // between the triangle and the number's room
const QString errorOutline = QStringLiteral("QLineEdit { border: 1px solid %1; }");
} // namespace

NoteCellEditor::NoteCellEditor(Kind kind, QWidget* parent)
    : QWidget(parent), kind_(kind), field_(new QLineEdit(this)) {
    StageTextFieldStyle::apply(field_, noteFieldWidth, Qt::AlignRight);
    // Taken after the stage style is applied and before any outline, so that setError can always
    // rebuild the look from it instead of piling rules up.
    baseStyle_ = field_->styleSheet();
    field_->setPlaceholderText(kind == Kind::note ? QStringLiteral("0") : QStringLiteral("—"));
    errorLine_ = StageStyle::label({}, StageStyle::systemFont(10), StageStyle::red, this);
    errorLine_->hide();
    // Inside the field, where the right-aligned number leaves room.
    warningSymbol_ = new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), warningSide,
                                    StageStyle::orange, field_);
    warningSymbol_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(field_, 0, Qt::AlignRight);
    layout->addWidget(errorLine_, 0, Qt::AlignRight);
    // Focus given to the editor goes to the field, so the user can type at once.
    setFocusProxy(field_);
    field_->installEventFilter(this);
    connect(field_, &QLineEdit::returnPressed, this, &NoteCellEditor::submitted);
    // textEdited comes only from the user's edits; setText therefore leaves a shown refusal in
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
    // The outline rule is appended, so it overrides the border of the base style and leaves the
    // rest.
    field_->setStyleSheet(error.isEmpty() ? baseStyle_
                                          : baseStyle_ + errorOutline.arg(StageStyle::red.name()));
    // The refusal line appears or disappears, so the editor takes the new height its layout asks
    // for.
    adjustSize();
}

QString NoteCellEditor::warning() const {
    return warningSymbol_->toolTip();
}

void NoteCellEditor::setWarning(const QString& warning) {
    warningSymbol_->setToolTip(warning);
    warningSymbol_->setAccessibleName(tr("Warning"));
    warningSymbol_->setAccessibleDescription(warning);
    warningSymbol_->setVisible(!warning.isEmpty());
    // The triangle is in no layout and is centred by hand: in a field 23 pixels high it sits 6
    // from the top.
    warningSymbol_->move(warningInset, (field_->height() - warningSide) / 2);
    // The number keeps clear of the triangle.
    const int margin =
        warningInset + warningSide + warningGap - StageTextFieldStyle::horizontalPadding;
    // The text starts after 3 + 11 + 2 = 16 pixels; the style's own padding already supplies part
    // of that, so only the remainder is added.
    field_->setTextMargins(warning.isEmpty() ? 0 : margin, 0, 0, 0);
}

// The filter runs before the field handles the event, and passes it on, so the field still does
// its own focus and resize work.
bool NoteCellEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::FocusOut)
        Q_EMIT focusLeft();
    // A new height would leave the triangle off centre.
    if (watched == field_ && event->type() == QEvent::Resize)
        warningSymbol_->move(warningInset, (field_->height() - warningSide) / 2);
    return QWidget::eventFilter(watched, event);
}
