#pragma once

#include <QWidget>

// A capsule with a status dot and one line of text: the dot is green while the status is
// active and faint otherwise; a text too long for the pill ends in an ellipsis.
class StatusPill : public QWidget {
    Q_OBJECT

public:
    explicit StatusPill(QWidget* parent = nullptr);

    QString text() const { return text_; }
    bool isActive() const { return isActive_; }
    void setStatus(const QString& text, bool isActive);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    bool isActive_ = false;
};
