#pragma once
// XML-RPC as flrig's clients speak it, as pure functions: a methodCall body becomes the method's
// name and its parameters, and an answer becomes a methodResponse or a fault, written the way
// flrig's own server (XmlRpc++) writes them: strings as bare <value> text, integers as <i4>,
// doubles as <double>. No sockets here; FlrigServer does the talking.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace olvane::flrig {

struct Value {
    enum class Type { Nil, Int, Bool, Double, String, Array, Struct };
    Type type = Type::Nil;
    qint64 integer = 0;          // Int, Bool (0 or 1)
    double number = 0;           // Double
    QString text;                // String
    std::vector<Value> items;    // Array; Struct: the members' values
    std::vector<QString> names;  // Struct: the members' names, in step with items

    static Value Int(qint64 v);
    static Value Double(double v);
    static Value String(const QString& v);
    static Value Array(std::vector<Value> v);
    static Value Strings(const QStringList& v);  // an array of strings

    bool IsNumber() const { return type == Type::Int || type == Type::Double; }
    double Number() const { return type == Type::Double ? number : static_cast<double>(integer); }
};

struct Call {
    QByteArray method;
    std::vector<Value> params;
};

// Values nest no deeper than this in a call (arrays of arrays...).
constexpr int kMaxDepth = 16;

// A methodCall body: its method and parameters, or nothing with the reason in *error. Processing
// instructions before the root element are skipped (hamlib sends `<?clientid="hamlib(n)"?>`,
// which is not well-formed XML); a document type declaration is refused.
std::optional<Call> ParseCall(const QByteArray& body, QString* error);

// A methodResponse carrying value, and a fault with its code and text.
QByteArray FormatResponse(const Value& value);
QByteArray FormatFault(int code, const QString& text);

}  // namespace olvane::flrig
