/*
 * Fills the section once, in the constructor, with one of three layouts: a built-in generator, a
 * custom generator or a media file. The model is read during construction and not kept, so later
 * changes to the song do not show until a new section is made. Both generator layouts share
 * titledSymbolRow for their heading; the file layout has a smaller row of its own and the path
 * below it.
 */
#include "song-editor/SongSourceSection.h"

#include "song-editor/DividerLine.h"
#include "song-editor/GeneratorParameterLabels.h"
#include "song-editor/model/SongEditorViewModel.h"
#include "ui/StageCallout.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Side of the symbol in the generators' heading rows; the file row passes its own smaller size.
constexpr int sourceSymbolSize = 22;

QLabel* sourceCaption(const QString& text, QWidget* parent) {
    return StageStyle::label(text, StageStyle::captionFont(), StageStyle::secondaryText, parent);
}

// The label's object name is the symbol's name, so the icon shown can be found by it. The tint is
// applied to the finished pixmap, so a label does not follow a later change of colour.
QLabel* sourceSymbol(const QString& symbol, const QColor& tint, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(symbol);
    label->setPixmap(SymbolIcon::tinted(SymbolIcon::icon(symbol).pixmap(size, size), tint));
    return label;
}

} // namespace

SongSourceSection::SongSourceSection(const SongEditorViewModel& model, QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("SongSourceSection"));
    layout_->setContentsMargins(20, 20, 20, 20);
    // The order decides when a song has both values set: the built-in generator type wins over the
    // custom kernel name. A song with neither counts as a file. The two generator methods read
    // their optional value without testing it again, so they may only be called from behind these
    // checks.
    if (model.song().generatorType)
        showGenerator(model);
    else if (model.song().customGeneratorKernelName)
        showCustomGenerator(model);
    else
        showFile(model);
}

void SongSourceSection::showGenerator(const SongEditorViewModel& model) {
    const GeneratorType type = *model.song().generatorType;
    layout_->setSpacing(12);
    layout_->addWidget(sourceCaption(QStringLiteral("Generator"), this));
    layout_->addWidget(titledSymbolRow(QStringLiteral("sparkles"), color(type), displayName(type),
                                       QStringLiteral("Procedural GPU shader • 60 FPS")));
    layout_->addWidget(horizontalDividerLine(this, 0.4));
    layout_->addWidget(sourceCaption(QStringLiteral("Parameters"), this));
    auto* parameters = new QVBoxLayout;
    parameters->setSpacing(10);
    // One row for each label the type has; a type without labels leaves just the caption above the
    // note.
    for (const QString& name : generatorParameterLabels(type)) {
        auto* row = new QHBoxLayout;
        QLabel* label =
            StageStyle::label(name, StageStyle::calloutFont(), StageStyle::primaryText, this);
        // The fixed width lines up the values of all rows in one column, however long the names
        // are.
        label->setFixedWidth(100);
        row->addWidget(label);
        // The generator's parameters are not live here: every row reads the middle value.
        QLabel* value = StageStyle::label(QStringLiteral("0.5"), StageStyle::monospacedFont(12),
                                          StageStyle::secondaryText, this);
        value->setFixedWidth(40);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(value);
        // Takes up the spare width, so name and value stay together at the left.
        row->addStretch(1);
        parameters->addLayout(row);
    }
    layout_->addLayout(parameters);
    layout_->addWidget(new StageCallout(
        StageCallout::Kind::info,
        QStringLiteral("Generator parameters will be editable in a future update. Audio "
                       "reactivity is active by default."),
        this));
}

void SongSourceSection::showCustomGenerator(const SongEditorViewModel& model) {
    layout_->setSpacing(12);
    layout_->addWidget(sourceCaption(QStringLiteral("Generator"), this));
    // The file name is the title and the kernel name goes into the subtitle: a kernel named
    // "waves" reads "Custom shader • generator_waves • 60 FPS".
    layout_->addWidget(
        titledSymbolRow(QStringLiteral("doc.text"), StageStyle::accent, model.song().songFilename,
                        QStringLiteral("Custom shader • generator_") +
                            *model.song().customGeneratorKernelName + QStringLiteral(" • 60 FPS")));
    layout_->addWidget(new StageCallout(
        StageCallout::Kind::info,
        QStringLiteral("Custom generator with standard param0-3 parameters. Audio reactivity is "
                       "active by default."),
        this));
}

void SongSourceSection::showFile(const SongEditorViewModel& model) {
    layout_->setSpacing(6);
    layout_->addWidget(sourceCaption(QStringLiteral("File"), this));
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(sourceSymbol(QStringLiteral("film"), StageStyle::tertiaryText, 14, this));
    // Created empty because the text is shortened with the label's own font metrics, which need
    // its font to be set first.
    QLabel* name =
        StageStyle::label({}, StageStyle::monospacedFont(12), StageStyle::secondaryText, this);
    name->setObjectName(QStringLiteral("songFilename"));
    // A name wider than 600 pixels loses its middle, so its beginning and its extension stay
    // readable; a shorter one is shown whole. The limit is fixed and does not follow the section's
    // width. The tooltip has the full name in either case.
    name->setText(name->fontMetrics().elidedText(model.song().songFilename, Qt::ElideMiddle, 600));
    name->setToolTip(model.song().songFilename);
    row->addWidget(name, 1);
    layout_->addLayout(row);
    QLabel* path = StageStyle::label(model.song().songFilePath, StageStyle::systemFont(9),
                                     StageStyle::tertiaryText, this);
    path->setObjectName(QStringLiteral("songFilePath"));
    path->setWordWrap(true);
    // Room for two lines: with a line spacing of 11 pixels the label grows to 22 at most, and what
    // wraps beyond that is not shown.
    path->setMaximumHeight(2 * path->fontMetrics().lineSpacing());
    layout_->addWidget(path);
}

// Builds a symbol with a title and a subtitle beside it. The row is a child of the section, but
// the caller still has to add it to the layout. The labels have fixed object names, which stay
// unique because a section builds at most one such row.
QWidget* SongSourceSection::titledSymbolRow(const QString& symbol, const QColor& tint,
                                            const QString& title, const QString& subtitle) {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(sourceSymbol(symbol, tint, sourceSymbolSize, row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* titleLabel =
        StageStyle::label(title, StageStyle::headlineFont(), StageStyle::primaryText, row);
    titleLabel->setObjectName(QStringLiteral("sourceTitle"));
    texts->addWidget(titleLabel);
    QLabel* subtitleLabel =
        StageStyle::label(subtitle, StageStyle::captionFont(), StageStyle::secondaryText, row);
    subtitleLabel->setObjectName(QStringLiteral("sourceSubtitle"));
    texts->addWidget(subtitleLabel);
    layout->addLayout(texts);
    // Pushes the symbol and the texts to the left edge of the row.
    layout->addStretch(1);
    return row;
}
