#pragma once
// Choosing an app the Linux way: the apps the desktop lists as installed
// (desktop entries, hidden ones left out), by display name and icon, the
// running ones first and marked, narrowed by a search, never this app. What
// an open panel limited to applications is elsewhere; never raw file names.

#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace velorin {

class AppChooser : public QDialog {
    Q_OBJECT
public:
    // `many`: several apps may be chosen at once ("Add"), else one ("Choose").
    explicit AppChooser(bool many, QWidget* parent = nullptr);

    // The rows shown now, as their text reads.
    QStringList rows() const;
    QLineEdit* searchField() const { return search_; }
    QListWidget* list() const { return list_; }
    QPushButton* acceptButton() const { return accept_; }

signals:
    // The chosen apps' bundle identifiers, in the list's order.
    void chosen(const std::vector<std::string>& bundleIDs);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill();
    void finish();

    std::vector<std::string> running_;
    QLineEdit* search_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* accept_ = nullptr;
};

}  // namespace velorin
