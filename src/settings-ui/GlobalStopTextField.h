#pragma once

#include <QLineEdit>

class PlaybackSettings;

// The field of the global stop note. It shows the note (also when it changes elsewhere) and takes
// what was typed on Return or when it loses the focus: a whole number is clamped to 0…127 and
// stored when it differs from the note; anything else brings the note's text back.
class GlobalStopTextField : public QLineEdit {
    Q_OBJECT

public:
    explicit GlobalStopTextField(PlaybackSettings& settings, QWidget* parent = nullptr);

    void commit();

private:
    void syncDraft();

    PlaybackSettings& settings_;
};
