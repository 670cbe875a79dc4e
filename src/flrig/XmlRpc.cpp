/*
 * Turns XML-RPC call bodies into Call values, and Value trees back into methodResponse or fault
 * documents. ParseCall first strips the processing instructions that come before the root element,
 * keeping only a leading XML declaration. CallParser then walks the document with a
 * QXmlStreamReader through methodCall, methodName, params, param and value, recursing through
 * ParseValue and ParseTyped for arrays and structs. Only the first failure's reason is kept, and
 * anything after the call other than blanks, comments and instructions fails the parse. On the way
 * out, writeValue emits each Value recursively inside the frame responseDocument builds, passing
 * text through xmlSafe.
 */
#include "XmlRpc.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>
#include <functional>
#include <limits>

namespace olvane::flrig {

// Each factory sets the type and the one field that type reads; every other field keeps its
// default.
Value Value::Int(qint64 v) {
    Value value;
    value.type = Type::Int;
    value.integer = v;
    return value;
}

Value Value::Double(double v) {
    Value value;
    value.type = Type::Double;
    value.number = v;
    return value;
}

Value Value::String(const QString& v) {
    Value value;
    value.type = Type::String;
    value.text = v;
    return value;
}

Value Value::Array(std::vector<Value> v) {
    Value value;
    value.type = Type::Array;
    value.items = std::move(v);
    return value;
}

// Each string becomes a String item, in the list's order; an empty list gives an empty Array, not
// Nil.
Value Value::Strings(const QStringList& v) {
    std::vector<Value> items;
    items.reserve(v.size());
    for (const QString& s : v) items.push_back(String(s));
    return Array(std::move(items));
}

namespace {

// The longest method name validMethodName accepts, counted in UTF-16 units of the trimmed name.
constexpr int kMaxMethodName = 256;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The body with the processing instructions before its root element taken out; the XML
// declaration, comments and blanks stay as they are.
QByteArray withoutPrologInstructions(const QByteArray& body) {
    QByteArray kept;
    qsizetype i = 0;
    while (i < body.size()) {
        if (isBlank(body[i])) {
            kept += body[i++];
            continue;
        }
        // A processing instruction is dropped whole. Only an XML declaration that starts at byte 0
        // with a blank after "<?xml" is copied, so "<?xml-stylesheet ...?>", or a declaration
        // after leading blanks, is removed like any other instruction.
        if (body.mid(i, 2) == "<?") {
            const qsizetype end = body.indexOf("?>", i + 2);
            if (end < 0) break;  // the reader reports it
            const bool declaration =
                i == 0 && body.size() > 5 && body.mid(2, 3) == "xml" && isBlank(body[5]);
            if (declaration) kept += body.mid(i, end + 2 - i);
            i = end + 2;
            continue;
        }
        // Comments are copied unchanged so the reader still sees and skips them; an unterminated
        // one stops the scan and is left for the reader to reject.
        if (body.mid(i, 4) == "<!--") {
            const qsizetype end = body.indexOf("-->", i + 4);
            if (end < 0) break;
            kept += body.mid(i, end + 3 - i);
            i = end + 3;
            continue;
        }
        // The first byte that is not a blank, an instruction or a comment, normally the "<" of the
        // root element, ends the prolog. Everything from there on is appended untouched, so
        // instructions inside the document are left to CallParser.
        break;
    }
    return kept + body.mid(i);
}

bool validMethodName(const QString& name) {
    // Accepts 1 to kMaxMethodName characters, each an ASCII letter, digit, "_", ".", ":" or "/";
    // since only ASCII passes, the later toLatin1 conversion loses nothing.
    if (name.isEmpty() || name.size() > kMaxMethodName) return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                        (u >= '0' && u <= '9') || u == '_' || u == '.' || u == ':' || u == '/';
        if (!ok) return false;
    }
    return true;
}

// A recursive-descent reader over one body. Run drives ParseCall and then AtEnd, and every step
// moves reader_ forward, so steps run strictly in document order and a second Run would start
// where the first stopped.
class CallParser {
public:
    explicit CallParser(const QByteArray& body) : reader_(body) {}

    std::optional<Call> Run(QString* error) {
        Call call;
        if (!ParseCall(&call) || !AtEnd()) {
            if (error) *error = error_;
            return std::nullopt;
        }
        return call;
    }

private:
    // Only the first reason is kept, so the reported error comes from the step that failed first,
    // not from the callers unwinding after it. It always returns false so callers can write return
    // Fail(...).
    bool Fail(const QString& why) {
        if (error_.isEmpty()) error_ = why;
        return false;
    }

    // True only when the reader has an error, which is then recorded; at an Invalid token its
    // result is false either way, so parsing stops.
    bool ReaderFailed() { return reader_.hasError() ? Fail(reader_.errorString()) : false; }

    // Moves to the next start or end of an element, past blanks, comments and processing
    // instructions; anything else there is an error.
    bool Next() {
        for (;;) {
            switch (reader_.readNext()) {
                case QXmlStreamReader::StartElement:
                case QXmlStreamReader::EndElement:
                    return true;
                // StartDocument is the XML declaration that withoutPrologInstructions kept.
                case QXmlStreamReader::StartDocument:
                case QXmlStreamReader::Comment:
                case QXmlStreamReader::ProcessingInstruction:
                    continue;
                case QXmlStreamReader::Characters:
                    if (reader_.isWhitespace()) continue;
                    return Fail(QStringLiteral("text where an element belongs"));
                case QXmlStreamReader::DTD:
                    return Fail(QStringLiteral("a document type declaration is not accepted"));
                case QXmlStreamReader::Invalid:
                    return ReaderFailed();
                case QXmlStreamReader::EndDocument:
                    return Fail(QStringLiteral("the call ends early"));
                default:
                    return Fail(QStringLiteral("unexpected content"));
            }
        }
    }

    // The very next element event must be a start tag with exactly this local name; an end tag or
    // any other name fails with "<name> expected".
    bool NextStart(const char* name) {
        if (!Next()) return false;
        if (reader_.isStartElement() && reader_.name() == QLatin1String(name)) return true;
        return Fail(QStringLiteral("<%1> expected").arg(QLatin1String(name)));
    }

    // The tag's name is not checked here, because the reader itself rejects an end tag that does
    // not match its start.
    bool NextEnd() {
        if (!Next()) return false;
        return reader_.isEndElement() ||
               Fail(QStringLiteral("unexpected <%1>").arg(reader_.name().toString()));
    }

    // The text of the element the reader is at, which holds no other element.
    bool Leaf(QString* text) {
        *text = reader_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        // readElementText stops at the element's own end tag and fails on a child element, so the
        // caller continues just past the leaf.
        return !ReaderFailed();
    }

    // Each param must hold exactly one value, whose parse consumes through </value>; the NextEnd
    // after it must then be </param>.
    bool ParseCall(Call* call) {
        if (!NextStart("methodCall") || !NextStart("methodName")) return false;
        QString name;
        if (!Leaf(&name)) return false;
        // Blanks around the name are dropped before the check, so " system.listMethods\n" is
        // accepted as "system.listMethods".
        name = name.trimmed();
        if (!validMethodName(name)) return Fail(QStringLiteral("not a method name"));
        call->method = name.toLatin1();
        if (!Next()) return false;
        // An end tag right after </methodName> can only be </methodCall>, since the reader rejects
        // mismatched tags, so the call has no parameters.
        if (reader_.isEndElement()) return true;  // no parameters
        if (reader_.name() != QLatin1String("params"))
            return Fail(QStringLiteral("<params> expected"));
        for (;;) {
            if (!Next()) return false;
            // </params> ends the loop, and the NextEnd below must then be </methodCall>.
            if (reader_.isEndElement()) break;
            if (reader_.name() != QLatin1String("param"))
                return Fail(QStringLiteral("<param> expected"));
            Value value;
            if (!NextStart("value") || !ParseValue(&value, 1) || !NextEnd()) return false;
            call->params.push_back(std::move(value));
        }
        return NextEnd();
    }

    // Past the call: blanks, comments and processing instructions only.
    bool AtEnd() {
        // Reads on to the end of the input; EndDocument is accepted, and atEnd() then ends the
        // loop.
        while (!reader_.atEnd()) {
            switch (reader_.readNext()) {
                case QXmlStreamReader::EndDocument:
                case QXmlStreamReader::Comment:
                case QXmlStreamReader::ProcessingInstruction:
                    break;
                case QXmlStreamReader::Characters:
                    if (!reader_.isWhitespace()) return Fail(QStringLiteral("text after the call"));
                    break;
                case QXmlStreamReader::Invalid:
                    return ReaderFailed();
                default:
                    return Fail(QStringLiteral("content after the call"));
            }
        }
        // A body that stops without closing properly shows up here as a reader error.
        return !ReaderFailed();
    }

    // The reader is at <value>: its text (a string) or the one typed item it holds.
    bool ParseValue(Value* out, int depth) {
        // depth is 1 for a parameter's value and grows by one per array or struct level, so at
        // most kMaxDepth nested values are accepted.
        if (depth > kMaxDepth) return Fail(QStringLiteral("values nested too deep"));
        QString text;
        bool typed = false;
        for (;;) {
            switch (reader_.readNext()) {
                // Text is gathered piece by piece, since the reader can split it around comments.
                // Blanks next to a typed element are allowed; other text is not.
                case QXmlStreamReader::Characters:
                    if (!typed)
                        text += reader_.text();
                    else if (!reader_.isWhitespace())
                        return Fail(QStringLiteral("text beside a typed value"));
                    break;
                case QXmlStreamReader::Comment:
                case QXmlStreamReader::ProcessingInstruction:
                    break;
                case QXmlStreamReader::StartElement:
                    // A value holds one typed element, and none after non-blank text:
                    // <value>a<i4>1</i4></value> fails.
                    if (typed || !text.trimmed().isEmpty())
                        return Fail(QStringLiteral("a value holds one item"));
                    typed = true;
                    if (!ParseTyped(out, depth)) return false;
                    break;
                case QXmlStreamReader::EndElement:
                    // A value with no type element is a string, with its text kept as it is,
                    // blanks included: <value> x </value> gives " x ".
                    if (!typed) *out = Value::String(text);
                    return true;
                case QXmlStreamReader::Invalid:
                    return ReaderFailed();
                default:
                    return Fail(QStringLiteral("unexpected content in a value"));
            }
        }
    }

    // Called at the typed element's start tag. Each branch leaves the reader at that element's end
    // tag, so ParseValue next sees </value>.
    bool ParseTyped(Value* out, int depth) {
        const QString type = reader_.name().toString();
        QString text;
        if (type == QLatin1String("i4") || type == QLatin1String("int") ||
            type == QLatin1String("i8")) {
            if (!Leaf(&text)) return false;
            bool ok = false;
            // toLongLong reports failure on non-digits and on numbers past qint64. i4 and int must
            // also fit 32 bits: 3000000000 fails as <i4> but passes as <i8>.
            const qint64 v = text.trimmed().toLongLong(&ok);
            const bool fits =
                type == QLatin1String("i8") || (v >= std::numeric_limits<qint32>::min() &&
                                                v <= std::numeric_limits<qint32>::max());
            if (!ok || !fits) return Fail(QStringLiteral("not an integer: %1").arg(text));
            *out = Value::Int(v);
            return true;
        }
        if (type == QLatin1String("boolean")) {
            if (!Leaf(&text)) return false;
            text = text.trimmed();
            if (text != QLatin1String("0") && text != QLatin1String("1"))
                return Fail(QStringLiteral("not a boolean: %1").arg(text));
            *out = Value::Int(text == QLatin1String("1"));
            out->type = Value::Type::Bool;
            return true;
        }
        if (type == QLatin1String("double")) {
            if (!Leaf(&text)) return false;
            bool ok = false;
            const double v = text.trimmed().toDouble(&ok);
            // A text that converts to infinity or NaN is refused like one that does not convert at
            // all.
            if (!ok || !std::isfinite(v)) return Fail(QStringLiteral("not a number: %1").arg(text));
            *out = Value::Double(v);
            return true;
        }
        // base64 and dateTime.iso8601 are not decoded: their raw text becomes a String, just as
        // <string> does.
        if (type == QLatin1String("string") || type == QLatin1String("base64") ||
            type == QLatin1String("dateTime.iso8601")) {
            if (!Leaf(&text)) return false;
            *out = Value::String(text);
            return true;
        }
        if (type == QLatin1String("nil")) {
            if (!Leaf(&text)) return false;
            if (!text.trimmed().isEmpty()) return Fail(QStringLiteral("<nil> holds text"));
            *out = Value();
            return true;
        }
        if (type == QLatin1String("array")) {
            Value array = Value::Array({});
            // An array holds exactly one <data>, and each child of <data> must be a <value>,
            // parsed one level deeper. </data> ends the loop, and NextEnd then consumes </array>.
            if (!NextStart("data")) return false;
            for (;;) {
                if (!Next()) return false;
                if (reader_.isEndElement()) break;
                if (reader_.name() != QLatin1String("value"))
                    return Fail(QStringLiteral("<value> expected"));
                Value item;
                if (!ParseValue(&item, depth + 1)) return false;
                array.items.push_back(std::move(item));
            }
            if (!NextEnd()) return false;
            *out = std::move(array);
            return true;
        }
        if (type == QLatin1String("struct")) {
            Value members;
            members.type = Value::Type::Struct;
            // The loop stops at </struct> itself, so unlike the array case no further end tag is
            // read. Member names keep their text untrimmed, and a repeated name is stored twice,
            // in order.
            for (;;) {
                if (!Next()) return false;
                if (reader_.isEndElement()) break;
                if (reader_.name() != QLatin1String("member"))
                    return Fail(QStringLiteral("<member> expected"));
                QString name;
                Value item;
                if (!NextStart("name") || !Leaf(&name) || !NextStart("value") ||
                    !ParseValue(&item, depth + 1) || !NextEnd())
                    return false;
                // names and items grow together, so index i pairs a member's name with its value.
                members.names.push_back(name);
                members.items.push_back(std::move(item));
            }
            *out = std::move(members);
            return true;
        }
        return Fail(QStringLiteral("unknown value type <%1>").arg(type));
    }

    QXmlStreamReader reader_;
    QString error_;
};

// Text without the characters XML 1.0 cannot hold.
QString xmlSafe(const QString& text) {
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        // A high surrogate followed by a low one is a valid character beyond the BMP, and both
        // units are kept. A lone surrogate of either kind, U+FFFE and U+FFFF are dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            safe += c;
            safe += text[++i];
            continue;
        }
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF) continue;
        // Control characters below U+0020 are dropped, except tab, line feed and carriage return.
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') continue;
        safe += c;
    }
    return safe;
}

// Every value is wrapped in <value>. Strings are bare text with no <string> element, and integers
// use <i4> when they fit 32 bits, else <i8>: 5 gives <i4>5</i4>, 5000000000 gives <i8>.
void writeValue(QXmlStreamWriter& w, const Value& v) {
    w.writeStartElement(QStringLiteral("value"));
    switch (v.type) {
        case Value::Type::Int: {
            const bool fits = v.integer >= std::numeric_limits<qint32>::min() &&
                              v.integer <= std::numeric_limits<qint32>::max();
            w.writeTextElement(fits ? QStringLiteral("i4") : QStringLiteral("i8"),
                               QString::number(v.integer));
            break;
        }
        case Value::Type::Bool:
            w.writeTextElement(QStringLiteral("boolean"),
                               v.integer ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case Value::Type::Double:
            // Always fixed notation with six decimals: 14.07 is written 14.070000, and a tiny
            // value such as 1e-7 becomes 0.000000.
            w.writeTextElement(QStringLiteral("double"), QString::number(v.number, 'f', 6));
            break;
        case Value::Type::String:
        case Value::Type::Nil:  // XmlRpc++ clients know no <nil>: an empty string
            // A Nil value's text is empty unless something set it, so its value element holds no
            // text.
            w.writeCharacters(xmlSafe(v.text));
            break;
        case Value::Type::Array:
            w.writeStartElement(QStringLiteral("array"));
            w.writeStartElement(QStringLiteral("data"));
            for (const Value& item : v.items) writeValue(w, item);
            w.writeEndElement();
            w.writeEndElement();
            break;
        case Value::Type::Struct:
            w.writeStartElement(QStringLiteral("struct"));
            // Walks items. A member with no entry in names gets an empty name rather than reading
            // past the end of names.
            for (size_t i = 0; i < v.items.size(); ++i) {
                w.writeStartElement(QStringLiteral("member"));
                w.writeTextElement(QStringLiteral("name"),
                                   xmlSafe(i < v.names.size() ? v.names[i] : QString()));
                writeValue(w, v.items[i]);
                w.writeEndElement();
            }
            w.writeEndElement();
            break;
    }
    w.writeEndElement();
}

// The response document as XmlRpc++ writes it: the declaration on a line of its own, and a line
// end after the response, as clients that read lines wait for one.
QByteArray responseDocument(const std::function<void(QXmlStreamWriter&)>& body) {
    // writeStartDocument is never called, so the writer emits no declaration; the declaration and
    // both CRLFs are added around its bytes by hand.
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartElement(QStringLiteral("methodResponse"));
    body(w);
    w.writeEndElement();
    return "<?xml version=\"1.0\"?>\r\n" + out + "\r\n";
}

}  // namespace

// The parser reads the cleaned copy; error is written only on failure, and only when the pointer
// is not null.
std::optional<Call> ParseCall(const QByteArray& body, QString* error) {
    return CallParser(withoutPrologInstructions(body)).Run(error);
}

// The single result sits in params > param, and may itself be an array or a struct.
QByteArray FormatResponse(const Value& value) {
    return responseDocument([&value](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("params"));
        w.writeStartElement(QStringLiteral("param"));
        writeValue(w, value);
        w.writeEndElement();
        w.writeEndElement();
    });
}

// The fault is the usual two-member struct, faultCode as an int (always <i4>, since an int fits)
// and faultString as bare text, placed in <fault> instead of <params>.
QByteArray FormatFault(int code, const QString& text) {
    Value fault;
    fault.type = Value::Type::Struct;
    fault.names = {QStringLiteral("faultCode"), QStringLiteral("faultString")};
    fault.items = {Value::Int(code), Value::String(text)};
    return responseDocument([&fault](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("fault"));
        writeValue(w, fault);
        w.writeEndElement();
    });
}

}  // namespace olvane::flrig
