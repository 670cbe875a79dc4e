#pragma once
// Tells the user, once per file, of a data or settings file the program could not read or
// write (FileProblems), through the prompt, after whatever is under way has ended. While the
// program closes nobody is asked: the log on standard error (olvane.files) says it.

#include <QObject>
#include <QString>
#include <functional>

namespace olvane {

class Services;

class FileProblemNotice : public QObject {
    Q_OBJECT
public:
    FileProblemNotice(Services& app, std::function<bool()> closing);

    // The message for a problem as FileProblems tells it.
    QString Text(int kind, const QString& path, const QString& detail) const;

private:
    Services& app_;
    std::function<bool()> closing_;
};

}  // namespace olvane
