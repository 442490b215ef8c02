#include "output-ui/PlayerStackView.h"

#include "render/PlayerSurface.h"

#include <QCoreApplication>
#include <QVBoxLayout>

PlayerStackView::PlayerStackView(const std::vector<SimplePlayerView::Description>& decks,
                                 bool isPreview, const Clock& clock, QWidget* parent)
    : QWidget(parent), surface_(new PlayerSurface(decks, isPreview, clock)) {
    // Native before it is shown, or a later native sibling covers it without a word. Its
    // ancestors stay alien: the window around it paints and flushes as one.
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAttribute(Qt::WA_NativeWindow);
    auto* container = QWidget::createWindowContainer(surface_, this);
    container->setAttribute(Qt::WA_NativeWindow);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(container);
    // A render thread still drawing at exit crashes the process: stop it first.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { surface_->shutdown(); });
}

PlayerStackView::~PlayerStackView() {
    surface_->shutdown();
}
