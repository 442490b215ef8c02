/*
 * Builds the dashboard controls and keeps them in step with the health server. User input goes to
 * the server through its setters, and the server's signals lead back to refresh, which redraws
 * everything from the server's current values. The widgets are therefore never the source of
 * truth. When the panel is a window of its own, refresh also fits its height to what is now
 * visible.
 */
#include "remote-ui/HealthDashboardPanel.h"

#include "remote-ui/DashboardAddressView.h"
#include "services/HealthDashboardTexts.h"
#include "services/HealthServer.h"
#include "services/QrCodeImage.h"
#include "ui/StageStyle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString colourStyle(const QColor& colour) {
    return QStringLiteral("color: %1;").arg(colour.name());
}

} // namespace

// The panel keeps a reference to the server, which must outlive it. Widgets created here without a
// parent get one when they are added to a layout.
HealthDashboardPanel::HealthDashboardPanel(HealthServer& server, QWidget* parent)
    : QWidget(parent), server_(server), enabled_(new QCheckBox(tr("Enable Remote Dashboard"))),
      details_(new QWidget), port_(new QLineEdit), qrCode_(new QLabel),
      url_(new DashboardAddressView), state_(new QLabel),
      renewToken_(new QPushButton(tr("New Access Code"))) {
    setFixedWidth(280);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(14);
    auto* title = new QLabel(tr("Health Dashboard"));
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    layout->addWidget(title);
    layout->addWidget(enabled_);
    layout->addWidget(details_);

    // Everything except the title and the switch sits in details_, so refresh can hide it all with
    // one call.
    auto* details = new QVBoxLayout(details_);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(14);
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(new QLabel(tr("Port")));
    portRow->addStretch();
    port_->setFixedWidth(72);
    port_->setPlaceholderText(QStringLiteral("8080"));
    port_->setAlignment(Qt::AlignRight);
    portRow->addWidget(port_);
    details->addLayout(portRow);
    qrCode_->setObjectName(QStringLiteral("dashboardQrCode"));
    qrCode_->setAlignment(Qt::AlignCenter);
    // Ten points of white around the code, as the scanner expects a light border.
    qrCode_->setStyleSheet(QStringLiteral("background: white; padding: 10px; border-radius: 8px;"));
    // The padding takes 10 on each side, so a code of 140 needs a label of 160 to be shown uncut.
    qrCode_->setFixedSize(qrSide + 20, qrSide + 20);
    details->addWidget(qrCode_, 0, Qt::AlignHCenter);
    details->addWidget(url_);
    state_->setWordWrap(true);
    details->addWidget(state_);
    details->addWidget(renewToken_);
    auto* warning = new QLabel(HealthDashboardTexts::warningText());
    warning->setWordWrap(true);
    warning->setStyleSheet(colourStyle(StageStyle::orange));
    details->addWidget(warning);

    // The switch also toggles when refresh sets it from the server. The comparison keeps that
    // change from being sent back.
    connect(enabled_, &QCheckBox::toggled, this, [this](bool on) {
        if (on != server_.isEnabled())
            server_.setIsEnabled(on);
    });
    // Sent on Return or when the field loses focus, so a half-typed port is not committed at each
    // key.
    connect(port_, &QLineEdit::editingFinished, this, &HealthDashboardPanel::commitPort);
    connect(renewToken_, &QPushButton::clicked, &server_, &HealthServer::renewToken);
    // The loop works because these signals share one signature: auto has to stand for a single
    // type.
    for (auto signal : {&HealthServer::stateChanged, &HealthServer::isEnabledChanged,
                        &HealthServer::portChanged, &HealthServer::dashboardUrlChanged})
        connect(&server_, signal, this, &HealthDashboardPanel::refresh);
    // No signal has arrived yet, so the first state is fetched here.
    refresh();
}

// The anchor must not be null: it is the parent and gives the position, its lower left corner in
// screen coordinates.
void HealthDashboardPanel::showBelow(HealthServer& server, QWidget* anchor) {
    auto* panel = new HealthDashboardPanel(server, anchor);
    panel->setWindowFlag(Qt::Popup);
    // The popup deletes itself when closed, which is why no pointer to it is kept or returned.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    // Needed here because the refresh in the constructor ran while the panel was still a plain
    // child of the anchor and so skipped the fitting.
    panel->fitHeight();
    panel->show();
}

// A window of its own (the popup), the panel is as tall as its content at its fixed width. The
// layout's own minimum would squeeze the code, the address and the wrapped texts over each other.
void HealthDashboardPanel::fitHeight() {
    // Wrapped labels make the height depend on the width, so the size hint serves only when the
    // layout reports no such dependence.
    resize(width(), hasHeightForWidth() ? heightForWidth(width()) : sizeHint().height());
}

// Empty while the server is not listening, and also as long as the panel itself is not shown,
// since isVisible takes the parents into account.
QString HealthDashboardPanel::shownUrl() const {
    return url_->isVisible() ? url_->address() : QString();
}

// A null image while the server is not listening, because refresh then sets an empty pixmap.
QImage HealthDashboardPanel::shownQrCode() const {
    return qrCode_->pixmap().toImage();
}

void HealthDashboardPanel::refresh() {
    const HealthServer::State state = server_.state();
    const bool isListening = state.kind == HealthServer::State::Kind::listening;
    enabled_->setChecked(server_.isEnabled());
    details_->setVisible(server_.isEnabled());
    // A port being typed is left alone; otherwise a server signal would overwrite it in mid-edit.
    if (!port_->hasFocus())
        port_->setText(QString::number(server_.port()));
    // Empty unless listening, so the address view is cleared as well as hidden and keeps no
    // outdated address.
    const QString url = isListening ? server_.dashboardUrl() : QString();
    qrCode_->setVisible(isListening);
    url_->setVisible(isListening);
    renewToken_->setVisible(isListening);
    url_->setAddress(url);
    qrCode_->setPixmap(isListening ? QPixmap::fromImage(QrCodeImage::make(url, qrSide))
                                   : QPixmap());
    state_->setText(HealthDashboardTexts::stateText(state));
    const QColor colour = isListening                                      ? StageStyle::green
                          : state.kind == HealthServer::State::Kind::error ? StageStyle::red
                                                                           : StageStyle::white55;
    state_->setStyleSheet(colourStyle(colour));
    // The server switched on in the popup shows the code and the texts under it.
    if (isWindow())
        fitHeight();
}

// Text that yields no port leaves the server unchanged. In both cases the field is then set to the
// port the server reports, so rejected input disappears.
void HealthDashboardPanel::commitPort() {
    if (const std::optional<quint16> port = HealthDashboardTexts::portFromText(port_->text()))
        server_.setPort(*port);
    port_->setText(QString::number(server_.port()));
}
