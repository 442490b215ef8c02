#pragma once

#include <QSequentialAnimationGroup>
#include <QWidget>

class QLabel;
class StageSurface;

// The card shown over the main window while it starts: the application's icon with a slowly
// pulsing accent glow, its name and version, the current start-up step and a spinner, on a
// dimmed window. It covers its parent; the card (420 pixels wide) sits 40 pixels above the
// centre. It only draws: its owner sets the step text and removes it.
class SplashOverlayView : public QWidget {
    Q_OBJECT

public:
    static constexpr int cardWidth = 420;
    static constexpr int cardLift = 40;

    SplashOverlayView(const QString& title, const QString& version, const QString& message,
                      QWidget* parent);

    void setMessage(const QString& message);
    QString message() const;
    QString title() const;
    QString version() const;

    // The card's rounded surface, in this widget's coordinates.
    QRect cardRect() const;
    // 0 to 1: where the glow pulse is between its dim and bright ends.
    qreal glow() const;
    bool isGlowPulsing() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeCard();

    StageSurface* card_;
    QLabel* title_;
    QLabel* version_;
    QLabel* message_;
    QWidget* glowRow_;
    QSequentialAnimationGroup pulse_;
};
