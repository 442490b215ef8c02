#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QToolButton;

// A progress card that floats over the bottom edge of its parent (the main window's content):
// as wide as the parent less 16 on each side, 8 above the edge, on the rounded card surface that
// every progress card shares. It follows the parent's size; what it shows is the subclass's,
// taken again once per turn of the event loop however many changes came in it.
class BottomProgressCard : public QWidget {
    Q_OBJECT

public:
    explicit BottomProgressCard(QWidget* parent = nullptr);

protected:
    // Asks for refresh() at the next turn of the event loop, once.
    void scheduleRefresh();
    virtual void refresh() = 0;
    // The parts every progress card shows, in the cards' one style: the title, the percentage
    // (36 wide, to the right), the cancel button with its help text and the thin bar.
    QLabel* makeTitle();
    QLabel* makePercentage();
    QToolButton* makeCancelButton(const QString& help);
    QProgressBar* makeBar();
    // Lays the card out: the row above the bar, then any further lines.
    void layOut(QHBoxLayout* row, const QList<QWidget*>& below);
    // Puts the card in its place for its present size hint.
    void placeAtBottom();
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isRefreshPending_ = false;
};
