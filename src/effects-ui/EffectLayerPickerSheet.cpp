/*
 * Builds the whole sheet in the constructor: a header with the cancel button, then a heading for
 * each category followed by a button per effect. A click on an effect emits its ID and does not
 * close the dialog, so whoever receives the choice decides when the sheet goes. Cancelling rejects
 * the dialog without emitting a choice.
 */
#include "effects-ui/EffectLayerPickerSheet.h"

#include "effects-ui/SheetFrame.h"
#include "render/EffectCategory.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int pickerMinimumWidth = 360;
constexpr int pickerIdealWidth = 400;
constexpr int pickerMinimumHeight = 400;
} // namespace

EffectLayerPickerSheet::EffectLayerPickerSheet(QWidget* parent)
    : QDialog(parent), cancel_(new QPushButton(tr("Cancel"), this)) {
    setWindowModality(Qt::WindowModal);
    setMinimumSize(pickerMinimumWidth, pickerMinimumHeight);
    // Opens at 400 by 500, above the minimum of 360 by 400.
    resize(pickerIdealWidth, pickerMinimumHeight + 100);
    auto* header = new QHBoxLayout;
    header->addWidget(StageStyle::label(tr("Add Effect Layer"),
                                        StageStyle::systemFont(15, QFont::Bold),
                                        StageStyle::primaryText, this));
    header->addStretch(1);
    header->addWidget(cancel_);

    QVBoxLayout* sections = SheetFrame::arrange(*this, header, 12);
    // Headings and buttons are parented to the widget that carries the sections layout, not to the
    // dialog.
    QWidget* content = sections->parentWidget();
    for (const EffectCategory& category : EffectCategory::allCases()) {
        QFont titleFont = StageStyle::monospacedFont(9, QFont::Bold);
        titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        auto* title =
            StageStyle::label(category.rawValue(), titleFont, category.displayColor(), content);
        title->setContentsMargins(4, 0, 4, 0);
        sections->addWidget(title);
        for (const QString& effectID : category.effectIDs()) {
            auto* button = new QPushButton(content);
            button->setFlat(true);
            button->setProperty("effectID", effectID);
            button->setText(EffectCategory::displayName(effectID) + QStringLiteral("  ·  ") +
                            effectID);
            SymbolIcon::apply(*button, QStringLiteral("plus.circle.fill"));
            // Reversing the direction puts the plus icon to the right of the text.
            button->setLayoutDirection(Qt::RightToLeft);
            button->setStyleSheet(QStringLiteral("QPushButton { background: %1; "
                                                 "border-radius: 6px; padding: 8px 10px; "
                                                 "text-align: left; }")
                                      .arg(StageStyle::white04.name(QColor::HexArgb)));
            sections->addWidget(button);
            effectButtons_.append(button);
            // The ID is captured by copy, because the loop's reference is gone by the time of a
            // click.
            connect(button, &QPushButton::clicked, this,
                    [this, effectID] { Q_EMIT effectChosen(effectID); });
        }
    }
    // Takes up spare height, so that the sections stay packed at the top.
    sections->addStretch(1);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}
