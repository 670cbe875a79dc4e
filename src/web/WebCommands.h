#pragma once
// WebCommands: carries out the web page's commands on the panel, through the panel's own
// operations (the ones its buttons use), so a change shows on the panel and announces itself to
// the other links as the panel's own would. WebServer decides when a command may run (the
// panel's request queue); a tuning step goes to the panel's stepping, which adds up the steps
// that arrive while the radio is busy.
//
// Commands (the "op" of a page message): "frequency" {hz}, "step" {hz: a power of ten, signed},
// "mode" {name: one of the panel's mode menu}, "filter" {code 1..3}, "vfo" {vfo 1..3}, "atob",
// "split" {on}, "band" {row of the panel's band menu}.

#include <QJsonObject>
#include <QString>

#include "panel/SplitTransmit.h"

namespace olvane {

class Panel;

class WebCommands {
public:
    struct Result {
        bool ok = true;
        QString error;  // for the page, in the program's language
    };

    explicit WebCommands(Panel& panel) : panel_(panel), split_(panel) {}

    // A command the page may send (ptt and the heartbeat are the server's own).
    static bool IsCommand(const QString& op);
    // Whether the command is well formed; its error for the page when not.
    Result Check(const QJsonObject& command) const;
    // Carries out a well-formed command.
    Result Run(const QJsonObject& command);

    // A step of the panel's tuning (it queues itself while the radio is busy).
    void Step(const QJsonObject& command);

private:
    // The result of a panel operation: taken, else the first failure of the radio.
    Result Outcome(bool took);
    Result Failed(int code) const;
    QString Text(int number) const;

    Panel& panel_;
    SplitTransmit split_;
};

}  // namespace olvane
