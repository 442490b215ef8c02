#pragma once

#include <QWidget>

// The backdrop behind a window's content: it fills the whole window with the stage gradient and
// its two accent glows. Content is laid out inside it.
class StageBackground : public QWidget {
    Q_OBJECT

public:
    explicit StageBackground(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
