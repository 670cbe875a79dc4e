#pragma once
// Pieces shared by the windows that edit a list of programs (the startup programs, the
// plug-ins): a list of rows with the current one, three labelled fields of which one names a
// program with "..." to find it, and the focus on a control named by its identifier.

#include <QString>
#include <QStringList>
#include <array>
#include <utility>

class QGridLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace olvane {

class Services;

// The list shows rows with current (-1 none) chosen, without announcing a change.
void ShowRows(QListWidget* list, const QStringList& rows, int current);

// Three labelled fields, one under the other; "..." follows the field at browseRow and puts
// the program chosen in a file dialog into it.
QGridLayout* ProgramFieldGrid(QWidget* window, Services& app,
                              const std::array<std::pair<QString, QLineEdit*>, 3>& fields,
                              int browseRow, QPushButton* browse);

// Puts the focus into the window's control with this identifier (0 or unknown: nowhere).
void FocusControl(QWidget* window, int id);

}  // namespace olvane
