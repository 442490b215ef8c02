#include "support/WheelNotch.h"
#include "ui/StageStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A column of the widgets with room below them to scroll, in a scroll area.
void fillScrollArea(QScrollArea& area, const QList<QWidget*>& widgets, int roomBelow) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    for (QWidget* widget : widgets)
        column->addWidget(widget);
    column->addSpacing(roomBelow);
    area.setWidget(content);
    area.setWidgetResizable(true);
}

// A short scrolling panel, as the sidebar and the settings are, with one control of each kind
// near its top and room below to scroll.
struct ScrollingPanel {
    QScrollArea area;
    QSlider* slider = new QSlider(Qt::Horizontal);
    QSpinBox* spinBox = new QSpinBox;
    QComboBox* picker = new QComboBox;

    ScrollingPanel() {
        StageStyle::applyTo(*qApp);
        slider->setRange(0, 100);
        slider->setValue(50);
        spinBox->setRange(0, 100);
        spinBox->setValue(50);
        picker->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        picker->setCurrentIndex(1);
        fillScrollArea(area, {slider, spinBox, picker}, 2000);
        area.resize(240, 200);
        area.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&area));
        // Active, so that a control can hold the focus; none holds it at first.
        QApplication::setActiveWindow(&area);
        if (QWidget* focused = area.focusWidget())
            focused->clearFocus();
    }

    int scrolled() const { return area.verticalScrollBar()->value(); }
};

struct Control {
    const char* kind;
    std::function<QWidget&(ScrollingPanel&)> widget;
    std::function<int(ScrollingPanel&)> value;
};

const Control controls[] = {
    {"slider", [](ScrollingPanel& p) -> QWidget& { return *p.slider; },
     [](ScrollingPanel& p) { return p.slider->value(); }},
    {"spin box", [](ScrollingPanel& p) -> QWidget& { return *p.spinBox; },
     [](ScrollingPanel& p) { return p.spinBox->value(); }},
    {"picker", [](ScrollingPanel& p) -> QWidget& { return *p.picker; },
     [](ScrollingPanel& p) { return p.picker->currentIndex(); }},
};

} // namespace

TEST(ScrollWheelGuardTest, OverAControlWithoutFocusTheWheelScrollsTheAreaAndLeavesTheValue) {
    for (const Control& control : controls) {
        SCOPED_TRACE(control.kind);
        ScrollingPanel panel;
        QWidget& widget = control.widget(panel);
        const int before = control.value(panel);
        ASSERT_FALSE(widget.hasFocus());
        wheelNotchOver(widget);
        EXPECT_EQ(control.value(panel), before);
        EXPECT_GT(panel.scrolled(), 0);
        EXPECT_FALSE(widget.hasFocus());
        // The wheel does not give the focus either (Qt would, before any filter sees it).
        EXPECT_NE(widget.focusPolicy(), Qt::WheelFocus);
    }
}

TEST(ScrollWheelGuardTest, AControlWithFocusTakesTheWheelAndTheAreaStays) {
    for (const Control& control : controls) {
        SCOPED_TRACE(control.kind);
        ScrollingPanel panel;
        QWidget& widget = control.widget(panel);
        const int before = control.value(panel);
        widget.setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(widget.hasFocus());
        wheelNotchOver(widget);
        EXPECT_NE(control.value(panel), before);
        EXPECT_EQ(panel.scrolled(), 0);
    }
}

// At the end of an inner scroll area, the wheel goes on to the one around it.
TEST(ScrollWheelGuardTest, AnInnerAreaAtItsEndHandsTheWheelToTheOuterOne) {
    StageStyle::applyTo(*qApp);
    QScrollArea outer;
    auto* inner = new QScrollArea;
    inner->setFixedHeight(120);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setValue(40);
    fillScrollArea(*inner, {slider}, 200);
    fillScrollArea(outer, {inner}, 2000);
    outer.resize(240, 300);
    outer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&outer));
    QScrollBar& innerBar = *inner->verticalScrollBar();
    ASSERT_GT(innerBar.maximum(), 0);

    wheelNotchOver(*slider);
    EXPECT_GT(innerBar.value(), 0);
    EXPECT_EQ(outer.verticalScrollBar()->value(), 0);

    innerBar.setValue(innerBar.maximum());
    wheelNotchOver(*slider);
    EXPECT_EQ(innerBar.value(), innerBar.maximum());
    EXPECT_GT(outer.verticalScrollBar()->value(), 0);
    EXPECT_EQ(slider->value(), 40);
}
