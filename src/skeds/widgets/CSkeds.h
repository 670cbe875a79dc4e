#pragma once
// The Skeds tab page: the list of skeds, the fields of one sked and the buttons that store,
// delete, delete by range and repeat skeds, shown from and forwarded to a SkedList. The
// countdown windows of due skeds open over the page's window.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimeEdit;

namespace olvane {

class CNumEdit;
class Services;
class SkedActivation;
class SkedList;

class CSkeds : public QWidget {
    Q_OBJECT
public:
    // activation: the due-sked check whose countdowns this page shows (none: no countdowns).
    CSkeds(SkedList& model, SkedActivation* activation, Services& app, QWidget* parent = nullptr);

private:
    struct VfoFields {
        CNumEdit* frequency;
        QComboBox* mode;
        QComboBox* filter;
    };

    QLayout* BuildFields();
    void SetToolTips(Services& app);
    void Connect();
    void ShowState();
    void TakeFields();
    void Focus(int field);

    SkedList& model_;
    QListWidget* list_;
    QPushButton* delete_;
    QPushButton* new_;
    QPushButton* save_;
    QPushButton* deleteRange_;
    QPushButton* recur_;
    QCheckBox* autoDeleteOld_;
    QLineEdit* description_;
    QTimeEdit* time_;
    QDateEdit* date_;
    VfoFields a_;
    VfoFields b_;
    QCheckBox* split_;
    QComboBox* activeVfo_;
    QComboBox* recording_;
    CNumEdit* minutes_;
};

}  // namespace olvane
