#pragma once

#include <QWidget>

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
    // Puts the card in its place for its present size hint.
    void placeAtBottom();
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isRefreshPending_ = false;
};
