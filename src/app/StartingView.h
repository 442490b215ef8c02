#pragma once

#include "ui/StageBackground.h"

class SplashOverlayView;

// What a main window shows while the application starts, before its content exists: the stage
// backdrop under the boot splash at its first step, as the content shows them when it comes.
class StartingView : public StageBackground {
    Q_OBJECT

public:
    explicit StartingView(QWidget* parent = nullptr);

    SplashOverlayView* splash() const { return splash_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    SplashOverlayView* splash_;
};
