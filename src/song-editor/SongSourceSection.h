#pragma once

#include <QWidget>

class QVBoxLayout;
class SongEditorViewModel;

// Where the edited song's picture comes from, at the foot of the MIDI tab: a built-in generator
// (its name and colour and its four parameters), a custom generator shader (the song's name and
// kernel), or a file (its name and path; also for a shader song, which the editor does not tell
// apart). It only shows.
class SongSourceSection : public QWidget {
    Q_OBJECT

public:
    explicit SongSourceSection(const SongEditorViewModel& model, QWidget* parent = nullptr);

private:
    void showGenerator(const SongEditorViewModel& model);
    void showCustomGenerator(const SongEditorViewModel& model);
    void showFile(const SongEditorViewModel& model);
    QWidget* titledSymbolRow(const QString& symbol, const QColor& tint, const QString& title,
                             const QString& subtitle);

    QVBoxLayout* layout_;
};
