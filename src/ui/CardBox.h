#pragma once

#include <QGroupBox>

class PanelStateIndicator;
class QHBoxLayout;
class QLabel;
class SymbolView;

// A stage card of the main window (a group box in the card style) whose title row holds the
// card's symbol and title and, at its right end, what the card's owner puts there; the content
// fills the rest.
class CardBox : public QGroupBox {
    Q_OBJECT

public:
    CardBox(const QString& title, const QString& symbolName, QWidget* parent = nullptr);

    QString titleText() const;
    QString symbolName() const;
    // The content under the title row (the card takes it over).
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    // Shown at the right end of the title row (the card takes it over); none removes it.
    void setTrailing(QWidget* trailing);
    QWidget* trailing() const { return trailing_; }

private:
    SymbolView* symbol_;
    QLabel* title_;
    QHBoxLayout* titleRow_;
    QWidget* content_ = nullptr;
    QWidget* trailing_ = nullptr;
};
