#pragma once

#include <QTimer>
#include <QWidget>

// An indeterminate circular progress indicator: twelve spokes, the bright one going round once
// a second. It turns only while shown.
class ProgressSpinner : public QWidget {
    Q_OBJECT

public:
    explicit ProgressSpinner(int side, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static constexpr int spokeCount = 12;
    const int side_;
    int step_ = 0;
    QTimer timer_;
};
