#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// One level meter of the audio-reactive panel: a bar that fills from the bottom in the band's
// colour (a value limited to 0…1), its label, and the value as a percentage.
class LevelMeter : public QWidget {
    Q_OBJECT

public:
    LevelMeter(const QString& label, const QColor& color, QWidget* parent = nullptr);

    void setValue(float value);
    float value() const { return value_; }
    QString percentText() const;

private:
    class Bar;

    Bar* bar_;
    QLabel* percent_;
    float value_ = 0;
};
