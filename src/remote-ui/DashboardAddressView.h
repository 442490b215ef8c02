#pragma once

#include <QTextEdit>

// The dashboard's address under its QR code: the whole address, centred, broken anywhere over as
// many lines as the width needs (an address has no spaces to break at), never cut off, and
// selectable to be copied in one piece. It is as tall as its lines.
class DashboardAddressView : public QTextEdit {
    Q_OBJECT

public:
    explicit DashboardAddressView(QWidget* parent = nullptr);

    void setAddress(const QString& address);
    QString address() const { return toPlainText(); }

    // The height that shows every line of the address at that width.
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();
};
