/*
 * Builds the parts shared by the program-list windows. ShowRows refills a list widget without
 * signals, ProgramFieldGrid lays out three labelled fields with a browse button wired to a file
 * dialog, and FocusControl finds a control by the number stored as its object name.
 */
#include "ProgramFields.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "base/Services.h"

namespace olvane {

void ShowRows(QListWidget* list, const QStringList& rows, int current) {
    // The blocker keeps clear, addItems and setCurrentRow from emitting the list's signals, so
    // row-change handlers do not run for a refill.
    const QSignalBlocker blocker(list);
    list->clear();
    list->addItems(rows);
    list->setCurrentRow(current);
}

QGridLayout* ProgramFieldGrid(QWidget* window, Services& app,
                              const std::array<std::pair<QString, QLineEdit*>, 3>& fields,
                              int browseRow, QPushButton* browse) {
    auto* grid = new QGridLayout;
    for (int row = 0; row < 3; ++row) {
        const auto& [label, field] = fields[row];
        grid->addWidget(new QLabel(label, window), row, 0);
        grid->addWidget(field, row, 1, 1, row == browseRow ? 1 : 2);
    }
    QLineEdit* program = fields[browseRow].second;
    program->setMinimumWidth(320);
    grid->addWidget(browse, browseRow, 2);
    QObject::connect(browse, &QPushButton::clicked, window, [window, program, &app] {
        const QString path = QFileDialog::getOpenFileName(
            window, QString(), program->text(), app.Translate(QStringLiteral("Programs (*)")));
        // The dialog opens at the field's current text; a cancelled dialog returns an empty path,
        // which leaves the field unchanged.
        if (!path.isEmpty()) program->setText(path);
    });
    return grid;
}

void FocusControl(QWidget* window, int id) {
    if (id == 0) return;
    if (QWidget* control = window->findChild<QWidget*>(QString::number(id))) control->setFocus();
}

}  // namespace olvane
