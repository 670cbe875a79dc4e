#pragma once
// The line protocol of hamlib's rigctld, as pure functions: a received line becomes commands
// (short letters or long "\name" forms, with the extended response protocol when the line
// starts with "+" or another punctuation mark), and a command's result becomes the bytes
// rigctld would send for it. No sockets and no radio here; RigctldServer and RigctldCommands
// do the talking and the acting.

#include <QByteArray>
#include <QList>
#include <vector>

namespace olvane::rigctld {

// What a command does; Other is every command hamlib knows that this port does not carry out.
enum class Id {
    SetFreq,
    GetFreq,
    SetMode,
    GetMode,
    SetVfo,
    GetVfo,
    SetSplitVfo,
    GetSplitVfo,
    SetSplitFreq,
    GetSplitFreq,
    SetSplitMode,
    GetSplitMode,
    SetPtt,
    GetPtt,
    SetLevel,
    GetLevel,
    SetFunc,
    GetFunc,
    GetPowerstat,
    SetLockMode,
    GetLockMode,
    GetVfoInfo,
    ChkVfo,
    DumpState,
    Quit,
    Other,
};

struct CommandSpec {
    unsigned char letter;  // the short form; 0 when there is only the long name
    const char* name;      // the long form without its backslash
    Id id;
    int inputs;               // arguments it takes
    bool restOfLine;          // its one argument is the rest of the line (send_morse, send_cmd)
    const char* outputs[5];   // labels of its answered values (extended protocol)
    bool bareValues;          // values go out without their labels (get_level, get_func)
    bool newlineAfterValues;  // values end with a newline whatever the separator
};

// Every command of hamlib 4.5's rigctld, so that each known command takes its arguments.
const std::vector<CommandSpec>& Commands();
const CommandSpec* FindLetter(unsigned char letter);
const CommandSpec* FindName(const QByteArray& name);

struct Command {
    enum class Error { None, Unknown, Malformed };
    const CommandSpec* spec = nullptr;  // null for an unknown command
    QList<QByteArray> args;
    bool extended = false;
    char separator = '\n';  // the extended protocol's value separator
    Error error = Error::None;
};

// One received line (without its line end) as the commands it holds: a command's arguments
// follow it on the line, and whatever follows them is the next command. Empty and comment
// lines hold none. A leading "+" asks for the extended protocol with newlines, another
// punctuation mark for the extended protocol with that mark between values.
std::vector<Command> ParseLine(const QByteArray& line);

// hamlib's numbers as rigctld reads them: the leading part of the text must be a number.
bool ParseDouble(const QByteArray& text, double* value);
bool ParseInt(const QByteArray& text, long* value);

// The bytes rigctld sends for a command that ended with code (0 or a negative hamlib error)
// and answered values (only when it succeeded).
QByteArray FormatAnswer(const Command& command, int code, const QList<QByteArray>& values = {});
// The answer to an unknown command or a line that is not a command.
QByteArray FormatError(const Command& command);

// Value texts as rigctld prints them.
QByteArray FormatFloat(double value);  // "%f"

}  // namespace olvane::rigctld
