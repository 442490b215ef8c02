#pragma once

#include <QPointer>
#include <QWidget>

class ProgressSpinner;
class QLabel;
class QLineEdit;
class QToolButton;
class SongEditorViewModel;

// The song's tempo in the song editor's toolbar: "BPM", the tempo to type (empty: no tempo; a
// typed tempo is taken on Return or when the field loses the focus), the button that detects it
// from the song's sound (a spinner while it runs; unavailable until the sound is read), and a dot
// in the colour of the last detection's confidence, whose tooltip says how sure it was. The
// tempo's text takes the same colour.
class TempoControls : public QWidget {
    Q_OBJECT

public:
    explicit TempoControls(SongEditorViewModel& model, QWidget* parent = nullptr);

    QLineEdit* bpmField() const { return bpmField_; }
    QToolButton* detectButton() const { return detectButton_; }
    ProgressSpinner* detectSpinner() const { return detectSpinner_; }
    QLabel* confidenceDot() const { return confidenceDot_; }

    // The tempo as the field shows it: in the user's locale, without needless decimals.
    static QString bpmText(const std::optional<double>& bpm);

private:
    void commitTypedTempo();
    void showTempo();
    void showDetection();

    QPointer<SongEditorViewModel> model_;
    QLineEdit* bpmField_;
    QToolButton* detectButton_;
    ProgressSpinner* detectSpinner_;
    QLabel* confidenceDot_;
};
