#pragma once

#include <QLabel>

// A plain-text label that shows its text in at most a set number of lines of whatever width it is
// given, so that a long name, path or error never widens its column. Lines break between words,
// or inside a word too long for a line; when text is left over, the last line ends in an
// ellipsis. text() stays the whole text.
class ClampedLabel : public QLabel {
    Q_OBJECT

public:
    ClampedLabel(const QString& text, int maxLines, QWidget* parent = nullptr);

    int maxLines() const { return maxLines_; }
    // The lines shown when the text is laid out `width` pixels wide.
    QStringList linesAt(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int marginWidth() const;
    int marginHeight() const;

    const int maxLines_;
};
