/*
 * Serves each rigctld connection by reading whole lines, parsing them into the connection's
 * command queue and answering the commands strictly in order. Commands that only read panel state
 * are answered at once inside Process. Any other command is submitted to the panel's request
 * queue, and Process returns, leaving the later commands queued until it runs again.
 */
#include "RigctldServer.h"

#include <hamlib/rig.h>
#include <QTcpSocket>

namespace olvane {

using rigctld::Command;

RigctldServer::RigctldServer(Panel& panel)
    : PortServer(panel, {"Rigctld", 4532, "rigctld", "rigctld", kMaxConnections, kMaxUnsent,
                         // Past a line's worth the socket stops reading: a client that sends
                         // faster than the radio answers waits in TCP, not in our memory.
                         kMaxLine + 2}),
      commands_(panel) {}

RigctldServer::~RigctldServer() {
    Stop();
}

bool RigctldServer::TakeLine(quint64 id, Connection& c) {
    QTcpSocket* socket = c.socket;
    if (!socket->canReadLine()) {
        // No newline yet: more than kMaxLine buffered bytes can never become an acceptable line,
        // so the connection is dropped.
        if (socket->bytesAvailable() > kMaxLine) Drop(id);
        return false;
    }
    // readLine's limit includes its terminator, so at most kMaxLine plus "\r\n" is read; a longer
    // line arrives without "\n" and is dropped.
    QByteArray line = socket->readLine(kMaxLine + 3);
    if (!line.endsWith('\n')) {
        Drop(id);
        return false;
    }
    line.chop(1);
    if (line.endsWith('\r')) line.chop(1);
    if (line.size() > kMaxLine) {
        Drop(id);
        return false;
    }
    // One line may hold several commands; they are appended in line order.
    for (const Command& command : rigctld::ParseLine(line)) c.commands.push_back(command);
    return true;
}

void RigctldServer::Process(quint64 id) {
    for (;;) {
        // The connection is looked up again on each pass, and the loop ends once it is gone.
        auto it = connections_.find(id);
        if (it == connections_.end()) return;
        Connection& c = it->second;
        if (c.waiting || c.quitting) return;
        if (c.commands.empty()) {
            if (!TakeLine(id, c)) return;
            continue;
        }
        const Command command = c.commands.front();
        c.commands.pop_front();
        if (command.error != Command::Error::None) {
            Send(id, rigctld::FormatError(command));
            continue;
        }
        if (command.spec->id == rigctld::Id::Quit) {
            c.quitting = true;
            SendAndClose(id, rigctld::FormatAnswer(command, RIG_OK));
            return;
        }
        if (RigctldCommands::IsStateRead(command)) {
            const RigctldCommands::Answer a = commands_.Run(command);
            Send(id, rigctld::FormatAnswer(command, a.code, a.values));
            continue;
        }
        // Returning here keeps at most one command per connection in the request queue.
        Queue(id, command);
        return;
    }
}

void RigctldServer::Queue(quint64 id, const Command& command) {
    // The first callable runs the command and returns a Writer that sends its answer; the second
    // sends a busy error in its place. The command is captured by value.
    Submit(
        id,
        [this, id, command] {
            const RigctldCommands::Answer a = commands_.Run(command);
            return Writer([this, id, command, a] {
                Send(id, rigctld::FormatAnswer(command, a.code, a.values));
            });
        },
        [this, id, command] { Send(id, rigctld::FormatAnswer(command, -RIG_BUSBUSY)); });
}

}  // namespace olvane
