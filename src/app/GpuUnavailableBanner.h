#pragma once

#include <QWidget>

class QLabel;

// The yellow notice above the main window's panels when the GPU cannot render: "OpenGL
// unavailable", the reason, and what it means for the show.
class GpuUnavailableBanner : public QWidget {
    Q_OBJECT

public:
    explicit GpuUnavailableBanner(const QString& reason, QWidget* parent = nullptr);

    // The reason followed directly by the fixed sentence (which begins with a space).
    static QString message(const QString& reason);
    QString title() const;
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* title_;
    QLabel* text_;
};
