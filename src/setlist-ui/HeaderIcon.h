#pragma once

#include <QIcon>
#include <QWidget>

// The application's icon at the head of the sidebar: scaled to fit a square frame, its corners
// rounded, with a soft accent glow around it. The glow reaches beyond the frame, so the widget is
// larger than the icon by the glow's reach on every side. Without an icon it shows nothing.
class HeaderIcon : public QWidget {
    Q_OBJECT

public:
    static constexpr int side = 36;
    static constexpr double cornerRadius = 6;
    static constexpr double glowRadius = 8;
    static constexpr double glowOpacity = 0.35;
    static constexpr int reach = 8; // the glow's radius, in whole pixels

    explicit HeaderIcon(const QIcon& icon, QWidget* parent = nullptr);

    // Where the icon lies in the widget.
    QRect frame() const { return {reach, reach, side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon icon_;
};
