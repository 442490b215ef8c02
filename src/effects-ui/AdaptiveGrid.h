#pragma once

#include <QList>
#include <QWidget>

class QGridLayout;

// Lays its widgets out row by row in as many columns of at least the minimum width as the
// width allows (at least one), the columns sharing the width equally.
class AdaptiveGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int spacing = 8;

    explicit AdaptiveGrid(int minimumColumnWidth, QWidget* parent = nullptr);

    // Takes the widgets, in order; those it held before and are not among them are deleted.
    void setItems(const QList<QWidget*>& items);
    const QList<QWidget*>& items() const { return items_; }
    int columnCount() const { return columns_; }

    static int columnsFor(int width, int minimumColumnWidth);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    int minimumColumnWidth_;
    int columns_ = 1;
    QGridLayout* layout_;
    QList<QWidget*> items_;
};
