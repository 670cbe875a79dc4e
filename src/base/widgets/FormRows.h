#pragma once
// The rows of a settings dialog on a grid: a caption, its field and an optional unit.

#include <QGridLayout>
#include <QLabel>
#include <QWidget>

namespace olvane {

class FormRows {
public:
    // The captions belong to owner; the grid goes into owner's layout.
    explicit FormRows(QWidget* owner) : owner_(owner), grid_(new QGridLayout) {}

    void Add(const char* caption, QWidget* field, const char* unit = nullptr) {
        grid_->addWidget(new QLabel(QString::fromLatin1(caption), owner_), row_, 0);
        grid_->addWidget(field, row_, 1);
        if (unit) grid_->addWidget(new QLabel(QString::fromLatin1(unit), owner_), row_, 2);
        ++row_;
    }
    // A field without a caption, under the one above.
    void AddField(QWidget* field) { grid_->addWidget(field, row_++, 1); }
    // A control across the caption, field and unit columns.
    void AddWide(QWidget* control) { grid_->addWidget(control, row_++, 0, 1, 3); }

    QGridLayout* Grid() const { return grid_; }

private:
    QWidget* owner_;
    QGridLayout* grid_;
    int row_ = 0;
};

}  // namespace olvane
