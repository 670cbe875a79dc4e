#pragma once
// CFolderChooser: asks for a folder with a prompt. The folder can be typed (a folder that does
// not exist yet included, the caller offers to create it) or picked with "..." from the
// system's folder dialog. Controls are named by their identifiers: the folder field 1152, OK 1,
// Cancel 2.

#include <QDialog>

class QLineEdit;

namespace olvane {

class COlvaneApp;
struct FolderChoice;

class CFolderChooser : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFolderField = 1152;

    CFolderChooser(FolderChoice& model, COlvaneApp& app, QWidget* parent = nullptr);

protected:
    void accept() override;

private:
    FolderChoice& model_;
    QLineEdit* folder_;
};

}  // namespace olvane
