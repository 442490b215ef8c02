#include "song-editor/inspector/CurveLaneView.h"

#include "song-editor/ColorOpacity.h"
#include "song-editor/inspector/CurveLaneGeometry.h"
#include "song-editor/model/SongEditorViewModel.h"
#include "ui/StageStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double panelCornerRadius = 5;
constexpr double curveLineWidth = 2;
constexpr double gridLineWidth = 0.5;
constexpr double shadowRadius = 2;

} // namespace

CurveLaneView::CurveLaneView(SongEditorViewModel& model, const QUuid& eventID,
                             const QString& curveID, double height, QWidget* parent)
    : QWidget(parent), model_(&model), eventID_(eventID), curveID_(curveID) {
    setObjectName(QStringLiteral("CurveLaneView"));
    setFixedHeight(int(height));
    setMinimumWidth(40);
    const auto repaint = [this] { update(); };
    connect(&model.document(), &ChoreographyDocument::choreographyChanged, this, repaint);
    for (auto signal :
         {&EditorSelection::selectedCurveIDChanged, &EditorSelection::selectedKeyframeIndexChanged})
        connect(&model.selection(), signal, this, repaint);
}

CurveLaneView::~CurveLaneView() {
    if (drag_ && model_)
        drag_->abandon(*model_);
}

const ParameterCurve* CurveLaneView::curve() const {
    return model_ ? model_->document().findCurve(eventID_, curveID_) : nullptr;
}

bool CurveLaneView::isSelected(int index) const {
    return model_->selection().selectedCurveID() == curveID_ &&
           model_->selection().selectedKeyframeIndex() == index;
}

void CurveLaneView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPanel(painter);
    if (const ParameterCurve* shown = curve()) {
        paintCurve(painter, *shown);
        paintHandles(painter, *shown);
    }
    paintValueMarks(painter);
}

void CurveLaneView::paintPanel(QPainter& painter) const {
    const QRectF panel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(StageStyle::white08, 1));
    painter.setBrush(withOpacity(Qt::black, 0.3));
    painter.drawRoundedRect(panel, panelCornerRadius, panelCornerRadius);
    for (double value : CurveLaneGeometry::gridValues) {
        const double y = CurveLaneGeometry::gridY(value, height());
        painter.setPen(
            QPen(value == 0.5 ? StageStyle::white08 : StageStyle::white04, gridLineWidth));
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
    }
}

// The straight segments between keyframes are the curve: it is evaluated linearly between
// neighbours, so nothing is sampled.
void CurveLaneView::paintCurve(QPainter& painter, const ParameterCurve& curve) const {
    if (curve.keyframes.size() < 2)
        return;
    QPolygonF line;
    for (const Keyframe& keyframe : curve.keyframes)
        line.append(CurveLaneGeometry::point(keyframe, size()));
    painter.setPen(QPen(StageStyle::accent, curveLineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(line);
    QPolygonF area = line;
    area.append({line.last().x(), double(height())});
    area.append({line.first().x(), double(height())});
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(StageStyle::accent, 0.08));
    painter.drawPolygon(area);
}

void CurveLaneView::paintHandles(QPainter& painter, const ParameterCurve& curve) const {
    painter.setPen(Qt::NoPen);
    for (qsizetype i = 0; i < curve.keyframes.size(); ++i) {
        const bool selected = isSelected(int(i));
        const QPointF centre = CurveLaneGeometry::point(curve.keyframes[i], size());
        const double radius = (selected ? CurveLaneGeometry::selectedHandleDiameter
                                        : CurveLaneGeometry::handleDiameter) /
                              2;
        QRadialGradient shadow(centre, radius + shadowRadius);
        shadow.setColorAt(radius / (radius + shadowRadius), withOpacity(Qt::black, 0.5));
        shadow.setColorAt(1, withOpacity(Qt::black, 0));
        painter.setBrush(shadow);
        painter.drawEllipse(centre, radius + shadowRadius, radius + shadowRadius);
        painter.setBrush(selected ? StageStyle::accent : QColor(Qt::white));
        painter.drawEllipse(centre, radius, radius);
    }
}

void CurveLaneView::paintValueMarks(QPainter& painter) const {
    painter.setFont(StageStyle::monospacedFont(7));
    painter.setPen(withOpacity(Qt::white, 0.3));
    const QSizeF box(24, 10);
    const auto drawCentred = [&](const QString& text, QPointF centre) {
        painter.drawText(QRectF(centre - QPointF(box.width() / 2, box.height() / 2), box),
                         Qt::AlignCenter, text);
    };
    drawCentred(QStringLiteral("1.0"), CurveLaneGeometry::topMarkCentre());
    drawCentred(QStringLiteral("0.0"), CurveLaneGeometry::bottomMarkCentre(height()));
}

void CurveLaneView::mousePressEvent(QMouseEvent* event) {
    const ParameterCurve* pressed = curve();
    if (event->button() != Qt::LeftButton || !pressed)
        return;
    if (const auto index =
            CurveLaneGeometry::handleAt(pressed->keyframes, event->position(), size()))
        drag_ = std::make_unique<KeyframeHandleDrag>(eventID_, curveID_, *index, event->position());
}

void CurveLaneView::mouseMoveEvent(QMouseEvent* event) {
    const ParameterCurve* dragged = curve();
    if (drag_ && dragged)
        drag_->moveTo(event->position(), size(), dragged->keyframes, *model_);
}

void CurveLaneView::mouseReleaseEvent(QMouseEvent* event) {
    if (!drag_ || event->button() != Qt::LeftButton)
        return;
    const std::unique_ptr<KeyframeHandleDrag> finished = std::move(drag_);
    finished->finish(*model_);
}

void CurveLaneView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !model_)
        return;
    const Keyframe added = CurveLaneGeometry::keyframeAt(event->position(), size());
    model_->editing().addKeyframe(eventID_, curveID_, added.position, added.value);
}
