#pragma once

#include <QWidget>

#include <functional>

class QToolButton;
class QVBoxLayout;
class UserDefaults;

// The collapsible "FX Rack" section at the foot of the sidebar. It starts collapsed until the
// performer first opens it, and stays as it was left across launches (the setting
// "sidebarFXRackExpanded", written at every change).
class FxRackDisclosure : public QWidget {
    Q_OBJECT

public:
    static inline const QString expandedKey = QStringLiteral("sidebarFXRackExpanded");

    explicit FxRackDisclosure(UserDefaults& defaults, QWidget* parent = nullptr);

    bool isExpanded() const;
    void setExpanded(bool isExpanded);
    QToolButton* header() const { return header_; }
    // The section's body, shown while it is expanded.
    QWidget* body() const { return body_; }
    // How the section's content (the effect rack) is made: the first time the section is
    // expanded (now, when it already is), placed in the body at least 400 pt high. A collapsed
    // rack costs nothing at start-up.
    void setContentMaker(std::function<QWidget*()> makeContent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void makeContentOnce();

    UserDefaults& defaults_;
    std::function<QWidget*()> makeContent_;
    QToolButton* header_;
    QWidget* body_;
};
