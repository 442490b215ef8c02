#pragma once

#include <QWidget>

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
    // Places the section's content (the effect rack) in the body, at least 400 pt high.
    void setContent(QWidget* content);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UserDefaults& defaults_;
    QToolButton* header_;
    QWidget* body_;
};
