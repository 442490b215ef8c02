#pragma once

#include <QList>
#include <QWidget>

class QVBoxLayout;
class ShaderRow;

// The rows of a Shaders tab list with a faint divider between two rows, or, without rows, the
// empty line (a symbol and a text in the secondary style).
class ShaderListView : public QWidget {
    Q_OBJECT
public:
    ShaderListView(const QString& emptySymbol, const QString& emptyText, QWidget* parent = nullptr);

    // Replaces the rows (the view takes them).
    void setRows(const QList<ShaderRow*>& rows);
    QList<ShaderRow*> rows() const { return rows_; }
    int dividerCount() const;
    bool isShowingEmptyLine() const;

private:
    QVBoxLayout* layout_;
    QWidget* emptyLine_;
    QList<ShaderRow*> rows_;
    QList<QWidget*> dividers_;
};
