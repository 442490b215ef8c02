/*
 * Fills the splash with the application's name, version and first boot message, and stretches it
 * over the whole backdrop at every resize.
 */
#include "app/StartingView.h"

#include "app/BootSequence.h"
#include "app/SplashOverlayView.h"
#include "platform/AppIdentity.h"

StartingView::StartingView(QWidget* parent)
    : StageBackground(parent), splash_(new SplashOverlayView(appDisplayName(), appVersionString(),
                                                             BootSequence::firstMessage(), this)) {}

void StartingView::resizeEvent(QResizeEvent*) {
    splash_->setGeometry(rect());
}
