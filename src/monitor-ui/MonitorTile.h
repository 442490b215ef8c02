#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QLabel;
class SymbolView;

// One tile of the system monitor: on a faint rounded plate, either a ring gauge with a small
// symbol in its centre or a larger symbol alone, then a value in the tile's colour or white, then
// a caption.
class MonitorTile : public QWidget {
    Q_OBJECT

public:
    enum class Kind { gauge, stat };

    MonitorTile(Kind kind, const QString& caption, const QString& symbolName,
                QWidget* parent = nullptr);

    // The ring's fill (a gauge's only; above 1 fills the whole ring), the value and the colour.
    void showFigure(const QString& valueText, const QColor& color,
                    std::optional<double> ringValue = std::nullopt);
    // Changes the symbol and caption (the thermal tile's follow its state).
    void setSymbolAndCaption(const QString& symbolName, const QString& caption);
    // The value also takes the colour (the thermal tile's does).
    void setTintedValue(bool tinted) { tintedValue_ = tinted; }

    QString valueText() const;
    QString caption() const;
    QColor color() const { return color_; }
    double ringValue() const { return ringValue_; }
    QString symbolName() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Kind kind_;
    QWidget* ringArea_ = nullptr;
    SymbolView* symbol_;
    QLabel* value_;
    QLabel* caption_;
    QColor color_;
    double ringValue_ = 0;
    bool tintedValue_ = false;
};
