#pragma once

#include <QScrollArea>

class QLabel;
class QVBoxLayout;

// The "About" tab: the program's icon, name, tagline and version; links to the maker's pages;
// the legal line; and the libraries the program ships with their licences.
class AboutTab : public QScrollArea {
    Q_OBJECT

public:
    // The icon is the application's window icon.
    explicit AboutTab(QWidget* parent = nullptr);

    QLabel* versionLabel() const { return version_; }
    QLabel* legalLabel() const { return legal_; }
    // The links, in the order shown (the maker's pages the build names, then each library's
    // source page).
    QList<QLabel*> links() const { return links_; }

protected:
    // The legal line's year is the year it is shown in.
    void showEvent(QShowEvent* event) override;

private:
    void addIdentityCard(QVBoxLayout* column);
    void addLinksCard(QVBoxLayout* column);
    void addAcknowledgmentsCard(QVBoxLayout* column);

    QLabel* version_ = nullptr;
    QLabel* legal_ = nullptr;
    QList<QLabel*> links_;
};
